// Arriving in a field runs the form's own actions: the file forms rebuild
// their path (the load form lists the task files of it), the video form
// shows the colours of a new mode, the resource forms recompute their
// totals.
#include "entry/field_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "entry/entry_fixture.h"
#include "screen/screen_state.h"

namespace {

using namespace entry_test;

// Checks the work done on arrival in a field, as opposed to the work done while typing in it. The
// tests often write straight into the edit buffer, which triggers nothing by itself, and then
// press a key that moves to another field. What arrival changed is read back from the buffer, the
// open table, the screen and globals such as file_changed.
class FieldEntry : public entry_fixture {
  protected:
    static key del_key() { return key::ext(scan::del); }
};

// The files are created in reverse order, so finding ALPHA first shows that the list is sorted.
// Items carry no extension; it comes back when the chosen name is joined to the path.
TEST_F(FieldEntry, TheLoadFormOffersTheTaskFilesOfThePathTyped) {
    start_plan();
    std::filesystem::create_directory(dir() + "/sub");
    write_file("sub/BETA.TSK", "");
    write_file("sub/ALPHA.TSK", "");
    std::filesystem::create_directory(dir() + "/none");
    keys({key::ext(scan::f3)});
    ASSERT_EQ(form_id, form_load_file) << dump();
    // The 48 bytes are the 40-byte path and the 8-byte name behind it, so both fields start empty.
    std::memset(edit_buffer, 0, 48);
    std::memcpy(edit_buffer, "sub", 3);
    keys({tab});
    EXPECT_EQ(field_value(1), "sub/" + nuls(36)) << "the path as normalising made it";
    EXPECT_EQ(field_value(2), "????????") << "no name yet";
    ASSERT_EQ(screen_id, screen_choice) << dump();
    EXPECT_STREQ(choice_list.title, "FILES");
    ASSERT_EQ(choice_list.item_count, 2);
    EXPECT_EQ(std::string(choice_list.items[0]), "ALPHA");
    EXPECT_EQ(std::string(choice_list.items[1]), "BETA");
    keys({down, enter});
    EXPECT_EQ(field_value(2), "BETA" + nuls(4));
    EXPECT_EQ(current_field, 1);
    EXPECT_EQ(std::string(task_file_path), "sub/BETA.TSK");

    // Just the path is cleared this time; the name field keeps BETA.
    std::memset(edit_buffer, 0, 40);
    std::memcpy(edit_buffer, "none", 4);
    keys({tab});
    ASSERT_EQ(screen_id, screen_message) << dump();
    EXPECT_TRUE(screen_contains("No file(s) matching path & filename")) << dump();
    keys({'x'});
    EXPECT_EQ(screen_id, screen_form);
    EXPECT_EQ(current_field, 1) << "back on the path";
    std::filesystem::remove_all(dir() + "/sub");
    std::filesystem::remove_all(dir() + "/none");
}

// A single Tab after clearing the name is enough to fill it in, both in the buffer and on the
// screen.
TEST_F(FieldEntry, TheFileDetailsFormNamesAnUnnamedFile) {
    start_plan();
    keys({'E', 'F'});
    ASSERT_EQ(form_id, form_file_details) << dump();
    std::memset(edit_buffer + 80, 0, 8);
    keys({tab});
    EXPECT_EQ(field_value(3), "????????");
    EXPECT_EQ(text(field_table[3].row, field_table[3].column, 8), "????????") << dump();
}

TEST_F(FieldEntry, ChangingTheVideoModeShowsTheColoursOfTheOtherPalette) {
    start_plan();
    keys({'C', 'V'});
    ASSERT_EQ(form_id, form_video) << dump();
    ASSERT_EQ(edit_buffer[0], 'C');
    // The same configuration was written to disk by start_plan, so its palette is the one the form
    // should show.
    const config_image c = test_config();
    keys({'m'});
    EXPECT_EQ(current_field, 2) << "one character: on to the next field";
    EXPECT_EQ(edit_buffer[0], 'M');
    ASSERT_EQ(screen_id, screen_choice) << "the first FGND field has its table" << dump();
    EXPECT_STREQ(choice_list.title, "COLORS");
    EXPECT_EQ(choice_list.row, 10);
    EXPECT_EQ(choice_list.column, 60);
    EXPECT_EQ(choice_list.item_count, 8);
    // The palette byte goes through unsigned char because plain char may be signed. Colours above
    // 7 use the name of the colour 8 lower plus a Y in byte 15: 15 gives item 7 and Y, 7 gives
    // item 7 and N.
    const int fg = static_cast<unsigned char>(c.mono_palette[0]);
    EXPECT_EQ(std::string(edit_buffer + 1, 7),
              std::string(choice_list.items[fg > 7 ? fg - 8 : fg], 7))
        << "the first role's foreground from the monochrome palette";
    EXPECT_EQ(edit_buffer[15], fg > 7 ? 'Y' : 'N');
}

// file_changed is reset after the form has opened, so the later -1 comes from the moves between
// fields alone.
TEST_F(FieldEntry, EveryArrivalInAResourceFormFieldRecomputesItsTotals) {
    start_plan();
    keys({key::ext(scan::ctrl_home), enter});
    ASSERT_EQ(form_id, form_edit_resource) << dump();
    file_changed = 0;
    go_to_field(7); // the hours of the first unscheduled task
    EXPECT_EQ(file_changed, -1) << "computing the totals marks the file changed";
    // Hours are kept in hundredths without a point: typing 12 and leaving the field stores 1200,
    // shown as 12.00 in the total.
    keys({'1', '2', tab});
    EXPECT_EQ(field_value(7), "1200");
    EXPECT_EQ(text(21, 60, 6), " 12.00") << "TOTAL" << dump();
    // Up arrives in field 7 while it still holds 1200, so the total stays. The two deletes then
    // take out the 12, and the total follows at the next Tab.
    keys({key::ext(scan::up), del_key(), del_key()});
    EXPECT_EQ(text(21, 60, 6), " 12.00") << "typing alone recomputes nothing";
    keys({tab});
    EXPECT_EQ(text(21, 60, 6), "   . 0") << "nothing left to total" << dump();
}

} // namespace
