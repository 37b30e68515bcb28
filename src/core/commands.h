// The command codes: what a key or a menu item asks for. Every key table,
// menu table and the dispatcher name them; the numbers are the documented
// codes and never change.
#pragma once

#include <cstdint>

enum class command : int16_t {
    none = 0,

    // Menus and the file commands.
    menu_show = 2,
    menu_close = 3,
    menu_down = 4,
    menu_up = 5,
    file_load = 6,
    file_new = 7,
    file_save = 8,
    calc = 10,
    dos_shell = 11,
    exit = 12,
    edit_task = 13,
    edit_resource = 14,
    edit_project = 15,
    file_details = 16,
    edit_calendar = 17,

    // Outline editing.
    add_task = 18,
    add_resource = 19,
    add_project = 20,
    delete_task = 21,
    delete_resource = 22,
    delete_project = 23,
    move_task = 24,
    copy_task = 25,
    hide_tasks = 26,
    display_tasks = 27,
    resource_outline = 28,
    project_outline = 29,

    // The Configure menu's forms.
    configure_default_calendar = 30,
    configure_general_defaults = 31,
    configure_classifications = 35,
    configure_printer = 59,
    configure_task_fields = 89,
    configure_video = 90,
    configure_resource_fields = 92,
    configure_project_fields = 93,

    // Printing.
    print_outline = 32,
    print_resource_assignments = 34,
    print_project_assignments = 82,
    cancel_print_job = 91,

    // Forms, fields and choice lists.
    escape = 36,
    next_field = 37,
    previous_field = 38,
    first_field = 39,
    last_field = 40,
    next_choice = 41,
    previous_choice = 42,
    cursor_right = 43,
    cursor_left = 44,
    type_character = 45,
    delete_character = 46,
    backspace = 47,
    field_home = 48,
    field_end = 49,
    select_choice = 50,
    commit_form = 51,
    select_popup = 52,
    add_subtract_hours = 69,
    decimal_point = 94,

    // Message boxes and the outline.
    message_close = 53,
    line_down = 54,
    line_up = 55,
    move_down = 56,
    move_up = 57,
    move_end = 58,
    page_up = 71,
    page_down = 72,
    first_line = 73,
    last_line = 74,
    scroll_left = 75,
    scroll_right = 76,
    scroll_home = 77,
    scroll_end = 78,
    update_resources = 79,
    program_info = 81,

    // The report view.
    view_page_up = 61,
    view_page_down = 62,
    view_left = 63,
    view_right = 64,
    view_line_up = 65,
    view_line_down = 66,
    view_top = 67,
    view_bottom = 68,
    view_close = 70,

    // Help.
    help = 83,
    help_next = 84,
    help_previous = 85,
    help_close = 86,

    // Not dispatched: ends the main loop.
    quit = 999,
};

// The documented number of a command (for messages and tests).
constexpr int16_t command_number(command c) {
    return static_cast<int16_t>(c);
}
