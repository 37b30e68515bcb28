#include "sched/projects.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/fields.h"
#include "data/tables.h"
#include "sched/calendar.h"
#include "sched/dates.h"
#include "sched/figure_fields.h"
#include "sched/outline_list.h"
#include "sched/schedule.h"
#include "sched/task_links.h"

namespace {

// True when `end` falls on a later day than `commit`, both stored dates.
bool ends_late(const char* end, const char* commit) {
    date_value e{}, c{};
    if (!parse_date(end, e) || !parse_date(commit, c)) return false;
    return e.year > c.year || (e.year == c.year && e.yearday > c.yearday);
}

task_links links;

// True when priority `a` orders after `b`, byte by byte as unsigned
// characters (a byte comparison of the two-byte fields).
bool priority_above(const char* a, const char* b) {
    const auto a0 = static_cast<uint8_t>(a[0]), b0 = static_cast<uint8_t>(b[0]);
    return a0 != b0 ? a0 > b0 : static_cast<uint8_t>(a[1]) > static_cast<uint8_t>(b[1]);
}

struct outline_position {
    int16_t current;
    outline_kind current_kind;
    int16_t top;
    outline_kind top_kind;
};

outline_position save_position() {
    return {outline_current, outline_current_kind, outline_top, outline_top_kind};
}

// The list is rebuilt (it may have been stale), the highlighted and first
// lines come back, and the current project, resource and task follow the
// highlighted line again, so that the next command acts on the line the
// user sees.
void restore_position(const outline_position& saved, const task_links& gathered) {
    build_outline_list_from(gathered);
    outline_current = saved.current;
    outline_current_kind = saved.current_kind;
    outline_top = saved.top;
    outline_top_kind = saved.top_kind;
    if (outline_count > 0 && outline_current > outline_count - 1)
        outline_current = static_cast<int16_t>(outline_count - 1);
    // A list that came back shorter can leave the highlight above the first
    // shown row; the view follows it.
    if (outline_current < outline_top) outline_top = outline_current;
    set_current_from_line();
}

void roll_up(int16_t index) {
    project_rec& project = project_table[index];
    const int16_t group = links.project_group[index];
    bool any = false;
    bool all_complete = true;
    bool have_latest = false;
    date_value latest{};
    float predicted = 0, incurred = 0, final_cost = 0;

    for_each_linked(links, group, [&](int16_t, int16_t t) {
        const task_rec& task = task_table[t];
        if (!any) std::memcpy(project.est_start_date, task.est_start, 6);
        std::memcpy(project.est_end_date, task.est_end, 6);
        any = true;
        if (field_is_empty(task.actual_completion)) {
            all_complete = false;
        } else {
            date_value done{};
            if (parse_date(task.actual_completion, done) &&
                (!have_latest || done.day_number > latest.day_number)) {
                latest = done;
                have_latest = true;
            }
        }
        predicted += read_cents_figure(task.predicted_cost);
        incurred += read_cents_figure(task.incurred_cost);
        final_cost += read_cents_figure(task.est_final_cost);
    });

    if (any && all_complete && have_latest)
        format_date(project.act_completion_date, latest);
    else
        std::memset(project.act_completion_date, 0, 6);
    put_fixed_field(project.predicted_cost, predicted * 100);
    put_fixed_field(project.incurred_cost, incurred * 100);
    put_fixed_field(project.est_final_cost, final_cost * 100);
    file_changed = -1;
}

} // namespace

void compute_project(int16_t index) {
    gather_task_links(links);
    roll_up(index);
}

void recalc_all_projects() {
    // The roll-up takes the project outline's order from the tables
    // themselves, so only the list of the outline being shown is rebuilt.
    const outline_position saved = save_position();
    gather_task_links(links);
    for (int16_t p = 0; p < project_count; ++p) {
        roll_up(p);
    }
    restore_position(saved, links);
}

void recalc_one_project(int16_t index) {
    const outline_position saved = save_position();
    gather_task_links(links);
    if (index >= 0 && index < project_count) roll_up(index);
    restore_position(saved, links);
}

void resource_totals(resource_rec& resource) {
    long sum = 0;
    for (const auto& slot : resource.unsch) {
        // NULs read as blanks here, so digits after a NUL still count.
        char hours[sizeof slot.hours];
        for (size_t i = 0; i < sizeof hours; ++i)
            hours[i] = slot.hours[i] == '\0' ? ' ' : slot.hours[i];
        sum += read_integer_field(hours);
    }
    const float total = static_cast<float>(sum) / 100.0f;
    write_fixed_field(resource.total_unsch_hours, total * 100);

    // A week without working hours leaves no share for scheduled tasks.
    const float eff = work_week_hours == 0
                          ? 0.0f
                          : static_cast<float>((work_week_hours - total) / work_week_hours * 100);
    write_fixed_field(resource.sch_task_eff, eff * 100);
    resource.reserved[0] = '\0';
    file_changed = -1;
}

void resource_totals(char* record) {
    // An edit buffer holds the record's bytes, not a record: work on a copy.
    resource_rec resource;
    std::memcpy(&resource, record, sizeof resource);
    resource_totals(resource);
    std::memcpy(record, &resource, sizeof resource);
}

void check_conflicts() {
    gather_task_projects(links);
    for (int i = 0; i < outline_count; ++i) {
        if (outline_list[i].kind != outline_kind::task) continue;
        task_rec& task = task_table[outline_list[i].index];
        set_flag_word(task.commit_conflict, 0);
        set_flag_word(task.priority_conflict, 0);

        bool late = !field_is_empty(task.commit_date) && ends_late(task.est_end, task.commit_date);
        const int16_t p = links.task_project[outline_list[i].index];
        if (!field_is_empty(task.project) && p >= 0 &&
            !field_is_empty(project_table[p].commit_date) &&
            ends_late(task.est_end, project_table[p].commit_date))
            late = true;
        if (late) {
            set_flag_word(task.commit_conflict, -1);
            conflicts_present = -1;
        }

        for (int j = i + 1; j < outline_count && outline_list[j].kind == outline_kind::task; ++j) {
            if (priority_above(task.priority, task_table[outline_list[j].index].priority)) {
                set_flag_word(task.priority_conflict, -1);
                conflicts_present = -1;
                break;
            }
        }
    }
}
