// The dispatcher: runs the command of a key to completion, then returns to
// the main loop.
#pragma once

#include "core/commands.h"

// Runs the handler of `code`; a command without one (its screen is still
// to come) does nothing.
void dispatch_command(command code);

// The handler of a command, or nullptr when it has none.
using command_handler = void (*)();
command_handler handler_of(command code);

// Menus and message boxes.
void cmd_menu_show();
void cmd_menu_close();
void cmd_menu_down();
void cmd_menu_up();
void cmd_message_close();
void cmd_program_info();

// File commands and the recalculation.
void cmd_file_new();
void cmd_file_save();
void cmd_calc();
void cmd_exit();
void cmd_cancel_print_job();

// File, DOS shell: the user's shell runs while QUARN waits.
void cmd_dos_shell();
void cmd_update_resources();

// Edit commands: their refusals (the forms open when they exist).
void cmd_edit_task();
void cmd_edit_resource();
void cmd_edit_project();

// Outline movement.
void cmd_line_down();
void cmd_line_up();
void cmd_page_up();
void cmd_page_down();
void cmd_first_line();
void cmd_last_line();
void cmd_scroll_left();
void cmd_scroll_right();
void cmd_scroll_home();
void cmd_scroll_end();

// The report view. show_report_view opens it on the report loaded with
// load_report_view, over the outline area.
void show_report_view();
void cmd_view_page_up();
void cmd_view_page_down();
void cmd_view_left();
void cmd_view_right();
void cmd_view_line_up();
void cmd_view_line_down();
void cmd_view_top();
void cmd_view_bottom();
void cmd_view_close();
