#include "screen/form_catalogue.h"

#include <array>
#include <cstddef>

namespace {

using kind = field_kind;

constexpr field_desc text(int row, int column, int length, int upper = 0) {
    return {static_cast<int16_t>(row), static_cast<int16_t>(column), static_cast<int16_t>(length),
            static_cast<int16_t>(upper), kind::text, 0};
}
constexpr field_desc upper_text(int row, int column, int length) {
    return text(row, column, length, 1);
}
constexpr field_desc decimal(int row, int column, int length, int decimals) {
    return {static_cast<int16_t>(row), static_cast<int16_t>(column), static_cast<int16_t>(length),
            0, kind::decimal, static_cast<int16_t>(decimals)};
}
constexpr field_desc integer(int row, int column, int length) {
    return decimal(row, column, length, 0);
}
constexpr field_desc date(int row, int column) {
    return {static_cast<int16_t>(row), static_cast<int16_t>(column), 6, 0, kind::date, 0};
}
constexpr field_desc yes_no(int row, int column) {
    return {static_cast<int16_t>(row), static_cast<int16_t>(column), 1, 1, kind::yes_no, 0};
}
constexpr field_desc active(int row, int column) {
    return {static_cast<int16_t>(row), static_cast<int16_t>(column), 1, 1, kind::active, 0};
}
constexpr field_desc mode(int row, int column) {
    return {static_cast<int16_t>(row), static_cast<int16_t>(column), 1, 1, kind::mode, 0};
}
// Element 0 of a table: the field count.
constexpr field_desc count_of(int count) {
    return {static_cast<int16_t>(count), 0, 0, 0, kind::text, 0};
}

// A table with its count element in front, for the tables built by rule.
template <std::size_t N> struct field_table_of {
    std::array<field_desc, N + 1> entries{};
    std::size_t next = 1;
    constexpr field_table_of() { entries[0] = count_of(static_cast<int>(N)); }
    constexpr void add(field_desc d) { entries[next++] = d; }
};

// Both calendars: the working weekdays under the day names, the hours per
// working day, and twenty holidays in two columns of ten.
constexpr auto calendar_fields = [] {
    field_table_of<48> t;
    for (int day = 0; day < 7; ++day) t.add(yes_no(8, 18 + 4 * day));
    t.add(decimal(8, 62, 4, 2));
    for (int k = 0; k < 10; ++k) {
        t.add(text(12 + k, 9, 20));
        t.add(date(12 + k, 31));
    }
    for (int k = 0; k < 10; ++k) {
        t.add(text(12 + k, 42, 20));
        t.add(date(12 + k, 64));
    }
    return t.entries;
}();

constexpr auto classification_fields = [] {
    field_table_of<20> t;
    for (int k = 0; k < 10; ++k) t.add(text(8 + k, 23, 15));
    for (int k = 0; k < 10; ++k) t.add(text(8 + k, 41, 15));
    return t.entries;
}();

constexpr field_desc file_detail_fields[] = {
    count_of(3), text(11, 27, 40), text(12, 27, 40), text(13, 27, 8),
};

constexpr field_desc load_file_fields[] = {
    count_of(2),
    text(11, 27, 40),
    text(12, 27, 8),
};

constexpr field_desc general_default_fields[] = {
    count_of(4), yes_no(10, 47), yes_no(11, 47), integer(12, 47, 3), text(13, 42, 8),
};

// Yes/no switches in two columns: `left` rows from `first_row` in column
// `left_column`, then the rest in column `right_column`.
template <std::size_t N>
constexpr auto switch_fields(int first_row, int left, int left_column, int right_column) {
    field_table_of<N> t;
    for (int k = 0; k < left; ++k) t.add(yes_no(first_row + k, left_column));
    for (int k = 0; k < static_cast<int>(N) - left; ++k) t.add(yes_no(first_row + k, right_column));
    return t.entries;
}
constexpr auto task_switch_fields = switch_fields<24>(7, 15, 37, 62);
constexpr auto resource_switch_fields = switch_fields<9>(11, 5, 36, 61);
constexpr auto project_switch_fields = switch_fields<10>(11, 5, 36, 61);

// The project forms; the edit form stands two rows higher.
constexpr auto project_fields(int shift) {
    field_table_of<4> t;
    t.add(text(11 - shift, 27, 40));
    t.add(text(12 - shift, 27, 10));
    t.add(text(12 - shift, 49, 10));
    t.add(date(13 - shift, 29));
    return t.entries;
}
constexpr auto add_project_fields = project_fields(0);
constexpr auto edit_project_fields = project_fields(2);

constexpr auto resource_fields = [] {
    field_table_of<25> t;
    t.add(text(6, 27, 40));
    t.add(text(7, 27, 10));
    t.add(text(7, 51, 10));
    t.add(date(8, 29));
    t.add(decimal(8, 55, 5, 2));
    for (int k = 0; k < 10; ++k) {
        t.add(text(11 + k, 15, 40));
        t.add(decimal(11 + k, 61, 4, 2));
    }
    return t.entries;
}();

constexpr field_desc add_task_fields[] = {
    count_of(12),
    text(9, 27, 40),
    text(10, 27, 10),
    text(11, 27, 10),
    text(12, 27, 15),
    text(10, 57, 10),
    text(11, 57, 10),
    text(12, 57, 10),
    integer(14, 38, 2),
    date(15, 32),
    yes_no(16, 37),
    date(14, 64),
    decimal(15, 65, 6, 2),
};

constexpr field_desc edit_task_fields[] = {
    count_of(15),
    text(7, 27, 40),
    text(8, 27, 10),
    text(9, 27, 10),
    text(10, 27, 15),
    text(8, 57, 10),
    text(9, 57, 10),
    text(10, 57, 10),
    integer(12, 38, 2),
    decimal(13, 33, 6, 2),
    decimal(14, 33, 6, 2),
    integer(15, 37, 3),
    date(16, 32),
    yes_no(17, 37),
    active(18, 32),
    date(19, 32),
};

constexpr field_desc printer_driver_fields[] = {
    count_of(35),
    text(6, 20, 8),
    text(7, 24, 4),
    text(8, 24, 4),
    text(9, 23, 5),
    text(10, 18, 10),
    text(6, 43, 8),
    integer(7, 49, 2),
    integer(8, 49, 2),
    integer(9, 49, 2),
    integer(10, 49, 2),
    text(6, 68, 6),
    integer(7, 73, 1),
    text(8, 64, 10),
    text(9, 64, 10),
    text(10, 64, 10),
    upper_text(13, 25, 20),
    upper_text(14, 25, 20),
    upper_text(15, 25, 20),
    upper_text(13, 70, 2),
    upper_text(14, 70, 2),
    upper_text(15, 70, 2),
    upper_text(16, 25, 20),
    upper_text(16, 52, 20),
    upper_text(17, 25, 20),
    upper_text(17, 52, 20),
    upper_text(18, 25, 20),
    upper_text(18, 52, 20),
    upper_text(19, 25, 20),
    upper_text(19, 52, 20),
    text(20, 7, 10),
    upper_text(20, 25, 20),
    upper_text(20, 52, 20),
    text(21, 7, 10),
    upper_text(21, 25, 20),
    upper_text(21, 52, 20),
};

constexpr field_desc printer_option_fields[] = {
    count_of(12),
    text(8, 43, 10),
    text(9, 49, 4),
    text(10, 45, 8),
    integer(11, 51, 2),
    integer(12, 51, 2),
    integer(13, 51, 2),
    integer(14, 51, 2),
    text(15, 47, 6),
    integer(16, 52, 1),
    text(17, 43, 10),
    text(18, 43, 10),
    text(19, 43, 10),
};

constexpr field_desc hours_fields[] = {count_of(1), decimal(13, 38, 6, 2)};

constexpr field_desc exit_fields[] = {count_of(1), yes_no(12, 51)};

// The mode, then per colour role its foreground and background names and
// the bright and blink switches.
constexpr auto video_fields = [] {
    field_table_of<53> t;
    t.add(mode(7, 11));
    for (int r = 0; r < 13; ++r) {
        t.add(text(9 + r, 43, 7));
        t.add(text(9 + r, 52, 7));
        t.add(yes_no(9 + r, 63));
        t.add(yes_no(9 + r, 70));
    }
    return t.entries;
}();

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
    {11, 16, "Description"},
    {12, 16, "Label"},
    {13, 16, "Number"},
    {14, 16, "Commit Date"},
    {15, 16, "Est Start Date"},
    {11, 41, "Est End Date"},
    {12, 41, "Act Completion Date"},
    {13, 41, "Predicted Cost"},
    {14, 41, "Incurred Cost"},
    {15, 41, "Est Final Cost"},
};

constexpr form_label add_project_labels[] = {
    {11, 15, "Description"},
    {12, 15, "Label"},
    {12, 41, "Number"},
    {13, 15, "Commit Date"},
};

constexpr form_label edit_project_labels[] = {
    {9, 15, "Description"},     {10, 15, "Label"},         {10, 41, "Number"},
    {11, 15, "Commit Date"},    {13, 15, "Est Start Date"}, {14, 15, "Est End Date"},
    {15, 15, "Act Completion"}, {13, 41, "Predicted Cost"}, {14, 41, "Incurred Cost"},
    {15, 41, "Est. Final Cost"},
};

constexpr form_label resource_labels[] = {
    {6, 15, "Name"},
    {7, 15, "Label"},
    {7, 41, "Number"},
    {8, 15, "Start Date"},
    {8, 41, "Hr. Rate    $"},
    {10, 15, "Unscheduled Task Description"},
    {10, 59, "Hrs/Week"},
    {21, 50, "TOTAL"},
    {22, 30, "SCHEDULED TASK EFFICIENCY"},
};

constexpr form_label add_task_labels[] = {
    {9, 11, "Description"},
    {10, 11, "Label"},
    {11, 11, "Number"},
    {12, 11, "Classification"},
    {10, 45, "Resource"},
    {11, 45, "Project"},
    {12, 45, "Chargeback"},
    {14, 11, "Priority"},
    {15, 11, "Commit Date"},
    {16, 11, "Adjust Working Hrs?"},
    {14, 42, "Date Entered"},
    {15, 42, "Est. Working Hours"},
};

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

constexpr form_label printer_driver_labels[] = {
    {6, 7, "Name"},
    {7, 7, "Port"},
    {8, 7, "Speed"},
    {9, 7, "Char Format"},
    {10, 7, "Out Device"},
    {6, 31, "Out File"},
    {7, 31, "Lines/page"},
    {8, 31, "Left Margin"},
    {9, 31, "Top Margin"},
    {10, 31, "Bottom Marg"},
    {6, 54, "Page Number"},
    {7, 54, "Lines/inch"},
    {8, 54, "Title"},
    {9, 54, "Headings"},
    {10, 54, "Detail"},
    {12, 7, "CONTROL CODES"},
    {13, 7, "Initialize"},
    {14, 7, "6 lines/inch"},
    {15, 7, "8 lines/inch"},
    {13, 48, "Carriage return"},
    {14, 48, "Line feed"},
    {15, 48, "Form feed"},
    {16, 7, "Expanded"},
    {17, 7, "10 pitch"},
    {18, 7, "12 pitch"},
    {19, 7, "Condensed"},
    {16, 21, "on"},
    {17, 21, "on"},
    {18, 21, "on"},
    {19, 21, "on"},
    {20, 21, "on"},
    {21, 21, "on"},
    {16, 48, "off"},
    {17, 48, "off"},
    {18, 48, "off"},
    {19, 48, "off"},
    {20, 48, "off"},
    {21, 48, "off"},
};

constexpr form_label printer_option_labels[] = {
    {8, 27, "Output Device"},
    {9, 27, "Port"},
    {10, 27, "Output File Name"},
    {11, 27, "Lines Per Page"},
    {12, 27, "Left Margin"},
    {13, 27, "Top Margin"},
    {14, 27, "Bottom Margin"},
    {15, 27, "Page Numbering"},
    {16, 27, "Lines/inch"},
    {17, 27, "Title"},
    {18, 27, "Headings"},
    {19, 27, "Detail"},
};

constexpr form_label exit_labels[] = {{12, 23, "Changes made. Save changes?"}};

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
constexpr form_divider classification_dividers[] = {{39, 7, 18}};
constexpr form_divider add_task_dividers[] = {{41, 13, 17}};
constexpr form_divider edit_task_dividers[] = {{41, 11, 21}};
constexpr form_divider printer_driver_dividers[] = {{29, 5, 11}, {52, 5, 11}};

template <std::size_t N> constexpr int16_t size_of(const form_label (&)[N]) {
    return static_cast<int16_t>(N);
}
template <std::size_t N> constexpr int16_t size_of(const form_divider (&)[N]) {
    return static_cast<int16_t>(N);
}
#define LABELS(a) a, size_of(a)
#define DIVIDERS(a) a, size_of(a)
#define NO_DIVIDERS nullptr, 0
#define NO_LABELS nullptr, 0

constexpr int16_t labels_role = 6, popup_role = 9;

// The catalogue, by form number.
const form_layout catalogue[form_count] = {
    // 0 CUSTOM CALENDAR
    {4, 7, 22, 73, {6, 9}, 2, DIVIDERS(calendar_dividers), "CUSTOM CALENDAR", true,
     LABELS(calendar_labels), 3, 36, labels_role, false, calendar_fields.data()},
    // 1 FILE DETAILS
    {8, 13, 14, 68, {10, 0}, 1, NO_DIVIDERS, "FILE DETAILS", false, LABELS(file_detail_labels), 7,
     36, labels_role, false, file_detail_fields},
    // 2 GENERAL DEFAULTS
    {7, 25, 14, 51, {9, 0}, 1, NO_DIVIDERS, "GENERAL DEFAULTS", false,
     LABELS(general_default_labels), 6, 46, labels_role, false, general_default_fields},
    // 3 DEFAULT CALENDAR
    {4, 7, 22, 73, {6, 9}, 2, DIVIDERS(calendar_dividers), "DEFAULT CALENDAR", true,
     LABELS(calendar_labels), 3, 36, labels_role, false, calendar_fields.data()},
    // 4 TASK CLASSIFICATIONS
    {5, 21, 18, 57, {7, 0}, 1, DIVIDERS(classification_dividers), "TASK CLASSIFICATIONS", false,
     NO_LABELS, 4, 45, labels_role, false, classification_fields.data()},
    // 5 RESOURCE DETAILS (a new resource)
    {3, 13, 23, 68, {5, 9}, 2, NO_DIVIDERS, "RESOURCE DETAILS", false, LABELS(resource_labels), 2,
     34, labels_role, false, resource_fields.data()},
    // 6 RESOURCE DETAILS (the current resource)
    {3, 13, 23, 68, {5, 9}, 2, NO_DIVIDERS, "RESOURCE DETAILS", false, LABELS(resource_labels), 2,
     34, labels_role, false, resource_fields.data()},
    // 7 TASK DETAILS (ADD)
    {6, 9, 17, 73, {8, 13}, 2, DIVIDERS(add_task_dividers), "TASK DETAILS (ADD)", false,
     LABELS(add_task_labels), 5, 37, labels_role, false, add_task_fields},
    // 8 TASK DETAILS (EDIT)
    {4, 9, 21, 73, {6, 11}, 2, DIVIDERS(edit_task_dividers), "TASK DETAILS (EDIT)", false,
     LABELS(edit_task_labels), 3, 37, labels_role, false, edit_task_fields},
    // 9 PROJECT DETAILS
    {8, 13, 14, 68, {10, 0}, 1, NO_DIVIDERS, "PROJECT DETAILS", false, LABELS(add_project_labels),
     7, 36, labels_role, false, add_project_fields.data()},
    // 10 PROJECT DETAILS (EDIT)
    {6, 13, 16, 68, {8, 12}, 2, NO_DIVIDERS, "PROJECT DETAILS (EDIT)", false,
     LABELS(edit_project_labels), 5, 43, labels_role, false, edit_project_fields.data()},
    // 11 PRINTER DRIVER CONFIGURATION
    {3, 5, 22, 75, {5, 11}, 2, DIVIDERS(printer_driver_dividers), "PRINTER DRIVER CONFIGURATION",
     false, LABELS(printer_driver_labels), 2, 42, labels_role, false, printer_driver_fields},
    // 12 PRINTER OPTIONS
    {5, 25, 20, 54, {7, 0}, 1, NO_DIVIDERS, "PRINTER OPTIONS", false,
     LABELS(printer_option_labels), 3, 44, labels_role, false, printer_option_fields},
    // 13 ADD/SUBTRACT HOURS, over the task edit form
    {10, 30, 14, 51, {12, 0}, 1, NO_DIVIDERS, "ADD/SUBTRACT HOURS", false, NO_LABELS, 0, 0,
     popup_role, true, hours_fields},
    // 14 EXIT, over the File menu
    {9, 21, 13, 55, {11, 0}, 1, NO_DIVIDERS, "EXIT", false, LABELS(exit_labels), 8, 31,
     labels_role, true, exit_fields},
    // 15 LOAD FILE DETAILS
    {8, 13, 13, 68, {10, 0}, 1, NO_DIVIDERS, "LOAD FILE DETAILS", false, LABELS(load_file_labels),
     7, 36, labels_role, false, load_file_fields},
    // 16 TASK FIELDS DISPLAYED IN OUTLINE
    {4, 15, 22, 66, {6, 0}, 1, NO_DIVIDERS, "TASK FIELDS DISPLAYED IN OUTLINE", false,
     LABELS(task_switch_labels), 18, 44, labels_role, false, task_switch_fields.data()},
    // 17 VIDEO CONFIGURATION, over the Configure menu
    {4, 4, 22, 77, {6, 0}, 1, NO_DIVIDERS, "VIDEO CONFIGURATION", false, LABELS(video_labels), 3,
     31, labels_role, true, video_fields.data()},
    // 18 RESOURCE FIELDS DISPLAYED IN OUTLINE
    {8, 14, 16, 65, {10, 0}, 1, NO_DIVIDERS, "RESOURCE FIELDS DISPLAYED IN OUTLINE", false,
     LABELS(resource_switch_labels), 6, 33, labels_role, false, resource_switch_fields.data()},
    // 19 PROJECT FIELDS DISPLAYED IN OUTLINE
    {8, 14, 16, 65, {10, 0}, 1, NO_DIVIDERS, "PROJECT FIELDS DISPLAYED IN OUTLINE", false,
     LABELS(project_switch_labels), 6, 33, labels_role, false, project_switch_fields.data()},
};

} // namespace

const form_layout& form_layout_of(int16_t form) {
    if (form < 0 || form >= form_count) form = 0;
    return catalogue[form];
}

int form_buffer_size(const form_layout& layout) {
    int size = 0;
    for (int n = 1; n <= layout.fields[0].row; ++n) size += layout.fields[n].length;
    return size;
}
