// The outline editing commands driven by keys: move mode, the delete
// commands with their "DELETE" list and archive, copy, hide and display,
// and the two outline modes.
#include "core/edit_commands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/dispatch.h"
#include "data/archive_file.h"
#include "data/fields.h"
#include "data/tables.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "screen/choice_list.h"
#include "screen/form_model.h"
#include "screen/screen_state.h"
#include "sched/outline_list.h"

namespace {

const key up = key::ext(scan::up);
const key down = key::ext(scan::down);
const key f7 = key::ext(scan::f7);
const key f10 = key::ext(scan::f10);
const key enter = '\r';
const key esc = '\x1b';

std::string label_of(const task_rec& t) {
    return text_field(t.label);
}
std::string resource_of(const task_rec& t) {
    return text_field(t.resource);
}

// The task labels in table order, for comparing whole tables.
std::string task_order() {
    // Each task gives its label, a slash, its resource and a blank, so the plan of load_a_b_c
    // reads "A1/A A2/A C1/C ", trailing blank included. The resource is there because a move can
    // change a task's owner without changing its place in the table.
    std::string order;
    for (int t = 0; t < task_count; ++t)
        order += label_of(task_table[t]) + "/" + resource_of(task_table[t]) + " ";
    return order;
}

class EditCommands : public screen_test {
  protected:
    void SetUp() override {
        screen_test::SetUp();
        clear_file_faults();
    }
    void TearDown() override {
        clear_file_faults();
        screen_test::TearDown();
    }

    // Resources A (tasks A1 A2), B (none), C (C1): the resource outline is
    // A, A1, A2, B, C, C1.
    void load_a_b_c() {
        write_file("PLAN.TSK", resources_a_b_c().bytes());
        start("PLAN");
        ASSERT_EQ(outline_count, 6) << dump();
    }

    std::string archive() const { return read_file("PLAN.RCV"); }
};

// A2 is at table index 1, already next to C1, so the first Down changes its resource from A to C
// and leaves the records where they are. Its line goes from 2 to 4, because the lines of B and C
// now come before it. The first Up undoes just that, the second swaps the records of A2 and A1,
// and the third finds nothing to pass.
TEST_F(EditCommands, MoveDownCrossesIntoTheNextResourceThatHasTasks) {
    load_a_b_c();
    go_to_line(2); // A2, the last task of A
    keys({f7});
    EXPECT_EQ(screen_id, screen_move);
    EXPECT_EQ(text(25, 2, 14), "Move Task...  ");
    keys({down});
    EXPECT_EQ(task_order(), "A1/A A2/C C1/C ") << "first of C's tasks, B passed over";
    EXPECT_EQ(outline_list[outline_current].kind, outline_kind::task);
    EXPECT_EQ(label_of(task_table[current_task]), "A2");
    EXPECT_EQ(outline_current, 4) << "A, A1, B, C, A2";
    // This flag is -1 when set and 0 when clear, as are recalc_pending and tasks_shown;
    // project_outline_mode uses 1.
    EXPECT_EQ(file_changed, -1);
    EXPECT_TRUE(screen_contains("A2")) << dump();

    // Up again: back to the end of A's tasks, then past A1 within A.
    keys({up});
    EXPECT_EQ(task_order(), "A1/A A2/A C1/C ");
    EXPECT_EQ(outline_current, 2);
    keys({up});
    EXPECT_EQ(task_order(), "A2/A A1/A C1/C ");
    EXPECT_EQ(outline_current, 1);
    keys({up});
    EXPECT_EQ(task_order(), "A2/A A1/A C1/C ") << "nothing above the first task";
    keys({enter});
    EXPECT_EQ(screen_id, screen_outline);
    EXPECT_NE(text(25, 2, 14), "Move Task...  ");
}

// The same keys that carry A2 into C in the resource outline do nothing here: A1 is the last task
// under P1, and going on would put it in the group of another project. Both its resource and its
// project must stay.
TEST_F(EditCommands, InTheProjectOutlineTheLastTaskOfAGroupStaysPut) {
    task_fixture f;
    f.add_project("P1", "Project one");
    f.add_project("P2", "Project two");
    f.add_resource("A", "Resource A", "120126");
    f.add_resource("C", "Resource C", "120126");
    f.add_task("A", "A1", "Task A1", "   800", "P1");
    f.add_task("C", "C1", "Task C1", "   800", "P2");
    write_file("PLAN.TSK", f.bytes());
    start("PLAN");
    dispatch_command(command::project_outline);
    ASSERT_EQ(project_outline_mode, 1);
    // P1, A, A1, P2, C, C1, All other
    int a1 = -1;
    // Looks up the line of task table entry 0, which is 2 in the order above. The kind is tested
    // too, since the index means a task only on a task line. Without a match a1 stays -1 and the
    // ASSERT stops the test before go_to_line uses it.
    for (int k = 0; k < outline_count; ++k)
        if (outline_list[k].kind == outline_kind::task && outline_list[k].index == 0) a1 = k;
    ASSERT_GE(a1, 0) << dump();
    go_to_line(a1);
    keys({f7, down});
    EXPECT_EQ(task_order(), "A1/A C1/C ");
    EXPECT_EQ(text_field(task_table[0].project), "P1");
    EXPECT_EQ(outline_current, a1);
    EXPECT_EQ(file_changed, 0) << "nothing moved";
    keys({esc});
}

TEST_F(EditCommands, DiscardKeepsTheLineNumber) {
    load_a_b_c();
    go_to_line(2); // A2, the last task of A
    keys({f10});
    ASSERT_EQ(screen_id, screen_popup);
    EXPECT_TRUE(screen_contains("DELETE")) << dump();
    // The list opens on the archiving choice, as Enter alone archives in the next test, so Down is
    // needed to reach Discard.
    keys({down, enter});
    EXPECT_EQ(task_order(), "A1/A C1/C ");
    EXPECT_EQ(outline_current, 2) << "now the line of resource B";
    EXPECT_EQ(outline_list[2].kind, outline_kind::resource);
    EXPECT_EQ(current_resource, 1);
    EXPECT_EQ(archive(), "") << "Discard archives nothing";
    EXPECT_EQ(recalc_pending, 0) << "recalculated at once";
    EXPECT_EQ(file_changed, -1);
    EXPECT_EQ(screen_id, screen_outline);
}

TEST_F(EditCommands, ArchivingTheOnlyTaskAppendsItAndLeavesNoTask) {
    task_fixture f;
    f.add_project("P1", "Project one");
    f.add_resource("A", "Resource A", "120126");
    f.add_task("A", "A1", "Task A1", "   800", "P1");
    write_file("PLAN.TSK", f.bytes());
    start("PLAN");
    go_to_line(1);
    // Built while the task is still in the table, because there is no entry 0 once it is deleted.
    const std::string record = task_archive_record(0);
    keys({f10});
    EXPECT_TRUE(screen_contains("WARNING: Task is linked to a project")) << dump();
    keys({enter});
    EXPECT_EQ(task_count, 0);
    EXPECT_EQ(current_task, -1);
    EXPECT_EQ(archive(), record);
    EXPECT_EQ(record.substr(248, 11), "Project one");
    EXPECT_FALSE(screen_contains("WARNING")) << dump();
}

// The archive has to be written before the task goes. The cases share one loaded plan, so a change
// left by one would also upset those after it.
TEST_F(EditCommands, AnArchiveThatCannotBeWrittenDeletesNothing) {
    load_a_b_c();
    go_to_line(1);
    const std::string before = task_order();
    struct fault_case {
        const char* what;
        file_call call;
        int error_number;
        const char* shown;
    };
    // Two cases fail when the file is created and differ in the error number alone, which must
    // select the message. In the disk full case the write fails instead, and the empty archive
    // shows that no part of the record remained.
    const fault_case cases[] = {
        {"read-only directory", file_call::create, EACCES, "Can't open archive file"},
        {"disk full", file_call::write, ENOSPC, "Write error - file not saved"},
        {"write-protected disk", file_call::create, EROFS, "Disk write protected"},
    };
    for (const fault_case& c : cases) {
        clear_file_faults();
        inject_file_fault(c.call, c.error_number, 0, -1);
        keys({f10, enter});
        EXPECT_TRUE(screen_contains(c.shown)) << c.what << "\n" << dump();
        keys({esc});
        EXPECT_EQ(screen_id, screen_outline) << c.what;
        EXPECT_EQ(task_order(), before) << c.what;
        EXPECT_EQ(outline_count, 6) << c.what;
        EXPECT_EQ(file_changed, 0) << c.what;
        EXPECT_EQ(archive(), "") << c.what;
    }
}

// A2 stays at table index 1 when it moves into C, so entry 1 is the one to check. With 'N' the
// move recalculates at once: est_end is filled again and nothing is pending. With 'Y' est_end
// stays empty and recalc_pending is set.
TEST_F(EditCommands, AMoveIsRecalculatedOnlyWithAutomaticRecalculation) {
    for (char manual : {'N', 'Y'}) {
        config_image image = test_config();
        image.manual_recalc[0] = manual;
        write_config(image);
        load_a_b_c();
        go_to_line(2);
        // Emptied by hand to serve as a marker: a value in it afterwards shows that a
        // recalculation ran.
        std::memset(task_table[1].est_end, 0, sizeof task_table[1].est_end);
        keys({f7, down, enter});
        ASSERT_EQ(label_of(task_table[1]), "A2");
        EXPECT_EQ(recalc_pending, manual == 'N' ? 0 : -1) << manual;
        EXPECT_EQ(field_is_empty(task_table[1].est_end), manual == 'Y') << manual;
        reset_program_for_test();
    }
}

TEST_F(EditCommands, EscapeFromTheDeleteListDeletesNothing) {
    load_a_b_c();
    go_to_line(1);
    keys({f10, esc});
    EXPECT_EQ(task_count, 3);
    EXPECT_EQ(screen_id, screen_outline);
}

TEST_F(EditCommands, RefusalsChangeNothing) {
    load_a_b_c();
    struct refusal {
        int line;
        command code;
        const char* message;
    };
    const refusal cases[] = {
        {0, command::copy_task, "Must highlight task to be copied"},
        {0, command::delete_task, "No task is highlighted"},
        {0, command::move_task, "No highlighted task"},
        {0, command::delete_resource, "Resource still has tasks assigned"},
        {1, command::delete_resource, "Resource still has tasks assigned"},
        {0, command::delete_project, "No projects added yet"},
    };
    const std::string before = task_order();
    for (const refusal& c : cases) {
        go_to_line(c.line);
        dispatch_command(c.code);
        EXPECT_TRUE(screen_contains(c.message)) << c.message << "\n" << dump();
        keys({esc});
        EXPECT_EQ(task_order(), before) << c.message;
        EXPECT_EQ(resource_count, 3) << c.message;
    }
    // With tasks hidden, resource A still has its tasks.
    dispatch_command(command::hide_tasks);
    // Only the three resource lines are left. The refusal below cannot rest on the outline, which
    // no longer shows A's tasks.
    ASSERT_EQ(outline_count, 3);
    go_to_line(0);
    dispatch_command(command::delete_resource);
    EXPECT_TRUE(screen_contains("Resource still has tasks assigned")) << dump();
    keys({esc});
    dispatch_command(command::display_tasks);
    EXPECT_EQ(outline_count, 6);
}

TEST_F(EditCommands, DeleteResourceWithoutTasks) {
    load_a_b_c();
    go_to_line(3); // B
    dispatch_command(command::delete_resource);
    EXPECT_EQ(resource_count, 2);
    EXPECT_EQ(text_field(resource_table[1].label), "C");
    EXPECT_EQ(outline_count, 5);
    EXPECT_EQ(archive(), "") << "resources are not archived";
}

// B has no tasks and could therefore be deleted. If a project line were taken for B, no refusal
// about assigned tasks would stop it, and the count would drop.
TEST_F(EditCommands, LinesOfNoResourceOrProjectDeleteNothing) {
    task_fixture f;
    f.add_project("P1", "Project one");
    f.add_resource("A", "Resource A", "120126");
    f.add_resource("B", "Resource B", "120126");
    f.add_task("A", "A1", "Task A1", "   800", "P1");
    write_file("PLAN.TSK", f.bytes());
    start("PLAN");
    dispatch_command(command::project_outline);
    ASSERT_EQ(project_outline_mode, 1);
    go_to_line(0);
    ASSERT_EQ(outline_list[0].kind, outline_kind::project);
    dispatch_command(command::delete_resource);
    EXPECT_EQ(resource_count, 2) << "a project line belongs to no resource";
    go_to_line(outline_count - 1);
    ASSERT_EQ(current_project, all_other_project) << dump();
    dispatch_command(command::delete_project);
    EXPECT_EQ(project_count, 1) << "the All other group is no project";
    EXPECT_EQ(screen_id, screen_outline);
}

// Unlike a resource, a project with tasks can be deleted: the warning is shown, but Enter goes on
// and archives it. The linked tasks are left alone, so task 0 still names P1 afterwards.
TEST_F(EditCommands, DeleteProjectWarnsAndArchives) {
    task_fixture f;
    f.add_project("P1", "Project one");
    f.add_resource("A", "Resource A", "120126");
    f.add_task("A", "A1", "Task A1", "   800", "P1");
    write_file("PLAN.TSK", f.bytes());
    start("PLAN");
    dispatch_command(command::project_outline);
    go_to_line(0);
    const std::string record = project_archive_record(0);
    dispatch_command(command::delete_project);
    EXPECT_TRUE(screen_contains("WARNING: There are still tasks linked to this project")) << dump();
    ASSERT_EQ(screen_id, screen_popup);
    keys({enter});
    EXPECT_EQ(project_count, 0);
    EXPECT_EQ(archive(), record);
    EXPECT_EQ(text_field(task_table[0].project), "P1") << "the task keeps its label";
}

TEST_F(EditCommands, CopyOpensTheAddFormWithTheTasksFields) {
    load_a_b_c();
    go_to_line(1);
    dispatch_command(command::copy_task);
    ASSERT_EQ(screen_id, screen_form) << dump();
    // Fields lie at fixed offsets in the buffer: description at 0, label at 40, resource at 75 and
    // hours at 120. The first characters are enough to tell which field was filled.
    EXPECT_EQ(std::string(edit_buffer, 2), "Ta");
    EXPECT_EQ(std::string(edit_buffer + 40, 2), "A1");
    EXPECT_EQ(std::string(edit_buffer + 75, 1), "A");
    EXPECT_EQ(std::string(edit_buffer + 120, 6), "   800");
    keys({esc});
    EXPECT_EQ(task_count, 3);
}

TEST_F(EditCommands, OutlineModesAndTaskVisibility) {
    task_fixture f;
    f.add_project("P1", "Project one");
    f.add_resource("A", "Resource A", "120126");
    f.add_task("A", "A1", "Task A1", "   800", "P1");
    write_file("PLAN.TSK", f.bytes());
    start("PLAN");
    dispatch_command(command::resource_outline);
    EXPECT_EQ(project_outline_mode, 0) << "already the resource outline";
    dispatch_command(command::project_outline);
    EXPECT_EQ(project_outline_mode, 1);
    // Starts the switch back from a project line, which the resource outline does not have, so the
    // cursor has to land on a line of another kind.
    go_to_line(0);
    dispatch_command(command::resource_outline);
    EXPECT_EQ(project_outline_mode, 0);
    EXPECT_EQ(outline_list[outline_current].kind, outline_kind::resource);
    dispatch_command(command::hide_tasks);
    EXPECT_EQ(tasks_shown, 0);
    EXPECT_EQ(outline_count, 1);
    dispatch_command(command::display_tasks);
    EXPECT_EQ(tasks_shown, -1);
    EXPECT_EQ(outline_count, 2);
}

} // namespace
