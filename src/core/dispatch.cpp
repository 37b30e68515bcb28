// The dispatcher and the commands of the menus, message boxes and files.
#include "core/dispatch.h"

#include "core/menus.h"
#include "core/program.h"
#include "data/tables.h"
#include "data/task_file.h"
#include "print/spool.h"
#include "sched/calendar.h"
#include "sched/outline_list.h"
#include "sched/projects.h"
#include "sched/schedule.h"
#include "screen/boxes.h"
#include "screen/form_model.h"
#include "screen/frame.h"
#include "screen/help.h"
#include "screen/outline_view.h"
#include "screen/video.h"
#include "screen/windows.h"

void (*open_exit_form_hook)() = nullptr;
void (*open_edit_form_hook)(int16_t form) = nullptr;
void (*reenter_field_hook)() = nullptr;

namespace {

const menu_def& current_menu() {
    return menus[open_menu];
}

void draw_open_pull_down(bool full) {
    const menu_def& menu = current_menu();
    draw_pull_down(menu.item_count, menu.item_column, menu.item_width, menu.items, full);
}

void open_form(int16_t form) {
    if (open_edit_form_hook != nullptr) open_edit_form_hook(form);
}

} // namespace

void cmd_menu_show() {
    open_menu = static_cast<int16_t>(screen_id - screen_menu_file);
    menu_item = 0;
    previous_menu_item = 0;
    pop_window(); // the pull-down of the menu open before, if any
    draw_menu_bar();
    const menu_def& menu = current_menu();
    push_window(1, menu.item_column - 1, menu.item_count + 3, menu.item_width + 3);
    draw_open_pull_down(true);
}

void cmd_menu_close() {
    close_windows_to_outline();
}

namespace {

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

void cmd_message_close() {
    pop_window();
    screen_id = pop_return_state();
    if (screen_id == screen_popup) {
        close_windows_to_outline();
        set_cursor_visible(0);
    } else if (screen_id == screen_form) {
        if (reenter_field_hook != nullptr) reenter_field_hook();
    }
}

void cmd_program_info() {
    show_program_info();
}

void cmd_file_new() {
    new_task_file();
    close_windows_to_outline();
    draw_title_line();
}

void cmd_file_save() {
    // save_task_file refuses an unnamed file with its own message.
    if (save_task_file() == 0) {
        file_changed = 0;
        close_windows_to_outline();
    }
}

void cmd_calc() {
    build_working_calendar();
    // The menu closes before the outline is redrawn; a schedule that cannot
    // be computed is reported on top of the redrawn outline.
    defer_schedule_failure_report = true;
    bool scheduled = recalc_all_tasks() == 0 && recalc_all_projects() == 0;
    defer_schedule_failure_report = false;
    if (scheduled) recalc_pending = 0;
    close_windows_to_outline();
    if (scheduled) check_conflicts();
    draw_conflict_word();
    draw_calc_word();
    draw_outline(outline_top, false);
    if (!scheduled) report_schedule_failure();
}

void cmd_exit() {
    if (file_changed != -1) {
        close_windows_to_outline();
        command_code = command_quit;
        return;
    }
    if (open_exit_form_hook != nullptr) open_exit_form_hook();
}

void cmd_cancel_print_job() {
    if (spool_active == -1) cancel_print_job();
    close_windows_to_outline();
}

void cmd_edit_task() {
    if (task_count == 0) {
        error_box("No tasks added yet");
    } else if (outline_current_kind != kind_task) {
        error_box("No task is highlighted");
    } else {
        open_form(form_edit_task);
    }
}

void cmd_edit_resource() {
    if (resource_count == 0) {
        error_box("Resource list is empty");
    } else if (current_resource < 0) {
        error_box("No resource is highlighted");
    } else {
        open_form(form_edit_resource);
    }
}

void cmd_edit_project() {
    if (project_count == 0) {
        error_box("No projects added yet");
    } else if (current_project == -1) {
        error_box("No connection to existing project");
    } else if (current_project == all_other_project) {
        error_box("Cannot edit 'All Other'");
    } else {
        open_form(form_edit_project);
    }
}

void dispatch_command(int16_t code) {
    switch (code) {
    case 2:
        cmd_menu_show();
        break;
    case 3:
        cmd_menu_close();
        break;
    case 4:
        cmd_menu_down();
        break;
    case 5:
        cmd_menu_up();
        break;
    case 7:
        cmd_file_new();
        break;
    case 8:
        cmd_file_save();
        break;
    case 10:
        cmd_calc();
        break;
    case 12:
        cmd_exit();
        break;
    case 13:
        cmd_edit_task();
        break;
    case 14:
        cmd_edit_resource();
        break;
    case 15:
        cmd_edit_project();
        break;
    case 53:
        cmd_message_close();
        break;
    case 54:
        cmd_line_down();
        break;
    case 55:
        cmd_line_up();
        break;
    case 61:
        cmd_view_page_up();
        break;
    case 62:
        cmd_view_page_down();
        break;
    case 63:
        cmd_view_left();
        break;
    case 64:
        cmd_view_right();
        break;
    case 65:
        cmd_view_line_up();
        break;
    case 66:
        cmd_view_line_down();
        break;
    case 67:
        cmd_view_top();
        break;
    case 68:
        cmd_view_bottom();
        break;
    case 70:
        cmd_view_close();
        break;
    case 71:
        cmd_page_up();
        break;
    case 72:
        cmd_page_down();
        break;
    case 73:
        cmd_first_line();
        break;
    case 74:
        cmd_last_line();
        break;
    case 75:
        cmd_scroll_left();
        break;
    case 76:
        cmd_scroll_right();
        break;
    case 77:
        cmd_scroll_home();
        break;
    case 78:
        cmd_scroll_end();
        break;
    case 79:
        update_resources();
        break;
    case 81:
        cmd_program_info();
        break;
    case 83:
        open_help();
        break;
    case 84:
        help_next_page();
        break;
    case 85:
        help_previous_page();
        break;
    case 86:
        close_help();
        break;
    case 91:
        cmd_cancel_print_job();
        break;
    default:
        break; // commands of screens still to come
    }
}
