// The outline editing commands: copy and delete records, move mode, hiding
// and showing tasks, and switching between the resource and the project
// outline.
#pragma once

#include <cstdint>

void cmd_copy_task();
void cmd_delete_task();
void cmd_delete_resource();
void cmd_delete_project();
void cmd_move_task();
void cmd_move_down();
void cmd_move_up();
void cmd_move_end();
void cmd_hide_tasks();
void cmd_display_tasks();
void cmd_resource_outline();
void cmd_project_outline();

// The "DELETE" pop-up's choice, for the task (1) or the project (4) list.
constexpr int16_t delete_choice_archive = 0;
void delete_task_chosen(int16_t choice);
void delete_project_chosen(int16_t choice);
