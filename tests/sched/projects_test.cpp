#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/tables.h"
#include "sched/projects.h"
#include "sched/schedule.h"
#include "sched_fixture.h"

namespace {

class projects : public sched_test {
  protected:
    void SetUp() override {
        sched_test::SetUp();
        config = config_image{};
        config.manual_recalc[0] = 'Y';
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
    outline_current_kind = outline_kind::resource;
    set_current_from_line();
    recalc_all_projects();
    EXPECT_EQ(field(project_table[0].predicted_cost, 7), "  31500");
    EXPECT_EQ(project_outline_mode, 0);
    EXPECT_EQ(outline_text(), "2:0 2:1");
    EXPECT_EQ(outline_current, 1);
    EXPECT_EQ(current_resource, 1);

    tasks_shown = -1; // a long outline scrolled down
    build_outline_list();
    outline_top = 10;
    outline_current = 20;
    outline_current_kind = outline_kind::task;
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
    outline_current_kind = outline_kind::task;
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

TEST_F(projects, calc_rolls_up_as_the_roll_up_from_the_fields) {
    // Calc takes the costs from the pass and, in the resource outline,
    // walks the tasks by resource; the roll-up command reads the fields
    // back and walks the links by project. Shared labels on both sides, a
    // task of no known resource, one of no project, finished and
    // unfinished tasks: the projects must come out byte for byte the same.
    for (const int16_t mode : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(mode);
        SetUp();
        for (const char* label : {"P", "Q", "P", "EMPTY"})
            add_project(label);
        add_resource("A", "010390", " 4500");
        add_resource("B", "010890", " 3000");
        add_resource("A", "011090", " 9900");
        const char* const tasks[][4] = {
            // resource, hours, project, completion
            {"A", "  1200", "P", "010590"}, {"B", "   850", "Q", ""},
            {"A", "  4000", "Q", "010490"}, {"B", "  2010", "P", "011290"},
            {"NOBODY", "   800", "P", ""}, {"B", "   300", "", ""},
            {"A", "   975", "P", "010890"}, {"B", "  1600", "Q", "010990"},
        };
        for (const auto& t : tasks) {
            task_rec& task = add_task(t[0], t[1], t[2]);
            if (t[3][0] != '\0') std::memcpy(task.actual_completion, t[3], 6);
        }
        project_outline_mode = mode;
        build_outline_list();
        ASSERT_TRUE(full_calc());
        const std::vector<project_rec> by_calc(project_table, project_table + project_count);
        recalc_all_projects();
        for (int p = 0; p < project_count; ++p)
            EXPECT_EQ(std::memcmp(&by_calc[static_cast<size_t>(p)], &project_table[p],
                                  sizeof(project_rec)),
                      0)
                << "project " << p;
        EXPECT_NE(field(project_table[0].predicted_cost, 7), "      0");
    }
}

TEST_F(projects, a_label_that_starts_with_nul_still_links_its_tasks) {
    // A task whose project field starts with a NUL has no project, unless a
    // project's label holds the same 10 bytes: Calc must look it up then,
    // though it skips the lookup when no project label starts with a NUL.
    for (const int16_t mode : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(mode);
        SetUp();
        add_resource("A");
        project_rec& hidden = add_project("");
        std::memcpy(hidden.label, "\0X", 2);
        project_rec& empty = add_project("");
        linked("A", "", "041090");                            // all NULs: the second project
        std::memcpy(linked("A", "", "041590").project, "\0X", 2); // the first
        linked("A", "", "042090");
        project_outline_mode = mode;
        build_outline_list();
        ASSERT_TRUE(full_calc());
        // Each project runs from its first linked task's start to its last
        // one's end, the tasks now scheduled one after another.
        const task_rec* const t = task_table;
        EXPECT_EQ(field(hidden.est_start_date, 6), field(t[1].est_start, 6));
        EXPECT_EQ(field(hidden.est_end_date, 6), field(t[1].est_end, 6));
        EXPECT_EQ(field(empty.est_start_date, 6), field(t[0].est_start, 6));
        EXPECT_EQ(field(empty.est_end_date, 6), field(t[2].est_end, 6));
        EXPECT_NE(field(t[0].est_end, 6), field(t[2].est_end, 6));
    }
}

TEST_F(projects, calc_lists_a_task_under_the_resource_of_all_its_label_bytes) {
    // Resources "A" and "A", NUL, "X": a task of the second is scheduled by
    // the first's figures (labels compare up to their NUL there) but listed
    // and rolled up under the resource of all 10 bytes; a task of "A", NUL,
    // "Y" belongs to neither.
    add_resource("A");
    std::memcpy(add_resource("A").label, "A\0X", 3);
    add_project("P");
    linked("A", "P", "041090");
    std::memcpy(linked("A", "P", "041590").resource, "A\0X", 3);
    std::memcpy(linked("A", "P", "042090").resource, "A\0Y", 3);
    linked("A", "P", "043090");
    build_outline_list();
    ASSERT_TRUE(full_calc());
    EXPECT_EQ(outline_text(), "2:0 1:0 1:3 2:1 1:1");
    const std::vector<project_rec> by_calc(project_table, project_table + project_count);
    recalc_all_projects();
    EXPECT_EQ(std::memcmp(&by_calc[0], &project_table[0], sizeof(project_rec)), 0);
    EXPECT_EQ(field(project_table[0].est_end_date, 6), field(task_table[1].est_end, 6));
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
    // The check on its own walks the outline's lines; Calc, in the
    // resource outline, walks each resource's tasks instead.
    for (const bool by_calc : {false, true}) {
        SCOPED_TRACE(by_calc);
        SetUp();
        add_resource("A");
        add_resource("B");
        const char* priorities[] = {"30", "50", "20", "10"};
        for (int t = 0; t < 3; ++t)
            std::memcpy(add_task("A").priority, priorities[t], 2);
        std::memcpy(add_task("B").priority, priorities[3], 2); // another group
        build_outline_list();
        if (by_calc)
            ASSERT_TRUE(full_calc());
        else
            check_conflicts();
        EXPECT_EQ(priority_flags(), "PP..");
        EXPECT_EQ(conflicts_present, -1);
    }
}

TEST_F(projects, a_task_on_two_lines_keeps_the_flags_of_its_last) {
    // A project of an empty label lists the tasks of no project; they are
    // listed again under "All other", here with one more task (its project
    // field starts with NUL but is not empty) of a smaller priority after
    // them: only the later line is out of order.
    add_project("");
    add_resource("A");
    std::memcpy(add_task("A").priority, "50", 2);
    task_rec& after = add_task("A");
    std::memcpy(after.priority, "10", 2);
    after.project[1] = 'X';
    project_outline_mode = 1;
    build_outline_list();
    check_conflicts();
    EXPECT_EQ(priority_flags(), "P.");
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

TEST_F(projects, a_task_is_late_after_the_earlier_of_its_two_commit_dates) {
    // "0115  " has no year: such a date sets no limit, and such an end is
    // never late.
    struct row {
        const char *own, *project, *end;
        char flag;
    } const rows[] = {
        {"011590", "011090", "011290", 'C'}, // the project's date is the earlier
        {"011090", "011590", "011290", 'C'}, // the task's own is the earlier
        {"011590", "011590", "011290", '.'},
        {"0115  ", "011090", "011290", 'C'}, // own unreadable: the project's counts
        {"0115  ", "", "011290", '.'},
        {"011090", "0110  ", "011290", 'C'}, // the project's unreadable
        {"011090", "011090", "0112  ", '.'}, // the end unreadable
        {"", "", "011290", '.'},
    };
    add_resource("A");
    std::string expected;
    for (const row& r : rows) {
        const std::string label = "P" + std::to_string(project_count);
        std::memcpy(add_project(label.c_str()).commit_date, r.project, std::strlen(r.project));
        task_rec& t = add_task("A", "   800", label.c_str());
        std::memcpy(t.commit_date, r.own, std::strlen(r.own));
        std::memcpy(t.est_end, r.end, 6);
        expected += r.flag;
    }
    // A project of an empty label lends its date to no task, not even to
    // those of no project, whose project field matches that label.
    std::memcpy(add_project("").commit_date, "010190", 6);
    std::memcpy(add_task("A").est_end, "011290", 6);
    task_rec& own_only = add_task("A");
    std::memcpy(own_only.est_end, "011290", 6);
    std::memcpy(own_only.commit_date, "011090", 6);
    expected += ".C";

    build_outline_list();
    check_conflicts();
    EXPECT_EQ(commit_flags(), expected);
    EXPECT_EQ(priority_flags(), std::string(expected.size(), '.'));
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

} // namespace
