// The outline list: one entry per line of the outline on the main screen,
// built from the tables in resource or project order, and the view state of
// the outline (highlighted line, first shown line, horizontal offset).
#pragma once

#include <cstdint>

#include "data/records.h"
#include "data/tables.h" // the list's storage: outline_list_capacity

extern int16_t& outline_current;      // index of the highlighted line
extern int16_t& outline_top;          // index of the line on the first outline row
extern int16_t& outline_count;        // number of lines
extern outline_kind& outline_current_kind;
extern outline_kind& outline_top_kind;
extern int16_t& outline_offset;       // horizontal scroll, 0..500 in steps of 5
extern int16_t& project_outline_mode; // 0 resource outline, 1 project outline
extern int16_t& tasks_shown;          // -1 tasks listed, 0 hidden

constexpr int outline_rows = 21; // screen rows 3..23

// Rebuilds the list from the tables for the current outline mode, then
// places the highlight (locate_current_line), sets the current project,
// resource and task from it (set_current_from_line) and keeps it within
// the 21 rows shown from outline_top. The list grows beyond its start-up
// capacity when an outline needs more lines (a resource listed under every
// project while tasks are hidden).
void build_outline_list(bool keep_line = false);

// The same rebuild from task links just gathered from the unchanged tables.
struct task_links;
void build_outline_list_from(const task_links& links, bool keep_line = false);

// Only the list and its count from `links`, the lines after them emptied;
// the highlight, the first shown line and the current records are left as
// they are, for a caller that puts them back itself.
void fill_outline_list(const task_links& links);

// Clips the highlight to the last line; with keep_line it stays on its line
// number and takes that line's kind, otherwise it moves to the first line
// of the current record of outline_current_kind (and stays when there is
// none).
void locate_current_line(bool keep_line = false);

// current_project, current_resource and current_task from the highlighted
// line and the lines above it.
void set_current_from_line();
