// The engine against the reference copy of the engine as it was before it
// was made faster (tests/sched/reference): seeded random working sets of
// full capacity go through both, and every record, flag, the calendar and
// the outline must come out byte for byte the same. The sets mix odd
// calendars, holidays, efficiencies, completed tasks, unknown resources and
// projects, labels with bytes after their end, schedules near the end of
// the calendar and schedules that cannot be computed (which the engine now
// undoes as a whole, see expect_same).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/tables.h"
#include "sched/calendar.h"
#include "sched/dates.h"
#include "sched/outline_list.h"
#include "sched/projects.h"
#include "sched/reference/reference_engine.h"
#include "harness/working_set_generator.h"
#include "sched/schedule.h"
#include "sched_fixture.h"

namespace {

// Everything a recalculation can change, copied out for comparison.
struct engine_snapshot {
    std::vector<task_rec> tasks;
    std::vector<resource_rec> resources;
    std::vector<project_rec> projects;
    std::vector<outline_entry> lines;
    std::vector<int> scalars;
    std::vector<uint8_t> calendar;
    double hours_a_day = 0, hours_a_week = 0;

    static engine_snapshot take() {
        engine_snapshot s;
        s.tasks.assign(task_table, task_table + task_capacity);
        s.resources.assign(resource_table, resource_table + resource_capacity);
        s.projects.assign(project_table, project_table + project_capacity);
        s.lines.assign(outline_list, outline_list + outline_count);
        s.scalars = {task_count,        resource_count,     project_count,
                     current_task,      current_resource,   current_project,
                     file_changed,      conflicts_present,  recalc_pending,
                     calendar_base_year, days_per_week,     outline_current,
                     outline_top,       outline_count,      static_cast<int>(outline_current_kind),
                     static_cast<int>(outline_top_kind), outline_offset, tasks_shown};
        s.calendar.assign(working_calendar, working_calendar + calendar_slots);
        s.hours_a_day = day_hours;
        s.hours_a_week = work_week_hours;
        return s;
    }

    void restore() const {
        std::copy(tasks.begin(), tasks.end(), task_table);
        std::copy(resources.begin(), resources.end(), resource_table);
        std::copy(projects.begin(), projects.end(), project_table);
        std::copy(lines.begin(), lines.end(), outline_list);
        task_count = static_cast<int16_t>(scalars[0]);
        resource_count = static_cast<int16_t>(scalars[1]);
        project_count = static_cast<int16_t>(scalars[2]);
        current_task = static_cast<int16_t>(scalars[3]);
        current_resource = static_cast<int16_t>(scalars[4]);
        current_project = static_cast<int16_t>(scalars[5]);
        file_changed = static_cast<int16_t>(scalars[6]);
        conflicts_present = static_cast<int16_t>(scalars[7]);
        recalc_pending = static_cast<int16_t>(scalars[8]);
        calendar_base_year = scalars[9];
        days_per_week = scalars[10];
        outline_current = static_cast<int16_t>(scalars[11]);
        outline_top = static_cast<int16_t>(scalars[12]);
        outline_count = static_cast<int16_t>(scalars[13]);
        outline_current_kind = static_cast<outline_kind>(scalars[14]);
        outline_top_kind = static_cast<outline_kind>(scalars[15]);
        outline_offset = static_cast<int16_t>(scalars[16]);
        tasks_shown = static_cast<int16_t>(scalars[17]);
        std::memcpy(working_calendar, calendar.data(), calendar_slots);
        day_hours = hours_a_day;
        work_week_hours = hours_a_week;
    }

    // The first difference, in words; empty when there is none.
    std::string difference(const engine_snapshot& o) const {
        for (size_t i = 0; i < tasks.size(); ++i)
            if (std::memcmp(&tasks[i], &o.tasks[i], sizeof(task_rec)) != 0)
                return "task " + std::to_string(i) + ": " + fields(tasks[i], o.tasks[i]);
        for (size_t i = 0; i < resources.size(); ++i)
            if (std::memcmp(&resources[i], &o.resources[i], sizeof(resource_rec)) != 0)
                return "resource " + std::to_string(i);
        for (size_t i = 0; i < projects.size(); ++i)
            if (std::memcmp(&projects[i], &o.projects[i], sizeof(project_rec)) != 0)
                return "project " + std::to_string(i);
        if (lines.size() != o.lines.size()) return "outline length";
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind != o.lines[i].kind || lines[i].index != o.lines[i].index)
                return "outline line " + std::to_string(i);
        for (size_t i = 0; i < scalars.size(); ++i)
            if (scalars[i] != o.scalars[i])
                return "scalar " + std::to_string(i) + ": " + std::to_string(scalars[i]) +
                       " against " + std::to_string(o.scalars[i]);
        if (calendar != o.calendar) return "calendar";
        if (hours_a_day != o.hours_a_day || hours_a_week != o.hours_a_week) return "hours";
        return "";
    }

    static std::string fields(const task_rec& a, const task_rec& b) {
        const auto show = [](const task_rec& t) {
            return std::string(t.adj_hrs_remaining, 6) + "|" + std::string(t.age, 3) + "|" +
                   std::string(t.est_start, 6) + "|" + std::string(t.est_end, 6) + "|" +
                   std::string(t.predicted_cost, 7) + "|" + std::string(t.incurred_cost, 7) +
                   "|" + std::string(t.est_final_cost, 7) + "|" +
                   std::string(t.end_day_fraction, 2);
        };
        return "[" + show(a) + "] against [" + show(b) + "]";
    }
};

class engine_reference_test : public sched_test {
  protected:
    // Fills the tables with a random working set of full capacity (fewer
    // records now and then) and sets today.
    void make_working_set(working_set_generator& g) {
        // Most sets are scheduled to their last task; a quarter are full of
        // trouble and mostly stop at a task that cannot be scheduled.
        const bool trouble = g.chance(25);
        const bool near_end = g.chance(15);
        const int year = near_end ? g.pick(2076, 2079) : g.pick(1980, 2030);
        set_today(year + g.pick(-1, 1), g.pick(1, 12), g.pick(1, 28));
        g.odd_dates = trouble ? g.pick(1, 5) : 0;
        g.odd_numbers = trouble ? g.pick(1, 10) : 0;

        settings_rec& s = file_settings;
        for (char& c : s.working_days)
            c = g.chance(trouble && g.chance(20) ? 10 : 70) ? 'Y' : (g.chance(10) ? 'y' : 'N');
        if (!trouble) s.working_days[g.pick(0, 6)] = 'Y';
        if (!trouble || g.chance(50))
            std::memcpy(s.hours_per_day, g.chance(50) ? " 800" : " 750", 4);
        else
            g.number(s.hours_per_day, 0, 2400);
        for (auto& h : s.holiday) {
            if (g.chance(60))
                g.date(h.date, year);
            else
                std::memset(h.date, 0, 6);
        }
        if (g.chance(10)) std::memcpy(s.holiday[0].date, today_text, 6);

        // Hours per task: a resource's tasks take up to about two years.
        const long most_hours = trouble && g.chance(30) ? 999999 : g.pick(1, 4) * 3000;

        const int projects = g.chance(80) ? 100 : g.pick(0, 100);
        const int resources = g.chance(80) ? 50 : g.pick(0, 50);
        const int tasks = g.chance(80) ? 500 : g.pick(0, 500);
        for (int p = 0; p < projects; ++p) {
            project_rec& pr = project_table[project_count++];
            g.label(pr.label, 'P', 110);
            if (g.chance(40)) {
                if (p > 0 && g.chance(50))
                    std::memcpy(pr.commit_date, project_table[p - 1].commit_date, 6);
                else
                    g.date(pr.commit_date, year);
            }
        }
        for (int r = 0; r < resources; ++r) {
            resource_rec& rr = resource_table[resource_count++];
            g.label(rr.label, 'R', 55);
            g.date(rr.start_date, year, trouble ? 3 : 0);
            g.number(rr.hourly_rate, 0, 99999);
            if (trouble && g.chance(5))
                std::memcpy(rr.sch_task_eff, "    0", 5);
            else
                g.number(rr.sch_task_eff, 5000, 12000);
            for (auto& slot : rr.unsch)
                if (g.chance(20)) g.number(slot.hours, 0, 4000);
        }
        for (int t = 0; t < tasks; ++t) {
            task_rec& tr = task_table[task_count++];
            g.label(tr.label, 'T', 1000);
            g.label(tr.resource, 'R', 60); // some resources are unknown
            if (t > 0 && g.chance(30)) // the project of the task before, looked up once
                std::memcpy(tr.project, task_table[t - 1].project, sizeof tr.project);
            else if (g.chance(80))
                g.label(tr.project, 'P', 120);
            else
                std::memset(tr.project, 0, sizeof tr.project);
            g.number(tr.est_working_hours, 0, most_hours);
            if (g.chance(40)) {
                g.number(tr.act_working_hours, 0, trouble ? most_hours : most_hours / 4);
                g.number(tr.percent_complete, trouble ? 0 : 40, trouble ? 120 : 100);
            }
            if (g.chance(15)) g.number(tr.ot_working_hours, 0, 20000);
            g.number(tr.priority, 0, 99);
            tr.adjust_work_days[0] = g.chance(50) ? 'Y' : 'N';
            tr.status[0] = g.chance(50) ? 'A' : 'I';
            g.date(tr.date_entered, year - 1);
            if (g.chance(20)) g.date(tr.actual_completion, year);
            if (g.chance(30)) {
                // Often the commit date of the task before (a month's or a
                // quarter's end), which the check reads only once.
                if (t > 0 && g.chance(50))
                    std::memcpy(tr.commit_date, task_table[t - 1].commit_date, 6);
                else
                    g.date(tr.commit_date, year + 1);
            }
            // Figures of an earlier Calc, which the tasks after it read
            // when only part of the tasks is recalculated.
            if (g.chance(30)) g.date(tr.est_end, year);
            if (g.chance(30)) g.number(tr.end_day_fraction, 0, 99);
        }
        if (g.chance(30)) project_outline_mode = 1;
        if (g.chance(15)) tasks_shown = 0; // no task lines: the conflict check visits none
    }

    // Runs `step` with the reference and with the engine on the same
    // working set and expects the same outcome and the same bytes.
    // The old engine left a recalculation that could not finish half done
    // (the tasks before the failing one rescheduled, "Conflict" cleared);
    // the engine now puts back every record and flag and leaves only "Calc"
    // lit. The working calendar, rebuilt from the file's settings before the
    // tasks, stays rebuilt. So a failure is compared with the state before
    // the step, the reference's calendar and recalc_pending set.
    void expect_same(const char* what, unsigned seed, const std::function<bool()>& reference,
                     const std::function<bool()>& engine) {
        const engine_snapshot before = engine_snapshot::take();
        const bool expected_ok = reference();
        engine_snapshot expected = engine_snapshot::take();
        if (!expected_ok) {
            engine_snapshot untouched = before;
            untouched.calendar = expected.calendar;
            untouched.scalars[9] = expected.scalars[9];   // calendar_base_year
            untouched.scalars[10] = expected.scalars[10]; // days_per_week
            untouched.hours_a_day = expected.hours_a_day;
            untouched.hours_a_week = expected.hours_a_week;
            untouched.scalars[8] = -1; // recalc_pending: "Calc" stays lit
            expected = untouched;
        }
        before.restore();
        const bool ok = engine();
        const engine_snapshot got = engine_snapshot::take();
        EXPECT_EQ(ok, expected_ok) << what << ", seed " << seed;
        EXPECT_EQ(got.difference(expected), "") << what << ", seed " << seed;
    }
};

// The same steps one by one, as the commits and Update resources run them.
bool calc_step_by_step() {
    build_working_calendar();
    const bool ok = recalc_all_tasks();
    if (ok) {
        recalc_all_projects();
        check_conflicts();
        recalc_pending = 0;
    }
    return ok;
}

bool reference_full_calc() {
    reference_build_working_calendar();
    const bool ok = reference_recalc_all_tasks();
    if (ok) {
        reference_recalc_all_projects();
        reference_check_conflicts();
        recalc_pending = 0;
    }
    return ok;
}

TEST_F(engine_reference_test, random_working_sets_calculate_byte_for_byte_as_before) {
    int failures = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        free_grown_outline_list(); // a project outline may have outgrown its start-up block
        SetUp();
        working_set_generator g(seed);
        make_working_set(g);
        build_outline_list();
        reference_build_working_calendar();

        expect_same("step by step", seed, reference_full_calc, calc_step_by_step);
        expect_same("full calc", seed, reference_full_calc, full_calc);
        failures += recalc_pending != 0 ? 1 : 0;

        const auto line = static_cast<int16_t>(g.pick(-1, outline_count));
        expect_same("group from a line", seed,
                    [&] { return reference_recalc_group_from_line(line); },
                    [&] { return recalc_group_from_line(line); });
        const auto resource = static_cast<int16_t>(g.pick(-1, resource_count));
        expect_same("resource group", seed,
                    [&] { return reference_recalc_resource_group(resource); },
                    [&] { return recalc_resource_group(resource); });
        const auto task = static_cast<int16_t>(g.pick(-1, task_count));
        expect_same("one task", seed, [&] { return reference_schedule_task(task); },
                    [&] { return schedule_task(task); });
        const auto project = static_cast<int16_t>(g.pick(-1, project_count));
        expect_same("one project", seed,
                    [&] {
                        reference_recalc_one_project(project);
                        return true;
                    },
                    [&] {
                        recalc_one_project(project);
                        return true;
                    });
        if (HasFailure()) break;
    }
    free_grown_outline_list();
    // The sets reach the failures as well as the schedules that fit.
    EXPECT_GT(failures, 40);
    EXPECT_LT(failures, 260);
}

} // namespace
