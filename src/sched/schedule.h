// Task recalculation: each resource works through its tasks one after
// another in task-table order, every task starting where the resource's
// previous task ended (day and fraction of a day) and taking as many
// working days as its remaining hours need.
#pragma once

#include <cstdint>

// The message of a schedule that cannot be computed: it would leave the
// five-year calendar, the calendar has no working day or no hours per day,
// or a task that adjusts for the resource's efficiency meets an efficiency
// of 0.
extern const char schedule_overflow_message[];

// Schedules task `index`: its hours remaining, age, estimated start and
// end, costs and end-day fraction; sets file_changed. Returns 0, or -1 with
// the task unchanged when its schedule cannot be computed; the failure is
// then reported (see below).
int schedule_task(int16_t index);

// The three ways of recalculating many tasks, each behind its
// "Recalculating..." status box. They return 0, or stop at the first task
// that cannot be scheduled, leaving the tasks before it with their new
// figures, and return -1; the failure is then reported.
int recalc_all_tasks();                      // every task in table order
int recalc_group_from_line(int16_t line);    // the task lines from `line` on
int recalc_resource_group(int16_t resource); // the task lines after the resource's first line

// Reporting a failure: recalc_pending is set, so that "Calc" stays lit, and
// the error box shows schedule_overflow_message (after the status box is
// gone). A caller that gets -1 must not clear recalc_pending and must not
// close the error box. A caller that has screen work to finish first (close
// its windows, redraw) sets defer_schedule_failure_report while it runs the
// engine and calls report_schedule_failure itself when something failed.
extern bool defer_schedule_failure_report;
void report_schedule_failure();
