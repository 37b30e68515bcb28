/*
 * Fills small tables of projects, resources and tasks, has build_outline_list flatten them into
 * outline_list, and compares the lines with an expected text of kind:index pairs. In those texts
 * kind 0 is a project header, 1 a task and 2 a resource, and index 9999 is the header for tasks
 * without a project. The shared project_outline_mode and tasks_shown choose the form of the list,
 * so a test sets them before it builds. A rebuild also places the highlight on the line of the
 * current record, while set_current_from_line goes the other way, from the highlighted line to the
 * current task, resource and project.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "sched/outline_list.h"
#include "sched_fixture.h"

namespace {

class outline : public sched_test {};

TEST_F(outline, resource_outline_with_tasks_shown_and_hidden) {
    add_resource("A");
    add_resource("B");
    add_task("A");
    add_task("B");
    add_task("A");
    add_task("NOBODY"); // matches no resource: not listed
    build_outline_list();
    EXPECT_EQ(outline_text(), "2:0 1:0 1:2 2:1 1:1");
    EXPECT_EQ(outline_list[outline_count].kind, outline_kind::empty);
    tasks_shown = 0;
    build_outline_list();
    EXPECT_EQ(outline_text(), "2:0 2:1");
    // Entry 2 held task 2 in the longer list just before; the shorter list must end with an empty
    // entry there.
    EXPECT_EQ(outline_list[2].kind, outline_kind::empty);
}

TEST_F(outline, resources_of_many_tasks_list_each_in_table_order) {
    // Groups of 0, 7, 8, 9 and 19 tasks, the tasks of all of them mixed in
    // the table: lists shorter than, as long as and longer than eight
    // lines at a time, with what is left over.
    const int sizes[] = {0, 7, 8, 9, 19};
    for (const char* label : {"A", "B", "C", "D", "E"})
        add_resource(label);
    int left[5];
    std::copy(std::begin(sizes), std::end(sizes), left);
    std::string per_resource[5];
    // Each pass adds one task to every group that still has some left, so the first pass gives B,
    // C, D and E the tasks 0 to 3 and the second starts again with B at 4. No group of several
    // tasks starts out as one unbroken run of the table.
    for (bool any = true; any;) {
        any = false;
        for (int r = 0; r < 5; ++r) {
            if (left[r] == 0) continue;
            --left[r];
            any = true;
            const std::string label(1, static_cast<char>('A' + r));
            add_task(label.c_str());
            per_resource[r] += " 1:" + std::to_string(task_count - 1);
        }
    }
    std::string expected;
    for (int r = 0; r < 5; ++r)
        expected += " 2:" + std::to_string(r) + per_resource[r];
    build_outline_list();
    EXPECT_EQ(" " + outline_text(), expected);
    EXPECT_EQ(outline_list[outline_count].kind, outline_kind::empty);
}

TEST_F(outline, project_outline_groups_tasks_by_project_then_resource) {
    add_project("P");
    add_resource("A");
    add_resource("B");
    add_task("A", "   800", "P");
    add_task("B");
    add_task("A", "   800", "GONE"); // names no project: not listed
    project_outline_mode = 1;
    build_outline_list();
    // A header lists just the resources that have tasks under it: A under project 0, and B under
    // "All other" because its task names no project.
    EXPECT_EQ(outline_text(), "0:0 2:0 1:0 0:9999 2:1 1:1");

    tasks_shown = 0; // every resource under every header
    build_outline_list();
    EXPECT_EQ(outline_text(), "0:0 2:0 2:1 0:9999 2:0 2:1");

    reset_working_set(); // no projects: "All other" is line 0
    add_resource("A");
    add_task("A");
    tasks_shown = -1;
    build_outline_list();
    // A project header is still expected although the mode is not set again, so this step relies
    // on reset_working_set leaving project_outline_mode at 1.
    EXPECT_EQ(outline_text(), "0:9999 2:0 1:0");
}

TEST_F(outline, duplicate_labels_list_the_tasks_under_both) {
    add_resource("A");
    add_resource("A");
    add_task("A");
    build_outline_list();
    EXPECT_EQ(outline_text(), "2:0 1:0 2:1 1:0");

    reset_working_set();
    add_project("P");
    add_project("P");
    add_resource("A");
    add_resource("B");
    add_task("B", "   800", "P");
    add_task("A", "   800", "P");
    add_task("B", "   800", "P");
    project_outline_mode = 1;
    build_outline_list();
    // Under each P the order is by resource, then by table position: A with task 1, then B with
    // tasks 0 and 2. The closing "All other" header is listed even with nothing under it.
    EXPECT_EQ(outline_text(), "0:0 2:0 1:1 2:1 1:0 1:2 0:1 2:0 1:1 2:1 1:0 1:2 0:9999");
}

TEST_F(outline, highlight_follows_the_current_record) {
    add_resource("A");
    add_resource("B");
    add_task("A");
    add_task("B");
    add_task("A");
    build_outline_list();
    outline_current = 2; // task 2
    outline_current_kind = outline_kind::task;
    set_current_from_line();
    ASSERT_EQ(current_task, 2);

    std::swap(task_table[0], task_table[2]); // a move: the task is now record 0
    current_task = 0;
    build_outline_list();
    EXPECT_EQ(outline_current, 1);
    EXPECT_EQ(current_task, 0);
    EXPECT_EQ(current_resource, 0);

    outline_current = 3; // resource B
    outline_current_kind = outline_kind::resource;
    set_current_from_line();
    tasks_shown = 0;
    build_outline_list();
    EXPECT_EQ(outline_current, 1);
    EXPECT_EQ(current_resource, 1);
}

TEST_F(outline, deleting_the_last_line_keeps_the_line_number_clipped) {
    add_resource("A");
    add_task("A");
    add_task("A");
    build_outline_list();
    outline_current = 2;
    outline_current_kind = outline_kind::task;
    task_count = 1; // the highlighted last task is gone
    build_outline_list(true);
    EXPECT_EQ(outline_current, 1);
    EXPECT_EQ(outline_current_kind, outline_kind::task);
    EXPECT_EQ(current_task, 0);
}

TEST_F(outline, current_indices_from_the_highlighted_line) {
    add_project("P");
    add_project("Q");
    add_resource("A");
    add_resource("B");
    add_task("A", "   800", "Q");
    add_task("B", "   800", "P");
    add_task("B");
    struct {
        int16_t mode, line, task, resource, project;
    } cases[] = {
        // resource outline: 2:0 1:0 2:1 1:1 1:2
        {0, 0, -1, 0, -1},
        {0, 1, 0, 0, 1}, // the task's project by label
        {0, 3, 1, 1, 0},
        {0, 4, 2, 1, -1}, // no project
        // project outline: 0:0 2:1 1:1 0:1 2:0 1:0 0:9999 2:1 1:2
        {1, 0, -1, -1, 0},
        {1, 1, -1, 1, 0},
        {1, 5, 0, 0, 1},
        {1, 6, -1, -1, all_other_project},
        {1, 8, 2, 1, all_other_project},
    };
    // An index of -1 means the line has no such record. Task 2 names no project, so it gives -1 in
    // the resource outline but all_other_project in the project outline, where it stands under
    // that header.
    for (const auto& c : cases) {
        project_outline_mode = c.mode;
        build_outline_list();
        // Set after the build, since a rebuild may itself move the highlight.
        outline_current = c.line;
        set_current_from_line();
        SCOPED_TRACE(outline_text() + " line " + std::to_string(c.line));
        EXPECT_EQ(current_task, c.task);
        EXPECT_EQ(current_resource, c.resource);
        EXPECT_EQ(current_project, c.project);
    }
}

TEST_F(outline, highlight_stays_inside_the_shown_rows) {
    add_resource("A");
    for (int i = 0; i < 30; ++i)
        add_task("A");
    outline_top = 0;
    outline_current = 25;
    outline_current_kind = outline_kind::task;
    current_task = 24;
    build_outline_list();
    EXPECT_EQ(outline_current, 25);
    EXPECT_EQ(outline_top, 5);
    current_task = 2;
    build_outline_list();
    EXPECT_EQ(outline_current, 3);
    EXPECT_EQ(outline_top, 3);
}

TEST_F(outline, an_empty_list_leaves_the_current_records_alone) {
    current_task = 7;
    outline_current_kind = outline_kind::empty;
    build_outline_list();
    EXPECT_EQ(outline_count, 0);
    EXPECT_EQ(outline_list[0].kind, outline_kind::empty);
    EXPECT_EQ(current_task, 7);
}

TEST_F(outline, a_list_longer_than_the_startup_capacity_grows) {
    // 100 projects and 50 resources with tasks hidden: 101 headers and 5050
    // resource lines, far beyond the 650 entries of the start-up list.
    for (int p = 0; p < 100; ++p)
        add_project(("P" + std::to_string(p)).c_str());
    for (int r = 0; r < 50; ++r)
        add_resource(("R" + std::to_string(r)).c_str());
    project_outline_mode = 1;
    tasks_shown = 0;
    build_outline_list();
    ASSERT_EQ(outline_count, 101 * 51);
    EXPECT_GE(outline_list_capacity(), 101 * 51);
    // Each header takes 51 lines with its resources, so the last header is at 100 * 51 = 5100 and
    // its last resource, 49, at 5150.
    EXPECT_EQ(outline_list[5150].kind, outline_kind::resource);
    EXPECT_EQ(outline_list[5150].index, 49);
    EXPECT_EQ(outline_list[5100].index, all_other_project);

    project_outline_mode = 0; // and shorter lists keep working in the grown block
    build_outline_list();
    EXPECT_EQ(outline_count, 50);
    EXPECT_EQ(outline_list[50].kind, outline_kind::empty);
}

TEST_F(outline, one_label_on_every_project_lists_its_tasks_under_each) {
    // Six tasks linked to "P", the label of all 100 projects: each header
    // lists the resource and the six tasks, 801 lines from six links, more
    // than the 650 entries of the start-up list.
    for (int p = 0; p < 100; ++p)
        add_project("P");
    add_resource("A");
    for (int t = 0; t < 6; ++t)
        add_task("A", "   800", "P");
    project_outline_mode = 1;
    build_outline_list();
    ASSERT_EQ(outline_count, 100 * 8 + 1);
    EXPECT_GE(outline_list_capacity(), 801);
    for (int p = 0; p < 100; ++p) {
        EXPECT_EQ(outline_list[p * 8].kind, outline_kind::project);
        EXPECT_EQ(outline_list[p * 8].index, p);
        EXPECT_EQ(outline_list[p * 8 + 1].kind, outline_kind::resource);
        // A block is eight lines: the header, the resource and tasks 0 to 5 at offsets 2 to 7.
        EXPECT_EQ(outline_list[p * 8 + 7].index, 5);
    }
    EXPECT_EQ(outline_list[800].index, all_other_project);

    project_outline_mode = 0; // the resource outline after it: the rest emptied
    build_outline_list();
    EXPECT_EQ(outline_text(), "2:0 1:0 1:1 1:2 1:3 1:4 1:5");
    EXPECT_EQ(outline_list[7].kind, outline_kind::empty);
    // Entry 800 held the last header of the long list; it must be emptied too, not just the entry
    // right after the seven new lines.
    EXPECT_EQ(outline_list[800].kind, outline_kind::empty);
}

} // namespace
