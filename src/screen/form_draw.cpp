/*
 * Draws the data-entry forms from their catalogue layouts and opens a form for editing. open_form
 * sets the shared field state, fills edit_buffer and then draws in order: frame, field values and,
 * for some forms, a panel of values that cannot be edited. Fields are found through field_table
 * and field_offset_of, while the panels read the same buffer at record offsets, so for those forms
 * it must hold the matching record. The field state and the buffer have to be set before values
 * are drawn, since the drawing functions take them from there.
 */
#include "screen/form_draw.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "data/records.h"
#include "sched/projects.h"
#include "screen/frame.h"
#include "screen/screen_state.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

// Only the first separator_count entries count; the unused slot is zero and would otherwise make
// row 0 a separator.
bool is_separator_row(const form_layout& layout, int row) {
    for (int k = 0; k < layout.separator_count; ++k)
        if (layout.separators[k] == row) return true;
    return false;
}

// A divider's line, joined to the separators it starts on, crosses or ends
// on, and to the bottom border.
void draw_divider(const form_layout& layout, const form_divider& divider) {
    for (int row = divider.top; row <= divider.bottom; ++row) {
        char c = box::vertical;
        const bool on_separator = is_separator_row(layout, row);
        // The ends are tested before the crossing, because an end that lies on a separator needs a
        // tee. The calendar divider starts at row 11, which is no separator, so it begins as a
        // plain line and gets its tee only at the border in row 22.
        if (row == divider.top && on_separator) {
            c = box::tee_down;
        } else if (row == divider.bottom && (on_separator || row == layout.bottom)) {
            c = box::tee_up;
        } else if (on_separator) {
            c = box::cross;
        }
        set_cursor(row, divider.column);
        put_char(c);
    }
}

void put_text_at(int row, int column, const char* text) {
    set_cursor(row, column);
    put_string(text);
}

// The words a one-character field shows for its value.
const char* display_word(field_kind kind, char value) {
    switch (kind) {
    case field_kind::yes_no:
        // The words for a kind have equal width, so a new value wipes the old one: "NO " clears
        // the S of "YES". A zero byte or other unknown value shows as blanks.
        return value == 'Y' ? "YES" : value == 'N' ? "NO " : "   ";
    case field_kind::active:
        return value == 'A' ? "ACTIVE  " : value == 'I' ? "INACTIVE" : "        ";
    case field_kind::mode:
        return value == 'C' ? "COLOR     " : value == 'M' ? "MONOCHROME" : "          ";
    default:
        return "";
    }
}

// A date field's six characters as MM/DD/YY, in forms and panels alike.
void draw_date(int row, int column, const char* value) {
    set_cursor(row, column);
    put_chars(value, 2);
    put_char('/');
    put_chars(value + 2, 2);
    put_char('/');
    put_chars(value + 4, 2);
}

void draw_field(const field_desc& field, const char* value) {
    set_cursor(field.row, field.column);
    switch (field.display_kind) {
    case field_kind::text:
        put_chars(value, field.length);
        break;
    case field_kind::decimal: {
        // The buffer holds no point. With length 6 and 2 decimals, four characters are drawn, then
        // the point at column + 4, then the last two.
        const int whole = field.length - field.decimals;
        put_chars(value, whole);
        if (field.decimals > 0) {
            set_cursor(field.row, field.column + whole);
            put_char('.');
            put_chars(value + whole, field.decimals);
        }
        break;
    }
    case field_kind::date:
        draw_date(field.row, field.column, value);
        break;
    case field_kind::yes_no:
    case field_kind::active:
    case field_kind::mode:
        put_string(display_word(field.display_kind, value[0]));
        break;
    }
}

// Panels: a date as MM/DD/YY, a decimal as its integer characters, a point
// and two decimals, a count as it is.
void panel_decimal(int row, int column, const char* value, int whole) {
    set_cursor(row, column);
    put_chars(value, whole);
    put_char('.');
    put_chars(value + whole, 2);
}
void panel_count(int row, int column, const char* value, int length) {
    set_cursor(row, column);
    put_chars(value, length);
}

// Every panel keeps the cursor where it was and leaves it shown.
template <typename Draw> void draw_panel(Draw draw) {
    // These colours stay set afterwards; only the cursor is put back.
    set_role_colours(role_form_protected, false);
    save_cursor();
    set_cursor_visible(0);
    draw();
    restore_cursor();
    set_cursor_visible(1);
}

template <typename Record> const char* buffer_field(std::size_t offset) {
    // Stops the compile if a record outgrows the edit buffer, so a member's offset cannot lead
    // outside it.
    static_assert(sizeof(Record) <= edit_buffer_size);
    return edit_buffer + offset;
}

} // namespace

void draw_hint_box(int row, int column) {
    set_role_colours(role_choice_normal, false);
    push_framed_window(row, column, row + 2, column + 28);
    put_text_at(row, column + 2, "EDITING");
    put_text_at(row + 1, column + 2, "F2 to keep, Esc to cancel");
}

void draw_form_frame(const form_layout& layout) {
    // Must come before the new frame is pushed, or the form's own window would be closed as well.
    if (!layout.keeps_windows) close_windows_to_outline();
    set_role_colours(layout.role, false);
    push_framed_window(layout.top, layout.left, layout.bottom, layout.right);
    for (int k = 0; k < layout.separator_count; ++k)
        draw_separator(layout.separators[k], layout.left, layout.right);
    // Drawn after the separators, because the tees replace cells of the lines already there.
    for (const form_divider& divider : layout.dividers)
        draw_divider(layout, divider);
    if (!layout.inverse_title) put_text_at(layout.top + 1, layout.left + 2, layout.title);
    for (const form_label& label : layout.labels)
        put_text_at(label.row, label.column, label.text);
    // The inverted title waits until the labels are done, since they need the normal colours.
    if (layout.inverse_title) {
        set_role_colours(layout.role, true);
        put_text_at(layout.top + 1, layout.left + 2, layout.title);
    }
    // Comes last: the box lies over part of the form's window and changes the colours.
    if (layout.hint_row != 0) draw_hint_box(layout.hint_row, layout.hint_column);
}

void draw_field_values(int first, int last) {
    set_role_colours(role_form_fields, false);
    set_cursor_visible(0);
    // The range is clipped to 1 through field_count, so the count element is never drawn as a
    // field.
    for (int n = std::max(first, 1); n <= last && n <= field_count; ++n)
        draw_field(field_table[n], edit_buffer + field_offset_of(static_cast<int16_t>(n)));
    set_cursor_visible(1);
}

void draw_task_panel() {
    // Start columns differ so that the values line up: the points fall in column 67 and dates,
    // amounts and the age all end at column 69.
    draw_panel([] {
        draw_date(12, 62, buffer_field<task_rec>(offsetof(task_rec, date_entered)));
        panel_decimal(13, 63, buffer_field<task_rec>(offsetof(task_rec, est_working_hours)), 4);
        panel_decimal(14, 63, buffer_field<task_rec>(offsetof(task_rec, adj_hrs_remaining)), 4);
        panel_count(15, 67, buffer_field<task_rec>(offsetof(task_rec, age)), 3);
        draw_date(16, 62, buffer_field<task_rec>(offsetof(task_rec, est_start)));
        draw_date(17, 62, buffer_field<task_rec>(offsetof(task_rec, est_end)));
        panel_decimal(18, 62, buffer_field<task_rec>(offsetof(task_rec, predicted_cost)), 5);
        panel_decimal(19, 62, buffer_field<task_rec>(offsetof(task_rec, incurred_cost)), 5);
        panel_decimal(20, 62, buffer_field<task_rec>(offsetof(task_rec, est_final_cost)), 5);
    });
}

void draw_resource_panel() {
    draw_panel([] {
        panel_decimal(21, 60, buffer_field<resource_rec>(offsetof(resource_rec, total_unsch_hours)),
                      3);
        panel_decimal(22, 60, buffer_field<resource_rec>(offsetof(resource_rec, sch_task_eff)), 3);
    });
}

void draw_project_panel() {
    draw_panel([] {
        draw_date(13, 30, buffer_field<project_rec>(offsetof(project_rec, est_start_date)));
        draw_date(14, 30, buffer_field<project_rec>(offsetof(project_rec, est_end_date)));
        draw_date(15, 30, buffer_field<project_rec>(offsetof(project_rec, act_completion_date)));
        panel_decimal(13, 58, buffer_field<project_rec>(offsetof(project_rec, predicted_cost)), 5);
        panel_decimal(14, 58, buffer_field<project_rec>(offsetof(project_rec, incurred_cost)), 5);
        panel_decimal(15, 58, buffer_field<project_rec>(offsetof(project_rec, est_final_cost)), 5);
    });
}

void place_field_cursor() {
    const field_desc* field = current_field_desc();
    // Without a current field the cursor stays where it is.
    if (field == nullptr) return;
    set_cursor(field->row, field->column + cursor_column);
}

void open_form(int16_t form, const void* source, int size) {
    const form_layout& layout = form_layout_of(form);
    field_table = layout.fields;
    field_count = layout.fields[0].row;
    current_field = 1;
    cursor_pos = 0;
    cursor_column = 0;

    if (source != nullptr) {
        // The whole buffer is cleared before the copy, so a short source leaves zeros behind it.
        // For the same reason source must not point into edit_buffer.
        std::memset(edit_buffer, 0, sizeof edit_buffer);
        std::memcpy(edit_buffer, source,
                    static_cast<std::size_t>(std::clamp(size, 0, edit_buffer_size)));
    } else {
        // Clears only the bytes the form's fields cover; the rest of the buffer keeps its
        // contents.
        std::memset(edit_buffer, 0, static_cast<std::size_t>(form_buffer_size(layout)));
    }

    draw_form_frame(layout);
    draw_field_values(1, field_count);
    if (form == form_add_resource || form == form_edit_resource) {
        // Runs on the buffer before the panel is drawn, because the panel shows the totals found
        // there.
        resource_totals(edit_buffer);
        draw_resource_panel();
    } else if (form == form_edit_task) {
        draw_task_panel();
    } else if (form == form_edit_project) {
        draw_project_panel();
    }

    screen_id = screen_form;
    form_id = form;
    field_offset = 0;
    set_cursor_visible(1);
    place_field_cursor();
    // The flags are cleared at the end, so a newly opened form counts as unmodified.
    field_modified = 0;
    form_modified = 0;
    if (form == form_edit_task) progress_entered = 0;
}
