/*
 * Draws outline entries as screen rows, shifted left by the horizontal offset. Both a page redraw
 * and a pointer move go through draw_entry, which picks colours and start column and hands over to
 * the routine for the entry's kind. That routine builds the text in the shared line_buffer and
 * must write it out before another line is built. The row of an entry follows from its distance to
 * outline_top.
 */
#include "screen/outline_view.h"

#include "data/tables.h"
#include "sched/outline_list.h"
#include "data/line_format.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

constexpr int first_row = 3, last_row = 23;
constexpr int left_column = 2, right_column = 79;

// Writes the built line at (row, column - offset). A line whose start is
// scrolled out of view fills columns 3 to 78; otherwise it ends at column 77.
void draw_line_text(int row, int column, int foreground, int background) {
    // With column 7, an offset of 2 starts the text at column 5 and writes 73 characters. An
    // offset of 6 skips the first 2 characters and writes 76 from column 3.
    int h = outline_offset;
    set_colours(foreground, background);
    if (h > column - 3) {
        int from = h - (column - 3);
        // An offset past its 0-500 range must still not read past the buffer.
        if (from > line_buffer_size - 76) from = line_buffer_size - 76;
        set_cursor(row, 3);
        put_chars(line_buffer + from, 76);
    } else {
        set_cursor(row, column - h);
        put_chars(line_buffer, 78 - (column - h));
    }
}

// Blanks the indentation area from column 2 in the outline colours.
void blank_indentation(int row, int count) {
    set_role_colours(role_outline_normal, false);
    set_cursor(row, 2);
    repeat_char(count, ' ');
}

// A flag column is drawn only where it stays right of the frame.
void draw_flag(int row, int column, const char* text, int count) {
    // A flag at column 5 moves to column 3 at offset 2 and is left out from offset 3 on.
    int h = outline_offset;
    if (h + 3 > column) return;
    set_cursor(row, column - h);
    put_chars(text, count);
}

// The index must be within the list. Colours depend on outline_current at this moment, so it has
// to be set before the call.
void draw_entry(int16_t index, int row) {
    const outline_entry& e = outline_list[index];
    int role = index == outline_current ? role_outline_pointer : role_outline_normal;
    int fg = role_foreground(role), bg = role_background(role);
    int column = outline_start_column(e.kind);
    switch (e.kind) {
    case outline_kind::project:
        draw_project_line(e.index, row, column, fg, bg);
        break;
    case outline_kind::task:
        draw_task_line(e.index, row, column, fg, bg);
        break;
    case outline_kind::resource:
        draw_resource_line(e.index, row, column, fg, bg);
        break;
    default:
        break;
    }
}

// Entries of other kinds are passed over by draw_outline without using up a screen row.
bool drawable(outline_kind kind) {
    return kind == outline_kind::project || kind == outline_kind::task || kind == outline_kind::resource;
}

} // namespace

// Project mode moves resources from column 3 to 7 and tasks from 7 to 11, making room for the
// level above.
int outline_start_column(outline_kind kind) {
    int level = project_outline_mode ? 1 : 0;
    switch (kind) {
    case outline_kind::project:
        return 3;
    case outline_kind::resource:
        return 3 + 4 * level;
    case outline_kind::task:
        return 7 + 4 * level;
    default:
        return 3;
    }
}

// The background goes into the high four bits: background 1 gives 0x10.
uint8_t outline_clear_attribute() {
    return static_cast<uint8_t>((role_background(role_outline_normal) & 0x0F) * 16);
}

// Blanking must come before the flags, which lie inside the blanked area. For text at column 7
// they take columns 3, 4 and 5-6.
void draw_task_line(int16_t task, int row, int column, int foreground, int background) {
    build_task_line(task);
    blank_indentation(row, project_outline_mode ? 9 : 6);
    set_role_colours(role_outline_flags, false);
    draw_flag(row, column - 4, task_priority_flag(task) ? "P" : " ", 1);
    draw_flag(row, column - 3, task_commit_flag(task) ? "C" : " ", 1);
    draw_flag(row, column - 2, task_age_flag(task) ? "A " : "  ", 2);
    draw_line_text(row, column, foreground, background);
}

void draw_resource_line(int16_t resource, int row, int column, int foreground, int background) {
    build_resource_line(resource);
    blank_indentation(row, project_outline_mode ? 6 : 3);
    draw_line_text(row, column, foreground, background);
}

// Project text starts at column 3, so there is no indentation to blank.
void draw_project_line(int16_t project, int row, int column, int foreground, int background) {
    build_project_line(project);
    draw_line_text(row, column, foreground, background);
}

// Closes every open window before drawing. With outline_top 10, a first index of 12 starts at row
// 5.
void draw_outline(int16_t first, bool clear) {
    pop_all_windows();
    int a = first;
    int row = a - outline_top + first_row;
    if (clear) {
        // A first index above the page gives a row below 3; clearing then starts at row 3 to spare
        // the frame.
        int top = row < first_row ? first_row : row;
        if (top <= last_row)
            scroll_region(top, left_column, last_row, right_column, 0, scroll_up,
                          outline_clear_attribute());
    }
    if (outline_list == nullptr || outline_list[0].kind == outline_kind::empty) return;
    for (; a < outline_count && row <= last_row; ++a) {
        if (a < 0 || !drawable(outline_list[a].kind)) continue;
        // Lines above the page (a first index above outline_top) are not drawn.
        if (row >= first_row) draw_entry(static_cast<int16_t>(a), row);
        ++row;
    }
}

// Scrolls one line at most, so an index further away is not drawn and needs draw_outline. The line
// that lost the pointer is not redrawn here.
void move_outline_pointer(int16_t index) {
    if (outline_list == nullptr || index < 0 || index >= outline_count) return;
    if (index - outline_top > outline_rows - 1) {
        scroll_region(first_row, left_column, last_row, right_column, 1, scroll_up,
                      outline_clear_attribute());
        ++outline_top;
    }
    if (index < outline_top) {
        scroll_region(first_row, left_column, last_row, right_column, 1, scroll_down,
                      outline_clear_attribute());
        --outline_top;
    }
    // Outside project mode a project line is not drawn, though the scrolling above has already
    // happened.
    if (!project_outline_mode && outline_list[index].kind == outline_kind::project) return;
    int row = index + first_row - outline_top;
    if (row < first_row || row > last_row) return;
    draw_entry(index, row);
}
