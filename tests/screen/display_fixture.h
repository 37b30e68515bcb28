// Small working sets for the outline and line-format tests: small tables,
// record fields filled from plain strings, and a reader for the rows of video
// memory.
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

// Screen helpers ------------------------------------------------------------

#include "harness/test_palette.h"
#include "platform/display.h"
#include "screen/video.h"
#include "video_cells.h"

namespace fixture {

using ::use_test_palette;

inline uint8_t role_attribute(int role, bool inverse = false) {
    return test_role_attribute(role, inverse);
}

// Fills the whole screen with '#' in attribute 0x70, so that untouched cells
// stand out.
inline void mark_screen() {
    for (size_t i = 0; i < video_bytes; i += 2) {
        video_memory[i] = '#';
        video_memory[i + 1] = 0x70;
    }
    set_window(1, 1, 25, 80);
}

// Characters of columns `from` to `to` of a row.
inline std::string row_text(int row, int from = 1, int to = 80) {
    return cells::text(row, from, to - from + 1);
}

// True when every cell of columns from..to of the row has the attribute.
inline bool row_attributes(int row, int from, int to, uint8_t attribute) {
    for (int c = from; c <= to; ++c)
        if (cells::attr(row, c) != attribute) return false;
    return true;
}

// An 80-column row of `fill` with texts placed at 1-based columns.
struct placed {
    int column;
    std::string text;
};
inline std::string make_row(std::initializer_list<placed> pieces, char fill = ' ') {
    std::string s(80, fill);
    for (const auto& p : pieces)
        s.replace(static_cast<size_t>(p.column - 1), p.text.size(), p.text);
    return s;
}

} // namespace fixture
