// Moving the highlight through the outline: line by line, by pages, to the
// ends, and sideways.
#include <gtest/gtest.h>

#include <string>

#include "core/program.h"
#include "data/tables.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "platform/keyboard.h"
#include "sched/outline_list.h"
#include "screen/video.h"

namespace {

const key up = key::ext(scan::up);
const key down = key::ext(scan::down);

// Each test starts the program on a plan of known length, sends keys through the real key path and
// then reads the outline's globals. outline_current is an index into the list and outline_top is
// the index of the first line shown.
class OutlineMovement : public screen_test {
  protected:
    // A resource outline of `lines` lines: resources of up to 9 tasks each.
    void load_outline_of(int lines) {
        task_fixture f;
        int made = 0;
        for (int r = 0; made < lines; ++r) {
            std::string label = "RES" + std::to_string(r);
            f.add_resource(label.c_str(), ("Resource " + std::to_string(r)).c_str(), "120126");
            ++made;
            for (int t = 0; t < 9 && made < lines; ++t, ++made) {
                std::string task = "T" + std::to_string(r) + "_" + std::to_string(t);
                f.add_task(label.c_str(), task.c_str(), ("Task " + task).c_str());
            }
        }
        write_file("PLAN.TSK", f.bytes());
        start("PLAN");
        // The tests work with fixed line numbers, which hold only if the plan loads to exactly
        // this many lines.
        ASSERT_EQ(outline_count, lines) << dump();
    }
};

TEST_F(OutlineMovement, PageDownFromTheTopOfThirtyLines) {
    load_outline_of(30);
    keys({key::ext(scan::pgdn)});
    EXPECT_EQ(outline_top, 9);
    EXPECT_EQ(outline_current, 21);
    EXPECT_EQ(outline_current_kind, outline_list[21].kind);
    keys({key::ext(scan::pgdn)});
    EXPECT_EQ(outline_top, 9);
    EXPECT_EQ(outline_current, 29);
    keys({key::ext(scan::pgdn)});
    EXPECT_EQ(outline_current, 29) << "nothing below";
    keys({key::ext(scan::pgup)});
    EXPECT_EQ(outline_top, 0);
    EXPECT_EQ(outline_current, 8);
    keys({key::ext(scan::pgup)});
    EXPECT_EQ(outline_current, 0);
}

TEST_F(OutlineMovement, CtrlEndAndCtrlHomeOnTenLines) {
    load_outline_of(10);
    keys({key::ext(scan::ctrl_end)});
    EXPECT_EQ(outline_current, 9);
    EXPECT_EQ(outline_top, 0);
    EXPECT_EQ(current_task, 8) << "the last task is current";
    keys({key::ext(scan::ctrl_home)});
    EXPECT_EQ(outline_current, 0);
    EXPECT_EQ(outline_current_kind, outline_kind::resource);
}

TEST_F(OutlineMovement, CtrlEndOnALongOutlineShowsTheLastPage) {
    load_outline_of(30);
    keys({key::ext(scan::ctrl_end)});
    EXPECT_EQ(outline_current, 29);
    EXPECT_EQ(outline_top, 9);
}

TEST_F(OutlineMovement, LineDownScrollsThePageOneLineAtATime) {
    load_outline_of(30);
    for (int i = 0; i < 20; ++i)
        keys({down});
    EXPECT_EQ(outline_current, 20);
    EXPECT_EQ(outline_top, 0);
    keys({down});
    EXPECT_EQ(outline_current, 21);
    EXPECT_EQ(outline_top, 1);
    keys({up});
    EXPECT_EQ(outline_current, 20);
    EXPECT_EQ(outline_top, 1);
    // Twenty presses reach the top; the other ten must leave it alone.
    for (int i = 0; i < 30; ++i)
        keys({up});
    EXPECT_EQ(outline_current, 0);
    EXPECT_EQ(outline_top, 0);
    EXPECT_EQ(outline_current_kind, outline_kind::resource);
    EXPECT_EQ(current_resource, 0);
}

TEST_F(OutlineMovement, HighlightFollowsThePointerColours) {
    load_outline_of(5);
    keys({down});
    EXPECT_EQ(attr(4, 10), role_attribute(role_outline_pointer)) << dump();
    EXPECT_EQ(attr(3, 5), role_attribute(role_outline_normal)) << dump();
    EXPECT_EQ(current_task, 0);
    EXPECT_EQ(current_resource, 0);
}

// A press moves five columns, so 100 presses reach 500 and the last 20 change nothing.
TEST_F(OutlineMovement, ScrollingSidewaysStopsAtFiveHundred) {
    load_outline_of(3);
    for (int i = 0; i < 120; ++i)
        keys({key::ext(scan::right)});
    EXPECT_EQ(outline_offset, 500);
    keys({key::ext(scan::left)});
    EXPECT_EQ(outline_offset, 495);
    keys({key::ext(scan::end)});
    EXPECT_EQ(outline_offset, 495) << "End does nothing";
    keys({key::ext(scan::home)});
    EXPECT_EQ(outline_offset, 0);
    keys({key::ext(scan::left)});
    EXPECT_EQ(outline_offset, 0);
}

// Without lines there is no valid index to move to, so both must stay 0 and not become -1 or a
// page further down.
TEST_F(OutlineMovement, EmptyOutlineIgnoresMovement) {
    start();
    for (uint8_t k :
         {scan::down, scan::up, scan::pgdn, scan::pgup, scan::ctrl_end, scan::ctrl_home})
        keys({key::ext(k)});
    EXPECT_EQ(outline_current, 0);
    EXPECT_EQ(outline_top, 0);
    EXPECT_EQ(screen_id, 0);
}

} // namespace
