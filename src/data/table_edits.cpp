#include "data/table_edits.h"

#include <cstring>

#include "data/tables.h"

namespace {

template <typename Record> void open_slot(Record* table, int16_t count, int16_t at) {
    if (at < 0 || at >= count) return;
    std::memmove(&table[at + 1], &table[at], sizeof(Record) * static_cast<size_t>(count - at));
}

template <typename Record>
void remove_slot(Record* table, int16_t& count, int16_t& current, int16_t at) {
    if (at < 0 || at >= count) return;
    std::memmove(&table[at], &table[at + 1], sizeof(Record) * static_cast<size_t>(count - at - 1));
    std::memset(&table[count - 1], 0, sizeof(Record));
    --count;
    // No record is current once the table is empty, nor when the current
    // one was the last and is gone (the outline resets the index from its
    // highlighted line, but an empty outline has none to follow).
    if (count == 0 || current >= count) current = -1;
}

} // namespace

void open_resource_slot(int16_t a) {
    open_slot(resource_table, resource_count, static_cast<int16_t>(a + 1));
}

void open_task_slot(int16_t a) {
    open_slot(task_table, task_count, a);
}

void remove_resource(int16_t i) {
    remove_slot(resource_table, resource_count, current_resource, i);
}

void remove_project(int16_t i) {
    remove_slot(project_table, project_count, current_project, i);
}

void remove_task(int16_t i) {
    remove_slot(task_table, task_count, current_task, i);
}
