// The record layouts of QUARN's files and tables. Every record is a block of
// character fields written to disk byte for byte, so the offsets below are
// file format as well as memory layout. Flag words are kept as two bytes in
// little-endian order (see fields.h) so that the layout does not depend on
// the machine's alignment or byte order.
#pragma once

#include <cstddef>
#include <cstdint>

using flag_word_bytes = char[2];

// All members are char arrays, so the compiler adds no padding and record i starts at i * 196. A
// full field has no room for a NUL, so string functions would read on into the next member; pass
// the width along. The members up to est_final_cost stand in the order of task fields 0-23.
struct task_rec {
    char description[40];
    char label[10];
    char number[10];
    char classification[15];
    char resource[10];
    char project[10];
    char chargeback[10];
    char priority[2];
    // The last two of the six characters are implied decimals: "001250" is 12.50 hours. The other
    // hour fields of this record work the same way.
    char act_working_hours[6];
    char ot_working_hours[6];
    char percent_complete[3];
    // MMDDYY with a two-digit year and no separators, shown as MM/DD/YY. Comparing the bytes does
    // not order dates: "123190" sorts after "010191" although it is the earlier day.
    char commit_date[6];
    char adjust_work_days[1];
    // 'I' is the value the age warning looks for; a task with any other status is never flagged
    // for its age.
    char status[1];
    char actual_completion[6];
    char date_entered[6];
    char est_working_hours[6];
    char adj_hrs_remaining[6];
    // Compared as a number with config.age_warning_level, which is also three characters wide.
    char age[3];
    char est_start[6];
    char est_end[6];
    // Five characters and two implied decimals, so the largest amount is 99999.99; the two costs
    // after it have the same form.
    char predicted_cost[7];
    char incurred_cost[7];
    char est_final_cost[7];
    // This member and the two flag words after it have no task field number, so the line
    // formatters never print them.
    char end_day_fraction[2];
    // Read with get_flag_word, where -1 means a conflict. Clearing the record to zero bytes clears
    // the flag as well.
    char priority_conflict[2];
    char commit_conflict[2];
};

// 524 bytes without padding. The slots take 10 * 44 = 440 bytes, from 71 up to total_unsch_hours
// at 511.
struct resource_rec {
    char name[40];
    char label[10];
    char number[10];
    char start_date[6];
    // Three characters and two implied decimals, up to 999.99; total_unsch_hours and sch_task_eff
    // share this form.
    char hourly_rate[5];
    struct unsch_slot {
        // All 40 characters are stored, though an outline line shows the first 20.
        char desc[40];
        // Two characters and two implied decimals: "0750" is shown as "07.50".
        char hours[4];
    } unsch[10];
    char total_unsch_hours[5];
    char sch_task_eff[5];
    // Keeps edit_marker at 522 and the record at 524 bytes; removing it would shift the records
    // that follow in a file.
    char reserved[1];
    char edit_marker[2];
};

// An odd size of 105 bytes, which works in an array because char members need no alignment. The
// members stand in the order of project fields 0-9.
struct project_rec {
    char description[40];
    char label[10];
    char number[10];
    char commit_date[6];
    char est_start_date[6];
    char est_end_date[6];
    char act_completion_date[6];
    char predicted_cost[7];
    char incurred_cost[7];
    char est_final_cost[7];
};

// The working calendar: one copy belongs to every task file, and the first
// 531 bytes of the configuration are the default calendar for new files.
struct settings_rec {
    char working_days[7]; // Sunday first, 'Y' = working day
    char hours_per_day[4];
    struct holiday_slot {
        char description[20];
        char date[6];
    } holiday[20];
};

// The whole of QUARN.CFG.
struct config_image {
    // Must stay first, at offset 0, for the default calendar to be the leading 531 bytes of the
    // file.
    settings_rec default_settings;
    char manual_recalc[1];
    char auto_update[1];
    // A level of 0 or below switches the age warning off.
    char age_warning_level[3];
    char printer_driver[8];
    // One flag per task field, indexed by field number. The length has to match task_field_count
    // in line_format.h, and no assertion ties the two together.
    char task_fields_shown[24];
    // Nine flags serve 27 resource items; resource_item_choice maps an item to its flag.
    char resource_fields_shown[9];
    char project_fields_shown[10];
    // Each entry is as wide as task_rec::classification. The twenty take 300 bytes, from 587 to
    // video_mode at 887.
    char classifications[20][15];
    char video_mode[1];
    char colour_palette[26];
    char mono_palette[26];
};

// One printer set-up, the content of a .DRV file.
struct driver_rec {
    // Names and codes fill fixed widths with no byte set aside for a NUL or a length. The two user
    // pitches close the record: 310 + 2 * 50 = 410.
    char driver_name[8];
    char port[4];
    char speed[4];
    char char_format[5];
    char out_device[10];
    char out_name[8];
    char lines_per_page[2];
    char left_margin[2];
    char top_margin[2];
    char bottom_margin[2];
    char page_number[6];
    char lines_per_inch[1];
    char title_pitch[10];
    char headings_pitch[10];
    char detail_pitch[10];
    char code_initialize[20];
    char code_6_lpi[20];
    char code_8_lpi[20];
    char code_cr[2];
    char code_lf[2];
    char code_ff[2];
    char expanded_on[20];
    char expanded_off[20];
    char pitch10_on[20];
    char pitch10_off[20];
    char pitch12_on[20];
    char pitch12_off[20];
    char condensed_on[20];
    char condensed_off[20];
    struct user_pitch_slot {
        char name[10];
        char on[20];
        char off[20];
    } user_pitch[2];
};

// The settings of one report, the edit buffer of the PRINTER OPTIONS form.
struct print_options {
    // The members have the widths of their driver_rec counterparts, but port comes after
    // out_device here and before it there, so the two records cannot be copied as one block.
    char out_device[10];
    char port[4];
    char out_name[8];
    char lines_per_page[2];
    char left_margin[2];
    char top_margin[2];
    char bottom_margin[2];
    char page_numbering[6];
    char lines_per_inch[1];
    char title_pitch[10];
    char headings_pitch[10];
    char detail_pitch[10];
};

// What an outline line shows (the numbers are those of the outline list).
enum class outline_kind : int16_t {
    // Zero is a real kind: a zero-filled outline_entry reads as project 0, not as an empty line,
    // so entries must be written before they are read.
    project = 0,
    task = 1,
    resource = 2,
    empty = 99,
};

// One line of the outline list: what kind of record it shows and which.
struct outline_entry {
    outline_kind kind;
    int16_t index; // record index; 9999 for the "All other" project group
};

// Project indices must stay below this value, or a real project would be taken for the group.
constexpr int16_t all_other_project = 9999;

// Checks one member's offset at compile time and names the member in the error. The size checks
// alone would miss two members of equal width changing places, since the total stays the same.
#define QUARN_AT(rec, field, off) static_assert(offsetof(rec, field) == (off), #rec "." #field)

static_assert(sizeof(task_rec) == 196);
QUARN_AT(task_rec, description, 0);
QUARN_AT(task_rec, label, 40);
QUARN_AT(task_rec, number, 50);
QUARN_AT(task_rec, classification, 60);
QUARN_AT(task_rec, resource, 75);
QUARN_AT(task_rec, project, 85);
QUARN_AT(task_rec, chargeback, 95);
QUARN_AT(task_rec, priority, 105);
QUARN_AT(task_rec, act_working_hours, 107);
QUARN_AT(task_rec, ot_working_hours, 113);
QUARN_AT(task_rec, percent_complete, 119);
QUARN_AT(task_rec, commit_date, 122);
QUARN_AT(task_rec, adjust_work_days, 128);
QUARN_AT(task_rec, status, 129);
QUARN_AT(task_rec, actual_completion, 130);
QUARN_AT(task_rec, date_entered, 136);
QUARN_AT(task_rec, est_working_hours, 142);
QUARN_AT(task_rec, adj_hrs_remaining, 148);
QUARN_AT(task_rec, age, 154);
QUARN_AT(task_rec, est_start, 157);
QUARN_AT(task_rec, est_end, 163);
QUARN_AT(task_rec, predicted_cost, 169);
QUARN_AT(task_rec, incurred_cost, 176);
QUARN_AT(task_rec, est_final_cost, 183);
QUARN_AT(task_rec, end_day_fraction, 190);
QUARN_AT(task_rec, priority_conflict, 192);
QUARN_AT(task_rec, commit_conflict, 194);

static_assert(sizeof(resource_rec) == 524);
static_assert(sizeof(resource_rec::unsch_slot) == 44);
QUARN_AT(resource_rec, name, 0);
QUARN_AT(resource_rec, label, 40);
QUARN_AT(resource_rec, number, 50);
QUARN_AT(resource_rec, start_date, 60);
QUARN_AT(resource_rec, hourly_rate, 66);
QUARN_AT(resource_rec, unsch, 71);
QUARN_AT(resource_rec::unsch_slot, hours, 40);
QUARN_AT(resource_rec, total_unsch_hours, 511);
QUARN_AT(resource_rec, sch_task_eff, 516);
QUARN_AT(resource_rec, reserved, 521);
QUARN_AT(resource_rec, edit_marker, 522);

static_assert(sizeof(project_rec) == 105);
QUARN_AT(project_rec, description, 0);
QUARN_AT(project_rec, label, 40);
QUARN_AT(project_rec, number, 50);
QUARN_AT(project_rec, commit_date, 60);
QUARN_AT(project_rec, est_start_date, 66);
QUARN_AT(project_rec, est_end_date, 72);
QUARN_AT(project_rec, act_completion_date, 78);
QUARN_AT(project_rec, predicted_cost, 84);
QUARN_AT(project_rec, incurred_cost, 91);
QUARN_AT(project_rec, est_final_cost, 98);

// 7 + 4 + 20 * 26 = 531, the calendar size config_image also relies on for the offsets after it.
static_assert(sizeof(settings_rec) == 531);
static_assert(sizeof(settings_rec::holiday_slot) == 26);
QUARN_AT(settings_rec, working_days, 0);
QUARN_AT(settings_rec, hours_per_day, 7);
QUARN_AT(settings_rec, holiday, 11);
QUARN_AT(settings_rec::holiday_slot, date, 20);

static_assert(sizeof(config_image) == 940);
QUARN_AT(config_image, default_settings, 0);
QUARN_AT(config_image, manual_recalc, 531);
QUARN_AT(config_image, auto_update, 532);
QUARN_AT(config_image, age_warning_level, 533);
QUARN_AT(config_image, printer_driver, 536);
QUARN_AT(config_image, task_fields_shown, 544);
QUARN_AT(config_image, resource_fields_shown, 568);
QUARN_AT(config_image, project_fields_shown, 577);
QUARN_AT(config_image, classifications, 587);
QUARN_AT(config_image, video_mode, 887);
QUARN_AT(config_image, colour_palette, 888);
QUARN_AT(config_image, mono_palette, 914);

static_assert(sizeof(driver_rec) == 410);
static_assert(sizeof(driver_rec::user_pitch_slot) == 50);
QUARN_AT(driver_rec, driver_name, 0);
QUARN_AT(driver_rec, port, 8);
QUARN_AT(driver_rec, speed, 12);
QUARN_AT(driver_rec, char_format, 16);
QUARN_AT(driver_rec, out_device, 21);
QUARN_AT(driver_rec, out_name, 31);
QUARN_AT(driver_rec, lines_per_page, 39);
QUARN_AT(driver_rec, left_margin, 41);
QUARN_AT(driver_rec, top_margin, 43);
QUARN_AT(driver_rec, bottom_margin, 45);
QUARN_AT(driver_rec, page_number, 47);
QUARN_AT(driver_rec, lines_per_inch, 53);
QUARN_AT(driver_rec, title_pitch, 54);
QUARN_AT(driver_rec, headings_pitch, 64);
QUARN_AT(driver_rec, detail_pitch, 74);
QUARN_AT(driver_rec, code_initialize, 84);
QUARN_AT(driver_rec, code_6_lpi, 104);
QUARN_AT(driver_rec, code_8_lpi, 124);
QUARN_AT(driver_rec, code_cr, 144);
QUARN_AT(driver_rec, code_lf, 146);
QUARN_AT(driver_rec, code_ff, 148);
QUARN_AT(driver_rec, expanded_on, 150);
QUARN_AT(driver_rec, expanded_off, 170);
QUARN_AT(driver_rec, pitch10_on, 190);
QUARN_AT(driver_rec, pitch10_off, 210);
QUARN_AT(driver_rec, pitch12_on, 230);
QUARN_AT(driver_rec, pitch12_off, 250);
QUARN_AT(driver_rec, condensed_on, 270);
QUARN_AT(driver_rec, condensed_off, 290);
QUARN_AT(driver_rec, user_pitch, 310);
QUARN_AT(driver_rec::user_pitch_slot, on, 10);
QUARN_AT(driver_rec::user_pitch_slot, off, 30);

static_assert(sizeof(print_options) == 67);
QUARN_AT(print_options, out_device, 0);
QUARN_AT(print_options, port, 10);
QUARN_AT(print_options, out_name, 14);
QUARN_AT(print_options, lines_per_page, 22);
QUARN_AT(print_options, left_margin, 24);
QUARN_AT(print_options, top_margin, 26);
QUARN_AT(print_options, bottom_margin, 28);
QUARN_AT(print_options, page_numbering, 30);
QUARN_AT(print_options, lines_per_inch, 36);
QUARN_AT(print_options, title_pitch, 37);
QUARN_AT(print_options, headings_pitch, 47);
QUARN_AT(print_options, detail_pitch, 57);

// Two int16_t values; the fixed underlying type of outline_kind keeps the first at two bytes.
static_assert(sizeof(outline_entry) == 4);

#undef QUARN_AT
