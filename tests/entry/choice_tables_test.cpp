// The choice tables over form fields and the pop-up lists outside forms,
// driven by the keys a person presses: where a table opens and how big it
// is, which item it starts on, scrolling, what selecting copies and where
// the cursor goes next.
#include "entry/choice_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/tables.h"
#include "harness/screen_test.h"
#include "entry/entry_fixture.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "print/spool.h"
#include "screen/choice_list.h"
#include "screen/form_model.h"
#include "screen/screen_state.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

using namespace entry_test;
// Sends keys to the program running on a small plan and reads the outcome from its global state:
// the open list, the edit buffer, the current field and the cells of the screen. A table opens on
// arrival in its field, so each test builds a plan and then walks to the place it wants before it
// checks anything. Rows, columns and item numbers are exact and depend on that plan and on the
// form layouts. The window depth, taken while a table is open, later tells whether the table was
// closed or replaced by another.
const key f8 = key::ext(scan::f8);

class ChoiceTables : public entry_fixture {};

// The plan has twice as many resources as fit. The frame runs from row 7 to row 23, which leaves
// rows 8 to 22 for items, and item n is drawn on row 8 + n - first_visible. With item 20 selected
// the list starts at 20 - 14 = 6.
TEST_F(ChoiceTables, ALongListIsCutAtRow23AndScrollsWithTheSelection) {
    start_plan(30, 20);
    open_task_edit_form();
    go_to_field(5);
    ASSERT_EQ(screen_id, screen_choice) << dump();
    EXPECT_STREQ(choice_list.title, "RESOURCES");
    EXPECT_EQ(choice_list.item_count, 30);
    EXPECT_EQ(choice_list.row, 7);
    EXPECT_EQ(choice_list.column, 59);
    EXPECT_EQ(choice_list.height, 17) << "24 - 7: fifteen item lines";
    EXPECT_EQ(choice_list.width, 13) << "4 + the title";
    EXPECT_EQ(choice_list.selected, 20) << "the task's resource";
    EXPECT_EQ(choice_list.first_visible, 6) << "the selection on the last line shown";
    EXPECT_EQ(text(7, 61, 9), "RESOURCES") << dump();
    EXPECT_EQ(text(8, 61, 3), "R06") << dump();
    EXPECT_EQ(text(22, 61, 3), "R20") << dump();
    EXPECT_EQ(attr(22, 61), role_attribute(role_choice_pointer));
    EXPECT_EQ(text(23, 59, 1), "\xC0") << "the bottom-left corner on row 23" << dump();
    // The marks sit in the right border, at column 59 + 13 - 1 = 71, on the first and last item
    // lines. The plain border character \xB3 stands there when nothing is hidden in that
    // direction.
    EXPECT_EQ(text(8, 71, 1), "\x18") << "items hidden above";
    EXPECT_EQ(text(22, 71, 1), "\x19") << "and below";
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.row, 8) << "the cursor stays in the field";
    EXPECT_EQ(cursor.column, 57);

    keys({down});
    EXPECT_EQ(choice_list.selected, 21);
    EXPECT_EQ(choice_list.first_visible, 7) << "scrolled up by one";
    EXPECT_EQ(text(8, 61, 3), "R07") << dump();
    EXPECT_EQ(text(22, 61, 3), "R21");
    // After the scroll item 20 is drawn on row 21, so the highlight must come off there as well as
    // go on at row 22.
    EXPECT_EQ(attr(21, 61), role_attribute(role_choice_normal)) << "the old line";
    EXPECT_EQ(attr(22, 61), role_attribute(role_choice_pointer));

    // Eight of the twelve presses go from 21 to 29; the other four must change nothing.
    for (int k = 0; k < 12; ++k)
        keys({down});
    EXPECT_EQ(choice_list.selected, 29) << "no further than the last";
    EXPECT_EQ(text(22, 71, 1), "\xB3") << "nothing hidden below";
    // 29 presses are just enough to get from 29 to 0, so this also shows that the surplus presses
    // before were not stored up.
    for (int k = 0; k < 29; ++k)
        keys({up});
    EXPECT_EQ(choice_list.selected, 0);
    EXPECT_EQ(choice_list.first_visible, 0);
    EXPECT_EQ(text(8, 61, 3), "R00") << dump();
    EXPECT_EQ(text(8, 71, 1), "\xB3") << "nothing hidden above";
    keys({up});
    EXPECT_EQ(choice_list.selected, 0) << "no wrap-around";
    EXPECT_EQ(std::string(edit_buffer + field_offset, 3), "R20") << "moving selects nothing";
}

// The field is overwritten in the buffer before it is entered, because the table looks for its
// starting item on arrival. SUPPORT is item 2, after the blank item and DEVELOPMENT. Text that
// matches no item starts on the blank item 0, just as an empty field does.
TEST_F(ChoiceTables, TheInitialSelectionIsTheItemTheFieldHolds) {
    struct initial {
        const char* name;
        const char* classification; // the task's, written into the form
        int selected;
    };
    const initial cases[] = {
        {"a configured class", "SUPPORT", 2},
        {"a class no longer configured", "TESTING", 0},
        {"an empty field", "", 0},
    };
    for (const initial& c : cases) {
        SCOPED_TRACE(c.name);
        start_plan();
        open_task_edit_form();
        // The whole field is cleared first: the copy brings no terminator, and for the empty case
        // the plan's own SUPPORT would otherwise stay in the field.
        std::memset(edit_buffer + field_offset_of(4), 0, 15);
        std::memcpy(edit_buffer + field_offset_of(4), c.classification,
                    std::strlen(c.classification));
        go_to_field(4);
        ASSERT_EQ(screen_id, screen_choice) << dump();
        EXPECT_STREQ(choice_list.title, "CLASSES");
        ASSERT_EQ(choice_list.item_count, 3) << "the blank item and the two classes";
        EXPECT_EQ(item(0), nuls(15));
        EXPECT_EQ(item(1), "DEVELOPMENT" + nuls(4));
        EXPECT_EQ(choice_list.selected, c.selected);
        EXPECT_EQ(choice_list.row, 9);
        EXPECT_EQ(choice_list.column, 29);
        // The next round starts the program again and must not find this round's form and table. A
        // failed ASSERT in the loop body leaves the test before this point and skips the remaining
        // cases.
        reset_program_for_test();
    }
}

// LAUNCH is item 1, so one Down reaches RUN. Enter copies the item with its NUL padding, redraws
// the field and moves on to field 7, which has no table; that is why the depth drops by one.
TEST_F(ChoiceTables, SelectingCopiesTheItemAndGoesToTheNextField) {
    start_plan(2, 0);
    open_task_edit_form();
    go_to_field(6);
    ASSERT_STREQ(choice_list.title, "PROJECTS");
    ASSERT_EQ(choice_list.item_count, 3);
    EXPECT_EQ(item(0), nuls(10)) << "the blank item first";
    EXPECT_EQ(choice_list.selected, 1) << "LAUNCH";
    const int depth = window_depth();
    keys({down, enter});
    EXPECT_EQ(field_value(6), "RUN" + nuls(7));
    // NULs in the buffer appear as blanks on the screen.
    EXPECT_EQ(text(9, 57, 10), "RUN       ") << dump();
    EXPECT_EQ(current_field, 7);
    EXPECT_EQ(screen_id, screen_form);
    EXPECT_EQ(window_depth(), depth - 1) << "the table is gone";
    EXPECT_EQ(form_modified, -1);
    EXPECT_EQ(file_changed, -1);

    // The blank item unlinks the task from its project.
    keys({up});
    ASSERT_EQ(screen_id, screen_choice);
    // Going back up into field 6 opened its table on RUN, item 2, so two presses of Up reach the
    // blank item.
    keys({up, up, enter});
    EXPECT_EQ(field_value(6), nuls(10));
    EXPECT_EQ(current_field, 7);
}

TEST_F(ChoiceTables, TabPageUpAndPageDownLeaveWithoutSelecting) {
    start_plan(2, 1);
    open_task_edit_form();
    go_to_field(5);
    // This depth includes the open table. Tab swaps it for the table of field 6 and keeps the
    // depth, while Page Up lands on field 1, which has no table, and lowers it by one.
    const int depth = window_depth();
    // Up first moves the bar from R01 to R00, so a Tab that did select would change the field.
    keys({up, tab});
    EXPECT_EQ(field_value(5), "R01" + nuls(7)) << "unchanged";
    EXPECT_EQ(current_field, 6) << "and on to the project";
    EXPECT_EQ(screen_id, screen_choice);
    EXPECT_EQ(window_depth(), depth) << "one table closed, the next opened";
    keys({key::ext(scan::pgup)});
    EXPECT_EQ(current_field, 1);
    EXPECT_EQ(screen_id, screen_form);
    EXPECT_EQ(window_depth(), depth - 1);
    EXPECT_EQ(form_modified, 0);
    keys({esc});
    EXPECT_EQ(screen_id, screen_outline);
    EXPECT_EQ(window_depth(), 0);
}

// LASERJET has exactly eight characters, so the field holds no terminator. It occupies bytes 5 to
// 12, and a copy even one byte too long would overwrite the marker in byte 13.
TEST_F(ChoiceTables, DriverNamesFillTheFieldUpToItsWidthAndAnEmptyListClearsIt) {
    start_plan();
    driver_rec d{};
    set_text_field(d.driver_name, "LASERJET");
    write_file("LASERJET.DRV", std::string(reinterpret_cast<const char*>(&d), sizeof d));
    keys({'C', 'G'});
    ASSERT_EQ(form_id, form_general_defaults) << dump();
    edit_buffer[13] = '#'; // the byte after the 8-character field
    go_to_field(4);
    ASSERT_STREQ(choice_list.title, "DRIVERS");
    ASSERT_EQ(choice_list.item_count, 1);
    EXPECT_EQ(choice_list.row, 12);
    EXPECT_EQ(choice_list.column, 44);
    keys({enter});
    EXPECT_EQ(field_value(4), "LASERJET");
    EXPECT_EQ(edit_buffer[13], '#') << "nothing past the field";
    EXPECT_EQ(current_field, 1) << "the last field goes on to the first";
    EXPECT_EQ(file_changed, 0) << "the configuration is not the task file";
    keys({esc});

    // The same field is entered again with the driver file gone. The table still opens, as two
    // border lines without an item line, and Enter leaves NULs in the field because there is no
    // item to copy.
    std::filesystem::remove(dir() + "/LASERJET.DRV");
    keys({'C', 'G'});
    go_to_field(4);
    ASSERT_EQ(screen_id, screen_choice);
    EXPECT_EQ(choice_list.item_count, 0);
    EXPECT_EQ(choice_list.height, 2) << "a frame with its title";
    EXPECT_EQ(text(12, 46, 7), "DRIVERS") << dump();
    keys({enter});
    EXPECT_EQ(field_value(4), nuls(8));
}

// Enter on a device closes one table and, by arriving in field 2, opens the next within the same
// key press.
TEST_F(ChoiceTables, PrintOptionsTablesFollowTheSelectedDevice) {
    start_plan();
    keys({f8});
    ASSERT_EQ(form_id, form_printer_options) << dump();
    ASSERT_EQ(screen_id, screen_choice) << "the form enters its first field as it opens";
    ASSERT_EQ(current_field, 1);
    ASSERT_STREQ(choice_list.title, "OUT DEVICE");
    EXPECT_EQ(choice_list.row, 7);
    EXPECT_EQ(choice_list.column, 45);
    EXPECT_EQ(item(2), "Print File");
    keys({down, down});
    keys({enter});
    EXPECT_EQ(field_value(1), "Print File");
    EXPECT_EQ(current_field, 2);
    ASSERT_EQ(screen_id, screen_choice) << "the PORT table opens there" << dump();
    EXPECT_STREQ(choice_list.title, "PORT");
    EXPECT_EQ(choice_list.row, 8);
    EXPECT_EQ(choice_list.column, 51);
    go_to_field(11);
    EXPECT_STREQ(choice_list.title, "FONTS");
    EXPECT_EQ(choice_list.row, 17) << "field + 6";
    EXPECT_EQ(choice_list.item_count, 4) << "the loaded driver has no pitches of its own";
}

// The name sits in slot 1 of the driver in memory but is listed as item 4, straight after the four
// fixed pitches, because slots without a name take no line.
TEST_F(ChoiceTables, TheDriverFormOffersItsOwnPitchesAmongTheFonts) {
    start_plan();
    set_text_field(driver.user_pitch[1].name, "Italic");
    keys({'C', 'S'});
    ASSERT_EQ(form_id, form_printer_driver) << dump();
    go_to_field(14);
    ASSERT_STREQ(choice_list.title, "FONTS");
    EXPECT_EQ(choice_list.row, 8) << "field - 6";
    EXPECT_EQ(choice_list.column, 66);
    ASSERT_EQ(choice_list.item_count, 5) << "the four pitches and the named one";
    EXPECT_EQ(item(4), "Italic" + nuls(4));
    // Four presses end on item 4 wherever the bar starts, since it stops at the last item.
    keys({down, down, down, down, enter});
    EXPECT_EQ(field_value(14), "Italic" + nuls(4));
    EXPECT_EQ(current_field, 15);
    EXPECT_STREQ(choice_list.title, "FONTS") << "Detail has the same table";
}

// The items are numbered 0 to 3, so the fourth Down has no effect. This list belongs to no field,
// hence the hidden cursor. Enter passes the selected index on to the report and opens the options
// form.
TEST_F(ChoiceTables, PopUpListsMoveTheirSelectionToo) {
    start_plan(3, 0);
    keys({'P', 'R'});
    ASSERT_EQ(screen_id, screen_popup) << dump();
    ASSERT_EQ(choice_list.item_count, 4) << "three resources and All";
    keys({down, down, down, down});
    EXPECT_EQ(choice_list.selected, 3);
    EXPECT_EQ(attr(8, 60), role_attribute(role_choice_pointer)) << dump();
    EXPECT_FALSE(cursor.visible);
    keys({up});
    EXPECT_EQ(choice_list.selected, 2);
    keys({enter});
    EXPECT_EQ(form_id, form_printer_options);
    EXPECT_EQ(report_resource, 2);
}

} // namespace
