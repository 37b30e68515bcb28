// The key map: for every screen state, what each key produces.
#include "core/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/menus.h"
#include "core/program.h"
#include "platform/keyboard.h"
#include "sched/outline_list.h"
#include "screen/form_model.h"

namespace {

// Characters fit in the low eight bits, so bit 8 is free to keep a scan code apart from a
// character with the same number.
constexpr int16_t ext = 0x100; // marks an extended key (scan code) in the tables

// One row of a key table: the screen and key going in, then the command number and the screen
// coming out. Rows that expect no change of screen repeat the first number as the last.
struct key_case {
    int16_t screen;
    int16_t key; // a character, or ext | scan code
    int16_t command;
    int16_t screen_after;
};

// Sends a table key to one of the two translators under test. The marker has to be tested on the
// full 16 bits, because narrowing to uint8_t drops it and leaves the bare code that the
// translators take.
void translate(int16_t key) {
    if (key & ext)
        translate_extended_key(static_cast<uint8_t>(key & 0xFF));
    else
        translate_character(static_cast<uint8_t>(key));
}

// Gives the key as a number, so control characters stay readable in a failure: {0, 'F', 2, 2} is
// reported as "screen 0 char 70".
std::string describe(const key_case& c) {
    return "screen " + std::to_string(c.screen) + ((c.key & ext) ? " scan " : " char ") +
           std::to_string(c.key & 0xFF);
}

// Drives one table through the translators. The screen and command are set again for each row, so
// rows do not depend on their order. The other globals that affect a key, such as menu_item and
// current_field, stay as SetUp or the test left them, so a table that needs another value there
// takes a second call. The checks are EXPECTs, so a bad row does not hide the ones after it.
void run_cases(const std::vector<key_case>& cases) {
    for (const key_case& c : cases) {
        screen_id = c.screen;
        // Without this reset, a key that sets no command would be judged by the code left from the
        // row before.
        command_code = command::none;
        translate(c.key);
        EXPECT_EQ(command_number(command_code), c.command) << describe(c);
        // Some keys move the screen during translation itself: 'e' at the outline gives command 2
        // and has already gone to screen 3 here.
        EXPECT_EQ(screen_id, c.screen_after) << describe(c);
    }
}

// An Alt combination arrives as an extended key with a scan code for its letter, not as a
// character, so it carries the marker.
int16_t alt(char letter) {
    return static_cast<int16_t>(ext | scan::alt_letter(letter));
}

// The translators take just the key and read the rest from program globals. SetUp puts those in a
// known state: first menu item, a task line, no form. The screen and command are left out because
// the tests set them before each key.
class KeyTranslation : public ::testing::Test {
  protected:
    void SetUp() override {
        menu_item = 0;
        // Enter at the outline depends on this kind, so it may not be left over from another test.
        outline_current_kind = outline_kind::task;
        field_table = nullptr;
        field_count = 0;
        current_field = 0;
        form_id = 0;
    }
    // A test may point field_table at an array on its own stack, so the pointer must not be
    // carried into the next test.
    void TearDown() override { field_table = nullptr; }
};

// One key of each sort (function key, Esc, letter, arrow, Alt letter) gives the same command 53.
// The screen stays 12, so translation alone does not leave the box.
TEST_F(KeyTranslation, MessageBoxTakesEveryKey) {
    run_cases({
        {12, ext | scan::f1, 53, 12},
        {12, 27, 53, 12},
        {12, 'x', 53, 12},
        {12, ext | scan::up, 53, 12},
        {12, alt('F'), 53, 12},
    });
}

// A menu opens by its letter in either case or by Alt with that letter. All of these give command
// 2, so the screen afterwards, 2 to 8, is what tells the menus apart. A letter without a menu
// gives nothing, with Alt or without.
TEST_F(KeyTranslation, Outline) {
    run_cases({
        {0, ext | scan::f1, 83, 0},
        {0, ext | scan::f2, 0, 0},
        {0, ext | scan::f3, 6, 0},
        {0, ext | scan::f4, 8, 0},
        {0, ext | scan::f5, 10, 0},
        {0, ext | scan::f6, 79, 0},
        {0, ext | scan::f7, 24, 0},
        {0, ext | scan::f8, 32, 0},
        {0, ext | scan::f9, 18, 0},
        {0, ext | scan::f10, 21, 0},
        {0, ext | scan::up, 55, 0},
        {0, ext | scan::down, 54, 0},
        {0, ext | scan::left, 75, 0},
        {0, ext | scan::right, 76, 0},
        {0, ext | scan::pgup, 71, 0},
        {0, ext | scan::pgdn, 72, 0},
        {0, ext | scan::home, 77, 0},
        {0, ext | scan::end, 78, 0},
        {0, ext | scan::ctrl_home, 73, 0},
        {0, ext | scan::ctrl_end, 74, 0},
        {0, ext | scan::shift_tab, 0, 0},
        {0, ext | scan::del, 0, 0},
        {0, 27, 12, 0},
        {0, 'x', 0, 0},
        {0, 'f', 2, 2},
        {0, 'F', 2, 2},
        {0, 'e', 2, 3},
        {0, 'a', 2, 4},
        {0, 'D', 2, 5},
        {0, 'r', 2, 6},
        {0, 'c', 2, 7},
        {0, 'p', 2, 8},
        {0, alt('F'), 2, 2},
        {0, alt('E'), 2, 3},
        {0, alt('A'), 2, 4},
        {0, alt('D'), 2, 5},
        {0, alt('R'), 2, 6},
        {0, alt('C'), 2, 7},
        {0, alt('P'), 2, 8},
        {0, alt('X'), 0, 0},
    });
}

// Enter has a test of its own because its command depends on outline_current_kind, which a
// key_case row cannot carry. On an empty line it must produce no command.
TEST_F(KeyTranslation, EnterAtTheOutlineFollowsTheLineKind) {
    const std::pair<outline_kind, int16_t> kinds[] = {
        {outline_kind::task, 13}, {outline_kind::resource, 14}, {outline_kind::project, 15}, {outline_kind::empty, 0}};
    for (auto [kind, command] : kinds) {
        outline_current_kind = kind;
        screen_id = 0;
        command_code = command::none;
        translate_character(13);
        EXPECT_EQ(command_number(command_code), command) << "kind " << static_cast<int>(kind);
    }
}

// Left and Right go round in a ring: Left from 2 gives 8 and Right from 8 gives 2. A letter is
// looked up in the open menu, so 'p' means 81 in screen 2, 23 in screen 5 and 82 in screen 8. Alt
// letters do not switch menus once one is open.
TEST_F(KeyTranslation, Menus) {
    run_cases({
        {2, ext | scan::down, 4, 2},
        {2, ext | scan::up, 5, 2},
        {2, ext | scan::left, 2, 8},
        {8, ext | scan::right, 2, 2},
        {3, ext | scan::right, 2, 4},
        {4, ext | scan::left, 2, 3},
        {2, ext | scan::f1, 83, 2},
        {2, ext | scan::f3, 0, 2},
        {2, ext | scan::pgup, 0, 2},
        {2, 27, 3, 0},
        {2, 'l', 6, 2},
        {2, 'N', 7, 2},
        {2, 's', 8, 2},
        {2, 'R', 16, 2},
        {2, 'c', 10, 2},
        {2, 'd', 11, 2},
        {2, 'p', 81, 2},
        {2, 'e', 12, 2},
        {2, 'z', 0, 2},
        {2, alt('E'), 0, 2},
        {3, 'f', 16, 3},
        {3, 'u', 79, 3},
        {3, 't', 13, 3},
        {4, 'T', 18, 4},
        {5, 'p', 23, 5},
        {6, 'm', 24, 6},
        {6, 'h', 26, 6},
        {6, 'd', 27, 6},
        {7, 'v', 90, 7},
        {7, 's', 59, 7},
        {7, 'g', 31, 7},
        {7, 'c', 35, 7},
        {7, 't', 89, 7},
        {7, 'r', 92, 7},
        {8, 'o', 32, 8},
        {8, 'c', 91, 8},
        {8, 'r', 34, 8},
        {8, 'p', 82, 8},
    });
}

// The expected command is read from menu_commands at the same two indexes as the item text, so
// both tables must keep the same order. Adding or moving an item in one means doing the same in
// the other.
TEST_F(KeyTranslation, EnterInAMenuRunsTheHighlightedItem) {
    for (int m = 0; m < menu_count; ++m) {
        for (int i = 0; i < menus[m].item_count; ++i) {
            // Menu screens are numbered from 2 in table order: m = 0 is screen 2 and m = 6 is
            // screen 8.
            screen_id = static_cast<int16_t>(2 + m);
            menu_item = static_cast<int8_t>(i);
            command_code = command::none;
            translate_character(13);
            EXPECT_EQ(command_code, menu_commands[m][static_cast<size_t>(i)]) << menus[m].items[i];
        }
    }
}

// The hot letter is the first character of the item's text, so rewording an item can make it clash
// with a neighbour. Starting j at i + 1 compares each pair once and no item with itself.
TEST_F(KeyTranslation, EveryMenuHasDistinctHotLetters) {
    for (const menu_def& menu : menus) {
        for (int i = 0; i < menu.item_count; ++i)
            for (int j = i + 1; j < menu.item_count; ++j)
                EXPECT_NE(menu.items[i][0], menu.items[j][0]) << menu.title;
    }
}

// Screens 10 and 11 share the arrow and Esc commands, but paging, Tab and F2 work in 10 alone. On
// screen 13 both Enter and Esc give 58 and return to the outline during translation, while Esc on
// 14 and 15 leaves the screen as it is. F1 gives nothing on 15.
TEST_F(KeyTranslation, ChoiceListsMoveModeReportAndHelp) {
    run_cases({
        {10, ext | scan::up, 42, 10},
        {10, ext | scan::down, 41, 10},
        {10, ext | scan::pgup, 39, 10},
        {10, ext | scan::pgdn, 40, 10},
        {10, ext | scan::f2, 51, 10},
        {10, ext | scan::shift_tab, 38, 10},
        {10, ext | scan::left, 0, 10},
        {10, 9, 37, 10},
        {10, 13, 50, 10},
        {10, 27, 36, 10},
        {10, 'a', 0, 10},
        {11, ext | scan::up, 42, 11},
        {11, ext | scan::down, 41, 11},
        {11, ext | scan::f2, 0, 11},
        {11, ext | scan::pgup, 0, 11},
        {11, 13, 52, 11},
        {11, 27, 36, 11},
        {11, 9, 0, 11},
        {13, ext | scan::up, 57, 13},
        {13, ext | scan::down, 56, 13},
        {13, ext | scan::f1, 83, 13},
        {13, 13, 58, 0},
        {13, 27, 58, 0},
        {13, 'x', 0, 13},
        {14, ext | scan::pgup, 61, 14},
        {14, ext | scan::pgdn, 62, 14},
        {14, ext | scan::left, 63, 14},
        {14, ext | scan::right, 64, 14},
        {14, ext | scan::up, 65, 14},
        {14, ext | scan::down, 66, 14},
        {14, ext | scan::home, 67, 14},
        {14, ext | scan::end, 68, 14},
        {14, 27, 70, 14},
        {14, ext | scan::f1, 83, 14},
        {15, ext | scan::pgdn, 84, 15},
        {15, ext | scan::pgup, 85, 15},
        {15, ext | scan::f1, 0, 15},
        {15, 27, 86, 15},
        {15, 'q', 0, 15},
    });
}

// A small form: one field of each display kind.
const field_desc test_fields[] = {
    {7, 0, 0, 0, field_kind::text, 0}, // header: 7 fields
    {5, 10, 10, 0, field_kind::text, 0}, // 1 text
    {6, 10, 10, 1, field_kind::text, 0}, // 2 text, upper case
    {7, 10, 6, 0, field_kind::decimal, 2},
    {8, 10, 6, 0, field_kind::date, 0},
    {9, 10, 1, 0, field_kind::yes_no, 0},
    {10, 10, 1, 0, field_kind::active, 0},
    {11, 10, 1, 0, field_kind::mode, 0},
};

// One character typed into one field of test_fields, with the command it must give.
struct field_case {
    int16_t field;
    uint8_t key;
    int16_t command;
    uint8_t stored; // last_key afterwards when accepted
};

// Text takes 32 and 127 but refuses 31 and 200. Field 2 stores 'a' as 'A', as do the one-letter
// kinds. In a decimal field '.' gives a command of its own, 94, and is not stored as a character.
TEST_F(KeyTranslation, FormFieldsAcceptByDisplayKind) {
    field_table = test_fields;
    // Entry 0 is the header, so the eight entries make seven fields, numbered from 1.
    field_count = 7;
    const field_case cases[] = {
        {1, 'a', 45, 'a'}, {1, ' ', 45, ' '}, {1, 127, 45, 127}, {1, 31, 0, 0},
        {1, 200, 0, 0},    {2, 'a', 45, 'A'}, {3, '5', 45, '5'}, {3, '-', 45, '-'},
        {3, ' ', 45, ' '}, {3, '.', 94, 0},   {3, 'a', 0, 0},    {3, '+', 0, 0},
        {4, '1', 45, '1'}, {4, '/', 0, 0},    {5, 'y', 45, 'Y'}, {5, 'N', 45, 'N'},
        {5, 'x', 0, 0},    {6, 'a', 45, 'A'}, {6, 'i', 45, 'I'}, {6, 'y', 0, 0},
        {7, 'c', 45, 'C'}, {7, 'm', 45, 'M'}, {7, 'a', 0, 0},    {1, 8, 47, 0},
        {1, 9, 37, 0},     {1, 13, 37, 0},    {1, 27, 36, 0},
    };
    for (const field_case& c : cases) {
        screen_id = screen_form;
        current_field = c.field;
        command_code = command::none;
        translate_character(c.key);
        EXPECT_EQ(command_number(command_code), c.command) << "field " << c.field << " key " << int(c.key);
        // last_key is not reset between rows, so after a refused key it may still hold an earlier
        // character. The 0 in those rows is a filler and is not compared.
        if (c.command == 45) {
            EXPECT_EQ(last_key, c.stored) << "field " << c.field;
        }
    }
}

// Down moves on as Tab and Enter do (37), and Up moves back as Shift-Tab does (38). F5 and Alt
// letters, which work at the outline, do nothing inside a form.
TEST_F(KeyTranslation, FormExtendedKeys) {
    field_table = test_fields;
    field_count = 7;
    current_field = 1;
    run_cases({
        {9, ext | scan::f1, 83, 9},
        {9, ext | scan::f2, 51, 9},
        {9, ext | scan::up, 38, 9},
        {9, ext | scan::down, 37, 9},
        {9, ext | scan::left, 44, 9},
        {9, ext | scan::right, 43, 9},
        {9, ext | scan::pgup, 39, 9},
        {9, ext | scan::pgdn, 40, 9},
        {9, ext | scan::home, 48, 9},
        {9, ext | scan::end, 49, 9},
        {9, ext | scan::del, 46, 9},
        {9, ext | scan::shift_tab, 38, 9},
        {9, ext | scan::f5, 0, 9},
        {9, alt('F'), 0, 9},
    });
    // In the text field above the same key gave 46, so the field's kind decides.
    current_field = 5; // yes/no: Del does nothing
    run_cases({{9, ext | scan::del, 0, 9}});
}

// Form and field must both match. In fields 9 and 10 of the edit form the signs give 69. Elsewhere
// the ordinary decimal rule holds: '-' is accepted with 45 and '+' is refused.
TEST_F(KeyTranslation, PlusAndMinusOpenTheHoursPopupOnlyInTheEditedTaskHours) {
    // Field numbers 9 and 10 have to exist for this test, so the form is a header and eleven
    // decimal fields. The count goes in the header's row.
    field_desc hours_form[12] = {};
    hours_form[0].row = 11;
    for (int i = 1; i <= 11; ++i)
        hours_form[i] = {static_cast<int16_t>(i), 10, 6, 0, field_kind::decimal, 2};
    field_table = hours_form;
    field_count = 11;
    struct {
        int16_t form, field;
        uint8_t key;
        int16_t command;
    } cases[] = {
        {form_edit_task, 9, '+', 69}, {form_edit_task, 10, '-', 69}, {form_edit_task, 8, '+', 0},
        {form_edit_task, 8, '-', 45}, {form_add_task, 9, '+', 0},    {form_add_task, 9, '-', 45},
    };
    for (auto& c : cases) {
        form_id = c.form;
        current_field = c.field;
        screen_id = screen_form;
        command_code = command::none;
        translate_character(c.key);
        EXPECT_EQ(command_number(command_code), c.command) << "form " << c.form << " field " << c.field;
    }
    // The array goes out of scope when the test returns, which is before TearDown runs.
    field_table = nullptr;
}

} // namespace
