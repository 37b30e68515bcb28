// Opening and closing the terminal: raw mode without echo, ncursesw for the
// output, the check for an 80 x 25 screen, and the restoring of the terminal
// on exit and on fatal signals.
#pragma once

#include <string>

// Opens the terminal for full-screen use. On failure (no terminal, unknown
// terminal type, fewer than 80 columns or 25 rows) returns false and sets
// `message` to the one-line explanation for standard error.
[[nodiscard]] bool open_terminal(std::string& message);

// Leaves full-screen mode and restores the terminal as it was. Safe to call
// more than once, and when the terminal was never opened.
void close_terminal();

// True while the terminal is open in program mode.
bool terminal_is_open();

// Suspends program mode (for the DOS shell) and resumes it, repainting.
void suspend_terminal();
void resume_terminal();
