// Key translation: every key is read once and turned, according to
// screen_id, into a command code for the dispatcher. Some keys open or
// switch menus by setting screen_id and producing command 2 (show the menu).
#include "core/keys.h"

#include "core/menus.h"
#include "core/program.h"
#include "platform/keyboard.h"
#include "sched/outline_list.h"
#include "screen/form_model.h"

uint8_t last_key = 0;

namespace {

constexpr int16_t none = 0;
// Pseudo-entries of the extended-key table, resolved in translate_extended_key.
constexpr int16_t menu_to_left = -1;
constexpr int16_t menu_to_right = -2;

// Columns of the extended-key table.
enum column {
    outline_col,
    menu_col,
    form_col,
    choice_col,
    popup_col,
    move_col,
    report_col,
    help_col
};

struct extended_entry {
    uint8_t scan;
    int16_t command[8];
};

// Scan code, then the command for the outline, menus, form, choice list,
// pop-up list, move mode, report view and help.
const extended_entry extended_table[] = {
    {scan::f1, {83, 83, 83, 83, 83, 83, 83, none}},
    {scan::f2, {none, none, 51, 51, none, none, none, none}},
    {scan::f3, {6, none, none, none, none, none, none, none}},
    {scan::f4, {8, none, none, none, none, none, none, none}},
    {scan::f5, {10, none, none, none, none, none, none, none}},
    {scan::f6, {79, none, none, none, none, none, none, none}},
    {scan::f7, {24, none, none, none, none, none, none, none}},
    {scan::f8, {32, none, none, none, none, none, none, none}},
    {scan::f9, {18, none, none, none, none, none, none, none}},
    {scan::f10, {21, none, none, none, none, none, none, none}},
    {scan::up, {55, 5, 38, 42, 42, 57, 65, none}},
    {scan::down, {54, 4, 37, 41, 41, 56, 66, none}},
    {scan::left, {75, menu_to_left, 44, none, none, none, 63, none}},
    {scan::right, {76, menu_to_right, 43, none, none, none, 64, none}},
    {scan::pgup, {71, none, 39, 39, none, none, 61, 85}},
    {scan::pgdn, {72, none, 40, 40, none, none, 62, 84}},
    {scan::home, {77, none, 48, none, none, none, 67, none}},
    {scan::end, {78, none, 49, none, none, none, 68, none}},
    {scan::ctrl_home, {73, none, none, none, none, none, none, none}},
    {scan::ctrl_end, {74, none, none, none, none, none, none, none}},
    {scan::shift_tab, {none, none, 38, 38, none, none, none, none}},
    {scan::del, {none, none, 46, none, none, none, none, none}},
};

// The menu that each letter opens from the outline, in bar order.
constexpr char menu_letters[menu_count + 1] = "FEADRCP";

int column_for_screen(int16_t screen) {
    switch (screen) {
    case screen_outline:
        return outline_col;
    case screen_form:
        return form_col;
    case screen_choice:
        return choice_col;
    case screen_popup:
        return popup_col;
    case screen_move:
        return move_col;
    case screen_report:
        return report_col;
    case screen_help:
        return help_col;
    default:
        if (screen >= screen_menu_file && screen <= screen_menu_print) return menu_col;
        return -1;
    }
}

void open_menu_screen(int16_t screen) {
    screen_id = screen;
    command_code = 2;
}

// The menu whose title begins with the letter, as a screen_id; 0 when none.
int16_t menu_screen_for_letter(uint8_t letter) {
    for (int m = 0; m < menu_count; ++m)
        if (menu_letters[m] == letter) return static_cast<int16_t>(screen_menu_file + m);
    return 0;
}

uint8_t upper(uint8_t c) {
    return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
}

void translate_menu_character(uint8_t c) {
    const menu_def& menu = menus[screen_id - screen_menu_file];
    if (c == 27) {
        screen_id = screen_outline;
        command_code = 3;
        return;
    }
    if (c == 13) {
        command_code = menu.commands[menu_item];
        return;
    }
    for (int i = 0; i < menu.item_count; ++i) {
        if (static_cast<uint8_t>(menu.items[i][0]) == c) {
            command_code = menu.commands[i];
            return;
        }
    }
}

void translate_outline_character(uint8_t c) {
    if (c == 13) {
        switch (outline_current_kind) {
        case 1:
            command_code = 13;
            break; // task line: edit task
        case 2:
            command_code = 14;
            break; // resource line
        case 0:
            command_code = 15;
            break; // project line
        default:
            break;
        }
    } else if (c == 27) {
        command_code = 12;
    } else if (int16_t screen = menu_screen_for_letter(c); screen != 0) {
        open_menu_screen(screen);
    }
}

// Whether the current form field takes the character; may convert it.
void translate_form_character(uint8_t c) {
    if (c == 8) {
        command_code = 47;
        return;
    }
    if (c == 9 || c == 13) {
        command_code = 37;
        return;
    }
    if (c == 27) {
        command_code = 36;
        return;
    }
    if ((c == '+' || c == '-') && form_id == form_edit_task &&
        (current_field == 9 || current_field == 10)) {
        command_code = 69;
        return;
    }
    const field_desc* field = current_field_desc();
    if (field == nullptr) return;
    int16_t kind = field->display_kind;
    bool always_upper = kind == kind_yes_no || kind == kind_active || kind == kind_mode;
    if (always_upper || field->upper_case == 1) c = upper(c);
    last_key = c;
    bool accepted = false;
    switch (kind) {
    case kind_text:
        accepted = c >= 32 && c <= 127;
        break;
    case kind_decimal:
        if (c == '.') {
            command_code = 94;
            return;
        }
        accepted = c == ' ' || c == '-' || (c >= '0' && c <= '9');
        break;
    case kind_date:
        accepted = c >= '0' && c <= '9';
        break;
    case kind_yes_no:
        accepted = c == 'Y' || c == 'N';
        break;
    case kind_active:
        accepted = c == 'A' || c == 'I';
        break;
    case kind_mode:
        accepted = c == 'C' || c == 'M';
        break;
    default:
        break;
    }
    if (accepted) command_code = 45;
}

} // namespace

void translate_extended_key(uint8_t scan_code) {
    if (screen_id == screen_message) {
        command_code = 53;
        return;
    }
    int col = column_for_screen(screen_id);
    if (col < 0) return;
    if (col == outline_col) {
        if (char letter = scan::letter_of_alt(scan_code); letter != 0) {
            if (int16_t screen = menu_screen_for_letter(static_cast<uint8_t>(letter)); screen != 0)
                open_menu_screen(screen);
            return;
        }
    }
    for (const extended_entry& entry : extended_table) {
        if (entry.scan != scan_code) continue;
        int16_t command = entry.command[col];
        if (command == menu_to_left) {
            int16_t left = screen_id == screen_menu_file ? int16_t{screen_menu_print}
                                                         : static_cast<int16_t>(screen_id - 1);
            open_menu_screen(left);
        } else if (command == menu_to_right) {
            int16_t right = screen_id == screen_menu_print ? int16_t{screen_menu_file}
                                                           : static_cast<int16_t>(screen_id + 1);
            open_menu_screen(right);
        } else if (command == 46) {
            // Del does nothing in a yes/no field.
            const field_desc* field = current_field_desc();
            if (field == nullptr || field->display_kind != kind_yes_no) command_code = 46;
        } else {
            command_code = command;
        }
        return;
    }
}

void translate_character(uint8_t c) {
    if (screen_id == screen_message) {
        command_code = 53;
        return;
    }
    switch (screen_id) {
    case screen_form:
        translate_form_character(c);
        return;
    case screen_choice:
        if (c == 9)
            command_code = 37;
        else if (c == 13)
            command_code = 50;
        else if (c == 27)
            command_code = 36;
        return;
    case screen_popup:
        if (c == 13)
            command_code = 52;
        else if (c == 27)
            command_code = 36;
        return;
    default:
        break;
    }
    c = upper(c);
    last_key = c;
    switch (screen_id) {
    case screen_outline:
        translate_outline_character(c);
        return;
    case screen_move:
        if (c == 13 || c == 27) {
            screen_id = screen_outline;
            command_code = 58;
        }
        return;
    case screen_report:
        if (c == 27) command_code = 70;
        return;
    case screen_help:
        if (c == 27) command_code = 86;
        return;
    default:
        if (screen_id >= screen_menu_file && screen_id <= screen_menu_print)
            translate_menu_character(c);
        return;
    }
}

void read_key() {
    uint8_t c = read_key_byte();
    last_key = c;
    if (c == 0) {
        uint8_t scan_code = read_key_byte();
        last_key = scan_code;
        translate_extended_key(scan_code);
    } else {
        translate_character(c);
    }
}
