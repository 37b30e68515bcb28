// The figures a full pass over the task table leaves for the rest of the
// same Calc: the roll-up and the conflict check read them here instead of
// reading the fields just written back from their text.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/records.h"

// The fields a schedule writes, laid out as they follow one another in the
// task record, so that a task's whole result is one copy.
struct schedule_fields {
    char adj_hrs_remaining[6];
    char age[3];
    char est_start[6];
    char est_end[6];
    char predicted_cost[7];
    char incurred_cost[7];
    char est_final_cost[7];
    char end_day_fraction[2];
};
static_assert(sizeof(schedule_fields) == offsetof(task_rec, priority_conflict) -
                                             offsetof(task_rec, adj_hrs_remaining));
// Each field where the task record has it, counted from the first.
#define QUARN_SAME_PLACE(field)                                                                    \
    static_assert(offsetof(schedule_fields, field) ==                                              \
                  offsetof(task_rec, field) - offsetof(task_rec, adj_hrs_remaining))
QUARN_SAME_PLACE(age);
QUARN_SAME_PLACE(est_start);
QUARN_SAME_PLACE(est_end);
QUARN_SAME_PLACE(predicted_cost);
QUARN_SAME_PLACE(incurred_cost);
QUARN_SAME_PLACE(est_final_cost);
QUARN_SAME_PLACE(end_day_fraction);
#undef QUARN_SAME_PLACE
static_assert(offsetof(task_rec, end_day_fraction) - offsetof(task_rec, adj_hrs_remaining) ==
              offsetof(schedule_fields, end_day_fraction));

struct task_pass {
    // Per task: the three costs as their fields read back (hundredths).
    struct costs {
        int32_t predicted, incurred, final_cost;
    };
    std::vector<costs> cost;
    // Per task: the day number its stored end reads back as, or
    // end_from_text when the end must be read from its text.
    static constexpr int32_t end_from_text = INT32_MIN;
    std::vector<int32_t> end_day;
    // Per task, for gather_task_links: the first resource whose label
    // equals the task's resource over all 10 bytes, -1 none, or
    // unknown_resource when that is still to be looked up.
    std::vector<int16_t> resource_of;
};

// Schedules every task in table order, as recalc_all_tasks does, and fills
// `pass`. False, with nothing changed but recalc_pending set, when a task
// cannot be scheduled.
[[nodiscard]] bool schedule_all_tasks(task_pass& pass);
