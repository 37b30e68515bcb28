// The dispatcher and the commands of the menus, message boxes and files.
#include "core/dispatch.h"

#include "core/commit_commands.h"
#include "core/edit_commands.h"
#include "core/field_commands.h"
#include "core/file_commands.h"
#include "core/form_commands.h"
#include "core/program.h"
#include "core/recalc_commands.h"
#include "data/tables.h"
#include "entry/choice_tables.h"
#include "entry/field_entry.h"
#include "print/spool.h"
#include "sched/outline_list.h"
#include "sched/projects.h"
#include "screen/boxes.h"
#include "screen/form_model.h"
#include "screen/frame.h"
#include "screen/help.h"
#include "screen/menus.h"
#include "screen/outline_view.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

// Indexes the table without a range check, so open_menu has to be set first, as cmd_menu_show
// does, before the drawing and highlight helpers are used.
const menu_def& current_menu() {
    return menus[open_menu];
}

// `full` is true when the pull-down first appears and false for a highlight move, which changes
// only menu_item and previous_menu_item. The second kind relies on the pull-down already being on
// the screen.
void draw_open_pull_down(bool full) {
    const menu_def& menu = current_menu();
    draw_pull_down(menu.item_count, menu.item_column, menu.item_width, menu.items, full);
}

} // namespace

// The key handling must have put the menu's own screen number in screen_id before this runs,
// because the menu is worked out from it: screen_menu_file + 2 opens menus[2]. The menu screens
// therefore have to stay consecutive and in the order of the menus table.
void cmd_menu_show() {
    open_menu = static_cast<int16_t>(screen_id - screen_menu_file);
    menu_item = 0;
    previous_menu_item = 0;
    pop_window(); // the pull-down of the menu open before, if any
    draw_menu_bar();
    // Read only after open_menu has been set above; taken earlier it would describe the menu that
    // was open before.
    const menu_def& menu = current_menu();
    // The window's size follows the menu: 5 items of width 20 at column 10 give the arguments 1,
    // 9, 8 and 23. It is pushed after the old one is popped, so going from menu to menu does not
    // pile windows up.
    push_window(1, menu.item_column - 1, menu.item_count + 3, menu.item_width + 3);
    draw_open_pull_down(true);
}

void cmd_menu_close() {
    close_windows_to_outline();
}

namespace {

// The highlight wraps at both ends. With 5 items, a step of 1 from item 4 gives 5 and becomes 0,
// and a step of -1 from item 0 gives -1 and becomes 4. The old item is kept in previous_menu_item
// before menu_item changes, so both are known when the pull-down is redrawn.
void move_menu_highlight(int step) {
    previous_menu_item = menu_item;
    int item = menu_item + step;
    int count = current_menu().item_count;
    if (item < 0) item = count - 1;
    if (item >= count) item = 0;
    menu_item = static_cast<int8_t>(item);
    draw_open_pull_down(false);
}

} // namespace

void cmd_menu_down() {
    move_menu_highlight(1);
}
void cmd_menu_up() {
    move_menu_highlight(-1);
}

// Goes back to the screen the box was opened over, using the saved return state. A pop-up list is
// not resumed: its windows are closed down to the outline and the cursor is hidden. A form goes on
// at its current field, entered again through enter_field. For other screens, restoring screen_id
// is enough.
void cmd_message_close() {
    pop_window();
    screen_id = pop_return_state();
    if (screen_id == screen_popup) {
        close_windows_to_outline();
        set_cursor_visible(0);
    } else if (screen_id == screen_form) {
        enter_field(field_arrival::other);
    }
}

void cmd_program_info() {
    show_program_info();
}

void cmd_file_new() {
    new_task_file_shown();
    close_windows_to_outline();
    draw_title_line();
}

// Only a completed save clears file_changed and closes the windows. After any other result the
// flag stays as it was, so cmd_exit still treats the changes as unsaved.
void cmd_file_save() {
    // save_task_file refuses an unnamed file with its own message.
    if (save_unless_changed_on_disk(false) == save_step::saved) {
        file_changed = 0;
        close_windows_to_outline();
    }
}

// The calculation runs before anything is redrawn, so the status words and the outline show its
// results. Its outcome is held in `scheduled` until the end, since an error box opened earlier
// would be closed or drawn over by the steps in between.
void cmd_calc() {
    // A schedule that cannot be computed is reported on top of the redrawn
    // outline.
    const bool scheduled = calc_unshown();
    close_windows_to_outline();
    draw_conflict_word();
    draw_calc_word();
    draw_outline(outline_top, false);
    if (!scheduled) report_schedule_failure();
}

// file_changed is -1 while there are unsaved changes, and then the exit form opens instead of
// quitting. Otherwise the program is not ended here: command::quit is left in command_code for the
// caller to act on.
void cmd_exit() {
    if (file_changed != -1) {
        close_windows_to_outline();
        command_code = command::quit;
        return;
    }
    open_exit_form();
}

// A print job is cancelled only while spool_active is -1; with no job running the command just
// closes the menu.
void cmd_cancel_print_job() {
    if (spool_active == -1) cancel_print_job();
    close_windows_to_outline();
}

// The refusals run from the general to the particular, and the first that applies is the one
// shown: an empty table is reported as such, not as a missing highlight.
void cmd_edit_task() {
    if (task_count == 0) {
        error_box("No tasks added yet");
    } else if (outline_current_kind != outline_kind::task) {
        error_box("No task is highlighted");
    } else {
        open_edit_form(form_edit_task);
    }
}

// Unlike cmd_edit_task, this tests current_resource and not the kind of the highlighted line, so a
// task line that has a current resource opens that resource's form.
void cmd_edit_resource() {
    if (resource_count == 0) {
        error_box("Resource list is empty");
    } else if (current_resource < 0) {
        error_box("No resource is highlighted");
    } else {
        open_edit_form(form_edit_resource);
    }
}

// current_project has two values that stand for no editable record: -1 for no project, and
// all_other_project for the group of that name. Both must be refused before the form opens, as
// neither has a record to edit.
void cmd_edit_project() {
    if (project_count == 0) {
        error_box("No projects added yet");
    } else if (current_project == -1) {
        error_box("No connection to existing project");
    } else if (current_project == all_other_project) {
        error_box("Cannot edit 'All Other'");
    } else {
        open_edit_form(form_edit_project);
    }
}

void cmd_update_resources() {
    update_resources();
}

namespace {

// Pairs a command with its function. Entries are found by code and not by position, so the table
// can be reordered freely, but a code listed twice would use only its first entry.
struct command_entry {
    command code;
    command_handler handler;
};

// Every command that has a handler today.
const command_entry command_table[] = {
    {command::file_load, cmd_file_load},
    {command::file_details, cmd_file_details},
    {command::edit_calendar, cmd_edit_calendar},
    {command::add_task, cmd_add_task},
    {command::add_resource, cmd_add_resource},
    {command::add_project, cmd_add_project},
    {command::delete_task, cmd_delete_task},
    {command::delete_resource, cmd_delete_resource},
    {command::delete_project, cmd_delete_project},
    {command::move_task, cmd_move_task},
    {command::copy_task, cmd_copy_task},
    {command::hide_tasks, cmd_hide_tasks},
    {command::display_tasks, cmd_display_tasks},
    {command::resource_outline, cmd_resource_outline},
    {command::project_outline, cmd_project_outline},
    {command::move_down, cmd_move_down},
    {command::move_up, cmd_move_up},
    {command::move_end, cmd_move_end},
    {command::configure_default_calendar, cmd_configure_default_calendar},
    {command::configure_general_defaults, cmd_configure_general_defaults},
    {command::configure_classifications, cmd_configure_classifications},
    {command::configure_printer, cmd_configure_printer},
    {command::configure_task_fields, cmd_configure_task_fields},
    {command::configure_video, cmd_configure_video},
    {command::configure_resource_fields, cmd_configure_resource_fields},
    {command::configure_project_fields, cmd_configure_project_fields},
    {command::print_outline, cmd_print_outline},
    {command::print_resource_assignments, cmd_print_resource_assignments},
    {command::print_project_assignments, cmd_print_project_assignments},
    {command::select_popup, cmd_select_popup},
    {command::add_subtract_hours, cmd_add_subtract_hours},
    {command::commit_form, cmd_commit_form},
    {command::escape, cmd_escape},
    {command::next_field, cmd_next_field},
    {command::previous_field, cmd_previous_field},
    {command::first_field, cmd_first_field},
    {command::last_field, cmd_last_field},
    {command::cursor_right, cmd_cursor_right},
    {command::cursor_left, cmd_cursor_left},
    {command::type_character, cmd_type_character},
    {command::delete_character, cmd_delete_character},
    {command::backspace, cmd_backspace},
    {command::field_home, cmd_field_home},
    {command::field_end, cmd_field_end},
    {command::decimal_point, cmd_decimal_point},
    {command::next_choice, cmd_next_choice},
    {command::previous_choice, cmd_previous_choice},
    {command::select_choice, cmd_select_choice},
    {command::menu_show, cmd_menu_show},
    {command::menu_close, cmd_menu_close},
    {command::menu_down, cmd_menu_down},
    {command::menu_up, cmd_menu_up},
    {command::file_new, cmd_file_new},
    {command::file_save, cmd_file_save},
    {command::calc, cmd_calc},
    {command::exit, cmd_exit},
    {command::edit_task, cmd_edit_task},
    {command::edit_resource, cmd_edit_resource},
    {command::edit_project, cmd_edit_project},
    {command::message_close, cmd_message_close},
    {command::line_down, cmd_line_down},
    {command::line_up, cmd_line_up},
    {command::view_page_up, cmd_view_page_up},
    {command::view_page_down, cmd_view_page_down},
    {command::view_left, cmd_view_left},
    {command::view_right, cmd_view_right},
    {command::view_line_up, cmd_view_line_up},
    {command::view_line_down, cmd_view_line_down},
    {command::view_top, cmd_view_top},
    {command::view_bottom, cmd_view_bottom},
    {command::view_close, cmd_view_close},
    {command::page_up, cmd_page_up},
    {command::page_down, cmd_page_down},
    {command::first_line, cmd_first_line},
    {command::last_line, cmd_last_line},
    {command::scroll_left, cmd_scroll_left},
    {command::scroll_right, cmd_scroll_right},
    {command::scroll_home, cmd_scroll_home},
    {command::scroll_end, cmd_scroll_end},
    {command::update_resources, cmd_update_resources},
    {command::program_info, cmd_program_info},
    {command::help, open_help},
    {command::help_next, help_next_page},
    {command::help_previous, help_previous_page},
    {command::help_close, close_help},
    {command::cancel_print_job, cmd_cancel_print_job},
    {command::dos_shell, cmd_dos_shell},
};

} // namespace

// A linear search from the top of the table. A command that is not listed gives nullptr;
// command::quit, which cmd_exit stores, is one of these.
command_handler handler_of(command code) {
    for (const command_entry& entry : command_table)
        if (entry.code == code) return entry.handler;
    return nullptr;
}

// Handlers take no arguments and return nothing, so they get their input from, and leave their
// results in, shared state such as screen_id, open_menu and command_code. That state must be up to
// date before the call.
void dispatch_command(command code) {
    if (command_handler handler = handler_of(code)) handler();
}
