// Small working sets for the record tests: tables backed by fixed arrays,
// and record fields filled from plain strings.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "data/fields.h"
#include "data/tables.h"

namespace fixture {

constexpr int tasks = 32, resources = 4, projects = 4;
inline task_rec task_store[tasks];
inline resource_rec resource_store[resources];
inline project_rec project_store[projects];
inline outline_entry outline_store[tasks + resources + projects];

// Points the tables at the fixed arrays, empties them and sets every
// "fields shown" choice to 'N'.
inline void reset_tables() {
    std::memset(task_store, 0, sizeof task_store);
    std::memset(resource_store, 0, sizeof resource_store);
    std::memset(project_store, 0, sizeof project_store);
    task_table = task_store;
    resource_table = resource_store;
    project_table = project_store;
    outline_list = outline_store;
    task_capacity = tasks;
    resource_capacity = resources;
    project_capacity = projects;
    task_count = resource_count = project_count = 0;
    std::memset(config.task_fields_shown, 'N', sizeof config.task_fields_shown);
    std::memset(config.resource_fields_shown, 'N', sizeof config.resource_fields_shown);
    std::memset(config.project_fields_shown, 'N', sizeof config.project_fields_shown);
    std::memset(config.age_warning_level, 0, sizeof config.age_warning_level);
}

// Copies text into a record field (NUL-padded, like the records on disk).
template <size_t N> void put(char (&field)[N], const char* text) {
    set_text_field(field, text);
}

inline void show(char* choices, const char* pattern) {
    for (size_t i = 0; pattern[i]; ++i)
        choices[i] = pattern[i];
}

} // namespace fixture
