#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/program.h"
#include "data/tables.h"
#include "sched/projects.h"
#include "sched/schedule.h"
#include "harness/window_cleanup.h"
#include "sched_fixture.h"
#include "screen/windows.h"

namespace {

class projects : public sched_test {
  protected:
    void SetUp() override {
        sched_test::SetUp();
        screen_id = screen_outline;
        config = config_image{};
        config.manual_recalc[0] = 'Y';
    }
    void TearDown() override {
        close_all_windows();
        sched_test::TearDown();
    }
    static task_rec& linked(const char* resource, const char* project, const char* end,
                            const char* done = "") {
        task_rec& t = add_task(resource, "   800", project);
        std::memcpy(t.est_start, "010290", 6);
        std::memcpy(t.est_end, end, 6);
        if (done[0] != '\0') std::memcpy(t.actual_completion, done, 6);
        std::memcpy(t.predicted_cost, "   1050", 7);
        std::memcpy(t.incurred_cost, "    250", 7);
        std::memcpy(t.est_final_cost, "   2000", 7);
        return t;
    }
    static std::string priority_flags() {
        std::string s;
        for (int t = 0; t < task_count; ++t)
            s += get_flag_word(task_table[t].priority_conflict) == -1 ? 'P' : '.';
        return s;
    }
    static std::string commit_flags() {
        std::string s;
        for (int t = 0; t < task_count; ++t)
            s += get_flag_word(task_table[t].commit_conflict) == -1 ? 'C' : '.';
        return s;
    }
};

TEST_F(projects, roll_up_takes_dates_from_the_outline_order_and_sums_costs) {
    project_rec& p = add_project("P");
    add_resource("A");
    add_resource("B");
    linked("B", "P", "041090", "031490");
    linked("A", "P", "041590", "030190");
    linked("A", "P", "042090", "031090");
    linked("A", "OTHER", "050190");
    compute_project(0);
    // A's tasks come first, so the last linked task is B's.
    EXPECT_EQ(field(p.est_start_date, 6), "010290");
    EXPECT_EQ(field(p.est_end_date, 6), "041090");
    EXPECT_EQ(field(p.act_completion_date, 6), "031490"); // the latest completion
    EXPECT_EQ(field(p.predicted_cost, 7), "   3150");
    EXPECT_EQ(field(p.incurred_cost, 7), "    750");
    EXPECT_EQ(field(p.est_final_cost, 7), "   6000");
    EXPECT_EQ(file_changed, -1);
}

TEST_F(projects, one_unfinished_task_leaves_the_project_without_completion) {
    for (int unfinished = 0; unfinished < 3; ++unfinished) {
        reset_working_set();
        project_rec& p = add_project("P");
        add_resource("A");
        for (int t = 0; t < 3; ++t)
            linked("A", "P", "041090", t == unfinished ? "" : "031490");
        std::memcpy(p.act_completion_date, "010190", 6);
        compute_project(0);
        EXPECT_EQ(field(p.act_completion_date, 6), std::string(6, '\0')) << unfinished;
    }
}

TEST_F(projects, project_without_tasks_keeps_its_dates_and_costs_nothing) {
    project_rec& p = add_project("P");
    std::memcpy(p.est_start_date, "010590", 6);
    std::memcpy(p.est_end_date, "020590", 6);
    std::memcpy(p.act_completion_date, "020590", 6);
    std::memcpy(p.predicted_cost, "   9999", 7);
    add_resource("A");
    linked("A", "", "041090");
    compute_project(0);
    EXPECT_EQ(field(p.est_start_date, 6), "010590");
    EXPECT_EQ(field(p.est_end_date, 6), "020590");
    EXPECT_EQ(field(p.act_completion_date, 6), std::string(6, '\0'));
    EXPECT_EQ(field(p.predicted_cost, 7), "      0");
}

TEST_F(projects, recalc_all_projects_ignores_hidden_tasks_and_restores_the_view) {
    add_project("P");
    add_resource("A");
    add_resource("B");
    for (int t = 0; t < 30; ++t)
        linked(t % 2 ? "A" : "B", "P", "041090");
    tasks_shown = 0;
    build_outline_list(); // resource outline, tasks hidden: 2:0 2:1
    outline_current = 1;
    outline_current_kind = kind_resource;
    set_current_from_line();
    ASSERT_EQ(recalc_all_projects(), 0);
    EXPECT_EQ(field(project_table[0].predicted_cost, 7), "  31500");
    EXPECT_EQ(project_outline_mode, 0);
    EXPECT_EQ(outline_text(), "2:0 2:1");
    EXPECT_EQ(outline_current, 1);
    EXPECT_EQ(current_resource, 1);
    EXPECT_EQ(window_depth(), 0);

    tasks_shown = -1; // a long outline scrolled down
    build_outline_list();
    outline_top = 10;
    outline_current = 20;
    outline_current_kind = kind_task;
    set_current_from_line();
    const int16_t task = current_task;
    recalc_all_projects();
    EXPECT_EQ(outline_top, 10);
    EXPECT_EQ(outline_current, 20);
    EXPECT_EQ(current_task, task);
}

TEST_F(projects, recalc_all_projects_refreshes_a_stale_outline) {
    add_project("P");
    add_project("Q");
    add_resource("A");
    linked("A", "P", "041090");
    linked("A", "P", "041190");
    project_outline_mode = 1;
    build_outline_list();
    ASSERT_EQ(outline_text(), "0:0 2:0 1:0 1:1 0:1 0:9999");
    outline_current = 3; // the second task
    outline_current_kind = kind_task;
    set_current_from_line();
    set_text_field(task_table[1].project, "Q"); // edited, list not rebuilt
    recalc_all_projects();
    EXPECT_EQ(outline_text(), "0:0 2:0 1:0 0:1 2:0 1:1 0:9999");
    EXPECT_EQ(field(project_table[1].est_end_date, 6), "041190");
    EXPECT_EQ(outline_current, 3);
    // The current records are those of the line now highlighted.
    EXPECT_EQ(current_task, -1);
    EXPECT_EQ(current_project, 1);

    // Scrolled to the last line, then the list comes back one line shorter:
    // the view follows the highlight.
    outline_current = outline_top = 6;
    set_text_field(task_table[1].project, "P");
    recalc_all_projects();
    ASSERT_EQ(outline_text(), "0:0 2:0 1:0 1:1 0:1 0:9999");
    EXPECT_EQ(outline_current, 5);
    EXPECT_EQ(outline_top, 5);
}

TEST_F(projects, resource_totals_leave_the_rest_of_the_week_for_tasks) {
    build_working_calendar(); // 40.00 hours a week
    resource_rec& r = add_resource("A");
    std::memcpy(r.unsch[0].hours, " 600", 4);
    std::memcpy(r.unsch[3].hours, "4\0\0\0", 4); // NULs read as blanks: 4 = 0.04
    std::memcpy(r.unsch[9].hours, " 396", 4);
    r.reserved[0] = 'x';
    r.edit_marker[0] = 'm';
    resource_totals(r);
    EXPECT_EQ(field(r.total_unsch_hours, 5), " 1000");
    EXPECT_EQ(field(r.sch_task_eff, 5), " 7500");
    EXPECT_EQ(r.reserved[0], '\0');
    EXPECT_EQ(r.edit_marker[0], 'm');
    EXPECT_EQ(file_changed, -1);

    set_working_days("NNNNNNN"); // no working hours: no share left
    build_working_calendar();
    resource_totals(r);
    EXPECT_EQ(field(r.sch_task_eff, 5), "    0");
}

TEST_F(projects, priorities_flag_tasks_queued_before_a_smaller_number) {
    add_resource("A");
    add_resource("B");
    const char* priorities[] = {"30", "50", "20", "10"};
    for (int t = 0; t < 3; ++t)
        std::memcpy(add_task("A").priority, priorities[t], 2);
    std::memcpy(add_task("B").priority, priorities[3], 2); // another group
    build_outline_list();
    check_conflicts();
    EXPECT_EQ(priority_flags(), "PP..");
    EXPECT_EQ(conflicts_present, -1);
}

TEST_F(projects, commit_dates_of_the_task_and_of_its_project) {
    project_rec& p = add_project("P");
    std::memcpy(p.commit_date, "011090", 6);
    add_resource("A");
    task_rec& on_time = add_task("A");
    std::memcpy(on_time.est_end, "011590", 6);
    std::memcpy(on_time.commit_date, "011590", 6); // ending on the day is fine
    task_rec& late = add_task("A");
    std::memcpy(late.est_end, "011690", 6);
    std::memcpy(late.commit_date, "011590", 6);
    task_rec& late_for_project = add_task("A", "   800", "P");
    std::memcpy(late_for_project.est_end, "011190", 6);
    task_rec& unknown_project = add_task("A", "   800", "NONE");
    std::memcpy(unknown_project.est_end, "011190", 6);
    task_rec& next_year = add_task("A");
    std::memcpy(next_year.est_end, "010291", 6);
    std::memcpy(next_year.commit_date, "123190", 6);
    build_outline_list();
    check_conflicts();
    EXPECT_EQ(commit_flags(), ".CC.C");
}

TEST_F(projects, hidden_tasks_keep_their_flags_and_the_check_never_clears) {
    add_resource("A");
    task_rec& t = add_task("A");
    set_flag_word(t.commit_conflict, -1);
    tasks_shown = 0;
    build_outline_list();
    conflicts_present = -1;
    check_conflicts();
    EXPECT_EQ(get_flag_word(t.commit_conflict), -1);
    EXPECT_EQ(conflicts_present, -1);

    tasks_shown = -1; // visited now: the stale flag is cleared
    build_outline_list();
    check_conflicts();
    EXPECT_EQ(get_flag_word(t.commit_conflict), 0);
    EXPECT_EQ(conflicts_present, -1);
}

TEST_F(projects, update_resources_moves_every_start_to_the_next_working_day) {
    set_today(1990, 1, 6); // a Saturday
    add_resource("A", "010290");
    add_resource("B", "010390");
    add_task("A");
    build_working_calendar();
    screen_id = screen_menu_file + 2; // run from the Edit menu
    update_resources();
    EXPECT_EQ(field(resource_table[0].start_date, 6), "010890");
    EXPECT_EQ(field(resource_table[1].start_date, 6), "010890");
    EXPECT_EQ(recalc_pending, -1); // manual recalculation: nothing computed
    EXPECT_EQ(file_changed, -1);
    EXPECT_EQ(field(task_table[0].est_start, 6), std::string(6, '\0'));
    EXPECT_EQ(screen_id, screen_outline);
    EXPECT_EQ(window_depth(), 0);

    config.manual_recalc[0] = 'N';
    set_holiday(0, "010890");
    build_working_calendar();
    update_resources();
    EXPECT_EQ(field(resource_table[0].start_date, 6), "010990");
    EXPECT_EQ(field(task_table[0].est_start, 6), "010990");
    EXPECT_EQ(recalc_pending, 0);
}

TEST_F(projects, update_resources_brings_an_old_file_up_to_date) {
    set_today(2025, 3, 15); // a Saturday, decades after the calendar
    config.manual_recalc[0] = 'N';
    add_resource("A", "010590");
    add_task("A", "  1200");
    build_working_calendar();
    ASSERT_EQ(calendar_base_year, 1990);
    update_resources();
    EXPECT_EQ(field(resource_table[0].start_date, 6), "031725");
    EXPECT_EQ(calendar_base_year, 2025);
    EXPECT_EQ(field(task_table[0].est_end, 6), "031825");
    EXPECT_EQ(recalc_pending, 0);
    EXPECT_EQ(screen_id, screen_outline);
}

TEST_F(projects, update_resources_without_a_working_day_changes_nothing) {
    set_working_days("NNNNNNN");
    add_resource("A", "010590");
    build_working_calendar();
    update_resources();
    EXPECT_EQ(field(resource_table[0].start_date, 6), "010590");
    EXPECT_EQ(recalc_pending, -1);
    EXPECT_EQ(screen_id, screen_message);
    EXPECT_EQ(window_depth(), 1);
}

TEST_F(projects, update_resources_reports_a_schedule_it_cannot_compute_last) {
    config.manual_recalc[0] = 'N';
    add_resource("A", "010590");
    add_task("A", "999999");
    std::memcpy(file_settings.hours_per_day, " 100", 4);
    build_working_calendar();
    push_window(3, 10, 5, 20); // the Edit menu
    update_resources();
    EXPECT_EQ(field(resource_table[0].start_date, 6), "010390");
    EXPECT_EQ(recalc_pending, -1);
    EXPECT_EQ(screen_id, screen_message); // the box over the redrawn outline
    EXPECT_EQ(window_depth(), 1);
    EXPECT_EQ(pop_return_state(), screen_outline);
}

} // namespace
