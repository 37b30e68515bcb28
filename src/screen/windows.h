// The window stack (screen rectangles saved before a window is drawn over
// them and restored when it closes) and the return-state stack of the
// message boxes and help.
#pragma once

#include <cstdint>

// The program's screens never nest deeper than this; the stack grows past
// it rather than refusing a window or writing outside its storage.
constexpr int window_stack_limit = 9;

// Saves the rectangle of `height` rows by `width` columns whose top-left cell
// is (row, column). Each entry is one heap block: row, column, height, width
// (one byte each), then the cells row after row, character and attribute, as
// in video memory. Cells off the screen are saved as zero and never restored.
// When the block cannot be allocated the program ends with
// "Error on calloc in function push_window" and window_failure_status.
void push_window(int row, int column, int height, int width);
constexpr int window_failure_status = 1;
// A framed window, the sequence every box, list, menu and form opens with:
// the rectangle from (top, left) to (bottom, right) is cleared in the
// current colours and a single-line frame drawn on its edge. The push form
// first saves the rectangle on the window stack.
void draw_framed_area(int top, int left, int bottom, int right);
void push_framed_window(int top, int left, int bottom, int right);
// Restores the top rectangle and drops it; nothing when the stack is empty.
void pop_window();
void pop_all_windows();
// Pushes again the rectangle popped last, with the screen's present content.
void repush_window();
int window_depth();
// The block on top of the stack (nullptr when empty), for tests.
const uint8_t* top_window_block();

// Return states: the screen_id to go back to when a message box or help
// closes.
void push_return_state(int16_t state);
int16_t pop_return_state(); // returns 0 (outline) when empty
int return_state_depth();
