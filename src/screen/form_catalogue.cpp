/*
 * Builds, at compile time, the constant tables that say where each form's fields, labels and lines
 * stand and how its window is framed. Small helpers make single field descriptors; tables with a
 * regular pattern are filled by loops through field_table_of, and the others are written out by
 * hand behind a count. The catalogue array ties a field table, labels and dividers to a form
 * number, and some forms share one table. form_layout_of hands out an entry and form_buffer_size
 * adds up its field lengths. Labels and fields are matched by screen position alone, so moving one
 * means moving the other.
 */
#include "screen/form_catalogue.h"

#include <array>
#include <cstddef>

namespace {

using kind = field_kind;

// The length counts stored characters, which for text is also the number of screen cells. The
// upper flag stays 0 unless the caller passes 1, as upper_text does.
constexpr field_desc text(int row, int column, int length, int upper = 0) {
    // Braces refuse a narrowing conversion, and a parameter is not a constant expression even
    // inside a constexpr function, so each int needs its cast.
    return {static_cast<int16_t>(row),
            static_cast<int16_t>(column),
            static_cast<int16_t>(length),
            static_cast<int16_t>(upper),
            kind::text,
            0};
}
constexpr field_desc upper_text(int row, int column, int length) {
    return text(row, column, length, 1);
}
// The length counts the digits kept in the buffer, without the point. draw_field adds the point on
// screen, so length 6 with 2 decimals holds four whole digits and two decimals but covers seven
// columns.
constexpr field_desc decimal(int row, int column, int length, int decimals) {
    return {static_cast<int16_t>(row),
            static_cast<int16_t>(column),
            static_cast<int16_t>(length),
            0,
            kind::decimal,
            static_cast<int16_t>(decimals)};
}
// With zero decimals draw_field puts no point, so the field covers exactly `length` cells.
constexpr field_desc integer(int row, int column, int length) {
    return decimal(row, column, length, 0);
}
// Six characters are stored but eight cells are drawn, because the slashes are added on screen: a
// date at column 31 covers columns 31 to 38.
constexpr field_desc date(int row, int column) {
    return {static_cast<int16_t>(row), static_cast<int16_t>(column), 6, 0, kind::date, 0};
}
// One byte is stored, but it is drawn as a word three cells wide, so the two cells to the right
// must stay free.
constexpr field_desc yes_no(int row, int column) {
    return {static_cast<int16_t>(row), static_cast<int16_t>(column), 1, 1, kind::yes_no, 0};
}
// One stored byte, drawn as a word padded to eight cells: at column 32 it covers columns 32 to 39.
constexpr field_desc active(int row, int column) {
    return {static_cast<int16_t>(row), static_cast<int16_t>(column), 1, 1, kind::active, 0};
}
// One stored byte, drawn as a word padded to ten cells.
constexpr field_desc mode(int row, int column) {
    return {static_cast<int16_t>(row), static_cast<int16_t>(column), 1, 1, kind::mode, 0};
}
// Element 0 of a table: the field count.
constexpr field_desc count_of(int count) {
    // Only the row is read from this element. In a table written by hand the number must equal the
    // entries that follow: a larger one sends the field loops past the end of the array, a smaller
    // one drops the last fields.
    return {static_cast<int16_t>(count), 0, 0, 0, kind::text, 0};
}

// A table with its count element in front, for the tables built by rule.
template <std::size_t N> struct field_table_of {
    // One element more than N, since the count takes index 0 and the fields run from 1 to N.
    std::array<field_desc, N + 1> entries{};
    // Starts at 1 so that the first add does not overwrite the count.
    std::size_t next = 1;
    constexpr field_table_of() { entries[0] = count_of(static_cast<int>(N)); }
    // N must equal the number of add calls. One call too many writes outside the array, which
    // stops the compile because these tables are constant expressions. One too few compiles and
    // leaves an empty descriptor that the count still includes.
    constexpr void add(field_desc d) { entries[next++] = d; }
};

// Both calendars: the working weekdays under the day names, the hours per
// working day, and twenty holidays in two columns of ten.
constexpr auto calendar_fields = [] {
    // Seven weekdays, one hours field and twenty holidays of two fields each: 7 + 1 + 40 = 48. In
    // the edit buffer they take 7 + 4 + 20 * 26 = 531 bytes.
    field_table_of<48> t;
    // The columns run 18, 22 and so on to 42, under the first letters of the day names. A step of
    // 4 leaves one blank after each three-cell word.
    for (int day = 0; day < 7; ++day)
        t.add(yes_no(8, 18 + 4 * day));
    // Stored as four digits and drawn with a point in columns 62 to 66.
    t.add(decimal(8, 62, 4, 2));
    // Left-hand holidays, fields 9 to 28, with description and date taking turns. The description
    // ends at column 28 and the date starts at 31.
    for (int k = 0; k < 10; ++k) {
        t.add(text(12 + k, 9, 20));
        t.add(date(12 + k, 31));
    }
    // A loop of its own keeps the right-hand holidays as fields 29 to 48. Folding it into the loop
    // above would interleave the two columns and so renumber the fields.
    for (int k = 0; k < 10; ++k) {
        t.add(text(12 + k, 42, 20));
        t.add(date(12 + k, 64));
    }
    // The array is returned by value and kept in a constant at namespace scope, so the pointer the
    // catalogue takes with data() stays valid for the whole run.
    return t.entries;
}();

// The left column is numbered first, fields 1 to 10, then the right one, 11 to 20. The names cover
// columns 23 to 37 and 41 to 55, which leaves column 39 for the divider.
constexpr auto classification_fields = [] {
    field_table_of<20> t;
    for (int k = 0; k < 10; ++k)
        t.add(text(8 + k, 23, 15));
    for (int k = 0; k < 10; ++k)
        t.add(text(8 + k, 41, 15));
    return t.entries;
}();

// clang-format off
constexpr field_desc file_detail_fields[] = {
    count_of(3),
    text(11, 27, 40), // Description
    text(12, 27, 40), // Path
    text(13, 27, 8), // File Name
};

// Without a description the path moves up to row 11 and the name to row 12, one row higher than in
// the file detail table.
constexpr field_desc load_file_fields[] = {
    count_of(2),
    text(11, 27, 40), // Path
    text(12, 27, 8), // File Name
};

// The fields start at different columns so that they all end at column 49: a three-cell switch or
// number starts at 47, the eight-character name at 42. Together they take 1 + 1 + 3 + 8 = 13
// bytes.
constexpr field_desc general_default_fields[] = {
    count_of(4),
    yes_no(10, 47), // Manual Recalc
    yes_no(11, 47), // Auto Update
    integer(12, 47, 3), // Age Warning Level
    text(13, 42, 8), // Printer Driver
};

// Yes/no switches in two columns: `left` rows from `first_row` in column
// `left_column`, then the rest in column `right_column`.
template <std::size_t N>
constexpr auto switch_fields(int first_row, int left, int left_column, int right_column) {
    // N is the total for both columns. `left` must not exceed N, or the first loop would add more
    // fields than the table holds and the compile would stop.
    field_table_of<N> t;
    // Fields are numbered down the left column and then down the right, the same order in which
    // the label tables list their texts.
    for (int k = 0; k < left; ++k) t.add(yes_no(first_row + k, left_column));
    for (int k = 0; k < static_cast<int>(N) - left; ++k) t.add(yes_no(first_row + k, right_column));
    return t.entries;
}
// Fifteen switches in rows 7 to 21 on the left, and the remaining 24 - 15 = 9 in rows 7 to 15 on
// the right.
constexpr auto task_switch_fields = switch_fields<24>(7, 15, 37, 62);
// Five switches on the left and four on the right, both columns starting at row 11.
constexpr auto resource_switch_fields = switch_fields<9>(11, 5, 36, 61);
constexpr auto project_switch_fields = switch_fields<10>(11, 5, 36, 61);

// The project forms; the edit form stands two rows higher.
constexpr auto project_fields(int shift) {
    // The shift is subtracted from each row: the description stands at row 11 with shift 0 and at
    // row 9 with shift 2. The columns are the same in both forms, and each form's label table has
    // to use the shifted rows.
    field_table_of<4> t;
    t.add(text(11 - shift, 27, 40)); // Description
    t.add(text(12 - shift, 27, 10)); // Label
    t.add(text(12 - shift, 49, 10)); // Number
    t.add(date(13 - shift, 29));      // Commit Date
    return t.entries;
}
constexpr auto add_project_fields = project_fields(0);
constexpr auto edit_project_fields = project_fields(2);

constexpr auto resource_fields = [] {
    // Five fields in the head and two for each of ten tasks, 5 + 20 = 25. They take 71 + 10 * 44 =
    // 511 bytes.
    field_table_of<25> t;
    t.add(text(6, 27, 40));      // Name
    t.add(text(7, 27, 10));      // Label
    t.add(text(7, 51, 10));      // Number
    t.add(date(8, 29));          // Start Date
    t.add(decimal(8, 55, 5, 2)); // Hr. Rate
    // The tasks fill rows 11 to 20, right above the total that draw_resource_panel puts in row 21.
    // The point of the hours falls in column 63, as it does in that total.
    for (int k = 0; k < 10; ++k) {
        t.add(text(11 + k, 15, 40));      // unscheduled task k
        t.add(decimal(11 + k, 61, 4, 2)); // its hours a week
    }
    return t.entries;
}();

// The order gives the field numbers, and it is not strictly top to bottom: the upper half goes
// left then right, and so does the lower half. Date Entered in row 14 is therefore field 11, after
// the switch in row 16.
constexpr field_desc add_task_fields[] = {
    count_of(12),
    text(9, 27, 40), // Description
    text(10, 27, 10), // Label
    text(11, 27, 10), // Number
    text(12, 27, 15), // Classification
    text(10, 57, 10), // Resource
    text(11, 57, 10), // Project
    text(12, 57, 10), // Chargeback
    integer(14, 38, 2), // Priority
    date(15, 32), // Commit Date
    yes_no(16, 37), // Adjust Working Hrs?
    date(14, 64), // Date Entered
    decimal(15, 65, 6, 2), // Est. Working Hours
};

// Only the editable values are listed. Date Entered and Est. Working Hours, which are fields of
// the add form, are drawn here by draw_task_panel along with the calculated values, so they have
// labels but no field.
constexpr field_desc edit_task_fields[] = {
    count_of(15),
    text(7, 27, 40), // Description
    text(8, 27, 10), // Label
    text(9, 27, 10), // Number
    text(10, 27, 15), // Classification
    text(8, 57, 10), // Resource
    text(9, 57, 10), // Project
    text(10, 57, 10), // Chargeback
    integer(12, 38, 2), // Priority
    decimal(13, 33, 6, 2), // Act. Working Hours
    decimal(14, 33, 6, 2), // O.T. Working Hours
    integer(15, 37, 3), // Percent Complete
    date(16, 32), // Commit Date
    yes_no(17, 37), // Adjust Working Days
    active(18, 32), // Status
    date(19, 32), // Actual Completion
};

// The settings come first, column by column, and then the control codes with each "on" code
// directly before its "off" code. Control codes use upper_text. In rows 20 and 21 the name at the
// left is itself a field, so those rows have no fixed name label.
constexpr field_desc printer_driver_fields[] = {
    count_of(35),
    text(6, 20, 8), // Name
    text(7, 24, 4), // Port
    text(8, 24, 4), // Speed
    text(9, 23, 5), // Char Format
    text(10, 18, 10), // Out Device
    text(6, 43, 8), // Out File
    integer(7, 49, 2), // Lines/page
    integer(8, 49, 2), // Left Margin
    integer(9, 49, 2), // Top Margin
    integer(10, 49, 2), // Bottom Marg
    text(6, 68, 6), // Page Number
    integer(7, 73, 1), // Lines/inch
    text(8, 64, 10), // Title
    text(9, 64, 10), // Headings
    text(10, 64, 10), // Detail
    upper_text(13, 25, 20), // Initialize
    upper_text(14, 25, 20), // 6 lines/inch
    upper_text(15, 25, 20), // 8 lines/inch
    upper_text(13, 70, 2), // Carriage return
    upper_text(14, 70, 2), // Line feed
    upper_text(15, 70, 2), // Form feed
    upper_text(16, 25, 20), // Expanded on
    upper_text(16, 52, 20), // Expanded off
    upper_text(17, 25, 20), // 10 pitch on
    upper_text(17, 52, 20), // 10 pitch off
    upper_text(18, 25, 20), // 12 pitch on
    upper_text(18, 52, 20), // 12 pitch off
    upper_text(19, 25, 20), // Condensed on
    upper_text(19, 52, 20), // Condensed off
    text(20, 7, 10), // first user code's name
    upper_text(20, 25, 20), // its on code
    upper_text(20, 52, 20), // its off code
    text(21, 7, 10), // second user code's name
    upper_text(21, 25, 20), // its on code
    upper_text(21, 52, 20), // its off code
};

// Start column and length are chosen so that each field ends at column 52: 43 with length 10, 49
// with length 4, 51 with length 2.
constexpr field_desc printer_option_fields[] = {
    count_of(12),
    text(8, 43, 10), // Output Device
    text(9, 49, 4), // Port
    text(10, 45, 8), // Output File Name
    integer(11, 51, 2), // Lines Per Page
    integer(12, 51, 2), // Left Margin
    integer(13, 51, 2), // Top Margin
    integer(14, 51, 2), // Bottom Margin
    text(15, 47, 6), // Page Numbering
    integer(16, 52, 1), // Lines/inch
    text(17, 43, 10), // Title
    text(18, 43, 10), // Headings
    text(19, 43, 10), // Detail
};

// Four whole digits, a point and two decimals in columns 38 to 44.
constexpr field_desc hours_fields[] = {count_of(1), decimal(13, 38, 6, 2)};

// The question in exit_labels ends at column 49, so the answer follows after one blank.
constexpr field_desc exit_fields[] = {count_of(1), yes_no(12, 51)};
// The question ends at column 63 and the answer covers columns 65 to 67, inside the right border
// at 70.
constexpr field_desc overwrite_fields[] = {count_of(1), yes_no(12, 65)};

// The mode, then per colour role its foreground and background names and
// the bright and blink switches.
constexpr auto video_fields = [] {
    // One mode field and four fields for each of thirteen roles: 1 + 13 * 4 = 53.
    field_table_of<53> t;
    t.add(mode(7, 11));
    // Role r stands in row 9 + r and owns fields 2 + 4r to 5 + 4r; for r = 6 these are row 15 and
    // fields 26 to 29. The row texts in video_labels follow the same order, so the two must change
    // together.
    for (int r = 0; r < 13; ++r) {
        t.add(text(9 + r, 43, 7));
        t.add(text(9 + r, 52, 7));
        t.add(yes_no(9 + r, 63));
        t.add(yes_no(9 + r, 70));
    }
    return t.entries;
}();
// clang-format on

// Labels.

constexpr form_label calendar_labels[] = {
    {7, 9, "Working  Sun Mon Tue Wed Thu Fri Sat"},
    {8, 9, "Week"},
    {7, 50, "Hours Per"},
    {8, 50, "Working Day"},
    {10, 9, "SCHEDULED HOLIDAYS"},
    {11, 9, "Description           Date"},
    {11, 42, "Description           Date"},
};

constexpr form_label file_detail_labels[] = {
    {11, 15, "Description"},
    {12, 15, "Path"},
    {13, 15, "File Name"},
};

constexpr form_label load_file_labels[] = {
    {11, 15, "Path"},
    {12, 15, "File Name"},
};

constexpr form_label general_default_labels[] = {
    {10, 27, "Manual Recalc"},
    {11, 27, "Auto Update"},
    {12, 27, "Age Warning Level"},
    {13, 27, "Printer Driver"},
};

// The texts stand in the order of task_switch_fields, fifteen on the left and nine on the right.
// Each must share its row with the switch it names.
constexpr form_label task_switch_labels[] = {
    {7, 17, "Description"},
    {8, 17, "Label"},
    {9, 17, "Number"},
    {10, 17, "Classification"},
    {11, 17, "Resource"},
    {12, 17, "Project"},
    {13, 17, "Chargeback"},
    {14, 17, "Priority"},
    {15, 17, "Act. Working Hours"},
    {16, 17, "O.T. Working Hours"},
    {17, 17, "Percent Complete"},
    {18, 17, "Commit Date"},
    {19, 17, "Adjust Work Days"},
    {20, 17, "Status"},
    {21, 17, "Actual Completion"},
    {7, 42, "Date Entered"},
    {8, 42, "Est. Working Hours"},
    {9, 42, "Adj. Hrs. Remaining"},
    {10, 42, "Age"},
    {11, 42, "Est. Start"},
    {12, 42, "Est. End"},
    {13, 42, "Predicted Cost"},
    {14, 42, "Incurred Cost"},
    {15, 42, "Est. Final Cost"},
};

constexpr form_label resource_switch_labels[] = {
    {11, 16, "Name"},
    {12, 16, "Label"},
    {13, 16, "Number"},
    {14, 16, "Start Date"},
    {15, 16, "Hourly Rate"},
    {11, 41, "Unsch. Task Descs."},
    {12, 41, "Unsch. Task Hours"},
    {13, 41, "Total Unsch. Hours"},
    {14, 41, "Sch. Task Eff."},
};

constexpr form_label project_switch_labels[] = {
    {11, 16, "Description"},         {12, 16, "Label"},          {13, 16, "Number"},
    {14, 16, "Commit Date"},         {15, 16, "Est Start Date"}, {11, 41, "Est End Date"},
    {12, 41, "Act Completion Date"}, {13, 41, "Predicted Cost"}, {14, 41, "Incurred Cost"},
    {15, 41, "Est Final Cost"},
};

constexpr form_label add_project_labels[] = {
    {11, 15, "Description"},
    {12, 15, "Label"},
    {12, 41, "Number"},
    {13, 15, "Commit Date"},
};

// The first four texts belong to the fields of edit_project_fields. The six in rows 13 to 15 name
// values that draw_project_panel draws at rows and columns of its own, so a change of row has to
// be made there too.
constexpr form_label edit_project_labels[] = {
    {9, 15, "Description"},      {10, 15, "Label"},          {10, 41, "Number"},
    {11, 15, "Commit Date"},     {13, 15, "Est Start Date"}, {14, 15, "Est End Date"},
    {15, 15, "Act Completion"},  {13, 41, "Predicted Cost"}, {14, 41, "Incurred Cost"},
    {15, 41, "Est. Final Cost"},
};

// TOTAL and SCHEDULED TASK EFFICIENCY have no field; draw_resource_panel writes their values in
// rows 21 and 22 from column 60. The dollar sign is part of the label and falls in column 53, two
// cells before the rate.
constexpr form_label resource_labels[] = {
    {6, 15, "Name"},       {7, 15, "Label"},         {7, 41, "Number"},
    {8, 15, "Start Date"}, {8, 41, "Hr. Rate    $"}, {10, 15, "Unscheduled Task Description"},
    {10, 59, "Hrs/Week"},  {21, 50, "TOTAL"},        {22, 30, "SCHEDULED TASK EFFICIENCY"},
};

constexpr form_label add_task_labels[] = {
    {9, 11, "Description"},          {10, 11, "Label"},        {11, 11, "Number"},
    {12, 11, "Classification"},      {10, 45, "Resource"},     {11, 45, "Project"},
    {12, 45, "Chargeback"},          {14, 11, "Priority"},     {15, 11, "Commit Date"},
    {16, 11, "Adjust Working Hrs?"}, {14, 42, "Date Entered"}, {15, 42, "Est. Working Hours"},
};

// The fifteen texts at columns 11 and 45 name fields. The nine at column 42 name values that
// draw_task_panel writes in the same rows, 12 to 20, and they have to move together with that
// function.
constexpr form_label edit_task_labels[] = {
    {7, 11, "Description"},
    {8, 11, "Label"},
    {9, 11, "Number"},
    {10, 11, "Classification"},
    {8, 45, "Resource"},
    {9, 45, "Project"},
    {10, 45, "Chargeback"},
    {12, 11, "Priority"},
    {13, 11, "Act. Working Hours"},
    {14, 11, "O.T. Working Hours"},
    {15, 11, "Percent Complete"},
    {16, 11, "Commit Date"},
    {17, 11, "Adjust Working Days"},
    {18, 11, "Status"},
    {19, 11, "Actual Completion"},
    {12, 42, "Date Entered"},
    {13, 42, "Est. Working Hours"},
    {14, 42, "Adj. Hrs. Remaining"},
    {15, 42, "Age (in Cal. Days)"},
    {16, 42, "Est. Start"},
    {17, 42, "Est. End"},
    {18, 42, "Predicted Cost"},
    {19, 42, "Incurred Cost"},
    {20, 42, "Est. Final Cost"},
};

// The "on" and "off" texts go down to row 21, while the names stop at row 19, because the names in
// rows 20 and 21 are typed in as fields.
constexpr form_label printer_driver_labels[] = {
    {6, 7, "Name"},          {7, 7, "Port"},
    {8, 7, "Speed"},         {9, 7, "Char Format"},
    {10, 7, "Out Device"},   {6, 31, "Out File"},
    {7, 31, "Lines/page"},   {8, 31, "Left Margin"},
    {9, 31, "Top Margin"},   {10, 31, "Bottom Marg"},
    {6, 54, "Page Number"},  {7, 54, "Lines/inch"},
    {8, 54, "Title"},        {9, 54, "Headings"},
    {10, 54, "Detail"},      {12, 7, "CONTROL CODES"},
    {13, 7, "Initialize"},   {14, 7, "6 lines/inch"},
    {15, 7, "8 lines/inch"}, {13, 48, "Carriage return"},
    {14, 48, "Line feed"},   {15, 48, "Form feed"},
    {16, 7, "Expanded"},     {17, 7, "10 pitch"},
    {18, 7, "12 pitch"},     {19, 7, "Condensed"},
    {16, 21, "on"},          {17, 21, "on"},
    {18, 21, "on"},          {19, 21, "on"},
    {20, 21, "on"},          {21, 21, "on"},
    {16, 48, "off"},         {17, 48, "off"},
    {18, 48, "off"},         {19, 48, "off"},
    {20, 48, "off"},         {21, 48, "off"},
};

constexpr form_label printer_option_labels[] = {
    {8, 27, "Output Device"},     {9, 27, "Port"},
    {10, 27, "Output File Name"}, {11, 27, "Lines Per Page"},
    {12, 27, "Left Margin"},      {13, 27, "Top Margin"},
    {14, 27, "Bottom Margin"},    {15, 27, "Page Numbering"},
    {16, 27, "Lines/inch"},       {17, 27, "Title"},
    {18, 27, "Headings"},         {19, 27, "Detail"},
};

constexpr form_label exit_labels[] = {{12, 23, "Changes made. Save changes?"}};
constexpr form_label overwrite_labels[] = {
    {12, 12, "File changed on disk since it was loaded. Overwrite?"}};

// The heads in row 8 stand over the four columns of the role table. Texts in brackets continue the
// group named in a row above.
constexpr form_label video_labels[] = {
    {7, 6, "Mode"},
    {8, 43, "FGND"},
    {8, 52, "BGND"},
    {8, 62, "BRIGHT"},
    {8, 69, "BLINK"},
    {9, 6, "Top/Bottom Lines (normal)"},
    {10, 23, "(highlight)"},
    {11, 23, "(conflict/calc)"},
    {12, 6, "Outline Area     (normal)"},
    {13, 23, "(conflict flags)"},
    {14, 23, "(pointer)"},
    {15, 6, "Data Entry       (screens/labels)"},
    {16, 23, "(entry fields)"},
    {17, 23, "(protected fields)"},
    {18, 6, "Choice Tables    (normal)"},
    {19, 23, "(pointer)"},
    {20, 6, "Error Messages"},
    {21, 6, "Help Screens"},
};

// Dividers.
constexpr form_divider calendar_dividers[] = {{40, 11, 22}};
// It starts on the separator at row 7 and ends on the bottom border at row 18, so draw_divider
// gives it a tee at both ends.
constexpr form_divider classification_dividers[] = {{39, 7, 18}};
constexpr form_divider add_task_dividers[] = {{41, 13, 17}};
constexpr form_divider edit_task_dividers[] = {{41, 11, 21}};
// Two lines split the settings into three columns. They end on the separator at row 11, not on the
// border, so the control codes below have the full width.
constexpr form_divider printer_driver_dividers[] = {{29, 5, 11}, {52, 5, 11}};

// Colour role numbers that draw_form_frame passes to set_role_colours. Only the hours form, which
// opens over the task edit form, uses popup_role.
constexpr int16_t labels_role = 6, popup_role = 9;

// The catalogue, by form number.
const form_layout catalogue[form_count] = {
    // 0
    {.top = 4,
     .left = 7,
     .bottom = 22,
     .right = 73,
     .separators = {6, 9},
     .separator_count = 2,
     .dividers = calendar_dividers,
     .title = "CUSTOM CALENDAR",
     .inverse_title = true,
     .labels = calendar_labels,
     .hint_row = 3,
     .hint_column = 36,
     .role = labels_role,
     .fields = calendar_fields.data()},
    // 1
    {.top = 8,
     .left = 13,
     .bottom = 14,
     .right = 68,
     .separators = {10},
     .separator_count = 1,
     .title = "FILE DETAILS",
     .labels = file_detail_labels,
     .hint_row = 7,
     .hint_column = 36,
     .role = labels_role,
     .fields = file_detail_fields},
    // 2
    {.top = 7,
     .left = 25,
     .bottom = 14,
     .right = 51,
     .separators = {9},
     .separator_count = 1,
     .title = "GENERAL DEFAULTS",
     .labels = general_default_labels,
     .hint_row = 6,
     .hint_column = 46,
     .role = labels_role,
     .fields = general_default_fields},
    // 3
    {.top = 4,
     .left = 7,
     .bottom = 22,
     .right = 73,
     .separators = {6, 9},
     .separator_count = 2,
     .dividers = calendar_dividers,
     .title = "DEFAULT CALENDAR",
     .inverse_title = true,
     .labels = calendar_labels,
     .hint_row = 3,
     .hint_column = 36,
     .role = labels_role,
     .fields = calendar_fields.data()},
    // 4
    {.top = 5,
     .left = 21,
     .bottom = 18,
     .right = 57,
     .separators = {7},
     .separator_count = 1,
     .dividers = classification_dividers,
     .title = "TASK CLASSIFICATIONS",
     .hint_row = 4,
     .hint_column = 45,
     .role = labels_role,
     .fields = classification_fields.data()},
    // 5
    {.top = 3,
     .left = 13,
     .bottom = 23,
     .right = 68,
     .separators = {5, 9},
     .separator_count = 2,
     .title = "RESOURCE DETAILS",
     .labels = resource_labels,
     .hint_row = 2,
     .hint_column = 34,
     .role = labels_role,
     .fields = resource_fields.data()},
    // 6
    {.top = 3,
     .left = 13,
     .bottom = 23,
     .right = 68,
     .separators = {5, 9},
     .separator_count = 2,
     .title = "RESOURCE DETAILS",
     .labels = resource_labels,
     .hint_row = 2,
     .hint_column = 34,
     .role = labels_role,
     .fields = resource_fields.data()},
    // 7
    {.top = 6,
     .left = 9,
     .bottom = 17,
     .right = 73,
     .separators = {8, 13},
     .separator_count = 2,
     .dividers = add_task_dividers,
     .title = "TASK DETAILS (ADD)",
     .labels = add_task_labels,
     .hint_row = 5,
     .hint_column = 37,
     .role = labels_role,
     .fields = add_task_fields},
    // 8
    {.top = 4,
     .left = 9,
     .bottom = 21,
     .right = 73,
     .separators = {6, 11},
     .separator_count = 2,
     .dividers = edit_task_dividers,
     .title = "TASK DETAILS (EDIT)",
     .labels = edit_task_labels,
     .hint_row = 3,
     .hint_column = 37,
     .role = labels_role,
     .fields = edit_task_fields},
    // 9
    {.top = 8,
     .left = 13,
     .bottom = 14,
     .right = 68,
     .separators = {10},
     .separator_count = 1,
     .title = "PROJECT DETAILS",
     .labels = add_project_labels,
     .hint_row = 7,
     .hint_column = 36,
     .role = labels_role,
     .fields = add_project_fields.data()},
    // 10
    {.top = 6,
     .left = 13,
     .bottom = 16,
     .right = 68,
     .separators = {8, 12},
     .separator_count = 2,
     .title = "PROJECT DETAILS (EDIT)",
     .labels = edit_project_labels,
     .hint_row = 5,
     .hint_column = 43,
     .role = labels_role,
     .fields = edit_project_fields.data()},
    // 11
    {.top = 3,
     .left = 5,
     .bottom = 22,
     .right = 75,
     .separators = {5, 11},
     .separator_count = 2,
     .dividers = printer_driver_dividers,
     .title = "PRINTER DRIVER CONFIGURATION",
     .labels = printer_driver_labels,
     .hint_row = 2,
     .hint_column = 42,
     .role = labels_role,
     .fields = printer_driver_fields},
    // 12
    {.top = 5,
     .left = 25,
     .bottom = 20,
     .right = 54,
     .separators = {7},
     .separator_count = 1,
     .title = "PRINTER OPTIONS",
     .labels = printer_option_labels,
     .hint_row = 3,
     .hint_column = 44,
     .role = labels_role,
     .fields = printer_option_fields},
    // 13, over the task edit form that opened it
    {.top = 10,
     .left = 30,
     .bottom = 14,
     .right = 51,
     .separators = {12},
     .separator_count = 1,
     .title = "ADD/SUBTRACT HOURS",
     .role = popup_role,
     .keeps_windows = true,
     .fields = hours_fields},
    // 14, over the File menu
    {.top = 9,
     .left = 21,
     .bottom = 13,
     .right = 55,
     .separators = {11},
     .separator_count = 1,
     .title = "EXIT",
     .labels = exit_labels,
     .hint_row = 8,
     .hint_column = 31,
     .role = labels_role,
     .keeps_windows = true,
     .fields = exit_fields},
    // 15
    {.top = 8,
     .left = 13,
     .bottom = 13,
     .right = 68,
     .separators = {10},
     .separator_count = 1,
     .title = "LOAD FILE DETAILS",
     .labels = load_file_labels,
     .hint_row = 7,
     .hint_column = 36,
     .role = labels_role,
     .fields = load_file_fields},
    // 16
    {.top = 4,
     .left = 15,
     .bottom = 22,
     .right = 66,
     .separators = {6},
     .separator_count = 1,
     .title = "TASK FIELDS DISPLAYED IN OUTLINE",
     .labels = task_switch_labels,
     .hint_row = 18,
     .hint_column = 44,
     .role = labels_role,
     .fields = task_switch_fields.data()},
    // 17, over the Configure menu
    {.top = 4,
     .left = 4,
     .bottom = 22,
     .right = 77,
     .separators = {6},
     .separator_count = 1,
     .title = "VIDEO CONFIGURATION",
     .labels = video_labels,
     .hint_row = 3,
     .hint_column = 31,
     .role = labels_role,
     .keeps_windows = true,
     .fields = video_fields.data()},
    // 18
    {.top = 8,
     .left = 14,
     .bottom = 16,
     .right = 65,
     .separators = {10},
     .separator_count = 1,
     .title = "RESOURCE FIELDS DISPLAYED IN OUTLINE",
     .labels = resource_switch_labels,
     .hint_row = 6,
     .hint_column = 33,
     .role = labels_role,
     .fields = resource_switch_fields.data()},
    // 19
    {.top = 8,
     .left = 14,
     .bottom = 16,
     .right = 65,
     .separators = {10},
     .separator_count = 1,
     .title = "PROJECT FIELDS DISPLAYED IN OUTLINE",
     .labels = project_switch_labels,
     .hint_row = 6,
     .hint_column = 33,
     .role = labels_role,
     .fields = project_switch_fields.data()},
    // 20, asked before a save would overwrite a file another program wrote
    {.top = 9,
     .left = 10,
     .bottom = 13,
     .right = 70,
     .separators = {11},
     .separator_count = 1,
     .title = "FILE CHANGED",
     .labels = overwrite_labels,
     .hint_row = 8,
     .hint_column = 26,
     .role = labels_role,
     .keeps_windows = true,
     .fields = overwrite_fields},
};

} // namespace

// Returns a reference into the constant catalogue, so the caller may keep it and must not free it.
const form_layout& form_layout_of(int16_t form) {
    // A number outside 0 to 20 gets the layout of form 0, so the index below stays inside the
    // array.
    if (form < 0 || form >= form_count) form = 0;
    return catalogue[form];
}

// Adds the stored lengths only; points, slashes and display words take no bytes. The general
// defaults give 1 + 1 + 3 + 8 = 13.
int form_buffer_size(const form_layout& layout) {
    int size = 0;
    // Starts at 1 because element 0 is the count, and includes the last number because fields are
    // counted from 1.
    for (int n = 1; n <= layout.fields[0].row; ++n)
        size += layout.fields[n].length;
    return size;
}
