// The report view's text, its line table and its drawing.
#include "screen/report_view.h"

#include <cstring>

#include "platform/memory.h"
#include "screen/video.h"

char* view_text = nullptr;
size_t view_size = 0;
size_t* view_lines = nullptr;
int32_t report_line_count = 0;
int32_t view_top_line = 0;
int32_t view_offset = 0;

namespace {

constexpr int widest_line = 76; // columns 3 to 78
constexpr int top_row = 3, bottom_row = 23, left_column = 2, right_column = 79;
constexpr int text_column = 3;
constexpr uint8_t view_attribute = 0x07; // the view is white on black

bool line_end_at(size_t at) {
    return at + 1 < view_size && view_text[at] == '\r' && view_text[at + 1] == '\n';
}

} // namespace

bool load_report_view(const char* bytes, size_t length) {
    free_report_view();
    // Count the lines first, so the table holds every line of the report
    // however long it is.
    size_t lines = 0;
    size_t start = 0;
    for (size_t at = 0; at + 1 < length; ++at)
        if (bytes[at] == '\r' && bytes[at + 1] == '\n') {
            ++lines;
            start = at + 2;
        }
    if (start < length) ++lines;
    // The view counts its lines in 32 bits; a report of more lines than
    // that (some 40 GB of text) shows its first ones.
    if (lines > static_cast<size_t>(INT32_MAX)) lines = static_cast<size_t>(INT32_MAX);

    view_text = static_cast<char*>(table_calloc(length > 0 ? length : 1, 1));
    view_lines = static_cast<size_t*>(table_calloc(lines > 0 ? lines : 1, sizeof(size_t)));
    if (view_text == nullptr || view_lines == nullptr) {
        free_report_view();
        return false;
    }
    if (length > 0) std::memcpy(view_text, bytes, length);
    view_size = length;
    size_t line = 0;
    if (lines > 0) view_lines[line++] = 0;
    for (size_t at = 0; at + 1 < length && line < lines; ++at)
        if (line_end_at(at)) view_lines[line++] = at + 2;
    report_line_count = static_cast<int32_t>(lines);
    return true;
}

void free_report_view() {
    table_free(view_text);
    table_free(view_lines);
    view_text = nullptr;
    view_lines = nullptr;
    view_size = 0;
    report_line_count = 0;
}

void draw_report_view() {
    scroll_region(top_row, left_column, bottom_row, right_column, 0, scroll_up, view_attribute);
    set_colours(7, 0);
    int line = view_top_line;
    for (int row = top_row; row <= bottom_row && line < report_line_count; ++row, ++line)
        draw_report_line(row, text_column, line);
}

void scroll_report_view(bool towards_end) {
    scroll_region(top_row, left_column, bottom_row, right_column, 1,
                  towards_end ? scroll_up : scroll_down, view_attribute);
    if (towards_end)
        draw_report_line(bottom_row, text_column, view_top_line + view_rows - 1);
    else
        draw_report_line(top_row, text_column, view_top_line);
}

void draw_report_line(int row, int column, int line) {
    set_cursor(row, column);
    if (view_lines == nullptr || line < 0 || line >= report_line_count) return;
    size_t at = static_cast<size_t>(view_lines[line]);
    for (long position = 0; at < view_size && !line_end_at(at); ++at, ++position) {
        if (position < view_offset) continue;
        if (position - view_offset >= widest_line) break;
        put_teletype(view_text[at]);
    }
}
