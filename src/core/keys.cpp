// Key translation: every key is read once and turned, according to
// screen_id, into a command code for the dispatcher. Some keys open or
// switch menus by setting screen_id and producing command 2 (show the menu).
#include "core/keys.h"

#include "core/commands.h"
#include "core/menus.h"
#include "core/program.h"
#include "platform/keyboard.h"
#include "sched/outline_list.h"
#include "screen/form_model.h"

namespace {

using enum command;

// What an entry of the extended-key table asks for: a command, or one of
// the two menu switches resolved in translate_extended_key.
enum class key_action : int8_t { command, menu_to_left, menu_to_right };

// The two implicit constructors let a table row mix plain commands with menu switches. A switch
// entry keeps the code none, so action must be tested before code. With no default constructor, a
// row with fewer than eight entries does not compile.
struct key_entry {
    key_action action = key_action::command;
    command code = none;
    constexpr key_entry(command c) : code(c) {}
    constexpr key_entry(key_action a) : action(a) {}
};
constexpr key_entry menu_to_left{key_action::menu_to_left};
constexpr key_entry menu_to_right{key_action::menu_to_right};

// Columns of the extended-key table.
enum column {
    // These values index per_screen, so their order must match the order of the entries in each
    // row of extended_table. A new column also needs a larger array and one more entry in each
    // row.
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
    key_entry per_screen[8];
};

// Scan code, then the command for the outline, menus, form, choice list,
// pop-up list, move mode, report view and help.
const extended_entry extended_table[] = {
    {scan::f1, {help, help, help, help, help, help, help, none}},
    {scan::f2, {none, none, commit_form, commit_form, none, none, none, none}},
    {scan::f3, {file_load, none, none, none, none, none, none, none}},
    {scan::f4, {file_save, none, none, none, none, none, none, none}},
    {scan::f5, {calc, none, none, none, none, none, none, none}},
    {scan::f6, {update_resources, none, none, none, none, none, none, none}},
    {scan::f7, {move_task, none, none, none, none, none, none, none}},
    {scan::f8, {print_outline, none, none, none, none, none, none, none}},
    {scan::f9, {add_task, none, none, none, none, none, none, none}},
    {scan::f10, {delete_task, none, none, none, none, none, none, none}},
    {scan::up, {line_up, menu_up, previous_field, previous_choice, previous_choice, move_up, view_line_up, none}},
    {scan::down, {line_down, menu_down, next_field, next_choice, next_choice, move_down, view_line_down, none}},
    {scan::left, {scroll_left, menu_to_left, cursor_left, none, none, none, view_left, none}},
    {scan::right, {scroll_right, menu_to_right, cursor_right, none, none, none, view_right, none}},
    {scan::pgup, {page_up, none, first_field, first_field, none, none, view_page_up, help_previous}},
    {scan::pgdn, {page_down, none, last_field, last_field, none, none, view_page_down, help_next}},
    {scan::home, {scroll_home, none, field_home, none, none, none, view_top, none}},
    {scan::end, {scroll_end, none, field_end, none, none, none, view_bottom, none}},
    {scan::ctrl_home, {first_line, none, none, none, none, none, none, none}},
    {scan::ctrl_end, {last_line, none, none, none, none, none, none, none}},
    {scan::shift_tab, {none, none, previous_field, previous_field, none, none, none, none}},
    {scan::del, {none, none, delete_character, none, none, none, none, none}},
};

// The menu that each letter opens from the outline, in bar order.
constexpr char menu_letters[menu_count + 1] = "FEADRCP";

// All the menus share one column, which relies on their screen ids being contiguous from
// screen_menu_file to screen_menu_print. Any screen without a column gives -1, and
// translate_extended_key then ignores the key.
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
    command_code = menu_show;
}

// The menu whose title begins with the letter, as a screen_id; 0 when none.
int16_t menu_screen_for_letter(uint8_t letter) {
    // A letter's place in menu_letters is its menu's distance from screen_menu_file: 'A' stands at
    // index 2 and gives screen_menu_file + 2. The letters are capitals, so the argument must be
    // one too.
    for (int m = 0; m < menu_count; ++m)
        if (menu_letters[m] == letter) return static_cast<int16_t>(screen_menu_file + m);
    return 0;
}

// Converts ASCII letters only, 'a' (97) to 'A' (65) for example; any other byte comes back
// unchanged.
uint8_t upper(uint8_t c) {
    return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
}

// The menu's distance from screen_menu_file indexes both menus and menu_commands, so the two must
// list the menus in screen id order. Enter runs the highlighted item, while a first letter runs
// its item at once, wherever the highlight is.
void translate_menu_character(uint8_t c) {
    const int m = screen_id - screen_menu_file;
    const menu_def& menu = menus[m];
    if (c == 27) {
        screen_id = screen_outline;
        command_code = menu_close;
        return;
    }
    if (c == 13) {
        command_code = menu_commands[m][static_cast<size_t>(menu_item)];
        return;
    }
    for (int i = 0; i < menu.item_count; ++i) {
        // The character arrives in upper case, so a letter matches only an item that begins with a
        // capital. When two items share a first letter, the upper one wins.
        if (static_cast<uint8_t>(menu.items[i][0]) == c) {
            command_code = menu_commands[m][static_cast<size_t>(i)];
            return;
        }
    }
}

void translate_outline_character(uint8_t c) {
    if (c == 13) {
        // Enter edits the record under the highlight. A line of another kind, such as the empty
        // outline after File, New, leaves command_code untouched.
        switch (outline_current_kind) {
        case outline_kind::task:
            command_code = edit_task;
            break;
        case outline_kind::resource:
            command_code = edit_resource;
            break;
        case outline_kind::project:
            command_code = edit_project;
            break;
        default:
            break;
        }
    } else if (c == 27) {
        command_code = exit;
    } else if (int16_t screen = menu_screen_for_letter(c); screen != 0) {
        open_menu_screen(screen);
    }
}

// Whether the current form field takes the character; may convert it.
void translate_form_character(uint8_t c) {
    // The editing and leaving keys are settled before the field is looked up, so they work
    // whatever kind of field the cursor is in, and even when there is no descriptor.
    if (c == 8) {
        command_code = backspace;
        return;
    }
    if (c == 9 || c == 13) {
        command_code = next_field;
        return;
    }
    if (c == 27) {
        command_code = escape;
        return;
    }
    // Tested ahead of the field kind, because the decimal case below would take '-' as an ordinary
    // typed character.
    if ((c == '+' || c == '-') && form_id == form_edit_task &&
        (current_field == 9 || current_field == 10)) {
        command_code = add_subtract_hours;
        return;
    }
    const field_desc* field = current_field_desc();
    if (field == nullptr) return;
    field_kind kind = field->display_kind;
    // The checks for these three kinds compare with capitals only, so a typed 'y' has to become
    // 'Y' first, whatever the field's own upper_case setting says.
    bool always_upper = kind == field_kind::yes_no || kind == field_kind::active || kind == field_kind::mode;
    if (always_upper || field->upper_case == 1) c = upper(c);
    // type_character carries no character of its own, so the converted one is left in last_key,
    // replacing what read_key stored.
    last_key = c;
    bool accepted = false;
    switch (kind) {
    case field_kind::text:
        accepted = c >= 32 && c <= 127;
        break;
    case field_kind::decimal:
        if (c == '.') {
            // The point has a command of its own and is not passed on as a typed character, since
            // a decimal field has only an implied point.
            command_code = decimal_point;
            return;
        }
        // Only the character is checked here, not its place in the field, so a blank or a minus
        // sign is accepted at any position.
        accepted = c == ' ' || c == '-' || (c >= '0' && c <= '9');
        break;
    case field_kind::date:
        accepted = c >= '0' && c <= '9';
        break;
    case field_kind::yes_no:
        accepted = c == 'Y' || c == 'N';
        break;
    case field_kind::active:
        accepted = c == 'A' || c == 'I';
        break;
    case field_kind::mode:
        accepted = c == 'C' || c == 'M';
        break;
    // A field of any other kind accepts no typed characters, though the keys handled at the top
    // still work in it.
    default:
        break;
    }
    if (accepted) command_code = type_character;
}

} // namespace

void translate_extended_key(uint8_t scan_code) {
    // While a message is up, a key does nothing but dismiss it; returning here keeps the same key
    // from also acting on the screen beneath.
    if (screen_id == screen_message) {
        command_code = message_close;
        return;
    }
    int col = column_for_screen(screen_id);
    if (col < 0) return;
    if (col == outline_col) {
        // Alt with a letter opens a menu from the outline only. The key is used up even when no
        // menu has that letter, so the table is not searched for it.
        if (char letter = scan::letter_of_alt(scan_code); letter != 0) {
            if (int16_t screen = menu_screen_for_letter(static_cast<uint8_t>(letter)); screen != 0)
                open_menu_screen(screen);
            return;
        }
    }
    for (const extended_entry& entry : extended_table) {
        if (entry.scan != scan_code) continue;
        const key_entry& entry_for_screen = entry.per_screen[col];
        // Moving left from the File menu wraps round to Print, and moving right from Print wraps
        // to File. In between, the neighbour is one screen id away, so the ids must follow the
        // order of the menu bar.
        if (entry_for_screen.action == key_action::menu_to_left) {
            int16_t left = screen_id == screen_menu_file ? int16_t{screen_menu_print}
                                                         : static_cast<int16_t>(screen_id - 1);
            open_menu_screen(left);
        } else if (entry_for_screen.action == key_action::menu_to_right) {
            int16_t right = screen_id == screen_menu_print ? int16_t{screen_menu_file}
                                                           : static_cast<int16_t>(screen_id + 1);
            open_menu_screen(right);
        } else if (entry_for_screen.code == delete_character) {
            // Del does nothing in a yes/no field.
            const field_desc* field = current_field_desc();
            if (field == nullptr || field->display_kind != field_kind::yes_no)
                command_code = delete_character;
        } else {
            // This may store none: a listed key with no use on this screen sets command_code to
            // none, while a scan code without a row leaves it as it was.
            command_code = entry_for_screen.code;
        }
        return;
    }
}

// Works in two stages. Forms, choice lists and pop-up lists get the character as typed and return
// from the first switch; the remaining screens get it in upper case in the second. A character
// that a screen has no use for leaves command_code alone.
void translate_character(uint8_t c) {
    if (screen_id == screen_message) {
        command_code = message_close;
        return;
    }
    switch (screen_id) {
    case screen_form:
        translate_form_character(c);
        return;
    case screen_choice:
        if (c == 9)
            command_code = next_field;
        else if (c == 13)
            command_code = select_choice;
        else if (c == 27)
            command_code = escape;
        return;
    case screen_popup:
        if (c == 13)
            command_code = select_popup;
        else if (c == 27)
            command_code = escape;
        return;
    default:
        break;
    }
    // Converted only now, because text typed into a form must keep its case unless the field asks
    // otherwise. The handlers below compare with capitals, and last_key is brought into line with
    // the converted character.
    c = upper(c);
    last_key = c;
    switch (screen_id) {
    case screen_outline:
        translate_outline_character(c);
        return;
    case screen_move:
        // Enter and Esc give the same command, and screen_id is already back at the outline when
        // move_end is carried out.
        if (c == 13 || c == 27) {
            screen_id = screen_outline;
            command_code = move_end;
        }
        return;
    case screen_report:
        if (c == 27) command_code = view_close;
        return;
    case screen_help:
        if (c == 27) command_code = help_close;
        return;
    default:
        // The range check protects the table lookups: translate_menu_character uses screen_id -
        // screen_menu_file as an index without testing it.
        if (screen_id >= screen_menu_file && screen_id <= screen_menu_print)
            translate_menu_character(c);
        return;
    }
}

void read_key() {
    // A zero byte announces an extended key, so F3 arrives as 0 followed by scan::f3. The second
    // byte must be read even if the key turns out to have no use, or the next call would take the
    // scan code for an ordinary character.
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
