// Moving the highlight through the outline and scrolling it sideways.
#include "core/dispatch.h"
#include "data/tables.h"
#include "sched/outline_list.h"
#include "screen/outline_view.h"

namespace {

// A line outside the list, or any line of an empty outline, counts as empty, so callers can pass
// outline_top or outline_current unchecked.
outline_kind kind_of_line(int16_t line) {
    if (outline_count <= 0 || line < 0 || line >= outline_count) return outline_kind::empty;
    return outline_list[line].kind;
}

// After a jump: refresh the kinds and current records, redraw the page.
void redraw_after_jump() {
    outline_top_kind = kind_of_line(outline_top);
    outline_current_kind = kind_of_line(outline_current);
    set_current_from_line();
    draw_outline(outline_top, true);
}

// Moves by `step` without redrawing the page. The caller has already checked that the new line
// exists; the pointer is handled at the old line first, then at the new one.
void step_highlight(int step) {
    int16_t old_line = outline_current;
    outline_current = static_cast<int16_t>(outline_current + step);
    outline_current_kind = kind_of_line(outline_current);
    set_current_from_line();
    move_outline_pointer(old_line);
    move_outline_pointer(outline_current);
}

// The low bound is applied last and so wins when the bounds cross: an empty outline gives (0, 0,
// -1) and the result is 0, not -1.
int16_t clamp_line(int value, int low, int high) {
    if (value > high) value = high;
    if (value < low) value = low;
    return static_cast<int16_t>(value);
}

} // namespace

void cmd_line_down() {
    if (outline_current < outline_count - 1) step_highlight(1);
}

void cmd_line_up() {
    if (outline_current > 0) step_highlight(-1);
}

void cmd_page_up() {
    if (outline_top <= 0 && outline_current <= 0) return;
    outline_top = clamp_line(outline_top - outline_rows, 0, outline_top);
    outline_current = clamp_line(outline_current - outline_rows, 0, outline_current);
    redraw_after_jump();
}

void cmd_page_down() {
    // Stops only when both the page and the highlight are at the end; a last page with the
    // highlight higher up still moves the highlight.
    if (outline_top >= outline_count - outline_rows && outline_current >= outline_count - 1) return;
    // With 50 lines and 20 rows the top stops at 30, which keeps the last page full. An outline
    // that fits on one page keeps its top.
    if (outline_count > outline_rows)
        outline_top = clamp_line(outline_top + outline_rows, 0, outline_count - outline_rows);
    outline_current = clamp_line(outline_current + outline_rows, 0, outline_count - 1);
    redraw_after_jump();
}

void cmd_first_line() {
    if (outline_current <= 0) return;
    outline_top = 0;
    outline_current = 0;
    redraw_after_jump();
}

void cmd_last_line() {
    if (outline_current >= outline_count - 1) return;
    outline_current = static_cast<int16_t>(outline_count - 1);
    outline_top = clamp_line(outline_current - (outline_rows - 1), 0, outline_current);
    redraw_after_jump();
}

void cmd_scroll_left() {
    if (outline_offset <= 0) return;
    outline_offset = static_cast<int16_t>(outline_offset - 5);
    draw_outline(outline_top, true);
}

void cmd_scroll_right() {
    // Steps of 5 end here: 495 still moves to 500, and 500 stays.
    if (outline_offset >= 500) return;
    outline_offset = static_cast<int16_t>(outline_offset + 5);
    draw_outline(outline_top, true);
}

void cmd_scroll_home() {
    if (outline_offset <= 0) return;
    outline_offset = 0;
    draw_outline(outline_top, true);
}

void cmd_scroll_end() {}
