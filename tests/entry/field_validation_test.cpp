// Checking a form at F2: every form's rules and messages in their order,
// where the cursor goes once the message is closed, the stacked boxes of
// the task edit form's progress fields, and the trimming that stays.
#include "entry/field_validation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/tables.h"
#include "entry/entry_fixture.h"
#include "harness/screen_test.h"
#include "platform/display.h"
#include "sched/calendar.h"
#include "screen/form_draw.h"
#include "screen/form_model.h"
#include "screen/frame.h"
#include "screen/screen_state.h"
#include "screen/windows.h"

namespace {

using namespace entry_test;
using edits = std::vector<std::pair<int16_t, const char*>>;

// Fills forms directly in the edit buffer, runs validate_form on them and checks its result: the
// number of the first field that fails, or 0. On a failure validate_form returns with the message
// box still open, and the cursor goes to the failing field once a key closes that box. The tests
// therefore look at the return value and the message first, then send a key and look at the
// cursor. Most fillings come from a valid base with a few changed fields, so that one rule is
// tested at a time.
class FieldValidation : public entry_fixture {
  protected:
    // Opens `form` on an empty buffer, then writes each field's text
    // (NUL-padded to the field's width).
    void open_with(int16_t form, const edits& base, const edits& changes = {}) {
        // An all-NUL buffer leaves each field that is not listed empty. The form must be open
        // before set_field is used, since field offsets and widths are those of the open form. The
        // base is written before the changes, so a field named in both ends up with the changed
        // text.
        const char blank[edit_buffer_size] = {};
        open_form(form, blank, form_buffer_size(form_layout_of(form)));
        for (const auto* list : {&base, &changes})
            for (const auto& [n, text] : *list)
                set_field(n, text);
    }
    // Writes the buffer alone: nothing is redrawn and no arrival action runs. Longer text is cut
    // at the field's width, and text that fills the field, such as eight question marks in a file
    // name, has no terminator behind it.
    static void set_field(int16_t n, const char* text) {
        char* at = edit_buffer + field_offset_of(n);
        // Clears the rest of an earlier, longer text, which matters when a change follows the
        // base: R01 over a longer label must not keep its tail.
        std::memset(at, 0, static_cast<size_t>(field_table[n].length));
        std::memcpy(at, text,
                    std::min(std::strlen(text), static_cast<size_t>(field_table[n].length)));
    }
};

// A valid filling of each form with rules.
const edits calendar_base = {{1, "N"}, {2, "Y"}, {3, "Y"}, {4, "Y"},
                             {5, "Y"}, {6, "Y"}, {7, "N"}, {8, " 800"}};
// Field 2 is left out and stays empty, which the form accepts.
const edits file_details_base = {{1, "PLAN"}, {3, "PLAN"}};
const edits general_base = {{1, "N"}, {2, "N"}, {3, "  5"}};
// The label must differ from those of the plan's resources, which run from R00 upwards, or the
// case for a taken label would not be the only one to fail on it. Dates are written as month, day
// and year, two digits each.
const edits resource_base = {{1, "New person"}, {2, "NEW"}, {4, "010527"}, {5, " 1000"}};
// R00 exists in any plan started with at least one resource. Commit date field 9 is left empty, as
// that date is optional.
const edits add_task_base = {{1, "A task"}, {5, "R00"}, {11, "122226"}, {12, "   800"}};
// Hours and percentage, fields 9 to 11, are all empty here. That passes; the rules on progress
// apply once one of them is filled.
const edits edit_task_base = {{1, "A task"}, {5, "R00"}, {8, "50"}};
// The label is neither LAUNCH nor RUN, the two projects of the plan.
const edits project_base = {{1, "A project"}, {2, "NEWPROJ"}};
// The margins of 3 and 3 lines leave room on a page of 66, so a case can break the margin rule by
// changing the page length alone.
const edits driver_base = {{1, "DRIVER"}, {6, "OUT"}, {7, "66"}, {8, " 0"},
                           {9, " 3"},     {10, " 3"}, {12, "6"}};
// The device name is padded with blanks to ten characters, the length of Print File and ASCII
// Data. Field 3, the output file, is empty, which is allowed as long as the device is the printer.
const edits options_base = {{1, "Printer   "}, {4, "66"}, {5, " 0"},
                            {6, " 3"},         {7, " 3"}, {9, "6"}};

// One row of the table: a form, its valid filling, what to change in it and what should come of
// it.
struct validation_case {
    const char* name;
    int16_t form;
    // A pointer, so that many rows share one filling; the fillings are defined above the table and
    // outlive it.
    const edits* base;
    // Written after the base and therefore winning over it; empty when the base itself is the
    // case.
    edits changes;
    int16_t failing; // 0: the form passes
    // Text expected somewhere on the screen; null in the rows that pass, where it is not looked
    // at.
    const char* message;
};

// Several rows sit on either side of a limit. Hours of 2000 and 2000 add up to 4000 and fail,
// while 2000 and 1999 give 3999 and pass: the total must stay below the week, and field 7 takes
// the blame. Margins of 3 and 3 fill a page of 6 and fail, 2 and 3 pass. Bad dates cover month 0
// and 13, day 32, letters, and 29 February in 1990, which is no leap year. Progress entered by
// halves sends the cursor to the missing half: field 9 for hours, field 11 for the percentage.
const validation_case cases[] = {
    // Calendars.
    {"calendar passes", form_custom_calendar, &calendar_base, {}, 0, nullptr},
    {"negative day hours",
     form_custom_calendar,
     &calendar_base,
     {{8, "-100"}},
     8,
     "Hours Per Working Day must be greater than or equal to 0"},
    {"29 February 1990",
     form_default_calendar,
     &calendar_base,
     {{10, "022990"}},
     10,
     "Date invalid"},
    {"a later holiday date",
     form_custom_calendar,
     &calendar_base,
     {{12, "010190"}, {14, "133190"}},
     14,
     "Date invalid"},
    // File details.
    {"eight question marks", form_file_details, &file_details_base, {{3, "????????"}}, 0, nullptr},
    {"a full stop",
     form_file_details,
     &file_details_base,
     {{3, "PLAN.TSK"}},
     3,
     "Invalid filename"},
    {"an embedded blank",
     form_file_details,
     &file_details_base,
     {{3, "MY PLAN"}},
     3,
     "Invalid filename"},
    {"no name", form_file_details, &file_details_base, {{3, "   "}}, 3, "File Name is required"},
    // General defaults.
    {"negative age",
     form_general_defaults,
     &general_base,
     {{3, " -1"}},
     3,
     "Age Warning Level must be greater than or equal to 0"},
    // Resources.
    {"resource passes, rate 0", form_add_resource, &resource_base, {{5, "    0"}}, 0, nullptr},
    {"no name", form_add_resource, &resource_base, {{1, "  "}}, 1, "Name is required"},
    {"no label", form_add_resource, &resource_base, {{2, ""}}, 2, "Label is required"},
    {"label taken", form_add_resource, &resource_base, {{2, "R01"}}, 2, "Label must be unique"},
    {"label differs in case", form_add_resource, &resource_base, {{2, "r01"}}, 0, nullptr},
    {"no start date", form_add_resource, &resource_base, {{4, ""}}, 4, "Start Date is required"},
    {"bad start date", form_add_resource, &resource_base, {{4, "023127"}}, 4, "Start Date invalid"},
    {"negative rate",
     form_edit_resource,
     &resource_base,
     {{5, " -100"}},
     5,
     "Hourly Rate must be greater than 0"},
    {"negative hours a week",
     form_edit_resource,
     &resource_base,
     {{7, " 100"}, {11, "-100"}},
     11,
     "Duration must be greater than 0"},
    {"total of the work week",
     form_add_resource,
     &resource_base,
     {{7, "2000"}, {25, "2000"}},
     7,
     "Total hours must be less than work week"},
    {"total under the work week",
     form_add_resource,
     &resource_base,
     {{7, "2000"}, {25, "1999"}},
     0,
     nullptr},
    // Task add.
    {"task add passes", form_add_task, &add_task_base, {}, 0, nullptr},
    {"no description", form_add_task, &add_task_base, {{1, ""}}, 1, "Description is required"},
    {"no resource", form_add_task, &add_task_base, {{5, ""}}, 5, "Resource is required"},
    {"bad commit date", form_add_task, &add_task_base, {{9, "000026"}}, 9, "Commit Date invalid"},
    {"no date entered", form_add_task, &add_task_base, {{11, ""}}, 11, "Date Entered is required"},
    {"bad date entered",
     form_add_task,
     &add_task_base,
     {{11, "123226"}},
     11,
     "Date Entered invalid"},
    {"no hours",
     form_add_task,
     &add_task_base,
     {{12, "     0"}},
     12,
     "Estimated working hours required"},
    // Task edit.
    {"task edit passes", form_edit_task, &edit_task_base, {{9, "  1250"}, {11, " 10"}}, 0, nullptr},
    {"edit without description",
     form_edit_task,
     &edit_task_base,
     {{1, ""}},
     1,
     "Description is required"},
    {"edit without resource",
     form_edit_task,
     &edit_task_base,
     {{5, ""}},
     5,
     "Resource is required"},
    {"percent without hours",
     form_edit_task,
     &edit_task_base,
     {{11, " 50"}},
     9,
     "Actual or OT working hours must be entered"},
    {"negative overtime",
     form_edit_task,
     &edit_task_base,
     {{9, "   500"}, {10, "  -100"}, {11, " 10"}},
     9,
     "OT working hours must be greater than 0"},
    {"hours without percent",
     form_edit_task,
     &edit_task_base,
     {{9, "  1250"}},
     11,
     "Percentage complete must be entered"},
    {"negative percent",
     form_edit_task,
     &edit_task_base,
     {{11, "-10"}},
     11,
     "Percentage complete must be greater than 0"},
    {"edit bad commit date",
     form_edit_task,
     &edit_task_base,
     {{12, "130126"}},
     12,
     "Commit Date invalid"},
    // Projects.
    {"no description", form_add_project, &project_base, {{1, ""}}, 1, "Description is required"},
    {"no label", form_edit_project, &project_base, {{2, ""}}, 2, "Label is required"},
    {"project label taken",
     form_add_project,
     &project_base,
     {{2, "RUN"}},
     2,
     "Label must be unique"},
    {"bad project commit date",
     form_add_project,
     &project_base,
     {{4, "12AB26"}},
     4,
     "Commit Date invalid"},
    // Printer driver.
    {"driver passes",
     form_printer_driver,
     &driver_base,
     {{9, " 2"}, {10, " 3"}, {7, " 6"}},
     0,
     nullptr},
    {"bad out file",
     form_printer_driver,
     &driver_base,
     {{6, "OUT=1"}},
     6,
     "Out File name is invalid"},
    {"no lines a page",
     form_printer_driver,
     &driver_base,
     {{7, " 0"}},
     7,
     "Lines/page must be greater than 0"},
    {"negative left margin",
     form_printer_driver,
     &driver_base,
     {{8, "-1"}},
     8,
     "Left Margin must be greater than or equal to 0"},
    {"negative top margin",
     form_printer_driver,
     &driver_base,
     {{9, "-1"}},
     9,
     "Top Margin must be greater than or equal to 0"},
    {"margins fill the page",
     form_printer_driver,
     &driver_base,
     {{7, " 6"}},
     9,
     "Top Margin + Bottom Margin must be less than Lines/page"},
    {"negative bottom margin",
     form_printer_driver,
     &driver_base,
     {{10, "-1"}},
     10,
     "Bottom Margin must be greater than or equal to 0"},
    {"seven lines an inch",
     form_printer_driver,
     &driver_base,
     {{12, "7"}},
     12,
     "Lines/inch must be 6 or 8"},
    {"no lines an inch",
     form_printer_driver,
     &driver_base,
     {{12, ""}},
     12,
     "Lines/inch must be 6 or 8"},
    // Printer options.
    {"printer needs no file", form_printer_options, &options_base, {{9, "8"}}, 0, nullptr},
    {"print file needs its name",
     form_printer_options,
     &options_base,
     {{1, "Print File"}},
     3,
     "Out File name is required"},
    {"ASCII data needs its name",
     form_printer_options,
     &options_base,
     {{1, "ASCII Data"}},
     3,
     "Out File name is required"},
    {"a name with a blank",
     form_printer_options,
     &options_base,
     {{3, "MY FILE"}},
     3,
     "Out File name is invalid"},
    {"options lines a page",
     form_printer_options,
     &options_base,
     {{4, " 0"}},
     4,
     "Lines/page must be greater than 0"},
    {"options left margin",
     form_printer_options,
     &options_base,
     {{5, "-2"}},
     5,
     "Left Margin must be greater than or equal to 0"},
    {"options top margin",
     form_printer_options,
     &options_base,
     {{6, "-2"}},
     6,
     "Top Margin must be greater than or equal to 0"},
    {"options margins fill the page",
     form_printer_options,
     &options_base,
     {{4, " 6"}},
     6,
     "Top Margin + Bottom Margin must be less than Lines/page"},
    {"options bottom margin",
     form_printer_options,
     &options_base,
     {{7, "-2"}},
     7,
     "Bottom Margin must be greater than or equal to 0"},
    {"options lines an inch",
     form_printer_options,
     &options_base,
     {{9, "7"}},
     9,
     "Lines/inch must be 6 or 8"},
};

// Three resources make R01 a taken label and two projects make RUN one. R01 is also the current
// resource, so its rejection on the add form shows that adding makes no exception for the current
// one.
TEST_F(FieldValidation, EveryRuleShowsItsMessageAndSendsTheCursorToItsField) {
    start_plan(3);
    current_resource = 1;
    current_project = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open_with(c.form, *c.base, c.changes);
        // Starting from field 1 makes the later jump to the failing field visible.
        current_field = 1;
        // Taken with the form open, so that one more window means exactly one message box.
        const int form_depth = window_depth();
        const int16_t failing = validate_form();
        EXPECT_EQ(failing, c.failing);
        if (c.failing == 0) {
            EXPECT_EQ(screen_id, screen_form) << dump();
        } else {
            ASSERT_EQ(screen_id, screen_message) << dump();
            EXPECT_TRUE(screen_contains(c.message)) << dump();
            EXPECT_EQ(window_depth(), form_depth + 1) << "one box over the form";
            keys({'x'});
            // Arriving in the failing field runs the usual arrival, so a field with a choice
            // table, such as the resource in field 5, opens it at once. Both screens are right
            // here.
            EXPECT_TRUE(screen_id == screen_form || screen_id == screen_choice) << dump();
            EXPECT_EQ(current_field, c.failing);
            // Even with a table open the cursor stands at the first character of the field.
            EXPECT_EQ(cursor.row, field_table[c.failing].row);
            EXPECT_EQ(cursor.column, field_table[c.failing].column);
        }
        // Removes the form and any table left over it; otherwise the next case would open its form
        // on top of them.
        close_windows_to_outline();
        // Stops at the first failing case, since the state it leaves could make the following ones
        // fail as well.
        if (HasFailure()) break;
    }
}

// Uniqueness on the edit form skips the resource at current_resource. R01 is index 1, the one
// being edited, and passes; R02 belongs to index 2 and is refused.
TEST_F(FieldValidation, TheResourceBeingEditedKeepsItsLabel) {
    start_plan(3);
    current_resource = 1;
    open_with(form_edit_resource, resource_base, {{2, "R01"}});
    EXPECT_EQ(validate_form(), 0);
    open_with(form_edit_resource, resource_base, {{2, "R02"}});
    EXPECT_EQ(validate_form(), 2);
}

// The total has to be strictly less than the week, and with no hours entered 0 is not less than 0.
// The refusal points at field 7, the first of the hours fields.
TEST_F(FieldValidation, AWeekWithoutHoursRefusesEvenAnEmptyResource) {
    start_plan();
    open_with(form_add_resource, resource_base);
    work_week_hours = 0;
    EXPECT_EQ(validate_form(), 7);
    EXPECT_TRUE(screen_contains("Total hours must be less than work week")) << dump();
}

// The hours -500 and 500 cancel to 0, which counts as no hours entered beside a percentage of 10,
// and the negative actual hours break a second rule. Both boxes are put up in one call, the later
// one on top, yet a single field number comes back. In the table of cases 500 and -100 leave 400,
// so just one box appears there.
TEST_F(FieldValidation, ProgressRulesStackTheirBoxesAndCloseOneKeyAtATime) {
    start_plan();
    open_task_edit_form();
    set_field(9, "  -500");
    set_field(10, "   500");
    set_field(11, " 10");
    const int form_depth = window_depth();
    EXPECT_EQ(validate_form(), 9);
    EXPECT_EQ(window_depth(), form_depth + 2) << "two boxes over the form";
    EXPECT_TRUE(screen_contains("Actual working hours must be greater than 0")) << dump();

    // The first key takes away the top box alone and uncovers the one put up before it.
    keys({'x'});
    EXPECT_EQ(screen_id, screen_message) << "the first box is still up";
    EXPECT_EQ(window_depth(), form_depth + 1);
    EXPECT_TRUE(screen_contains("Actual or OT working hours must be entered")) << dump();
    EXPECT_FALSE(screen_contains("Actual working hours must be greater than 0")) << dump();

    // The cursor goes to the field only after the last box has closed.
    keys({'x'});
    EXPECT_EQ(screen_id, screen_form) << dump();
    EXPECT_EQ(window_depth(), form_depth);
    EXPECT_EQ(current_field, 9);
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.row, field_table[9].row);
    EXPECT_EQ(cursor.column, field_table[9].column);
}

// Trimming takes off the trailing blank, tab and blank and fills up with NULs: 9 characters and 31
// NULs make the 40 of the field. It happens before field 4 is found to be bad, and the failure
// does not undo it.
TEST_F(FieldValidation, TrimmingStaysAfterAFailureAndTheNextCheckStartsAgain) {
    start_plan();
    open_with(form_add_project, project_base, {{1, "A project \t "}, {4, "133126"}});
    EXPECT_EQ(validate_form(), 4);
    EXPECT_EQ(field_value(1), std::string("A project") + nuls(31));
    keys({'x'});
    // Field 4 still holds its bad date, so getting 2 back shows that checking does not resume
    // where it last failed.
    set_field(2, "");
    EXPECT_EQ(validate_form(), 2) << "the fields are tested again from the first";
    keys({'x'});
    set_field(2, "NEWPROJ");
    // An empty commit date is accepted; it is checked only when filled.
    set_field(4, "");
    EXPECT_EQ(validate_form(), 0);
}

// The table is closed before the box opens, so the depth stays equal while the screen changes.
// Were it left up, the depth would be one higher and the key would uncover the table again.
TEST_F(FieldValidation, AChoiceTableOverTheFormIsClosedFirst) {
    start_plan(3);
    open_task_edit_form();
    go_to_field(5);
    ASSERT_EQ(screen_id, screen_choice) << dump();
    const int table_depth = window_depth();
    // Written straight into the buffer, so the description becomes empty without leaving field 5
    // or closing its table.
    set_field(1, "");
    EXPECT_EQ(validate_form(), 1);
    EXPECT_EQ(window_depth(), table_depth) << "the table gave way to the box";
    keys({'x'});
    // The cursor goes to field 1, which has no table of its own to open.
    EXPECT_EQ(screen_id, screen_form) << dump();
    EXPECT_EQ(window_depth(), table_depth - 1) << "the table is gone";
}

// Even wholly empty forms pass here, both as a whole and when field 1 is checked alone.
TEST_F(FieldValidation, FormsWithoutRulesPass) {
    start_plan();
    for (int16_t form : {form_classifications, form_add_subtract_hours, form_exit, form_load_file,
                         form_task_fields, form_resource_fields, form_project_fields}) {
        SCOPED_TRACE(form);
        open_with(form, {});
        EXPECT_EQ(validate_form(), 0);
        EXPECT_TRUE(check_field(1));
        // Closes this form before the loop opens the next one.
        close_windows_to_outline();
    }
}

} // namespace
