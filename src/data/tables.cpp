#include "data/tables.h"

#include <cstring>

task_rec* task_table = nullptr;
resource_rec* resource_table = nullptr;
project_rec* project_table = nullptr;
outline_entry* outline_list = nullptr;
uint32_t* resource_index = nullptr;

int32_t task_capacity = 500;
int32_t resource_capacity = 50;
int32_t project_capacity = 100;

int16_t task_count = 0;
int16_t resource_count = 0;
int16_t project_count = 0;

int16_t current_task = -1;
int16_t current_resource = -1;
int16_t current_project = -1;

int16_t file_changed = 0;
int16_t conflicts_present = 0;
int16_t recalc_pending = 0;
uint8_t hard_error_flag = 0;

file_identity_block file_identity{};
char task_file_path[task_file_path_width + 1]{};

settings_rec file_settings{};
config_image config{};
driver_rec driver{};

char file_list[file_list_capacity][9]{};
int16_t file_list_count = 0;

void reset_working_set() {
    if (task_table)
        std::memset(task_table, 0, sizeof(task_rec) * static_cast<size_t>(task_capacity));
    if (resource_table)
        std::memset(resource_table, 0,
                    sizeof(resource_rec) * static_cast<size_t>(resource_capacity));
    if (project_table)
        std::memset(project_table, 0, sizeof(project_rec) * static_cast<size_t>(project_capacity));
    task_count = resource_count = project_count = 0;
    current_task = current_resource = current_project = -1;
}
