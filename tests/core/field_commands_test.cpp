// Editing the fields of the open form with the keys a person presses: the
// cursor rules inside a field and between fields, typeover and insert, the
// trimming and normalising of a field that is left, and the flags an edit
// sets.
#include "core/field_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/tables.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "screen/form_model.h"
#include "screen/screen_state.h"

namespace {

const key tab = key(static_cast<char>(9));
const key backspace = key(static_cast<char>(8));
const key esc = key(static_cast<char>(27));
const key enter = key(static_cast<char>(13));
const key right = key::ext(scan::right);
const key left = key::ext(scan::left);
const key up = key::ext(scan::up);
const key down = key::ext(scan::down);
const key end = key::ext(scan::end);
const key del = key::ext(scan::del);
const key f9 = key::ext(scan::f9);

class FieldEditing : public screen_test {
  protected:
    // One resource with one task; a project unless `with_project` is off.
    void start_plan(bool with_project = true) {
        write_config(test_config());
        task_fixture f;
        f.add_resource("ANN", "Ann Lee", "122126");
        if (with_project) f.add_project("LAUNCH", "Launch");
        task_rec& t = f.add_task("ANN", "PLAN", "Write the plan", "   800",
                                 with_project ? "LAUNCH" : "");
        // Set through the reference before f.bytes() builds the file. The case of End in a full
        // date relies on this commit date.
        set_text_field(t.act_working_hours, "   250");
        set_text_field(t.commit_date, "031527");
        write_file("PLAN.TSK", f.bytes());
        start("PLAN");
    }

    void open_task_form(bool edit) {
        // The cursor starts on the resource line: Down reaches the task and Enter opens it, while
        // F9 straight away opens the add form.
        if (edit)
            keys({down, enter});
        else
            keys({f9});
        ASSERT_EQ(form_id, edit ? form_edit_task : form_add_task) << dump();
    }

    // Tabs (choice tables included) until the cursor is in field n.
    void go_to_field(int n) {
        // Bounded at 20 presses, so a field that Tab does not reach fails the ASSERT below instead
        // of looping forever. Tab also normalises the fields left on the way.
        for (int k = 0; k < 20 && current_field != n; ++k)
            keys({tab});
        ASSERT_EQ(current_field, n) << dump();
    }

    std::string field_value(int n) const {
        // The stored bytes, with NULs for unfilled positions and without the separators that the
        // screen shows.
        return std::string(edit_buffer + field_offset_of(static_cast<int16_t>(n)),
                           static_cast<size_t>(field_table[n].length));
    }

    void set_field_value(int n, const std::string& bytes) {
        std::memcpy(edit_buffer + field_offset_of(static_cast<int16_t>(n)), bytes.data(),
                    bytes.size());
    }
};

// The two cursor counts differ where the screen shows separators that are not stored. After 0315
// in a date, `pos` is 4 stored characters but `column` is 6, past both slashes. `value` and
// `shown` are about `field`, even when the cursor ends in another.
struct editing_case {
    const char* name;
    bool edit_form; // the task edit form, else the add form
    int field;
    bool insert;
    std::string preset; // written into the field first when not empty
    std::vector<key> typed;
    std::string value;  // the field's bytes afterwards
    int field_after;    // where the cursor is then
    int pos, column;    // cursor_pos and cursor_column there
    std::string shown;  // what the field shows at its first column, when given
};

// A literal with embedded NULs would be cut at the first one when made into a string, so the
// length is given here.
std::string nuls(int n) {
    return std::string(static_cast<size_t>(n), '\0');
}

// The decimal field holds six bytes without the point, four for the integer part and two for the
// decimals. "  12" and '.' give "  1200", shown as "  12.00", with the cursor at byte 4 and column
// 5; 12 typed at the left and then Tab give the same bytes. Blanks stored by Right last until the
// field is left, when they become NULs again. End goes one past the last character, but in a full
// date it stops on the last digit, at byte 5 and column 7.
const editing_case editing_cases[] = {
    {"typeover replaces", true, 2, false, "", {'X'}, "XLAN" + nuls(6), 2, 1, 1, "XLAN      "},
    {"insert pushes right", true, 2, true, "", {'X'}, "XPLAN" + nuls(5), 2, 1, 1, "XPLAN     "},
    {"insert into a full field loses its last character", true, 2, true, "ABCDEFGHIJ", {'X'},
     "XABCDEFGHI", 2, 1, 1, "XABCDEFGHI"},
    {"decimal 6.2: four digits fill the integer part and step over the point", false, 12, false,
     "", {'1', '2', '3', '4'}, "1234" + nuls(2), 12, 4, 5, "1234.  "},
    {"decimal point normalises and goes to the first decimal", false, 12, false,
     std::string("  12") + nuls(2), {'.'}, "  1200", 12, 4, 5, "  12.00"},
    {"Tab normalises a decimal field", false, 12, false, "", {'1', '2', tab},
     "  1200", 1, 0, 0, ""},
    {"Right over empty positions stores blanks", false, 2, false, "", {right, right, right},
     "   " + nuls(7), 2, 3, 3, ""},
    {"Tab turns those blanks back into NULs", false, 2, false, "", {right, right, right, tab},
     nuls(10), 3, 0, 0, ""},
    {"Backspace at the first position does nothing", true, 2, false, "", {backspace},
     "PLAN" + nuls(6), 2, 0, 0, "PLAN      "},
    {"Left at the first position goes to the previous field", true, 2, false, "", {left},
     "PLAN" + nuls(6), 1, 0, 0, ""},
    {"Left in the first field goes to the last", true, 1, false, "", {left},
     "Write the plan" + nuls(26), 15, 0, 0, ""},
    {"End in an empty field stays at the first position", false, 2, false, "", {end},
     nuls(10), 2, 0, 0, ""},
    {"End goes after the last character", true, 2, false, "", {end}, "PLAN" + nuls(6), 2, 4, 4,
     ""},
    {"End in a full date stops on its last digit", true, 12, false, "", {end}, "031527", 12, 5,
     7, "03/15/27"},
    {"digits typed into a date step over the separators", false, 9, false, "",
     {'0', '3', '1', '5'}, "0315" + nuls(2), 9, 4, 6, "03/15/  "},
    {"Del closes the gap with a NUL", true, 2, false, "", {del}, "LAN" + nuls(7), 2, 0, 0,
     "LAN       "},
    {"Backspace deletes the character before the cursor", true, 2, false, "",
     {right, right, backspace}, "PAN" + nuls(7), 2, 1, 1, "PAN       "},
    {"'y' in a yes/no field is YES and goes to the next field", true, 13, false, "N", {'y'},
     "Y", 14, 0, 0, "YES"},
    {"'+' in an hours field of the add form is refused", false, 12, false, "", {'+'}, nuls(6),
     12, 0, 0, "    .  "},
};

// googletest finds this by its argument type and prints the name in failures instead of the raw
// bytes of the struct.
void PrintTo(const editing_case& c, std::ostream* os) {
    *os << c.name;
}

class EditingCase : public FieldEditing, public ::testing::WithParamInterface<editing_case> {};

TEST_P(EditingCase, ChangesTheFieldAndMovesTheCursor) {
    const editing_case& c = GetParam();
    start_plan();
    open_task_form(c.edit_form);
    go_to_field(c.field);
    const int row = field_table[c.field].row;
    const int column = field_table[c.field].column;
    if (!c.preset.empty()) set_field_value(c.field, c.preset);
    insert_mode = c.insert ? -1 : 0;
    for (const key& k : c.typed)
        keys({k});
    ASSERT_EQ(screen_id, screen_form) << dump();
    EXPECT_EQ(field_value(c.field), c.value);
    EXPECT_EQ(current_field, c.field_after);
    EXPECT_EQ(cursor_pos, c.pos);
    EXPECT_EQ(cursor_column, c.column);
    EXPECT_EQ(cursor.row, field_table[current_field].row);
    EXPECT_EQ(cursor.column, field_table[current_field].column + c.column);
    if (!c.shown.empty()) {
        EXPECT_EQ(text(row, column, static_cast<int>(c.shown.size())), c.shown) << dump();
    }
}

std::string editing_case_name(const ::testing::TestParamInfo<editing_case>& info) {
    std::string name;
    // googletest allows letters, digits and underscores in these names and wants them unique. A
    // run of other characters becomes one underscore, with none at the start, and the index at the
    // end tells equal names apart: "decimal 6.2: four" turns into "decimal_6_2_four".
    for (const char* p = info.param.name; *p != '\0'; ++p)
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9'))
            name += *p;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditingCase, ::testing::ValuesIn(editing_cases),
                         editing_case_name);

TEST_F(FieldEditing, PlusInTheHoursFieldOfTheEditFormOpensTheHoursPopUp) {
    start_plan();
    open_task_form(true);
    go_to_field(10);
    // The pop-up edits in the first six bytes of edit_buffer, where the description lies, so those
    // have to be saved when it opens and put back when it closes. The 5 is typed to show that Esc
    // drops it and leaves the hours empty.
    keys({'+'});
    ASSERT_EQ(form_id, form_add_subtract_hours) << dump();
    EXPECT_TRUE(screen_contains("ADD/SUBTRACT HOURS")) << dump();
    EXPECT_EQ(std::string(edit_buffer, 6), nuls(6)) << "the pop-up's field borrows the start";
    EXPECT_EQ(saved_form_state.current_field, 10);
    keys({'5', esc});
    EXPECT_EQ(form_id, form_edit_task);
    EXPECT_EQ(current_field, 10);
    EXPECT_EQ(std::string(edit_buffer, 6), "Write ");
    EXPECT_EQ(std::string(edit_buffer + field_offset, 6), nuls(6)) << "O.T. hours untouched";
}

TEST_F(FieldEditing, TheInsToggleSwitchesBetweenTypeoverAndInsert) {
    start_plan();
    open_task_form(true);
    go_to_field(2);
    // The new state is picked up by idle(), so that has to run before the next key. X is inserted
    // at the front, giving XPLAN with the cursor at 1, and Y then types over the P.
    set_shift_state_for_test(0x80); // Ins pressed once
    idle();
    ASSERT_EQ(insert_mode, -1);
    keys({'X'});
    EXPECT_EQ(field_value(2), "XPLAN" + nuls(5));
    set_shift_state_for_test(0x00); // and again
    idle();
    ASSERT_EQ(insert_mode, 0);
    keys({'Y'});
    EXPECT_EQ(field_value(2), "XYLAN" + nuls(5));
}

TEST_F(FieldEditing, EditsMarkTheFormTheFileAndProgressAsTheFormRequires) {
    start_plan();
    open_task_form(true);
    EXPECT_EQ(form_modified, 0);
    EXPECT_EQ(file_changed, 0);
    keys({tab, end, 'S'});
    EXPECT_EQ(form_modified, -1);
    EXPECT_EQ(file_changed, -1);
    EXPECT_EQ(progress_entered, 0) << "the label is not progress";
    go_to_field(11);
    keys({del});
    EXPECT_EQ(progress_entered, -1) << "Percent Complete is";
    keys({esc});

    // The configuration forms leave the task file as it was.
    file_changed = 0;
    keys({'C', 'G', 'Y'});
    ASSERT_EQ(form_id, form_general_defaults) << dump();
    EXPECT_EQ(form_modified, -1);
    EXPECT_EQ(file_changed, 0);
}

TEST_F(FieldEditing, LeavingAFieldClearsItsTrailingBlanksOnly) {
    start_plan();
    open_task_form(true);
    // 15 characters, then a tab and two blanks that must become NULs, so the 22 NULs grow to 25.
    // The double blank inside the text stays.
    set_field_value(1, std::string("Write  the plan\t  ") + nuls(22));
    keys({tab});
    EXPECT_EQ(field_value(1), "Write  the plan" + nuls(25));
    keys({up});
    EXPECT_EQ(current_field, 1) << "Up is the previous field";
}

TEST_F(FieldEditing, NoProjectsMeansTheProjectFieldIsSkippedBothWays) {
    start_plan(false);
    open_task_form(false);
    go_to_field(5);
    // Field 6 is the project. With no project to choose from, both directions must pass over it.
    keys({tab});
    EXPECT_EQ(current_field, 7) << "Tab from Resource lands on Chargeback" << dump();
    keys({up});
    EXPECT_EQ(current_field, 5) << "Up from Chargeback lands on Resource" << dump();
}

TEST(DecimalNormalising, WritesTheIntegerPartAndPadsTheDecimals) {
    struct normalising {
        std::string before;
        int decimals;
        std::string after;
    };
    // The last `decimals` bytes are the decimals and the rest is the right-aligned integer part. A
    // single decimal is padded, so 1 and 5 give "   150". A zero integer part is blanked, and if
    // no decimals were entered they stay NUL. In "  -0" and "50" the zero goes and the minus moves
    // next to the decimals. With 0 decimals there is just an integer: 5 gives "  5" and 0 gives
    // blanks.
    const normalising cases[] = {
        {"1234" + nuls(2), 2, "123400"},   {"  12" + nuls(2), 2, "  1200"},
        {"   1" + std::string("5\0", 2), 2, "   150"},
        {nuls(6), 2, "    " + nuls(2)}, {"   0" + nuls(2), 2, "    " + nuls(2)},
        {"    05", 2, "    05"},          {"  -3" + nuls(2), 2, "  -300"},
        {"  -0" + std::string("50"), 2, "   -50"}, {"5" + nuls(2), 0, "  5"},
        {"0" + nuls(2), 0, "   "},
    };
    for (const normalising& c : cases) {
        std::string value = c.before;
        normalise_decimal_field(value.data(), static_cast<int>(value.size()), c.decimals);
        EXPECT_EQ(value, c.after) << "from \"" << c.before << "\"";
    }
}

} // namespace
