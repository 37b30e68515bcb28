// Today's engine, copied unchanged under reference_ names (see reference_engine.h).
#include "sched/schedule.h"
#include "sched/reference/reference_engine.h"

#include <cmath>
#include <cstring>

#include "data/fields.h"
#include "data/tables.h"
#include "sched/calendar.h"
#include "sched/dates.h"
#include "sched/outline_list.h"

const char reference_schedule_overflow_message[] = "Task duration exceeded internal calendar capacity.";

namespace {

// A task's resource names a resource (or another task's resource) over at
// most 10 characters, ending at a NUL.
bool same_label(const char* a, const char* b) {
    for (int i = 0; i < 10; ++i) {
        if (a[i] != b[i]) return false;
        if (a[i] == '\0') return true;
    }
    return true;
}

// A decimal field with two implied decimals, carried in single precision.
float decimal(std::span<const char> field) {
    return static_cast<float>(read_decimal_field(field, 2));
}

bool failed() {
    recalc_pending = -1;
    return false;
}

// Hours, rates, percentages and costs are single precision and the day
// count and fraction double, exactly as the stored figures have always been
// computed: the precision shows in the stored files (13.16 hours at 8.00
// hours a day are 1.64 days in single precision, 1.65 in double).
bool compute_task(int16_t index) {
    task_rec& task = task_table[index];

    const task_rec* previous = nullptr;
    for (int j = index - 1; j >= 0; --j) {
        if (same_label(task_table[j].resource, task.resource)) {
            previous = &task_table[j];
            break;
        }
    }
    const resource_rec* resource = nullptr;
    for (int r = 0; r < resource_count; ++r) {
        if (same_label(resource_table[r].label, task.resource)) {
            resource = &resource_table[r];
            break;
        }
    }

    // A task whose resource is unknown, or whose start holds no date, is
    // scheduled from today; an unknown resource costs nothing and works at
    // full efficiency.
    date_value start = today;
    if (previous) {
        if (!reference_parse_date(previous->est_end, start)) start = today;
    } else if (resource) {
        if (!reference_parse_date(resource->start_date, start)) start = today;
    }
    const float eff = resource ? decimal(resource->sch_task_eff) : 100.0f;
    const float rate = resource ? decimal(resource->hourly_rate) : 0.0f;
    const double start_fraction =
        previous ? static_cast<double>(read_integer_field(previous->end_day_fraction)) / 100.0
                 : 0.0;

    const float pct = static_cast<float>(read_integer_field(task.percent_complete)) / 100.0f;
    const float est = decimal(task.est_working_hours);
    const float worked = decimal(task.act_working_hours) + decimal(task.ot_working_hours);

    const float predicted = static_cast<float>(reference_to_cents(rate * est));
    float remaining;
    float incurred;
    float final_cost;
    if (worked > 0 && pct > 0) {
        remaining = worked / pct - worked;
        incurred = static_cast<float>(reference_to_cents(rate * worked));
        final_cost = rate * worked / pct;
    } else {
        remaining = est;
        incurred = 0;
        final_cost = predicted;
    }
    final_cost = static_cast<float>(reference_to_cents(final_cost));

    if (task.adjust_work_days[0] == 'Y') {
        if (eff == 0) return false;
        remaining = remaining / (eff / 100);
    }
    remaining = static_cast<float>(reference_to_cents(remaining));

    if (day_hours == 0) return false;
    const double days = reference_to_cents(remaining / day_hours);
    const double total = start_fraction + days;
    if (!std::isfinite(total)) return false;
    const auto whole = static_cast<int64_t>(total);
    const double fraction = total - static_cast<double>(whole);

    date_value end = start;
    if (whole > 0 && !reference_advance_working_days(end, whole)) return false;

    // A task whose entry date holds no date has no age.
    long age = 0;
    date_value entered{};
    if (reference_parse_date(task.date_entered, entered)) age = reference_days_between(today, entered);

    write_fixed_field(task.adj_hrs_remaining, remaining * 100);
    if (age == 0)
        std::memset(task.age, ' ', sizeof task.age); // an age of 0 is stored as blanks
    else
        write_integer_field(task.age, age);
    reference_format_date(task.est_start, start);
    reference_format_date(task.est_end, end);
    write_fixed_field(task.predicted_cost, predicted * 100);
    write_fixed_field(task.incurred_cost, incurred * 100);
    write_fixed_field(task.est_final_cost, final_cost * 100);
    write_fixed_field(task.end_day_fraction, fraction * 100);

    file_changed = -1;
    return true;
}

bool walk_task_lines(int16_t line) {
    for (int l = line; l >= 0 && l < outline_count && outline_list[l].kind == outline_kind::task; ++l)
        if (!compute_task(outline_list[l].index)) return false;
    return true;
}

} // namespace

bool reference_schedule_task(int16_t index) {
    if (index < 0 || index >= task_count) return true;
    return compute_task(index) || failed();
}

bool reference_recalc_all_tasks() {
    conflicts_present = 0;
    for (int16_t i = 0; i < task_count; ++i)
        if (!compute_task(i)) return failed();
    return true;
}

bool reference_recalc_group_from_line(int16_t line) {
    return walk_task_lines(line) || failed();
}

bool reference_recalc_resource_group(int16_t resource) {
    for (int l = 0; l < outline_count; ++l) {
        if (outline_list[l].kind == outline_kind::resource && outline_list[l].index == resource)
            return walk_task_lines(static_cast<int16_t>(l + 1)) || failed();
    }
    return true;
}
