// After the tasks are scheduled: project roll-up (dates and costs from the
// tasks linked to each project), resource totals (the share of the working
// week left for scheduled tasks) and the conflict check.
#pragma once

#include <cstdint>

#include "data/records.h"

// Rolls up project `index` from its linked tasks: for each resource in
// table order, that resource's tasks in table order whose project is the
// project's label (the order of the project outline).
void compute_project(int16_t index);

// Rolls up every project, then rebuilds the outline list (it may have been
// stale) keeping the highlighted line and the first shown line; the current
// project, resource and task follow the highlighted line. A roll-up cannot
// fail.
void recalc_all_projects();

// Rolls up one project, with the same rebuild of the outline list (adding a
// project while recalculation is manual).
void recalc_one_project(int16_t index);

// Totals a resource's unscheduled hours and the percentage of the working
// week left for scheduled tasks; sets file_changed. `record` is a resource
// record or an edit buffer laid out as one. A working week of no hours
// leaves no time for scheduled tasks: the efficiency is 0.00.
void resource_totals(resource_rec& resource);
void resource_totals(char* record);

// Sets the commit and priority conflict flags of every task that has a line
// in the outline list; sets conflicts_present when any task is flagged.
void check_conflicts();

// The whole Calc in one pass over the tables: the working calendar rebuilt,
// every task scheduled in table order, every project rolled up (the
// outline list rebuilt as recalc_all_projects does), the conflicts checked
// and recalc_pending cleared; the same results as those steps one by one.
// False, with nothing changed but the calendar and recalc_pending set, when
// a task cannot be scheduled.
[[nodiscard]] bool full_calc();
