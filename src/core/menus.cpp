// The command of every pull-down menu item.
#include "core/menus.h"

namespace {

using enum command;

// An entry's position is its item's position in the menu, so adding, dropping or reordering one
// here needs the same change in the screen's tables, or items would run their neighbours'
// commands.
const command file_commands[] = {file_load, file_new,  file_save,    file_details,
                                 calc,      dos_shell, program_info, exit};
// file_details stands in the File menu as well, so both items lead to the same command.
const command edit_commands[] = {edit_task,    edit_resource, edit_project,
                                 file_details, edit_calendar, update_resources};
const command add_commands[] = {add_task, add_resource, add_project};
const command delete_commands[] = {delete_task, delete_resource, delete_project};
const command rearrange_commands[] = {move_task,     copy_task,        hide_tasks,
                                      display_tasks, resource_outline, project_outline};
const command configure_commands[] = {
    configure_default_calendar, configure_classifications, configure_general_defaults,
    configure_printer,          configure_task_fields,     configure_resource_fields,
    configure_project_fields,   configure_video};
const command print_commands[] = {print_outline, print_resource_assignments,
                                  print_project_assignments, cancel_print_job};

} // namespace

// The spans refer to the arrays above without copying them, and the arrays' static storage keeps
// them valid for the whole run.
const std::span<const command> menu_commands[menu_count] = {
    file_commands,      edit_commands,      add_commands,  delete_commands,
    rearrange_commands, configure_commands, print_commands,
};
