// Small working sets for the record tests: small tables, and record fields
// filled from plain strings.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "data/fields.h"
#include "data/tables.h"
#include "harness/test_tables.h"

namespace fixture {

constexpr int tasks = 32, resources = 4, projects = 4;

// Fresh empty tables of those capacities, and every "fields shown" choice
// set to 'N'.
inline void reset_tables() {
    static test_tables tables(tasks, resources, projects);
    tables.reset(tasks, resources, projects);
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
