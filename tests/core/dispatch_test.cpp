// Menus, message boxes, refusals and the program-information window, end to
// end: keys in, screen out.
#include "core/dispatch.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/menus.h"
#include "core/program.h"
#include "data/tables.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "sched/outline_list.h"
#include "screen/boxes.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

const key up = key::ext(scan::up);
const key down = key::ext(scan::down);
const key left = key::ext(scan::left);
const key right = key::ext(scan::right);
// Esc and Enter arrive as plain characters, while the arrows are extended keys built from scan
// codes.
const key esc = key(static_cast<char>(27));
const key enter = key(static_cast<char>(13));

class Menus : public screen_test {};

TEST_F(Menus, FileMenuOpensWithTheFirstItemHighlighted) {
    start();
    // The snapshot takes the raw video memory, attributes included, so a colour left behind by the
    // menu fails the comparison as surely as a stray character.
    std::string before(reinterpret_cast<char*>(video_memory), sizeof video_memory);
    for (key opener : {key('F'), key('f'), key::ext(scan::alt_letter('F'))}) {
        keys({opener});
        ASSERT_EQ(screen_id, 2) << dump();
        EXPECT_EQ(window_depth(), 1);
        EXPECT_EQ(text(3, 3, 10), "Load  (F3)") << dump();
        // The hot letter keeps its own foreground, but its background is the normal role's
        // foreground, as on the rest of the inverted line. With 0x71 as the normal role and 0x74
        // as the highlight role, for example, the result is 4 | 1 << 4 = 0x14.
        uint8_t hot_on_highlight =
            static_cast<uint8_t>((role_attribute(role_bar_highlight) & 0x0F) |
                                 ((role_attribute(role_bar_normal) & 0x0F) << 4));
        EXPECT_EQ(attr(3, 3), hot_on_highlight) << "hot letter on the highlight";
        // Column 3 holds the hot letter with its own colour, so the item's plain colour is read
        // one column further on.
        EXPECT_EQ(attr(3, 4), role_attribute(role_bar_normal, true)) << "highlighted item";
        EXPECT_EQ(attr(4, 4), role_attribute(role_bar_normal)) << "other items";
        EXPECT_EQ(text(10, 3, 4), "Exit");
        keys({esc});
        EXPECT_EQ(screen_id, 0);
        EXPECT_EQ(window_depth(), 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(video_memory), sizeof video_memory), before)
            << "closing the menu restores the screen" << dump();
    }
}

TEST_F(Menus, HighlightWrapsBothWays) {
    start();
    // Items 0 to 7 stand on rows 3 to 10, so Up from Load (item 0, row 3) has to land on Exit
    // (item 7, row 10), and Down from there on Load again.
    keys({'F', up});
    EXPECT_EQ(menu_item, 7);
    EXPECT_EQ(attr(10, 4), role_attribute(role_bar_normal, true)) << "Exit highlighted" << dump();
    EXPECT_EQ(attr(3, 4), role_attribute(role_bar_normal)) << "Load no longer highlighted";
    keys({down});
    EXPECT_EQ(menu_item, 0);
    EXPECT_EQ(attr(3, 4), role_attribute(role_bar_normal, true));
    EXPECT_EQ(attr(10, 4), role_attribute(role_bar_normal));
}

TEST_F(Menus, LeftAndRightSwitchMenusAndWrap) {
    start();
    // Down first moves the File highlight to item 1, so the 0 expected below shows that a newly
    // opened menu starts at its top. The pull-downs use screen ids 2 to 8: Left from 2 wraps to 8
    // and Right from 8 wraps to 2.
    keys({'F', down, left});
    EXPECT_EQ(screen_id, 8);
    EXPECT_EQ(menu_item, 0);
    EXPECT_EQ(window_depth(), 1) << "the File pull-down was popped first";
    EXPECT_EQ(text(3, 50, 13), "Outline  (F8)") << dump();
    EXPECT_EQ(attr(3, 51), role_attribute(role_bar_normal, true));
    keys({right});
    EXPECT_EQ(screen_id, 2);
    // Edit is screen 3, so three moves to the right pass 4 and 5 and stop at 6.
    keys({esc, 'E', right, right, right});
    EXPECT_EQ(screen_id, 6);
    EXPECT_EQ(text(3, 28, 15), "Move task  (F7)") << dump();
    keys({esc});
    EXPECT_EQ(screen_id, 0);
}

TEST_F(Menus, OpenMenuBarShowsTheOpenTitleInInverse) {
    start();
    keys({'C'});
    EXPECT_EQ(text(1, 38, 11), " Configure ") << dump();
    EXPECT_EQ(attr(1, 39), role_attribute(role_bar_normal, true));
    // Column 9 lies outside the open title, so it shows that the inverse colour does not spread
    // along the bar.
    EXPECT_EQ(attr(1, 9), role_attribute(role_bar_normal));
}

class Refusals : public screen_test {
  protected:
    // Two resources, one project, tasks under the first resource only, one
    // of them linked to the project.
    void load_fixture(bool with_tasks, bool with_projects, bool with_resources = true) {
        task_fixture f;
        if (with_resources) {
            f.add_resource("ANN", "Ann Archer", "120126");
            f.add_resource("BOB", "Bob Baker", "120126");
        }
        if (with_projects) f.add_project("ALPHA", "Project Alpha");
        // Both tasks name ANN as their resource, so with_tasks needs with_resources; the cases
        // below keep to that.
        if (with_tasks) {
            f.add_task("ANN", "T1", "First task", "   800", with_projects ? "ALPHA" : "");
            f.add_task("ANN", "T2", "Second task");
        }
        write_file("PLAN.TSK", f.bytes());
        start("PLAN");
    }
};

// One refusal: what the plan holds, where the highlight goes, the keys that get refused and the
// screen that must be active once the box is closed. That screen is 3 for the Edit menu, 2 for the
// File menu and 0 for the outline, when Enter was pressed with no menu open.
struct refusal_case {
    const char* name;
    bool tasks, projects, resources;
    bool project_outline;
    int line_downs; // moves of the highlight before the command
    std::vector<key> command;
    const char* message;
    int16_t screen_after_close;
};

TEST_F(Refusals, EveryEditRefusalShowsItsMessageAndReturnsToWhereItCameFrom) {
    const refusal_case cases[] = {
        {"task on a resource line",
         true,
         false,
         true,
         false,
         0,
         {'E', 'T'},
         "No task is highlighted",
         3},
        {"no tasks", false, false, true, false, 0, {'E', 'T'}, "No tasks added yet", 3},
        {"no resources", false, false, false, false, 0, {'E', 'R'}, "Resource list is empty", 3},
        {"no projects", true, false, true, false, 0, {'E', 'P'}, "No projects added yet", 3},
        {"resource line has no project",
         true,
         true,
         true,
         false,
         0,
         {'E', 'P'},
         "No connection to existing project",
         3},
        {"all other", true, true, true, true, 3, {'E', 'P'}, "Cannot edit 'All Other'", 3},
        {"enter on all other", true, true, true, true, 3, {enter}, "Cannot edit 'All Other'", 0},
        {"resource data on a project line",
         true,
         true,
         true,
         true,
         3,
         {'E', 'R'},
         "No resource is highlighted",
         3},
        {"unnamed save",
         false,
         false,
         false,
         false,
         0,
         {'F', 'S'},
         "Must enter file description and name",
         2},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test body and the program state is global, so each one starts again
        // from a reset program and a newly written configuration.
        reset_program_for_test();
        write_config(test_config());
        // This refusal needs a program started without a file, as a loaded PLAN would already have
        // a name. The case is picked by its name string, so renaming it in the table alone would
        // send it through load_fixture.
        if (std::strcmp(c.name, "unnamed save") == 0)
            start();
        else
            load_fixture(c.tasks, c.projects, c.resources);
        if (c.project_outline) {
            project_outline_mode = 1;
            build_outline_list();
            keys({key::ext(scan::ctrl_home)});
            ASSERT_EQ(outline_current, 0);
        }
        for (int i = 0; i < c.line_downs; ++i)
            keys({down});
        // Three downs must have reached the "All Other" line; if the outline's layout changes, the
        // case stops here and not at a puzzling message further on.
        if (c.project_outline) {
            ASSERT_EQ(outline_current_kind, outline_kind::project) << dump();
            ASSERT_EQ(current_project, all_other_project) << dump();
        }
        for (const key& k : c.command)
            keys({k});
        ASSERT_EQ(screen_id, 12) << dump();
        EXPECT_TRUE(screen_contains(c.message)) << dump();
        EXPECT_TRUE(screen_contains(" ERROR ")) << dump();
        keys({'x'});
        EXPECT_EQ(screen_id, c.screen_after_close) << dump();
        EXPECT_FALSE(screen_contains(c.message)) << dump();
        if (c.screen_after_close == 3) {
            // The same menu is active again: Down moves its highlight.
            keys({down});
            // A result of 1 means the highlight stood on item 0 when the box closed, whichever of
            // the letters T, R or P had chosen the refused command.
            EXPECT_EQ(menu_item, 1);
            keys({esc});
        }
    }
}

class MessageBoxes : public screen_test {};

TEST_F(MessageBoxes, TwoStackedBoxesCloseInOrder) {
    start();
    std::string before(reinterpret_cast<char*>(video_memory), sizeof video_memory);
    keys({'F'});
    // error_box returns without waiting for a key, so the second box can be stacked before the
    // first is answered. The first was opened from screen 2 and the second from screen 12, and
    // each key closes one box and goes back one step.
    error_box("First message");
    error_box("Second");
    EXPECT_EQ(screen_id, 12);
    keys({'a'});
    EXPECT_EQ(screen_id, 12) << "the lower box still waits";
    EXPECT_TRUE(screen_contains("First message"));
    EXPECT_FALSE(screen_contains("Second"));
    // An extended key dismisses a box just as a plain character does.
    keys({key::ext(scan::f1)});
    EXPECT_EQ(screen_id, 2) << "back in the File menu";
    EXPECT_FALSE(screen_contains("First message"));
    keys({esc});
    EXPECT_EQ(std::string(reinterpret_cast<char*>(video_memory), sizeof video_memory), before);
}

// A box over a pop-up list ends the list too; a box over a form puts the
// cursor back in its field.
TEST_F(MessageBoxes, ClosingReturnsToWhatTheBoxCameFrom) {
    start();
    push_window(4, 58, 6, 14); // stands in for a pop-up list
    screen_id = screen_popup;
    // The cursor is switched on first so that finding it hidden afterwards proves that closing the
    // box did it.
    set_cursor_visible(1);
    error_box("Over a list");
    keys({'x'});
    EXPECT_EQ(screen_id, 0);
    EXPECT_EQ(window_depth(), 0);
    EXPECT_FALSE(cursor.visible);

    // The first half left no window open, so the depth of 1 expected below can only be this one.
    push_window(3, 2, 10, 60); // stands in for a form
    screen_id = screen_form;
    error_box("Over a form");
    keys({'x'});
    EXPECT_EQ(screen_id, 9);
    EXPECT_EQ(window_depth(), 1) << "the form stays";
}

TEST_F(MessageBoxes, ProgramInformationClosesWithAnyKey) {
    start();
    keys({'F', 'P'});
    EXPECT_EQ(screen_id, 12);
    EXPECT_TRUE(screen_contains("QUARN PROGRAM INFORMATION")) << dump();
    EXPECT_TRUE(screen_contains("Version 1.11"));
    EXPECT_EQ(text(9, 22, 25), "QUARN PROGRAM INFORMATION");
    EXPECT_EQ(text(15, 30, 19), "-------------------");
    // With a pull-down active, Left would switch to the neighbouring menu, here from 2 to 8. The
    // window must use the key up, so the File menu is still the one showing.
    keys({key::ext(scan::left)});
    EXPECT_EQ(screen_id, 2);
    EXPECT_FALSE(screen_contains("QUARN PROGRAM INFORMATION"));
}

class Exit : public screen_test {};

TEST_F(Exit, EscWithNothingUnsavedQuits) {
    start();
    // No file was loaded and nothing typed, so a single Esc on the outline ends the program
    // without a question.
    keys({esc});
    EXPECT_TRUE(quit());
}

TEST_F(Exit, FileExitWithNothingUnsavedQuits) {
    start();
    keys({'F', 'E'});
    EXPECT_TRUE(quit());
    // Unlike Esc on the outline, this exit starts inside an open pull-down, which must be gone
    // from the window stack by the time the program quits.
    EXPECT_EQ(window_depth(), 0);
}

} // namespace
