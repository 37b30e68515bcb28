// The outline list: one entry per line of the outline on the main screen,
// built from the tables in resource or project order, and the view state of
// the outline (highlighted line, first shown line, horizontal offset).
#pragma once

#include <cstdint>

#include "data/records.h"

extern int16_t outline_current;      // index of the highlighted line
extern int16_t outline_top;          // index of the line on the first outline row
extern int16_t outline_count;        // number of lines
extern int16_t outline_current_kind; // 0 project, 1 task, 2 resource, 99 empty
extern int16_t outline_top_kind;
extern int16_t outline_offset;       // horizontal scroll, 0..500 in steps of 5
extern int16_t project_outline_mode; // 0 resource outline, 1 project outline
extern int16_t tasks_shown;          // -1 tasks listed, 0 hidden

constexpr int outline_rows = 21; // screen rows 3..23

void build_outline_list();
void locate_current_line();
void set_current_from_line();
