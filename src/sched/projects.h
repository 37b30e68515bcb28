// After the tasks are scheduled: project roll-up (dates and costs from the
// tasks linked to each project), resource totals (the share of the working
// week left for scheduled tasks), the conflict check, and Update resources.
#pragma once

#include <cstdint>

#include "data/records.h"

// Rolls up project `index` from its linked tasks: for each resource in
// table order, that resource's tasks in table order whose project is the
// project's label (the order of the project outline).
void compute_project(int16_t index);

// Rolls up every project behind the "Recalculating Projects..." status box,
// then rebuilds the outline list (it may have been stale) keeping the
// highlighted line and the first shown line; the current project, resource
// and task follow the highlighted line. Returns 0 (a roll-up cannot fail).
int recalc_all_projects();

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

// Edit, Update resources (F6): every resource's start date becomes the first
// working day on or after today; with automatic recalculation the calendar
// is rebuilt and everything recalculated. Ends on the outline, redrawn.
// When today lies outside the calendar (the resources started years ago)
// the working day is found on a calendar of the same weekdays and holidays
// that starts in today's year, so that an old file can be brought up to
// date. With no working day to be found, or a schedule that cannot be
// computed, it ends with the error box of schedule.h.
void update_resources();
