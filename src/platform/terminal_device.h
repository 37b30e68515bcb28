// What the platform's own modules share about the open terminal: the
// display, the keyboard and the terminal code. Nothing outside src/platform
// (tests and benchmarks aside) includes this.
#pragma once

#include "platform/colours.h"

#include <string>

struct terminal_device {
    bool screen_open = false;  // an ncurses screen exists
    bool program_mode = false; // and the terminal is in program mode (not shelled out)
    colour_depth depth = colour_depth::none;
    pair_numbering numbering = pair_numbering::own_pairs;
    bool utf8 = false;        // the locale's character set is UTF-8
    bool full_repaint = true; // the terminal's contents are unknown
    int input_fd = -1;
    int output_fd = -1;
};
extern terminal_device device;

// Opens a screen on the given descriptors with the given terminal type and
// size, without the checks for a real terminal: the seam through which tests
// and benchmarks present to a pipe or file. close_terminal() closes it.
bool open_terminal_on(const char* term_type, int input_fd, int output_fd, int rows, int columns,
                      std::string& message);

// The read end of the pipe the signal handlers write to (resize), for the
// keyboard's poll, and the work to do when it is readable.
int terminal_wake_fd();
void terminal_service_wake();

// Called by the display after presenting: the next cursor visibility to ask
// curses for (0 hidden, 1 normal, 2 very visible).
int cursor_visibility_for(int start_line, int end_line);

// The keyboard's part of opening and closing (keyboard.cpp).
void keyboard_attach(int input_fd);
void keyboard_detach();
