#include "sched/projects.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <climits>
#include <cstring>
#include <vector>

#include "data/fields.h"
#include "data/tables.h"
#include "sched/calendar.h"
#include "sched/dates.h"
#include "sched/figure_fields.h"
#include "sched/outline_list.h"
#include "sched/project_sums.h"
#include "sched/schedule.h"
#include "sched/task_links.h"
#include "sched/task_pass.h"

namespace {

task_links links;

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
    fill_outline_list(gathered);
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

// Whether every linked task of a project so far is complete, and the first
// of them on the latest completion date: once one is not complete, the
// dates no longer matter.
struct completion_so_far {
    bool all_complete = true;
    int16_t latest_done = -1; // -1 none
    int32_t latest_day = 0;

    void add(int16_t t, const char* done) {
        if (!all_complete) return;
        int32_t day = 0;
        if (field_is_empty(done))
            all_complete = false;
        else if (parse_day_number(done, day) && (latest_done < 0 || day > latest_day)) {
            latest_day = day;
            latest_done = t;
        }
    }
};

// Writes what the roll-up found for a project: the dates run from the
// first linked task's start (first, -1 none linked) to the last one's end;
// the project is complete on the latest completion date when every linked
// task is. Always inlined: a call per project would spill the sums and the
// group's figures.
[[gnu::always_inline]] inline void write_roll_up(project_rec& project, int first, int last,
                                                const completion_so_far& completion,
                                                float predicted, float incurred,
                                                float final_cost) {
    const task_rec* const tasks = task_table;
    bool complete = false;
    if (first >= 0) {
        std::memcpy(project.est_start_date, tasks[first].est_start, 6);
        std::memcpy(project.est_end_date, tasks[last].est_end, 6);
        // Out of line: most projects in a working file are not yet complete.
        if (completion.all_complete && completion.latest_done >= 0) [[unlikely]] {
            date_value latest{};
            complete = parse_date(tasks[completion.latest_done].actual_completion, latest);
            if (complete) format_date(project.act_completion_date, latest);
        }
    }
    if (!complete) std::memset(project.act_completion_date, 0, 6);
    put_fixed_field(project.predicted_cost, predicted * 100);
    put_fixed_field(project.incurred_cost, incurred * 100);
    put_fixed_field(project.est_final_cost, final_cost * 100);
}

// Rolls up one project from its tasks' fields.
void roll_up(int16_t index) {
    const task_rec* const tasks = task_table;
    const task_links::resource_task* const linked = links.linked.data();
    const auto group = static_cast<size_t>(links.project_group[static_cast<size_t>(index)]);
    const task_links::resource_task* const first = linked + links.linked_start[group];
    const task_links::resource_task* const end = linked + links.linked_start[group + 1];

    completion_so_far completion;
    float predicted = 0, incurred = 0, final_cost = 0;
    for (const auto* l = first; l != end; ++l) {
        const task_rec& task = tasks[l->task];
        completion.add(l->task, task.actual_completion);
        predicted += read_cents_figure(task.predicted_cost);
        incurred += read_cents_figure(task.incurred_cost);
        final_cost += read_cents_figure(task.est_final_cost);
    }
    write_roll_up(project_table[index], first != end ? first->task : -1,
                  first != end ? end[-1].task : -1, completion, predicted, incurred, final_cost);
}

// Rolls up every project from its tasks' fields, in table order.
void roll_up_all() {
    const int16_t count = project_count;
    for (int16_t p = 0; p < count; ++p)
        roll_up(p);
    if (count > 0) file_changed = -1;
}

// What the roll-up gathers for one project group.
struct group_roll_up {
    pass_cost_sums sums;
    int16_t first = -1, last = -1; // linked tasks, -1 none
    completion_so_far completion;
};
std::vector<group_roll_up> group_roll_ups;

// Rolls up every project with the costs of the pass, in one walk over the
// links in the project outline's order (each resource in table order, its
// tasks in table order), each link adding to its project group: every
// group's sums are added in its own outline order, as one project's
// roll-up adds them. The groups are then written to their projects. When
// no two resources share a label (`groups_unique`), each resource's tasks
// are its own group, and the groups lie in the links in that order.
void roll_up_all(const task_pass& pass, bool groups_unique) {
    const int np = project_count;
    group_roll_ups.assign(static_cast<size_t>(np), group_roll_up{});
    group_roll_up* const groups = group_roll_ups.data();
    const task_rec* const tasks = task_table;
    const task_pass::costs* const costs = pass.cost.data();
    const int16_t* const project_of = links.task_project.data();
    const auto add = [&](int16_t t) {
        const int16_t g = project_of[t];
        if (g < 0) return;
        group_roll_up& group = groups[g];
        group.sums.add(costs[t]);
        if (group.first < 0) group.first = t;
        group.last = t;
        group.completion.add(t, tasks[t].actual_completion);
    };
    if (groups_unique) {
        for (const int16_t t : links.tasks)
            add(t);
    } else {
        const int nr = resource_count;
        for (int r = 0; r < nr; ++r)
            for_each_task_of(links, r, add);
    }
    const int16_t* const project_group = links.project_group.data();
    for (int p = 0; p < np; ++p) {
        const group_roll_up& group = groups[project_group[p]];
        float predicted, incurred, final_cost;
        group.sums.take(predicted, incurred, final_cost);
        write_roll_up(project_table[p], group.first, group.last, group.completion, predicted,
                      incurred, final_cost);
    }
    if (np > 0) file_changed = -1;
}

} // namespace

void compute_project(int16_t index) {
    gather_task_links(links);
    roll_up(index);
    file_changed = -1;
}

void recalc_all_projects() {
    // The roll-up takes the project outline's order from the tables
    // themselves, so only the list of the outline being shown is rebuilt.
    const outline_position saved = save_position();
    gather_task_links(links);
    roll_up_all();
    restore_position(saved, links);
}

void recalc_one_project(int16_t index) {
    const outline_position saved = save_position();
    gather_task_links(links);
    if (index >= 0 && index < project_count) {
        roll_up(index);
        file_changed = -1;
    }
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

namespace {

// A stored date as a number that orders as the conflict check compares
// dates (year, then day of the year, which is the order of the days
// themselves): its day number; no value when the field holds no date.
constexpr int32_t no_date = task_pass::end_from_text;
int32_t date_order(const char* field) {
    int32_t day = 0;
    return parse_day_number(field, day) ? day : no_date;
}

// date_order of one field after another, the last field's text and order
// kept: commit dates often repeat (the end of a month or a quarter), and
// then the date is not read again.
class date_orders {
  public:
    int32_t of(const char* field) {
        // The six bytes put together in a register: a copy into a zeroed
        // word in memory, read back whole, would wait for the two narrower
        // stores.
        uint32_t head;
        uint16_t tail;
        std::memcpy(&head, field, 4);
        std::memcpy(&tail, field + 4, 2);
        const uint64_t text = head | static_cast<uint64_t>(tail) << 32;
        if (text != text_ || !known_) {
            order_ = date_order(field);
            text_ = text;
            known_ = true;
        }
        return order_;
    }

  private:
    uint64_t text_ = 0;
    int32_t order_ = no_date;
    bool known_ = false;
};

// Per project group, from index 1 (index 0 for the tasks of no known
// project): the latest day a task of the group may end on, the order of
// the project's commit date; no_limit when the project has none or its
// label is empty (a task with no project takes no project's commit date).
constexpr int32_t no_limit = INT32_MAX;
std::vector<int32_t> project_limit;
// Per task: whether the check has met its line yet.
std::vector<uint8_t> task_seen;

uint16_t priority_key(const char* p) {
    return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) << 8 | static_cast<uint8_t>(p[1]));
}

// The two conflict flags, priority then commit, lie side by side: both are
// written as one word of two flag words as set_flag_word writes them, -1
// (both bytes 0xFF) or 0. Returns the word, 0 when neither is set.
static_assert(offsetof(task_rec, commit_conflict) == offsetof(task_rec, priority_conflict) + 2);
uint32_t put_flags(task_rec& task, bool out_of_order, bool late) {
    const uint32_t priority = (0u - static_cast<uint32_t>(out_of_order)) & 0xFFFF;
    const uint32_t commit = (0u - static_cast<uint32_t>(late)) & 0xFFFF;
    // The priority flag's bytes come first in memory.
    const uint32_t both = std::endian::native == std::endian::little ? priority | commit << 16
                                                                     : priority << 16 | commit;
    std::memcpy(reinterpret_cast<char*>(&task) + offsetof(task_rec, priority_conflict), &both, 4);
    return both;
}

// The check over the outline as it now is, with the projects of the tasks
// in `gathered`; the ends of the tasks come from `pass` where it knows them.
// `once` when no task can be on two lines, so that none is looked for;
// `with_pass` when `pass` is given (the test is then not made per line);
// `by_groups` when the lines are the whole resource outline with its tasks
// and no two resources share a label.
// A task ends late when its end falls after its own commit date or after
// its project's, so after the earlier of the two; a date that does not
// parse sets no limit, and an end that does not parse is never late.
template <bool once, bool with_pass, bool by_groups = false>
void check_lines(const task_links& gathered, const task_pass* pass) {
    date_orders commit_order;
    project_limit.resize(static_cast<size_t>(project_count) + 1);
    int32_t* const limits = project_limit.data() + 1;
    limits[-1] = no_limit;
    for (int p = 0; p < project_count; ++p) {
        const project_rec& project = project_table[p];
        int32_t limit = no_limit;
        if (!field_is_empty(project.commit_date) && !field_is_empty(project.label)) {
            const int32_t order = commit_order.of(project.commit_date);
            if (order != no_date) limit = order;
        }
        limits[p] = limit;
    }

    // Taken once: the flags written below are text, which the compiler must
    // assume may overwrite the tables' own pointers.
    const outline_entry* const lines = outline_list;
    const int line_count = outline_count;
    task_rec* const tasks = task_table;
    const int16_t* const task_project = gathered.task_project.data();
    const int32_t* const end_days = with_pass ? pass->end_day.data() : nullptr;

    // One walk from the last line up. Each run of task lines is met from its
    // end, keeping the smallest priority after the line: a task is flagged
    // when its priority is greater. A task listed on more than one line
    // ends with the flags of its last, the first met.
    constexpr uint32_t above_every_priority = 0x10000;
    if constexpr (!once) task_seen.assign(static_cast<size_t>(task_count), 0);
    uint8_t* const seen = task_seen.data();
    uint32_t smallest = above_every_priority;
    uint32_t raised = 0; // the flags of every task put together
    const auto check = [&](int16_t t) {
        task_rec& task = tasks[t];
        const uint32_t key = priority_key(task.priority);
        const bool out_of_order = key > smallest;
        if (key < smallest) smallest = key;
        if constexpr (!once) {
            if (seen[t]) return;
            seen[t] = 1;
        }

        int32_t limit = limits[task_project[t]];
        if (!field_is_empty(task.commit_date)) {
            const int32_t own = commit_order.of(task.commit_date);
            if (own != no_date && own < limit) limit = own;
        }
        bool late = false;
        if (limit != no_limit) {
            int32_t end = task_pass::end_from_text;
            if constexpr (with_pass) end = end_days[t];
            if (end == task_pass::end_from_text) end = date_order(task.est_end);
            late = end > limit; // no_date is below every day
        }
        raised |= put_flags(task, out_of_order, late);
    };
    if constexpr (by_groups) {
        // The lines are each resource's line and then its group's tasks:
        // the groups are walked instead, with no line's kind to read. Each
        // group's bounds are taken before its walk: the flags are written as
        // text, which may be the bounds for all the compiler knows.
        const int32_t* const starts = gathered.group_start.data();
        const int16_t* const grouped = gathered.tasks.data();
        const int16_t* end = grouped + starts[resource_count];
        for (int r = resource_count - 1; r >= 0; --r) {
            const int16_t* const first = grouped + starts[r];
            smallest = above_every_priority;
            for (const int16_t* k = end; k != first;)
                check(*--k);
            end = first;
        }
    } else {
        for (int i = line_count - 1; i >= 0; --i) {
            if (lines[i].kind != outline_kind::task)
                smallest = above_every_priority;
            else
                check(lines[i].index);
        }
    }
    if (raised != 0) conflicts_present = -1;
}

// Whether no two resources share a label: then each resource is its own
// group, and the resource outline lists each group of tasks once.
bool resource_groups_unique(const task_links& gathered) {
    const int16_t* const groups = gathered.resource_group.data();
    for (int r = 0; r < resource_count; ++r)
        if (groups[r] != r) return false;
    return true;
}

} // namespace

void check_conflicts() {
    // The list may be older than the tables: any task may be on two lines.
    gather_task_projects(links);
    check_lines<false, false>(links, nullptr);
}

bool full_calc() {
    build_working_calendar();
    static task_pass pass;
    if (!schedule_all_tasks(pass)) return false;
    const outline_position saved = save_position();
    // The resource outline needs no links by project: the roll-up walks the
    // tasks by resource itself.
    if (project_outline_mode == 1)
        gather_task_links(links, pass.resource_of.data());
    else
        gather_task_groups(links, pass.resource_of.data());
    const bool groups_unique = resource_groups_unique(links);
    roll_up_all(pass, groups_unique);
    restore_position(saved, links);
    // The list was just written from `links`.
    if (groups_unique && project_outline_mode != 1 && tasks_shown == -1 &&
        outline_count == resource_count + static_cast<int>(links.tasks.size()))
        check_lines<true, true, true>(links, &pass);
    else if (groups_unique && project_outline_mode != 1)
        check_lines<true, true>(links, &pass);
    else
        check_lines<false, true>(links, &pass);
    recalc_pending = 0;
    return true;
}
