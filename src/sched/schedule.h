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
// end, costs and end-day fraction; sets file_changed. False, with the task
// unchanged and recalc_pending set (so that "Calc" stays lit), when its
// schedule cannot be computed; showing the failure is the caller's.
[[nodiscard]] bool schedule_task(int16_t index);

// The three ways of recalculating many tasks. Each is all or nothing: at
// the first task that cannot be scheduled it puts back every record it
// changed, the "unsaved changes" and "Conflict" flags as well, and returns
// false with recalc_pending set, as above.
[[nodiscard]] bool recalc_all_tasks();                      // every task in table order
[[nodiscard]] bool recalc_group_from_line(int16_t line);    // the task lines from `line` on
[[nodiscard]] bool recalc_resource_group(int16_t resource); // the task lines after the resource's first line
