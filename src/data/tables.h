// The working set in memory: the three record tables with their capacities,
// counts and current indices, the open file's identity and calendar, the
// configuration image, the loaded printer driver, the shared file list and
// the flags every part of QUARN reads.
#pragma once

#include <cstdint>

#include "data/records.h"

// The identity of the open task file: one 88-byte block, which is also the
// edit buffer of the FILE DETAILS form.
struct file_identity_block {
    char file_description[40];
    char file_path[40]; // directory with its trailing separator
    char file_name[8];  // "????????" when the file has no name yet
};
static_assert(sizeof(file_identity_block) == 88);

constexpr int task_file_path_width = 60;

// The file list shared by the task-file and printer-driver choice lists.
constexpr int file_list_capacity = 50;

// Everything the data layer holds, in one place: a test starts from the
// start-up state with free_tables() and `data_layer = data_state{}`. The
// names below are the program's names for its members.
struct data_state {
    // Tables, allocated once at start-up (see allocate_tables).
    task_rec* task_table = nullptr;
    resource_rec* resource_table = nullptr;
    project_rec* project_table = nullptr;
    outline_entry* outline_list = nullptr; // task + resource + project capacity entries
    uint32_t* resource_index = nullptr;    // allocated as the original did; nothing uses it
    // The outline list's start-up block, and the block it grew into.
    outline_entry* outline_startup_block = nullptr;
    outline_entry* outline_grown_block = nullptr;
    int32_t outline_grown_size = 0;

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
};
extern data_state data_layer;

// Tables, allocated once at start-up (see allocate_tables) and never resized.
extern task_rec*& task_table;
extern resource_rec*& resource_table;
extern project_rec*& project_table;
extern outline_entry*& outline_list;
extern uint32_t*& resource_index;

extern int32_t& task_capacity;
extern int32_t& resource_capacity;
extern int32_t& project_capacity;

extern int16_t& task_count;
extern int16_t& resource_count;
extern int16_t& project_count;

// Records of the highlighted outline line; -1 none, 9999 (all_other_project)
// the "All other, not linked to projects" group.
extern int16_t& current_task;
extern int16_t& current_resource;
extern int16_t& current_project;

// Flags: -1 set, 0 clear.
extern int16_t& file_changed;      // unsaved changes in the open task file
extern int16_t& conflicts_present; // "Conflict" lit
extern int16_t& recalc_pending;    // "Calc" lit: the schedule is stale
extern uint8_t& hard_error_flag;   // 0xFF after a hard disk error was reported

extern file_identity_block& file_identity;
extern char (&task_file_path)[task_file_path_width + 1];

// The open file's working calendar, the configuration and the loaded driver.
extern settings_rec& file_settings;
extern config_image& config;
extern driver_rec& driver;

extern char (&file_list)[file_list_capacity][9];
extern int16_t& file_list_count;

// Allocates the tables at their capacities, lowering a capacity step by
// step while memory is short, and the outline list for all their lines.
// Returns nullptr, or the name of the table that could not be allocated
// ("Resource", "Resource Table", "Project", "Task", "List").
[[nodiscard]] const char* allocate_tables();
// Frees what allocate_tables allocated (and a grown outline list) and clears
// the table pointers (the tools and tests that set up more than one working
// set in one process).
void free_tables();

// The outline list's room: the start-up block holds a line for every
// record; a longer outline moves into a block of its own. False when no
// memory could be found for `needed` lines (the list is left as it was).
[[nodiscard]] bool reserve_outline_lines(int32_t needed);
int32_t outline_list_capacity();
// Frees the grown block (at exit, and by free_tables).
void free_grown_outline_list();

// Clears the three tables' contents and counts (used by tests and New).
void reset_working_set();
