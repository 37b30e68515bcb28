// Drawing the outline on the main screen: rows 3-23, one line of the outline
// list per row, the pointer line in the pointer colours.
#pragma once

#include <cstdint>

// Draws the outline lines from list index `first` to the bottom of the page;
// with `clear` set the rows from that line's row to row 23 are cleared first.
void draw_outline(int16_t first, bool clear);

// Scrolls the page by one line when `index` is outside it, then draws that
// line (in pointer colours when it is outline_current).
void move_outline_pointer(int16_t index);
