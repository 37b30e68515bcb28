/*
 * Draws outline lists into video memory and compares text and colours cell by cell. A test puts
 * entries in the global outline_list, sets the current line, top line, offset and outline mode,
 * and then calls draw_outline or move_outline_pointer. Entry i appears on screen row 3 + i -
 * outline_top, within rows 3 to 23. The screen is first filled with '#', so cells the drawing
 * leaves alone can be told from cells it blanked. The derived fixture supplies a list longer than
 * the 21 visible rows for the scrolling tests.
 */
#include "screen/outline_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "harness/window_cleanup.h"
#include "sched/outline_list.h"
#include "screen/line_format.h"
#include "screen/windows.h"

using fixture::make_row;
using fixture::put;
using fixture::role_attribute;
using fixture::row_attributes;
using fixture::row_text;

namespace {

// The outline's background with a black foreground.
const uint8_t cleared = test_role_attribute(role_outline_normal) & 0xF0;

// Each entry is a kind and a table index: kind 0 is a project, 1 a task and 2 a resource, and
// project index 9999 gives the heading for work without a project. The closing kind_empty entry
// goes right behind the list and is not counted in outline_count. Entries from a longer earlier
// list may remain after it.
void set_list(std::vector<outline_entry> entries) {
    for (size_t i = 0; i < entries.size(); ++i)
        outline_list[i] = entries[i];
    outline_list[entries.size()] = {kind_empty, 0};
    outline_count = static_cast<int16_t>(entries.size());
}

// Anne and Bob; project Q3; t0 (Anne, Q3, priority conflict), t1 (Bob, no
// project, commit conflict), t2 (Anne, no project, old inactive task).
class OutlineView : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must run before the tables are filled below, because it empties them.
        fixture::reset_tables();
        fixture::use_test_palette();
        // Fills the screen with '#', the mark that expect_cleared_below and the row comparisons
        // look for in untouched cells.
        fixture::mark_screen();
        close_all_windows();
        put(resource_table[0].name, "Anne");
        put(resource_table[0].label, "ANNE");
        put(resource_table[1].name, "Bob");
        put(resource_table[1].label, "BOB");
        resource_count = 2;
        put(project_table[0].description, "Quarter three");
        put(project_table[0].label, "Q3");
        project_count = 1;
        task(0, "Design", "T0", "ANNE", "Q3");
        set_flag_word(task_table[0].priority_conflict, -1);
        task(1, "Build", "T1", "BOB", "");
        set_flag_word(task_table[1].commit_conflict, -1);
        task(2, "Test", "T2", "ANNE", "");
        // Has to follow the call to task(), which sets the age to 1. With the warning level at 20,
        // this task's 30 turns its age flag on while the other two stay below the level.
        put(task_table[2].age, " 30");
        put(config.age_warning_level, " 20");
        task_count = 3;
        // Chooses the first two fields of each kind of line, description or name and then label.
        // The labels thus stand 41 characters into a task line and 51 into a resource or project
        // line.
        fixture::show(config.task_fields_shown, "YY");
        fixture::show(config.resource_fields_shown, "YY");
        fixture::show(config.project_fields_shown, "YY");
        outline_top = 0;
        outline_current = 0;
        outline_offset = 0;
        project_outline_mode = 0;
    }

    // Sets status 'I', with which an age warning is possible, and an age of 1, which is below the
    // level set in SetUp. A test that wants the age flag only has to raise the age afterwards.
    static void task(int i, const char* desc, const char* label, const char* resource,
                     const char* project) {
        task_rec& t = task_table[i];
        put(t.description, desc);
        put(t.label, label);
        put(t.resource, resource);
        put(t.project, project);
        t.status[0] = 'I';
        put(t.age, "  1");
    }

    // Compares whole 80-column rows, one after the other from the given screen row, so stray
    // characters between the expected texts fail too.
    static void expect_rows(int first, const std::vector<std::string>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            int row = first + static_cast<int>(i);
            EXPECT_EQ(row_text(row), rows[i]) << "row " << row;
        }
    }

    // Checks from the given row, itself included, down to row 23. Columns 1 and 80 must keep their
    // '#', because the clear covers only columns 2 to 79.
    static void expect_cleared_below(int row) {
        for (int r = row; r <= 23; ++r) {
            EXPECT_EQ(row_text(r), make_row({{1, "#"}, {80, "#"}})) << "row " << r;
            EXPECT_TRUE(row_attributes(r, 2, 79, cleared)) << "row " << r;
        }
    }
};

TEST_F(OutlineView, ResourceOutlineWithTasksShown) {
    set_list({{2, 0}, {1, 0}, {1, 2}, {2, 1}, {1, 1}});
    // Entry 1 is the current line and is drawn on row 4. Flags take columns 3 to 6, with P, C and
    // A in the first three, and the text starts at 7. The label, 41 characters in, therefore
    // stands at column 48.
    outline_current = 1;
    draw_outline(0, true);
    expect_rows(3, {
                       make_row({{1, "#"}, {3, "RESOURCE: Anne"}, {54, "ANNE"}, {80, "#"}}),
                       make_row({{1, "#"}, {3, "P"}, {7, "Design"}, {48, "T0"}, {80, "#"}}),
                       make_row({{1, "#"}, {5, "A"}, {7, "Test"}, {48, "T2"}, {80, "#"}}),
                       make_row({{1, "#"}, {3, "RESOURCE: Bob"}, {54, "BOB"}, {80, "#"}}),
                       make_row({{1, "#"}, {4, "C"}, {7, "Build"}, {48, "T1"}, {80, "#"}}),
                   });
    expect_cleared_below(8);

    // Pointer line: indentation in the outline colours, flags in the flag
    // colours, text to column 77 in the pointer colours.
    EXPECT_TRUE(row_attributes(4, 2, 2, role_attribute(role_outline_normal)));
    EXPECT_TRUE(row_attributes(4, 3, 6, role_attribute(role_outline_flags)));
    EXPECT_TRUE(row_attributes(4, 7, 77, role_attribute(role_outline_pointer)));
    EXPECT_TRUE(row_attributes(4, 78, 79, cleared));
    // Other lines in the outline colours.
    EXPECT_TRUE(row_attributes(3, 2, 77, role_attribute(role_outline_normal)));
    EXPECT_TRUE(row_attributes(5, 3, 6, role_attribute(role_outline_flags)));
    EXPECT_TRUE(row_attributes(5, 7, 77, role_attribute(role_outline_normal)));
}

TEST_F(OutlineView, ResourceOutlineWithTasksHidden) {
    set_list({{2, 0}, {2, 1}});
    draw_outline(0, true);
    expect_rows(3, {
                       make_row({{1, "#"}, {3, "RESOURCE: Anne"}, {54, "ANNE"}, {80, "#"}}),
                       make_row({{1, "#"}, {3, "RESOURCE: Bob"}, {54, "BOB"}, {80, "#"}}),
                   });
    // A resource line has no flag columns, so the pointer colours begin at column 3 directly.
    EXPECT_TRUE(row_attributes(3, 3, 77, role_attribute(role_outline_pointer)));
    EXPECT_TRUE(row_attributes(4, 2, 77, role_attribute(role_outline_normal)));
    expect_cleared_below(5);
}

TEST_F(OutlineView, ProjectOutlineWithTasksShown) {
    project_outline_mode = 1;
    // The same resource may occur under several projects, and 9999 opens the group of tasks
    // without a project. Resources and tasks are indented by four more columns here than in the
    // resource outline, so a resource's label moves from column 54 to 58 and a task's text from 7
    // to 11.
    set_list({{0, 0}, {2, 0}, {1, 0}, {0, 9999}, {2, 0}, {1, 2}, {2, 1}, {1, 1}});
    outline_current = 3;
    draw_outline(0, true);
    // The NUL after "PROJECT: " shows as a second blank.
    std::string all_other = "PROJECT:  All other, not linked to projects";
    expect_rows(3, {
                       make_row({{1, "#"}, {3, "PROJECT:  Quarter three"}, {54, "Q3"}, {80, "#"}}),
                       make_row({{1, "#"}, {7, "RESOURCE: Anne"}, {58, "ANNE"}, {80, "#"}}),
                       make_row({{1, "#"}, {7, "P"}, {11, "Design"}, {52, "T0"}, {80, "#"}}),
                       make_row({{1, "#"}, {3, all_other}, {80, "#"}}),
                       make_row({{1, "#"}, {7, "RESOURCE: Anne"}, {58, "ANNE"}, {80, "#"}}),
                       make_row({{1, "#"}, {9, "A"}, {11, "Test"}, {52, "T2"}, {80, "#"}}),
                       make_row({{1, "#"}, {7, "RESOURCE: Bob"}, {58, "BOB"}, {80, "#"}}),
                       make_row({{1, "#"}, {8, "C"}, {11, "Build"}, {52, "T1"}, {80, "#"}}),
                   });
    expect_cleared_below(11);
    // Project lines blank nothing: column 2 keeps the cleared attribute.
    EXPECT_TRUE(row_attributes(3, 2, 2, cleared));
    EXPECT_TRUE(row_attributes(3, 3, 77, role_attribute(role_outline_normal)));
    // Row 6 is entry 3, the current line, and it is the heading with index 9999: the pointer
    // colours apply there as on an ordinary project.
    EXPECT_TRUE(row_attributes(6, 3, 77, role_attribute(role_outline_pointer)));
    EXPECT_TRUE(row_attributes(4, 2, 6, role_attribute(role_outline_normal)));
    EXPECT_TRUE(row_attributes(5, 2, 6, role_attribute(role_outline_normal)));
    EXPECT_TRUE(row_attributes(5, 7, 10, role_attribute(role_outline_flags)));
}

TEST_F(OutlineView, ProjectOutlineWithTasksHidden) {
    project_outline_mode = 1;
    set_list({{0, 0}, {2, 0}, {2, 1}, {0, 9999}, {2, 0}, {2, 1}});
    draw_outline(0, true);
    // The comparison starts at row 5, which is entry 2, the second resource under the project.
    expect_rows(
        5, {
               make_row({{1, "#"}, {7, "RESOURCE: Bob"}, {58, "BOB"}, {80, "#"}}),
               make_row({{1, "#"}, {3, "PROJECT:  All other, not linked to projects"}, {80, "#"}}),
               make_row({{1, "#"}, {7, "RESOURCE: Anne"}, {58, "ANNE"}, {80, "#"}}),
           });
    expect_cleared_below(9);
}

TEST_F(OutlineView, LongTaskLineAtOffset175StartsAtIts172ndCharacter) {
    fixture::show(config.task_fields_shown, "YYYYYYYYYYYYYYYYYYYYYYYY");
    put(task_table[0].est_working_hours, "  1234");
    put(task_table[0].adj_hrs_remaining, "  5678");
    set_list({{1, 0}});
    // Index 1 is past the only entry, so no drawn line is the current one.
    outline_current = 1; // not the pointer line
    // The offset counts the four flag columns first, which leaves 175 - 4 = 171 characters of text
    // to skip. Field 16 begins at position 166, so "  12.34" has its last two digits at positions
    // 171 and 172. The remaining 231 - 171 = 60 characters fill columns 3 to 62.
    outline_offset = 175;
    draw_outline(0, true);
    // Characters 172-173 are the decimals of the estimated hours, then its
    // separator, then the adjusted hours remaining; the 231-character line
    // ends at column 62 and blanks fill the rest up to column 78.
    EXPECT_EQ(row_text(3, 1, 12), "# 34   56.78");
    EXPECT_EQ(row_text(3, 62, 80), std::string(18, ' ') + "#");
    EXPECT_TRUE(row_attributes(3, 2, 2, role_attribute(role_outline_normal)));
    EXPECT_TRUE(row_attributes(3, 3, 78, role_attribute(role_outline_normal)));
    EXPECT_TRUE(row_attributes(3, 79, 79, cleared));
}

TEST_F(OutlineView, ProjectOutlineOffset5HidesThePColumn) {
    project_outline_mode = 1;
    put(task_table[0].age, " 99"); // all three flags on
    set_flag_word(task_table[0].commit_conflict, -1);
    set_list({{1, 0}});
    // Four of the five columns scrolled away are the indentation and the fifth is the P flag. C
    // and A move to columns 3 and 4, the text from column 11 to 6 and the label from 52 to 47.
    outline_offset = 5;
    draw_outline(0, true);
    EXPECT_EQ(row_text(3), make_row({{1, "#"}, {3, "CA"}, {6, "Design"}, {47, "T0"}, {80, "#"}}));
    EXPECT_TRUE(row_attributes(3, 2, 2, role_attribute(role_outline_normal)));
    EXPECT_TRUE(row_attributes(3, 3, 5, role_attribute(role_outline_flags)));
    EXPECT_TRUE(row_attributes(3, 6, 77, role_attribute(role_outline_pointer)));
    EXPECT_TRUE(row_attributes(3, 78, 79, cleared));
}

TEST_F(OutlineView, OffsetsScrollHeadersAndShowBlanksPastTheEnd) {
    set_list({{2, 0}, {1, 0}});
    // The heading loses "RESOU". The task line loses its four flag columns and the first letter of
    // its text, so its label moves from column 48 to 43.
    outline_offset = 5;
    draw_outline(0, true);
    EXPECT_EQ(row_text(3), make_row({{1, "#"}, {3, "RCE: Anne"}, {49, "ANNE"}, {80, "#"}}));
    // A task line at offset 5 in the resource outline has its start and all
    // three flag columns scrolled out of view.
    EXPECT_EQ(row_text(4), make_row({{1, "#"}, {3, "esign"}, {43, "T0"}, {80, "#"}}));

    // Far beyond the end of both lines: the rows must be blank and not keep the text of the
    // previous drawing, and the current line still shows its colours.
    outline_offset = 500;
    draw_outline(0, true);
    EXPECT_EQ(row_text(3), make_row({{1, "#"}, {80, "#"}}));
    EXPECT_EQ(row_text(4), make_row({{1, "#"}, {80, "#"}}));
    EXPECT_TRUE(row_attributes(3, 3, 78, role_attribute(role_outline_pointer)));
}

TEST_F(OutlineView, TaskLineWithoutFieldsShowsOnlyFlagsAndBlanks) {
    // With no field chosen the task text is empty, but the flags do not depend on the choices and
    // the pointer colours still run to column 77.
    fixture::show(config.task_fields_shown, "NN");
    set_list({{1, 0}, {1, 1}});
    draw_outline(0, true);
    EXPECT_EQ(row_text(3), make_row({{1, "#"}, {3, "P"}, {80, "#"}}));
    EXPECT_EQ(row_text(4), make_row({{1, "#"}, {4, "C"}, {80, "#"}}));
    EXPECT_TRUE(row_attributes(3, 7, 77, role_attribute(role_outline_pointer)));
}

TEST_F(OutlineView, EmptyListLeavesTheClearedAreaEmpty) {
    set_list({});
    draw_outline(0, true);
    expect_cleared_below(3);
    // Rows 2 and 24 border the outline area and must keep their marks when it is cleared.
    EXPECT_EQ(row_text(2), std::string(80, '#'));
    EXPECT_EQ(row_text(24), std::string(80, '#'));
}

TEST_F(OutlineView, DrawingFromALaterLineClearsOnlyFromItsRowAndPopsWindows) {
    set_list({{2, 0}, {1, 0}, {1, 2}, {2, 1}, {1, 1}});
    // An open window has to be gone after the draw, which the depth of 0 confirms.
    push_window(10, 10, 2, 2);
    // The first argument is an index into the list, not a row. With the top at 0, entry 3 belongs
    // on row 6, so rows 3 to 5 keep their marks.
    draw_outline(3, true);
    EXPECT_EQ(window_depth(), 0);
    for (int r = 3; r <= 5; ++r)
        EXPECT_EQ(row_text(r), std::string(80, '#')) << "row " << r;
    expect_rows(6, {
                       make_row({{1, "#"}, {3, "RESOURCE: Bob"}, {54, "BOB"}, {80, "#"}}),
                       make_row({{1, "#"}, {4, "C"}, {7, "Build"}, {48, "T1"}, {80, "#"}}),
                   });
    expect_cleared_below(8);

    // Without the clear flag the rows are drawn over what is there.
    fixture::mark_screen();
    // Only the last entry is drawn. Its colours and blanks end at column 77, so columns 78 to 80
    // keep the marks, as does row 8 below the list.
    draw_outline(4, false);
    EXPECT_EQ(row_text(7), make_row({{1, "#"}, {4, "C"}, {7, "Build"}, {48, "T1"}, {78, "###"}}));
    EXPECT_EQ(row_text(8), std::string(80, '#'));
}

// A list of 30 task lines "Line 00" to "Line 29".
class OutlinePointer : public OutlineView {
  protected:
    void SetUp() override {
        // The base fixture fills the tables and sets flags on its first three tasks; the loop
        // below then switches the conflicts off, so the rows compared have empty flag columns.
        OutlineView::SetUp();
        for (int i = 0; i < 3; ++i) {
            set_flag_word(task_table[i].priority_conflict, 0);
            set_flag_word(task_table[i].commit_conflict, 0);
        }
        fixture::show(config.task_fields_shown, "YN");
        std::vector<outline_entry> entries;
        for (int i = 0; i < 30; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "Line %02d", i);
            put(task_table[i].description, text);
            // Status 'A' rules out an age warning, which task 2 would otherwise still show from
            // its age of 30.
            task_table[i].status[0] = 'A';
            entries.push_back({1, static_cast<int16_t>(i)});
        }
        task_count = 30;
        set_list(entries);
    }

    // The full row expected for entry i: the frame marks and the description at column 7, with no
    // flags.
    static std::string line(int i) {
        char text[16];
        std::snprintf(text, sizeof text, "Line %02d", i);
        return make_row({{1, "#"}, {7, text}, {80, "#"}});
    }

    // What the line-down and line-up commands do.
    static void move_to(int16_t index) {
        // outline_current has to change before either call. The first call then redraws the old
        // line in normal colours, and the second draws the new line as current and scrolls if it
        // lies outside the window.
        int16_t old = outline_current;
        outline_current = index;
        move_outline_pointer(old);
        move_outline_pointer(index);
    }
};

TEST_F(OutlinePointer, MovingPastTheBottomScrollsTheWindowUpOneLine) {
    // Index 20 is the last of the 21 visible entries, on row 23. Moving to 21 must raise the top
    // by exactly one and push the old line up to row 22.
    outline_current = 20;
    draw_outline(0, true);
    move_to(21);
    EXPECT_EQ(outline_top, 1);
    EXPECT_EQ(row_text(3), line(1));
    EXPECT_EQ(row_text(22), line(20));
    EXPECT_EQ(row_text(23), line(21));
    EXPECT_TRUE(row_attributes(22, 7, 77, role_attribute(role_outline_normal)));
    EXPECT_TRUE(row_attributes(23, 7, 77, role_attribute(role_outline_pointer)));
    EXPECT_TRUE(row_attributes(23, 78, 79, cleared));
}

TEST_F(OutlinePointer, MovingAboveTheTopScrollsTheWindowDownOneLine) {
    outline_top = 5;
    outline_current = 5;
    // Starts at the top entry, which is 5 here, so the window shows entries 5 to 25 on rows 3 to
    // 23. Moving to 4 shifts them down a row and entry 25 drops out.
    draw_outline(5, true);
    move_to(4);
    EXPECT_EQ(outline_top, 4);
    EXPECT_EQ(row_text(3), line(4));
    EXPECT_EQ(row_text(4), line(5));
    EXPECT_EQ(row_text(23), line(24));
    EXPECT_TRUE(row_attributes(3, 7, 77, role_attribute(role_outline_pointer)));
    EXPECT_TRUE(row_attributes(4, 7, 77, role_attribute(role_outline_normal)));
}

TEST_F(OutlinePointer, MovingInsideThePageRedrawsOnlyTheTwoLines) {
    draw_outline(0, true);
    // Marks the screen again after the full draw, so that only rows written by the move show text.
    // Row 5 must stay untouched.
    fixture::mark_screen();
    move_to(1);
    EXPECT_EQ(outline_top, 0);
    EXPECT_EQ(row_text(3, 7, 13), "Line 00");
    EXPECT_EQ(row_text(4, 7, 13), "Line 01");
    EXPECT_TRUE(row_attributes(3, 7, 77, role_attribute(role_outline_normal)));
    EXPECT_TRUE(row_attributes(4, 7, 77, role_attribute(role_outline_pointer)));
    EXPECT_EQ(row_text(5), std::string(80, '#'));
}

TEST_F(OutlineView, ResourceOutlineDoesNotDrawAProjectEntry) {
    // The outline mode is 0, the resource outline, where a project entry has no line of its own.
    // The call must leave row 3 as it was.
    set_list({{0, 0}, {2, 0}});
    move_outline_pointer(0);
    EXPECT_EQ(row_text(3), std::string(80, '#'));
    move_outline_pointer(5); // beyond the list: nothing
    EXPECT_EQ(outline_top, 0);
    for (int r = 3; r <= 23; ++r)
        EXPECT_EQ(row_text(r), std::string(80, '#'));
}

} // namespace
