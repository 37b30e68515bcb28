// The report view: a report printed to the screen, shown 21 lines at a time
// on rows 3-23 in white on black, scrolled by line and by 5 columns.
#pragma once

#include <cstddef>
#include <cstdint>

extern char* view_text;           // the report's bytes
extern size_t view_size;          // number of bytes in view_text
extern size_t* view_lines;        // start offset of each line in view_text
extern int32_t report_line_count; // lines in the report
extern int32_t view_top_line;     // first line shown
extern int32_t view_offset;       // first column shown (steps of 5)

// Loads a report into the view: copies the bytes and splits them into
// lines, each ending with a carriage return and line feed (a last line
// without them counts too). Sets report_line_count. Returns false, with the
// view left empty, when memory for it cannot be had.
[[nodiscard]] bool load_report_view(const char* bytes, size_t length);
// Frees the view's text and line table.
void free_report_view();

constexpr int view_rows = 21; // rows 3-23

// Clears rows 3-23, columns 2-79 and draws the lines from view_top_line.
void draw_report_view();
// Scrolls the view by one line (after view_top_line has moved by one) and
// draws only the line that comes into view.
void scroll_report_view(bool towards_end);
// Draws one line at (row, column): at most 76 characters from view_offset
// on, written over the attributes the clearing left.
void draw_report_line(int row, int column, int line);
