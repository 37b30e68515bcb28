// The window stack (screen rectangles saved before a window is drawn over
// them and restored when it closes) and the return-state stack of the
// message boxes and help.
#pragma once

#include <cstdint>

constexpr int window_stack_limit = 9;

void push_window(int row, int column, int height, int width);
void pop_window();
void pop_all_windows();
void repush_window();
int window_depth();

// Return states: the screen_id to go back to when a message box or help
// closes.
void push_return_state(int16_t state);
int16_t pop_return_state(); // returns 0 (outline) when empty
int return_state_depth();
