// The text-mode screen in memory and its presentation on the terminal.
// `video_memory` is laid out exactly like PC text-mode memory: cell (row,
// column), 1-based, is at byte offset (row - 1) * 160 + (column - 1) * 2, the
// character (code page 437) followed by its attribute (background x 16 +
// foreground). Everything above the platform layer draws only into it and
// into the cursor state below; present() sends what changed to the terminal.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr int row_bytes = screen_columns * 2;
constexpr size_t video_bytes = static_cast<size_t>(screen_rows) * row_bytes;

extern uint8_t video_memory[video_bytes];

inline size_t video_offset(int row, int column) {
    return static_cast<size_t>(row - 1) * row_bytes + static_cast<size_t>(column - 1) * 2;
}

// The cursor: position (1-based), shown or hidden, and its shape as the start
// and end scan lines of a text-mode cursor (start line with bit 20h = hidden).
struct cursor_state {
    int row = 1;
    int column = 1;
    bool visible = true;
    int start_line = 6;
    int end_line = 7;
};
extern cursor_state cursor;

// Sends the cells that differ from what the terminal shows, then places and
// shapes the cursor. Does nothing when no terminal is open (tests).
void present();

// True while the open terminal has no colour: it is then a monochrome
// display, whatever the configuration's video mode says. False when no
// terminal is open.
bool display_is_monochrome();

// Forgets what the terminal shows, so that the next present() repaints every
// cell (used after a resize and after returning from the DOS shell).
void invalidate_display();
