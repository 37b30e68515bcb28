/*
 * Owns the single data_state object and binds the program's global names to its members as
 * references, so both spellings reach the same storage. allocate_tables makes the record tables
 * first and then an outline list sized from the capacities it really got; free_tables undoes both.
 * The outline list can later move to a larger block, and comparing outline_list with that block
 * tells which one is in use.
 */
#include "data/tables.h"

#include <algorithm>
#include <cstring>

#include "platform/memory.h"

data_state data_layer;

// The references are bound once to members of data_layer, so assigning a fresh data_state changes
// what they read without rebinding them. Free the tables first, or that assignment loses the only
// pointers to them.
task_rec*& task_table = data_layer.task_table;
resource_rec*& resource_table = data_layer.resource_table;
project_rec*& project_table = data_layer.project_table;
outline_entry*& outline_list = data_layer.outline_list;
uint32_t*& resource_index = data_layer.resource_index;

int32_t& task_capacity = data_layer.task_capacity;
int32_t& resource_capacity = data_layer.resource_capacity;
int32_t& project_capacity = data_layer.project_capacity;

int16_t& task_count = data_layer.task_count;
int16_t& resource_count = data_layer.resource_count;
int16_t& project_count = data_layer.project_count;

int16_t& current_task = data_layer.current_task;
int16_t& current_resource = data_layer.current_resource;
int16_t& current_project = data_layer.current_project;

int16_t& file_changed = data_layer.file_changed;
int16_t& conflicts_present = data_layer.conflicts_present;
int16_t& recalc_pending = data_layer.recalc_pending;
uint8_t& hard_error_flag = data_layer.hard_error_flag;

file_identity_block& file_identity = data_layer.file_identity;
// A reference to the array and not a pointer, so sizeof still gives the full 61 bytes.
char (&task_file_path)[task_file_path_width + 1] = data_layer.task_file_path;

settings_rec& file_settings = data_layer.file_settings;
config_image& config = data_layer.config;
driver_rec& driver = data_layer.driver;

char (&file_list)[file_list_capacity][9] = data_layer.file_list;
int16_t& file_list_count = data_layer.file_list_count;

// Clears each table to its capacity, not just to its count, so no old bytes remain in unused
// slots. The tests for null let it run before the tables exist. The outline list, file identity
// and flags are left alone.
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

namespace {

// The outline list as allocated with the tables, and a block of its own
// once an outline has needed more lines than that holds. A test may point
// outline_list at storage of its own; that stays with the test.
outline_entry*& startup_outline_block = data_layer.outline_startup_block;
outline_entry*& grown_block = data_layer.outline_grown_block;
int32_t& grown_size = data_layer.outline_grown_size;

// 500 + 50 + 100 = 650 lines at the default capacities. Once allocation has lowered one of them
// the sum is smaller, so read it only after the record tables exist.
int32_t startup_capacity() {
    return task_capacity + resource_capacity + project_capacity;
}

// Allocates `capacity` zero-filled records, lowering the capacity by `step`
// after each failure; the capacity is never tried at 0.
template <typename Record> Record* allocate_shrinking(int32_t& capacity, int32_t step) {
    // A capacity of 100 with step 5 is tried at 100, 95 and so on down to 5. The reference keeps
    // the number that succeeded, which the rest of the program then takes as the table's limit.
    while (capacity > 0) {
        void* block = table_calloc(static_cast<size_t>(capacity), sizeof(Record));
        if (block != nullptr) return static_cast<Record*>(block);
        capacity -= step;
    }
    return nullptr;
}

} // namespace

const char* allocate_tables() {
    resource_table = allocate_shrinking<resource_rec>(resource_capacity, 5);
    if (resource_table == nullptr) return "Resource";
    // Uses the resource capacity as already lowered above, so it has one entry per resource slot.
    // A failure here or below returns at once and leaves the earlier tables allocated.
    resource_index = static_cast<uint32_t*>(
        table_calloc(static_cast<size_t>(resource_capacity), sizeof(uint32_t)));
    if (resource_index == nullptr) return "Resource Table";
    project_table = allocate_shrinking<project_rec>(project_capacity, 5);
    if (project_table == nullptr) return "Project";
    task_table = allocate_shrinking<task_rec>(task_capacity, 25);
    if (task_table == nullptr) return "Task";
    startup_outline_block = static_cast<outline_entry*>(
        table_calloc(static_cast<size_t>(startup_capacity()), sizeof(outline_entry)));
    if (startup_outline_block == nullptr) return "List";
    outline_list = startup_outline_block;
    return nullptr;
}

// The grown block goes first, while outline_list still shows whether it is in use. Counts and
// capacities keep their values, so the counts mean nothing until they are reset.
void free_tables() {
    table_free(task_table);
    table_free(resource_table);
    table_free(project_table);
    // The outline list may have moved into a larger block of its own.
    free_grown_outline_list();
    table_free(startup_outline_block);
    startup_outline_block = nullptr;
    table_free(resource_index);
    task_table = nullptr;
    resource_table = nullptr;
    project_table = nullptr;
    outline_list = nullptr;
    resource_index = nullptr;
}

bool reserve_outline_lines(int32_t needed) {
    if (outline_list != nullptr && needed <= outline_list_capacity()) return true;
    // Never smaller than the start-up block. The old lines are not copied into the new zero-filled
    // block, so the caller has to fill the list again after it grows.
    const int32_t size = std::max(needed, startup_capacity());
    auto* block =
        static_cast<outline_entry*>(table_calloc(static_cast<size_t>(size), sizeof(outline_entry)));
    if (block == nullptr) return false;
    // Runs only after the new block exists, so a failed allocation leaves the old list usable. A
    // start-up block is not freed here; free_tables still holds it.
    if (outline_list == grown_block) table_free(grown_block);
    outline_list = grown_block = block;
    grown_size = size;
    return true;
}

void free_grown_outline_list() {
    if (grown_block == nullptr) return;
    // The list becomes null and does not fall back to the start-up block; reserve_outline_lines
    // gives it a block again.
    if (outline_list == grown_block) outline_list = nullptr;
    table_free(grown_block);
    grown_block = nullptr;
    grown_size = 0;
}

// Any list other than the grown block, even a null one, reports the start-up capacity, which is
// why reserve_outline_lines tests for null itself.
int32_t outline_list_capacity() {
    if (grown_block != nullptr && outline_list == grown_block) return grown_size;
    return startup_capacity();
}
