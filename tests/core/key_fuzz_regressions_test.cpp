// What the key fuzzer found, each kept as the shortest file and keys that
// show it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/fields.h"
#include "data/tables.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "platform/keyboard.h"
#include "sched/outline_list.h"
#include "screen/form_model.h"
#include "screen/screen_state.h"

namespace {

const key f2 = key::ext(scan::f2);

// The outline list as kind:index pairs.
std::string outline_lines() {
    std::string out;
    for (int i = 0; i < outline_count; ++i)
        out += (i > 0 ? " " : "") + std::to_string(static_cast<int>(outline_list[i].kind)) + ":" +
               std::to_string(outline_list[i].index);
    return out;
}

class KeyFuzzFindings : public screen_test {
  protected:
    // Manual recalculation: the roll-up of the projects, which rebuilds the
    // outline on its way, does not run after the commit (nor when the
    // recalculation fails, as it did in the fuzzer's run).
    void SetUp() override {
        screen_test::SetUp();
        config_image c = test_config();
        c.manual_recalc[0] = 'Y';
        write_config(c);
    }

    // The label field of the open resource or project form holds `label`.
    void put_label(const char* label) {
        std::memset(edit_buffer + 40, 0, 10);
        std::memcpy(edit_buffer + 40, label, std::strlen(label));
        form_modified = -1;
    }
};

// Random task file 163, 1354 keys: two resources of one label (a file can
// hold them; the forms never make them) each list the label's tasks. After
// the first is renamed its tasks carry the new label, and the outline must
// no longer list them under the second.
TEST_F(KeyFuzzFindings, RenamingOneOfTwoResourcesOfOneLabelRebuildsTheOutline) {
    task_fixture f;
    f.add_resource("R1", "First", "120126");
    f.add_resource("R1", "Second", "120126");
    f.add_task("R1", "T1", "Task 1");
    f.add_task("R1", "T2", "Task 2");
    write_file("PLAN.TSK", f.bytes());
    start("PLAN");
    ASSERT_EQ(outline_lines(), "2:0 1:0 1:1 2:1 1:0 1:1");
    keys({'\r'});
    ASSERT_EQ(form_id, form_edit_resource) << dump();
    put_label("Z");
    keys({f2});
    ASSERT_EQ(screen_id, screen_outline) << dump();
    EXPECT_EQ(text_field(task_table[0].resource), "Z");
    EXPECT_EQ(outline_lines(), "2:0 1:0 1:1 2:1") << dump();
    EXPECT_EQ(text(6, 3, 16), "RESOURCE: Second") << dump();
}

// The same for two projects of one label in the project outline.
TEST_F(KeyFuzzFindings, RenamingOneOfTwoProjectsOfOneLabelRebuildsTheOutline) {
    task_fixture f;
    f.add_project("P", "First");
    f.add_project("P", "Second");
    f.add_resource("A", "Resource A", "120126");
    f.add_task("A", "A1", "Task A1", "   800", "P");
    write_file("PLAN.TSK", f.bytes());
    start("PLAN");
    keys({'R', 'P'}); // Rearrange, Project outline
    ASSERT_EQ(outline_lines(), "0:0 2:0 1:0 0:1 2:0 1:0 0:9999") << dump();
    go_to_line(0);
    keys({'\r'});
    ASSERT_EQ(form_id, form_edit_project) << dump();
    put_label("Q");
    keys({f2});
    ASSERT_EQ(screen_id, screen_outline) << dump();
    EXPECT_EQ(text_field(task_table[0].project), "Q");
    EXPECT_EQ(outline_lines(), "0:0 2:0 1:0 0:1 0:9999") << dump();
}

// Random task file 287, 465 keys: in move mode the moving task is found
// again by its first line after every step; listed under two resources of
// one label, that line can lie far above the window, which then has to
// follow it rather than keep its place with the highlight off the rows.
TEST_F(KeyFuzzFindings, AMoveStepThatLandsFarAwayBringsTheWindowAlong) {
    task_fixture f;
    f.add_resource("R1", "First", "120126");
    f.add_resource("R1", "Second", "120126");
    for (int t = 0; t < 22; ++t)
        f.add_task("R1", ("T" + std::to_string(t)).c_str(), ("Task " + std::to_string(t)).c_str());
    write_file("PLAN.TSK", f.bytes());
    start("PLAN");
    ASSERT_EQ(outline_count, 46);
    go_to_line(45); // the last task under the second resource
    ASSERT_EQ(outline_top, 25);
    keys({key::ext(scan::f7), key::ext(scan::up)});
    ASSERT_EQ(screen_id, screen_move) << dump();
    EXPECT_EQ(outline_list[outline_current].index, 20); // the moving task, now before task 21
    EXPECT_GE(outline_current, outline_top);
    EXPECT_LT(outline_current, outline_top + outline_rows) << dump();
}

// Random task file 100908, 1264 keys: with no resources the outline is
// empty, so nothing resets the current project after a deletion. Deleting
// the project just added (the last one) left the index naming the freed
// slot, and editing "the current project" then opened that invisible slot
// and gave its label to every task without a project.
TEST_F(KeyFuzzFindings, DeletingTheLastProjectUnderAnEmptyOutlineLeavesNoCurrentProject) {
    task_fixture f;
    f.add_project("P", "First");
    f.add_project("Q", "Second");
    f.add_task("NOBODY", "T1", "Task 1"); // a resource label that matches no resource
    write_file("PLAN.TSK", f.bytes());
    start("PLAN");
    ASSERT_EQ(outline_count, 0);
    keys({'R', 'P'}); // Rearrange, Project outline
    go_to_line(1);    // the second project
    keys({'R', 'R'}); // back to the resource outline, which is empty
    ASSERT_EQ(outline_count, 0);
    ASSERT_EQ(current_project, 1);
    keys({'D', 'P', key::ext(scan::down), '\r'}); // Delete, Project, Discard
    ASSERT_EQ(project_count, 1) << dump();
    EXPECT_EQ(current_project, -1);
    keys({'E', 'P'}); // Edit, Project Data
    EXPECT_NE(form_id, form_edit_project) << dump();
    EXPECT_TRUE(screen_contains("No connection to existing project")) << dump();
    keys({'\r'});
    EXPECT_EQ(task_table[0].project[0], '\0');
}

} // namespace
