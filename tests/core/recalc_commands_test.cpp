// The recalculations as the commands run them: their status boxes, the
// error box of a schedule that cannot be computed, and Update resources.
#include "core/recalc_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/program.h"
#include "data/tables.h"
#include "harness/window_cleanup.h"
#include "sched/projects.h"
#include "sched/outline_list.h"
#include "sched/schedule.h"
#include "sched/sched_fixture.h"
#include "screen/windows.h"

namespace {

// Each test fills the shared tables through the helpers, sets hours or weekdays, builds the
// calendar, runs a recalculation and then reads the same globals back: dates in the records,
// recalc_pending, file_changed, screen_id and the window depth. Flags use -1 for set and 0 for
// clear. Every test starts on the outline with manual recalculation on, so a test that wants the
// automatic kind must set the letter to N itself.
class recalc_commands : public sched_test {
  protected:
    void SetUp() override {
        sched_test::SetUp();
        screen_id = screen_outline;
        config = config_image{};
        config.manual_recalc[0] = 'Y';
    }
    // Failing runs leave their error box open, so the windows are closed here before the base
    // fixture takes its own state down.
    void TearDown() override {
        close_all_windows();
        sched_test::TearDown();
    }
    // Dates are six characters, month, day and year, without a terminator. A task that was never
    // scheduled gives six NUL characters, not an empty string.
    static std::string end(int t) { return field(task_table[t].est_end, 6); }
};

TEST_F(recalc_commands, a_schedule_leaving_the_calendar_stops_with_the_error_box) {
    add_resource("ANN", "010890");
    add_resource("BOB", "010890");
    add_task("ANN", "   800");
    add_task("BOB", "999999"); // 2500 working days at 4.00 a day: past 1994
    add_task("ANN", "   800");
    // Set on the third task, after the one that fails. A run that cleared old flags before
    // computing would show up in the byte comparison below.
    task_table[2].commit_conflict[0] = '*'; // a flag of an earlier check
    std::memcpy(file_settings.hours_per_day, " 400", 4);
    build_working_calendar();
    // Whole records are copied, so a change to any field counts, not just one to the dates.
    const std::vector<task_rec> before(task_table, task_table + task_count);
    // Cleared first, so that the -1 expected later can come only from the failed run.
    recalc_pending = 0;
    file_changed = 0;
    conflicts_present = -1;

    EXPECT_FALSE(recalc_all_tasks_shown());
    // The task before the failing one keeps its old figures too.
    for (int t = 0; t < task_count; ++t)
        EXPECT_EQ(std::memcmp(&task_table[t], &before[static_cast<size_t>(t)], sizeof(task_rec)), 0)
            << t;
    EXPECT_EQ(file_changed, 0);
    EXPECT_EQ(conflicts_present, -1); // agrees with the flag still shown
    EXPECT_EQ(recalc_pending, -1);
    EXPECT_EQ(screen_id, screen_message);
    EXPECT_EQ(window_depth(), 1); // the error box alone: the status box is gone
}

TEST_F(recalc_commands, calendars_that_cannot_schedule_end_the_same_way) {
    // Each row takes away one thing a schedule needs and leaves the others usable. Hours and
    // efficiency carry two implied decimals: " 800" is 8.00 hours and "10000" is 100.00.
    struct {
        const char* name;
        const char* days;
        const char* hours;
        const char* eff;
        char adjust;
    } cases[] = {
        {"no working weekday", "NNNNNNN", " 800", "10000", 'N'},
        {"no hours per day", "NYYYYYN", "   0", "10000", 'N'},
        {"no efficiency, adjusted", "NYYYYYN", " 800", "    0", 'Y'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again from empty tables, which keeps its task at index 0.
        reset_working_set();
        set_working_days(c.days);
        std::memcpy(file_settings.hours_per_day, c.hours, 4);
        add_resource("ANN", "010890", " 1000", c.eff);
        add_task("ANN", "  1200").adjust_work_days[0] = c.adjust;
        build_working_calendar();
        recalc_pending = 0;
        const task_rec before = task_table[0];
        EXPECT_FALSE(schedule_task_shown(0));
        EXPECT_EQ(std::memcmp(&task_table[0], &before, sizeof(task_rec)), 0);
        EXPECT_EQ(recalc_pending, -1);
        EXPECT_EQ(screen_id, screen_message);
        // Takes the error box away so that boxes do not pile up from case to case.
        close_all_windows();
    }
    // No efficiency matters only when the task adjusts for it.
    reset_working_set();
    add_resource("ANN", "010890", " 1000", "    0");
    add_task("ANN", "  1200");
    build_working_calendar();
    EXPECT_TRUE(schedule_task_shown(0));
    // 12.00 hours at 8.00 a day make one and a half days from Monday 010890, so the end falls on
    // Tuesday.
    EXPECT_EQ(end(0), "010990");
}

TEST_F(recalc_commands, the_engine_leaves_its_failure_to_the_caller) {
    add_resource("ANN", "010890");
    add_task("ANN", "999999");
    // 9999.99 hours at 1.00 a day need about 10000 working days, far more than the calendar holds.
    std::memcpy(file_settings.hours_per_day, " 100", 4);
    build_working_calendar();
    // Unlike the _shown variant, this call opens no window and leaves screen_id alone. It still
    // marks the recalculation as pending, and the caller decides when to call
    // report_schedule_failure.
    EXPECT_FALSE(recalc_all_tasks());
    EXPECT_EQ(recalc_pending, -1);
    EXPECT_EQ(window_depth(), 0);
    EXPECT_NE(screen_id, screen_message);
    report_schedule_failure();
    EXPECT_EQ(screen_id, screen_message);
}

TEST_F(recalc_commands, group_recalculations_remove_their_box_and_report_after_it) {
    add_resource("ANN", "010890");
    add_task("ANN", "   800");
    build_working_calendar();
    build_outline_list(); // 2:0 1:0
    ASSERT_TRUE(recalc_group_from_line_shown(1));
    ASSERT_TRUE(recalc_resource_group_shown(0));
    EXPECT_EQ(window_depth(), 0);
    EXPECT_EQ(field(task_table[0].est_end, 6), "010990");

    // The task already has dates from the two good runs. Raising its hours in place makes the next
    // run fail.
    std::memcpy(task_table[0].est_working_hours, "999999", 6);
    std::memcpy(file_settings.hours_per_day, " 100", 4);
    build_working_calendar();
    EXPECT_FALSE(recalc_resource_group_shown(0));
    EXPECT_EQ(recalc_pending, -1);
    EXPECT_EQ(screen_id, screen_message);
    EXPECT_EQ(window_depth(), 1); // the error box alone: the status box is gone
}

TEST_F(recalc_commands, update_resources_moves_every_start_to_the_next_working_day) {
    set_today(1990, 1, 6); // a Saturday
    add_resource("A", "010290");
    add_resource("B", "010390");
    add_task("A");
    build_working_calendar();
    // The command must leave the menu state by itself; the outline is expected back afterwards.
    screen_id = screen_menu_file + 2; // run from the Edit menu
    update_resources();
    EXPECT_EQ(field(resource_table[0].start_date, 6), "010890");
    EXPECT_EQ(field(resource_table[1].start_date, 6), "010890");
    EXPECT_EQ(recalc_pending, -1); // manual recalculation: nothing computed
    EXPECT_EQ(file_changed, -1);
    // The resource dates move even in manual mode, but the task stays unscheduled.
    EXPECT_EQ(field(task_table[0].est_start, 6), std::string(6, '\0'));
    EXPECT_EQ(screen_id, screen_outline);
    EXPECT_EQ(window_depth(), 0);

    config.manual_recalc[0] = 'N';
    // Today is still Saturday the 6th. With Monday the 8th a holiday, the next working day is
    // Tuesday the 9th, once the calendar has been rebuilt.
    set_holiday(0, "010890");
    build_working_calendar();
    update_resources();
    EXPECT_EQ(field(resource_table[0].start_date, 6), "010990");
    EXPECT_EQ(field(task_table[0].est_start, 6), "010990");
    EXPECT_EQ(recalc_pending, 0);
}

TEST_F(recalc_commands, update_resources_brings_an_old_file_up_to_date) {
    set_today(2025, 3, 15); // a Saturday, decades after the calendar
    config.manual_recalc[0] = 'N';
    add_resource("A", "010590");
    add_task("A", "  1200");
    build_working_calendar();
    // Guards the premise: the calendar starts in 1990, so the new start date lies outside it.
    ASSERT_EQ(calendar_base_year, 1990);
    update_resources();
    EXPECT_EQ(field(resource_table[0].start_date, 6), "031725");
    // The test does not rebuild the calendar after the update, so the command has to move it to
    // the new year before it can schedule the task.
    EXPECT_EQ(calendar_base_year, 2025);
    EXPECT_EQ(field(task_table[0].est_end, 6), "031825");
    EXPECT_EQ(recalc_pending, 0);
    EXPECT_EQ(screen_id, screen_outline);
}

TEST_F(recalc_commands, update_resources_without_a_working_day_changes_nothing) {
    set_working_days("NNNNNNN");
    add_resource("A", "010590");
    build_working_calendar();
    update_resources();
    EXPECT_EQ(field(resource_table[0].start_date, 6), "010590");
    EXPECT_EQ(recalc_pending, -1);
    EXPECT_EQ(screen_id, screen_message);
    EXPECT_EQ(window_depth(), 1);
}

TEST_F(recalc_commands, update_resources_reports_a_schedule_it_cannot_compute_last) {
    config.manual_recalc[0] = 'N';
    add_resource("A", "010590");
    add_task("A", "999999");
    std::memcpy(file_settings.hours_per_day, " 100", 4);
    build_working_calendar();
    // Stands for an open menu. The depth of 1 at the end shows that this window was closed and
    // that the error box is the one left.
    push_window(3, 10, 5, 20); // the Edit menu
    recalc_pending = 0;
    file_changed = 0;
    update_resources();
    // The new start date goes back with the schedule that could not follow it.
    EXPECT_EQ(field(resource_table[0].start_date, 6), "010590");
    EXPECT_EQ(field(task_table[0].est_start, 6), std::string(6, '\0'));
    EXPECT_EQ(file_changed, 0);
    EXPECT_EQ(recalc_pending, -1);
    EXPECT_EQ(screen_id, screen_message); // the box over the redrawn outline
    EXPECT_EQ(window_depth(), 1);
    // The state saved under the box is the outline, not the menu, so closing the box leads back
    // there.
    EXPECT_EQ(pop_return_state(), screen_outline);
}

} // namespace

namespace {

// The recalculation a commit runs: only when due and automatic, every step
// or none of them.
TEST_F(recalc_commands, the_recalculation_after_a_commit_runs_only_when_due_and_automatic) {
    // Both conditions must hold: automatic mode and a pending recalculation. The first two rows
    // each miss one of them.
    struct {
        const char* name;
        char manual;
        int16_t pending;
        commit_recalc_outcome outcome;
    } cases[] = {
        {"manual", 'Y', -1, commit_recalc_outcome::not_due},
        {"nothing changed", 'N', 0, commit_recalc_outcome::not_due},
        {"automatic and due", 'N', -1, commit_recalc_outcome::done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_working_set();
        config.manual_recalc[0] = c.manual;
        add_resource("ANN", "010890");
        add_project("ALPHA");
        add_task("ANN", "   800", "ALPHA");
        build_working_calendar();
        build_outline_list();
        recalc_pending = c.pending;
        EXPECT_EQ(recalc_after_commit(commit_recalc_steps::all_tasks), c.outcome);
        // A run that is not due must leave the dates as NULs and the pending flag as it was. A
        // finished one fills in the project's end date as well as the task's and clears the flag.
        const bool ran = c.outcome == commit_recalc_outcome::done;
        EXPECT_EQ(end(0), ran ? "010990" : std::string(6, '\0'));
        EXPECT_EQ(field(project_table[0].est_end_date, 6), ran ? "010990" : std::string(6, '\0'));
        EXPECT_EQ(recalc_pending, ran ? 0 : c.pending);
        EXPECT_EQ(window_depth(), 0); // the status boxes are gone
    }
}

TEST_F(recalc_commands, a_recalculation_after_a_commit_that_cannot_finish_changes_nothing) {
    // All three choices must reach the impossible fifth task and undo whatever they did before it.
    for (auto steps : {commit_recalc_steps::all_tasks, commit_recalc_steps::calendar_and_all_tasks,
                       commit_recalc_steps::tasks_from_line}) {
        SCOPED_TRACE(static_cast<int>(steps));
        reset_working_set();
        config.manual_recalc[0] = 'N';
        add_resource("ANN", "010890");
        add_project("ALPHA");
        // The old end date is deliberately not what a recalculation gives: the first task needs
        // two days from 010890, long before 020190. A half-finished run would therefore be
        // noticed.
        for (int t = 0; t < 4; ++t)
            std::memcpy(add_task("ANN", "   800", "ALPHA").est_end, "020190", 6);
        add_task("ANN", "999999", "ALPHA"); // the fifth: past the calendar at 4.00 a day
        std::memcpy(file_settings.hours_per_day, " 400", 4);
        build_working_calendar();
        build_outline_list(); // 2:0 1:0 1:1 1:2 1:3 1:4
        // What the commit stored before it recalculates stays stored.
        std::memcpy(resource_table[0].hourly_rate, " 2000", 5);
        // The copies are taken after the new rate is stored, so the comparison also proves that
        // undoing the run does not undo the commit.
        const std::vector<task_rec> tasks(task_table, task_table + task_count);
        const resource_rec resource = resource_table[0];
        const project_rec project = project_table[0];
        recalc_pending = -1;
        file_changed = -1;
        conflicts_present = 0;

        EXPECT_EQ(recalc_after_commit(steps, 1), commit_recalc_outcome::failed);
        for (int t = 0; t < task_count; ++t)
            EXPECT_EQ(std::memcmp(&task_table[t], &tasks[static_cast<size_t>(t)], sizeof(task_rec)),
                      0)
                << t;
        EXPECT_EQ(std::memcmp(&resource_table[0], &resource, sizeof resource), 0);
        EXPECT_EQ(std::memcmp(&project_table[0], &project, sizeof project), 0);
        EXPECT_EQ(recalc_pending, -1);
        // The commit's own change is still unsaved, so a failed recalculation must not clear this
        // flag.
        EXPECT_EQ(file_changed, -1);
        EXPECT_EQ(conflicts_present, 0);
        // The box is the commit's to show once it has redrawn.
        EXPECT_EQ(window_depth(), 0);
        EXPECT_NE(screen_id, screen_message);
    }
}

} // namespace
