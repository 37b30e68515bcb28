// The commands that open data-entry forms (the Edit, Add, File, Configure
// and Print menus, their quick keys, Exit with unsaved changes) and Esc,
// which leaves a form or a pop-up list without keeping anything.
#pragma once

#include <cstdint>

// File menu and F3.
void cmd_file_load();
void cmd_file_details();
// Edit menu: the file's own calendar; the record forms of the edit commands.
void cmd_edit_calendar();
void open_edit_form(int16_t form);
// Add menu and F9, with their refusals.
void cmd_add_task();
// The add-task form's edit buffer: its 12 fields one after the other, the
// first eight laid out as in a task record.
struct add_task_form {
    char bytes[200];
};
constexpr int add_task_resource = 75;
constexpr int add_task_project = 85;
constexpr int add_task_priority = 105;
constexpr int add_task_commit_date = 107;
constexpr int add_task_adjust_work_days = 113;
constexpr int add_task_date_entered = 114;
constexpr int add_task_est_working_hours = 120;
void open_add_task_form(const add_task_form& fresh);
void cmd_add_resource();
void cmd_add_project();
// Configure menu.
void cmd_configure_default_calendar();
void cmd_configure_general_defaults();
void cmd_configure_classifications();
void cmd_configure_printer();
void cmd_configure_task_fields();
void cmd_configure_video();
void cmd_configure_resource_fields();
void cmd_configure_project_fields();
// Print menu and F8: the PRINTER OPTIONS form, after choosing the resource
// or project for the assignment reports.
void cmd_print_outline();
void cmd_print_resource_assignments();
void cmd_print_project_assignments();
void cmd_select_popup();
// Exit with unsaved changes asks whether to save.
void open_exit_form();
// '+' or '-' in an hours field of the task edit form.
void cmd_add_subtract_hours();
// Whether a task can be added (or copied): the table has room and there is
// a resource to add it under; otherwise the error box says why.
bool room_for_new_task();
// Puts the task edit form back as ADD/SUBTRACT HOURS found it.
void restore_task_form_position();
// Esc in a form, a choice list over it, or a pop-up list.
void cmd_escape();
