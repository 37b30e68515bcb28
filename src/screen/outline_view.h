// Drawing the outline on the main screen: rows 3-23, one line of the outline
// list per row, the pointer line in the pointer colours.
#pragma once

#include <cstdint>

#include "data/records.h"

// Draws the outline lines from list index `first` to the bottom of the page;
// with `clear` set the rows from that line's row to row 23 are cleared first.
void draw_outline(int16_t first, bool clear);

// Scrolls the page by one line when `index` is outside it, then draws that
// line (in pointer colours when it is outline_current).
void move_outline_pointer(int16_t index);

// One outline line at `row`, its text starting at `column` when the
// horizontal offset is 0, in the given colours. Task lines carry the P, C and
// "A " flag columns in front of the text; task and resource lines first blank
// their indentation.
void draw_task_line(int16_t task, int row, int column, int foreground, int background);
void draw_resource_line(int16_t resource, int row, int column, int foreground, int background);
void draw_project_line(int16_t project, int row, int column, int foreground, int background);

// Column where a line of the given kind starts at offset 0 in the current
// outline mode (project lines start at 3).
int outline_start_column(outline_kind kind);

// Attribute of cleared and scrolled outline rows: the outline background
// with a black foreground.
uint8_t outline_clear_attribute();
