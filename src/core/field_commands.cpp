/*
 * Edits the current form field in place in edit_buffer and moves the cursor within and between
 * fields. Two positions are kept in step: cursor_pos counts stored bytes, while cursor_column
 * counts screen columns and also passes the decimal point and date separators, which are not
 * stored. Field commands tidy the old field first and then go through go_to_field, which hands
 * over to enter_field. Typing and deleting also raise the flags that mark the form, and where it
 * applies the open file, as changed.
 */
#include "core/field_commands.h"

#include <cstring>

#include "core/keys.h"
#include "data/tables.h"
#include "entry/field_entry.h"
#include "screen/form_draw.h"
#include "screen/form_model.h"
#include "screen/screen_state.h"
#include "screen/video.h"

namespace {

const field_desc& field() {
    return field_table[current_field];
}
// Computed from field_offset on each call; a pointer taken earlier still points at the old field's
// bytes once the offset changes.
char* field_bytes() {
    return edit_buffer + field_offset;
}

// "Act. Working Hours", "O.T. Working Hours" and "Percent Complete" of the
// task edit form: typing there is progress on the task.
void note_progress() {
    if (form_id == form_edit_task && current_field >= 9 && current_field <= 11)
        progress_entered = -1;
}

// The form is marked in every case, the file only for forms that edit it, so other forms do not
// make cmd_exit ask about unsaved work.
void note_change() {
    form_modified = -1;
    if (form_edits_open_file(form_id)) file_changed = -1;
}

void redraw_current_field() {
    draw_field_values(current_field, current_field);
    place_field_cursor();
}

void go_to_field(int16_t field_number, field_arrival arrival) {
    previous_field = current_field;
    current_field = field_number;
    enter_field(arrival);
}

// Fields are numbered from 1 and wrap: with 12 fields, 12 is followed by 1, and 1 is preceded by
// 12.
int16_t following_field() {
    return current_field >= field_count ? int16_t{1} : static_cast<int16_t>(current_field + 1);
}
int16_t preceding_field() {
    return current_field <= 1 ? field_count : static_cast<int16_t>(current_field - 1);
}

// One position right (+1) or left (-1); the decimal point and the date
// separators are stepped over, and moving past either end of the field
// goes to the next or previous field.
void move_cursor(int step) {
    const field_desc& f = field();
    char* value = field_bytes();
    // A zero byte the cursor passes becomes a blank, so text typed further on is not cut off from
    // what stands before it. trim_field turns trailing blanks back into zeros.
    if (value[cursor_pos] == '\0') value[cursor_pos] = ' ';
    cursor_pos = static_cast<int16_t>(cursor_pos + step);
    cursor_column = static_cast<int16_t>(cursor_column + step);
    // With length 7 and 2 decimals the point is in column 5. Going right from byte 4, column 4,
    // gives byte 5 in column 6; going left returns to column 4.
    if (f.display_kind == field_kind::decimal && cursor_column == f.length - f.decimals)
        cursor_column = static_cast<int16_t>(cursor_column + step);
    if (f.display_kind == field_kind::date && (cursor_column == 2 || cursor_column == 5))
        cursor_column = static_cast<int16_t>(cursor_column + step);
    if (cursor_pos >= f.length) {
        go_to_field(following_field(), field_arrival::other);
    } else if (cursor_pos < 0) {
        go_to_field(preceding_field(), field_arrival::other);
    } else {
        place_field_cursor();
    }
}

// Leaving the field with a field command: trimmed, and normalised when it
// is a decimal field left forwards.
void leave_field(bool normalise) {
    const field_desc& f = field();
    trim_field(field_bytes(), f.length);
    if (normalise && f.display_kind == field_kind::decimal) {
        normalise_decimal_field(field_bytes(), f.length, f.decimals);
        draw_field_values(current_field, current_field);
    }
}

// Bytes from 128 up fail the test whether char is signed or not, so trim_field removes them at the
// end of a field.
bool is_graphic(char c) {
    return c > ' ' && c < 127;
}

} // namespace

void finish_current_field() {
    if (current_field_desc() != nullptr) leave_field(true);
}

// Only the tail is cleared: "AB C  " keeps its inner blank, and a field of blanks becomes all
// zeros.
void trim_field(char* value, int length) {
    for (int k = length - 1; k >= 0 && !is_graphic(value[k]); --k)
        value[k] = '\0';
}

// Rewrites the number right-aligned, without storing a point. With length 7 and 2 decimals, "12
// 5" becomes "   1250", shown as 12.50.
void normalise_decimal_field(char* value, int length, int decimals) {
    const int whole_width = length - decimals;
    // The integer part: blanks skipped, an optional sign, digits up to the
    // first other character.
    int k = 0;
    while (k < whole_width && value[k] == ' ')
        ++k;
    bool negative = false;
    if (k < whole_width && (value[k] == '-' || value[k] == '+')) {
        negative = value[k] == '-';
        ++k;
    }
    long whole = 0;
    for (; k < whole_width && value[k] >= '0' && value[k] <= '9'; ++k)
        whole = whole * 10 + (value[k] - '0');
    // The decimals as typed from the point, padded with zeros.
    char fraction[16];
    bool fraction_zero = true;
    bool in_digits = true;
    // in_digits never turns true again, so whatever follows the first non-digit counts as 0: "5 7"
    // gives "500".
    for (int d = 0; d < decimals && d < 16; ++d) {
        const char c = value[whole_width + d];
        in_digits = in_digits && c >= '0' && c <= '9';
        fraction[d] = in_digits ? c : '0';
        if (fraction[d] != '0') fraction_zero = false;
    }

    std::memset(value, ' ', static_cast<size_t>(whole_width));
    int at = whole_width - 1;
    // A whole part of 0 writes no digit and stays blank. A sign typed in the whole part used up
    // one position, so there is still room for it in front of the digits.
    for (long rest = whole; rest != 0 && at >= 0; rest /= 10)
        value[at--] = static_cast<char>('0' + rest % 10);
    // A negative value keeps its sign in front of its digits (in front of
    // the decimals when the integer part is 0).
    if (negative && (whole != 0 || !fraction_zero) && at >= 0) value[at] = '-';
    // Zero is stored as an empty field: blanks before the point and zero bytes after it, whether
    // 0, -0 or nothing was typed.
    if (whole == 0 && fraction_zero) {
        std::memset(value + whole_width, '\0', static_cast<size_t>(decimals));
    } else {
        std::memcpy(value + whole_width, fraction, static_cast<size_t>(decimals));
    }
}

void cmd_next_field() {
    leave_field(true);
    go_to_field(following_field(), field_arrival::next_field);
}

// Going backwards only trims the field; a decimal value is left as typed.
void cmd_previous_field() {
    leave_field(false);
    go_to_field(preceding_field(), field_arrival::other);
}

void cmd_first_field() {
    leave_field(false);
    go_to_field(1, field_arrival::other);
}

void cmd_last_field() {
    leave_field(false);
    go_to_field(field_count, field_arrival::other);
}

void cmd_cursor_right() {
    move_cursor(1);
}

void cmd_cursor_left() {
    move_cursor(-1);
}

void cmd_type_character() {
    const field_desc& f = field();
    char* value = field_bytes();
    set_role_colours(role_form_fields, false);
    // Must come before move_cursor, which can change current_field when the last position is
    // typed.
    note_progress();
    // Inserting pushes the last byte out: X typed at position 1 of a full "ABCDE" gives "AXBCD".
    if (insert_mode == -1) {
        std::memmove(value + cursor_pos + 1, value + cursor_pos,
                     static_cast<size_t>(f.length - cursor_pos - 1));
        redraw_current_field();
    }
    value[cursor_pos] = static_cast<char>(last_key);
    if (f.display_kind == field_kind::text || f.display_kind == field_kind::decimal ||
        f.display_kind == field_kind::date) {
        place_field_cursor();
        set_role_colours(role_form_fields, false);
        put_char(value[cursor_pos]);
    } else {
        redraw_current_field();
    }
    move_cursor(1);
    note_change();
}

void cmd_delete_character() {
    const field_desc& f = field();
    char* value = field_bytes();
    note_progress();
    set_role_colours(role_form_fields, false);
    std::memmove(value + cursor_pos, value + cursor_pos + 1,
                 static_cast<size_t>(f.length - cursor_pos - 1));
    value[f.length - 1] = '\0';
    redraw_current_field();
    note_change();
}

void cmd_backspace() {
    // Without this, move_cursor would go to the preceding field and the deletion would happen
    // there.
    if (cursor_pos == 0) return;
    move_cursor(-1);
    cmd_delete_character();
}

void cmd_field_home() {
    const field_desc& f = field();
    cursor_pos = 0;
    // A field with decimals only has its point in column 0, so its first digit is in column 1.
    cursor_column = f.display_kind == field_kind::decimal && f.length == f.decimals ? 1 : 0;
    place_field_cursor();
}

// Goes just past the last non-zero byte, but no further than the last position. A full six-digit
// date gives byte 5, in column 7 after its two separators.
void cmd_field_end() {
    const field_desc& f = field();
    const char* value = field_bytes();
    int position = f.length;
    while (position > 0 && value[position - 1] == '\0')
        --position;
    if (position > f.length - 1) position = f.length - 1;
    if (position < 0) position = 0;
    int column = position;
    if (f.display_kind == field_kind::decimal && f.decimals > 0 &&
        position >= f.length - f.decimals)
        ++column;
    if (f.display_kind == field_kind::date) column += (position >= 2) + (position >= 4);
    cursor_pos = static_cast<int16_t>(position);
    cursor_column = static_cast<int16_t>(column);
    place_field_cursor();
}

// Typing the point right-aligns the whole part and jumps to the first decimal: byte 5, column 6
// for length 7 with 2 decimals.
void cmd_decimal_point() {
    const field_desc& f = field();
    normalise_decimal_field(field_bytes(), f.length, f.decimals);
    draw_field_values(current_field, current_field);
    if (f.decimals > 0) {
        cursor_pos = static_cast<int16_t>(f.length - f.decimals);
        cursor_column = static_cast<int16_t>(f.length - f.decimals + 1);
    } else {
        cursor_pos = static_cast<int16_t>(f.length - 1);
        cursor_column = static_cast<int16_t>(f.length - 1);
    }
    place_field_cursor();
}
