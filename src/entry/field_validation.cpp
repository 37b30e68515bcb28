#include "entry/field_validation.h"

#include <cstring>
#include <span>

#include "data/tables.h"
#include "entry/choice_tables.h"
#include "sched/calendar.h"
#include "sched/dates.h"
#include "screen/boxes.h"
#include "screen/form_model.h"
#include "screen/screen_state.h"

namespace {

// The resource forms' display-only total of the ten Hrs/Week fields; a
// failure of it sends the cursor to the first of them.
constexpr int16_t resource_total_field = 26;
constexpr int16_t first_hours_field = 7;

char* field_text(int16_t n) {
    return edit_buffer + field_offset_of(n);
}

int field_width(int16_t n) {
    return n >= 1 && n <= field_count ? field_table[n].length : 0;
}

bool graphic(char c) {
    return c >= 0x21 && c <= 0x7E;
}

// From the field's last character leftwards, every non-graphic character
// becomes NUL until a graphic one is met.
void trim(int16_t n) {
    char* text = field_text(n);
    for (int i = field_width(n) - 1; i >= 0 && !graphic(text[i]); --i)
        text[i] = '\0';
}

bool empty(int16_t n) {
    return field_width(n) == 0 || field_text(n)[0] == '\0';
}

// The field's characters read as a signed decimal number: leading blanks
// skipped, an optional sign, digits with an optional point; reading stops
// at any other character, a NUL or the end of the field. No number reads
// as 0. Decimal fields come back in their stored hundredths.
double value(int16_t n) {
    const char* text = field_text(n);
    const int width = field_width(n);
    int i = 0;
    while (i < width && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < width && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double number = 0;
    double scale = 0; // 0 before the point, then the weight of the next digit
    for (; i < width; ++i) {
        const char c = text[i];
        if (c == '.' && scale == 0) {
            scale = 0.1;
        } else if (c >= '0' && c <= '9') {
            if (scale == 0) {
                number = number * 10 + (c - '0');
            } else {
                number += (c - '0') * scale;
                scale /= 10;
            }
        } else {
            break;
        }
    }
    return negative ? -number : number;
}

bool valid_date(int16_t n) {
    char date[6] = {};
    std::memcpy(date, field_text(n), field_width(n) < 6 ? static_cast<size_t>(field_width(n)) : 6);
    return date_is_valid(date);
}

// The first 8 characters, up to a NUL, are graphic and none of the
// characters a DOS file name cannot hold; an empty name is valid.
bool valid_file_name(int16_t n) {
    static const char refused[] = ".\"/\\[]:|<>+=;,";
    const char* text = field_text(n);
    const int width = field_width(n) < 8 ? field_width(n) : 8;
    for (int i = 0; i < width && text[i] != '\0'; ++i)
        if (!graphic(text[i]) || std::strchr(refused, text[i]) != nullptr) return false;
    return true;
}

// Labels compare over at most 10 characters, up to the first NUL, letter
// case counting.
bool same_label(const char* a, const char* b) {
    return std::strncmp(a, b, 10) == 0;
}

// No record other than the one being edited (none on the add forms) has
// the field's label.
template <class Record>
bool unique_label(int16_t n, const Record* table, int16_t count, int16_t editing) {
    char label[11] = {};
    std::memcpy(label, field_text(n), 10);
    for (int16_t i = 0; i < count; ++i)
        if (i != editing && same_label(table[i].label, label)) return false;
    return true;
}

// A rule that holds passes; one that is broken shows its message.
bool rule(bool holds, const char* message) {
    if (!holds) error_box(message);
    return holds;
}

bool check_calendar(int16_t n) {
    if (n == 8)
        return rule(value(n) / 100 >= 0,
                    "Hours Per Working Day must be greater than or equal to 0");
    if (n >= 10 && n <= 48 && n % 2 == 0) return rule(empty(n) || valid_date(n), "Date invalid");
    return true;
}

bool check_file_details(int16_t n) {
    if (n != 3) return true;
    return rule(valid_file_name(n), "Invalid filename") && rule(!empty(n), "File Name is required");
}

bool check_general_defaults(int16_t n) {
    if (n != 3) return true;
    return rule(value(n) >= 0, "Age Warning Level must be greater than or equal to 0");
}

// The ten Hrs/Week values, each as the rule reads it, in hours.
double total_hours_a_week() {
    double total = 0;
    for (int16_t n = first_hours_field; n <= 25; n += 2)
        total += value(n) / 100;
    return total;
}

bool check_resource(int16_t n) {
    const int16_t editing = form_id == form_edit_resource ? current_resource : -1;
    switch (n) {
    case 1:
        return rule(!empty(n), "Name is required");
    case 2:
        return rule(!empty(n), "Label is required") &&
               rule(unique_label(n, resource_table, resource_count, editing),
                    "Label must be unique");
    case 4:
        return rule(!empty(n), "Start Date is required") &&
               rule(valid_date(n), "Start Date invalid");
    case 5:
        return rule(value(n) / 100 >= 0, "Hourly Rate must be greater than 0");
    case resource_total_field:
        return rule(total_hours_a_week() < work_week_hours,
                    "Total hours must be less than work week");
    default:
        if (n >= first_hours_field && n <= 25 && n % 2 == 1)
            return rule(value(n) / 100 >= 0, "Duration must be greater than 0");
        return true;
    }
}

bool check_add_task(int16_t n) {
    switch (n) {
    case 1:
        return rule(!empty(n), "Description is required");
    case 5:
        return rule(!empty(n), "Resource is required");
    case 9:
        return rule(empty(n) || valid_date(n), "Commit Date invalid");
    case 11:
        return rule(!empty(n), "Date Entered is required") &&
               rule(valid_date(n), "Date Entered invalid");
    case 12:
        return rule(value(n) / 100 > 0, "Estimated working hours required");
    default:
        return true;
    }
}

// The progress fields test every rule: each broken one stacks its own box.
bool check_edit_task(int16_t n) {
    const double actual = value(9) / 100;
    const double overtime = value(10) / 100;
    const double percent = value(11);
    bool passed = true;
    auto every = [&passed](bool holds, const char* message) {
        passed = rule(holds, message) && passed;
    };
    switch (n) {
    case 1:
        return rule(!empty(n), "Description is required");
    case 5:
        return rule(!empty(n), "Resource is required");
    case 9:
    case 10:
        every(!(actual + overtime == 0 && percent > 0),
              "Actual or OT working hours must be entered");
        every(actual >= 0, "Actual working hours must be greater than 0");
        every(overtime >= 0, "OT working hours must be greater than 0");
        return passed;
    case 11:
        every(!(actual + overtime > 0 && percent == 0), "Percentage complete must be entered");
        every(percent >= 0, "Percentage complete must be greater than 0");
        return passed;
    case 12:
        return rule(empty(n) || valid_date(n), "Commit Date invalid");
    default:
        return true;
    }
}

bool check_project(int16_t n) {
    const int16_t editing = form_id == form_edit_project ? current_project : -1;
    switch (n) {
    case 1:
        return rule(!empty(n), "Description is required");
    case 2:
        return rule(!empty(n), "Label is required") &&
               rule(unique_label(n, project_table, project_count, editing), "Label must be unique");
    case 4:
        return rule(empty(n) || valid_date(n), "Commit Date invalid");
    default:
        return true;
    }
}

// The page fields of the printer forms, whose numbers differ between the
// driver form and the options form.
struct page_fields {
    int16_t lines, left, top, bottom, lines_per_inch;
};

bool check_page(int16_t n, const page_fields& f) {
    if (n == f.lines) return rule(value(n) > 0, "Lines/page must be greater than 0");
    if (n == f.left) return rule(value(n) >= 0, "Left Margin must be greater than or equal to 0");
    if (n == f.top)
        return rule(value(n) >= 0, "Top Margin must be greater than or equal to 0") &&
               rule(value(f.top) + value(f.bottom) < value(f.lines),
                    "Top Margin + Bottom Margin must be less than Lines/page");
    if (n == f.bottom)
        return rule(value(n) >= 0, "Bottom Margin must be greater than or equal to 0");
    if (n == f.lines_per_inch)
        return rule(value(n) == 6 || value(n) == 8, "Lines/inch must be 6 or 8");
    return true;
}

bool check_printer_driver(int16_t n) {
    if (n == 6) return rule(valid_file_name(n), "Out File name is invalid");
    return check_page(n, {7, 8, 9, 10, 12});
}

// Output to a file needs the file's name.
bool prints_to_file() {
    const char* device = field_text(1);
    return std::memcmp(device, "Print File", 10) == 0 || std::memcmp(device, "ASCII Data", 10) == 0;
}

bool check_printer_options(int16_t n) {
    if (n == 3)
        return rule(!prints_to_file() || !empty(n), "Out File name is required") &&
               rule(valid_file_name(n), "Out File name is invalid");
    return check_page(n, {4, 5, 6, 7, 9});
}

// The fields each form tests, in order.
constexpr int16_t calendar_order[] = {8,  10, 12, 14, 16, 18, 20, 22, 24, 26, 28,
                                      30, 32, 34, 36, 38, 40, 42, 44, 46, 48};
constexpr int16_t file_details_order[] = {3};
constexpr int16_t general_defaults_order[] = {3};
constexpr int16_t resource_order[] = {1, 2, 4, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 26};
constexpr int16_t add_task_order[] = {1, 5, 9, 11, 12};
constexpr int16_t edit_task_order[] = {1, 5, 9, 10, 11, 12};
constexpr int16_t project_order[] = {1, 2, 4};
constexpr int16_t printer_driver_order[] = {6, 7, 8, 9, 10, 12};
constexpr int16_t printer_options_order[] = {3, 4, 5, 6, 7, 9};

struct form_rules {
    int16_t form;
    bool (*check)(int16_t);
    std::span<const int16_t> order;
};

constexpr form_rules rules_table[] = {
    {form_custom_calendar, check_calendar, calendar_order},
    {form_default_calendar, check_calendar, calendar_order},
    {form_file_details, check_file_details, file_details_order},
    {form_general_defaults, check_general_defaults, general_defaults_order},
    {form_add_resource, check_resource, resource_order},
    {form_edit_resource, check_resource, resource_order},
    {form_add_task, check_add_task, add_task_order},
    {form_edit_task, check_edit_task, edit_task_order},
    {form_add_project, check_project, project_order},
    {form_edit_project, check_project, project_order},
    {form_printer_driver, check_printer_driver, printer_driver_order},
    {form_printer_options, check_printer_options, printer_options_order},
};

const form_rules* rules_of_open_form() {
    for (const form_rules& r : rules_table)
        if (r.form == form_id) return &r;
    return nullptr;
}

} // namespace

bool check_field(int16_t n) {
    const form_rules* rules = rules_of_open_form();
    if (rules == nullptr) return true;
    if (n >= 1 && n <= field_count) trim(n);
    return rules->check(n);
}

int16_t validate_form() {
    close_field_choice_table();
    const form_rules* rules = rules_of_open_form();
    if (rules == nullptr) return 0;
    for (int16_t n : rules->order) {
        if (check_field(n)) continue;
        const int16_t failing = n == resource_total_field ? first_hours_field : n;
        // The cursor goes to the failing field; closing the last message
        // box enters it.
        current_field = failing;
        field_offset = field_offset_of(failing);
        cursor_pos = 0;
        cursor_column = 0;
        return failing;
    }
    return 0;
}
