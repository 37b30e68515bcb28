/*
 * Turns the fixed-width character fields of task, resource and project records into text at the
 * end of one shared buffer. A build function clears the buffer, the matching append function walks
 * the field numbers whose configuration flag is 'Y', and the format function checks the numbers
 * and hands record and format to append_field. The format tables hold each field's place, shape
 * and size, so widths and text come from the same entry. Since line_buffer and line_length are
 * shared, a caller must use or copy one line before building the next.
 */
#include "data/line_format.h"

#include <cstddef>
#include <cstring>

#include "data/fields.h"
#include "data/tables.h"

// Finished lines hold a NUL after each field, so strlen would stop at the first one; go by
// line_length. The longest line built here is a resource with everything shown: 10 for the prefix,
// 336 of text and 27 separators, 373 of the 600 bytes.
char line_buffer[line_buffer_size];
int16_t line_length = 0;

namespace {

// How a record field becomes text:
//   text:    "%-W.Ws", left-justified, at most W characters taken
//   number:  "%W.Ws", the same right-justified (percent complete, age)
//   decimal: "%N.Ns.%2.2s", the first N and the last 2 characters of an
//            (N + 2)-character number with two implied decimals
//   date:    "%2.2s/%2.2s/%2.2s" over an MMDDYY field
enum class shape { text, number, decimal, date };

struct field_format {
    size_t offset; // byte offset in the record
    shape kind;
    int size; // text: width; decimal: N; date: unused
};

// Must agree with what append_field writes for each shape, because line_length advances by this
// number and not by the writer's position. A decimal of size 4 takes 6 stored characters and
// prints 7, the point included; a date prints 6 characters and two slashes.
int format_width(const field_format& f) {
    switch (f.kind) {
    case shape::text:
    case shape::number:
        return f.size;
    case shape::decimal:
        return f.size + 3;
    case shape::date:
        return 8;
    }
    return 0;
}

// Writes into line_buffer at `pos`, never past its end.
struct line_writer {
    int pos;

    // The position moves on even when the byte is dropped, so whatever follows keeps its column.
    void put(char c) {
        if (pos >= 0 && pos < line_buffer_size) line_buffer[pos] = c;
        ++pos;
    }

    // "%W.Ws" (right-justified) or "%-W.Ws" (left-justified) of a record
    // field: up to W characters, stopping at a NUL, padded with blanks to W.
    void piece(const char* source, int width, bool left) {
        // The n characters taken and the width - n blanks add up to the full width, whichever side
        // the blanks go. A field holding "7" and two NULs comes out right-justified at width 3 as
        // two blanks and "7".
        int n = text_field_length(std::span(source, static_cast<size_t>(width)));
        if (!left)
            for (int i = n; i < width; ++i)
                put(' ');
        for (int i = 0; i < n; ++i)
            put(source[i]);
        if (left)
            for (int i = n; i < width; ++i)
                put(' ');
    }
};

void append_field(const char* record, const field_format& f) {
    const char* source = record + f.offset;
    line_writer w{line_length};
    switch (f.kind) {
    case shape::text:
        w.piece(source, f.size, true);
        break;
    case shape::number:
        w.piece(source, f.size, false);
        break;
    // "001250" with size 4 becomes "0012.50". The point is written whatever the field holds, so a
    // zeroed field shows as blanks around a lone point, and a zeroed date likewise keeps its
    // slashes.
    case shape::decimal:
        w.piece(source, f.size, false);
        w.put('.');
        w.piece(source + f.size, 2, false);
        break;
    case shape::date:
        w.piece(source, 2, false);
        w.put('/');
        w.piece(source + 2, 2, false);
        w.put('/');
        w.piece(source + 4, 2, false);
        break;
    }
    // This byte is not counted in line_length, so the next field overwrites it unless the caller
    // steps over it first.
    w.put('\0'); // the separator a caller may keep
    // Added up as int and cut to the buffer size before it is narrowed to int16_t.
    int end = line_length + format_width(f);
    line_length = static_cast<int16_t>(end < line_buffer_size ? end : line_buffer_size);
}

#define AT(rec, field) offsetof(rec, field)

// The position in this table is the field number, and it also picks the flag in
// config.task_fields_shown, so the order cannot change here alone. Each size must fit the record
// member: text and number read `size` bytes, a decimal size + 2, and a larger size would run into
// the next member.
const field_format task_formats[task_field_count] = {
    {AT(task_rec, description), shape::text, 40},
    {AT(task_rec, label), shape::text, 10},
    {AT(task_rec, number), shape::text, 10},
    {AT(task_rec, classification), shape::text, 15},
    {AT(task_rec, resource), shape::text, 10},
    {AT(task_rec, project), shape::text, 10},
    {AT(task_rec, chargeback), shape::text, 10},
    {AT(task_rec, priority), shape::text, 2},
    {AT(task_rec, act_working_hours), shape::decimal, 4},
    {AT(task_rec, ot_working_hours), shape::decimal, 4},
    {AT(task_rec, percent_complete), shape::number, 3},
    {AT(task_rec, commit_date), shape::date, 0},
    {AT(task_rec, adjust_work_days), shape::text, 1},
    {AT(task_rec, status), shape::text, 1},
    {AT(task_rec, actual_completion), shape::date, 0},
    {AT(task_rec, date_entered), shape::date, 0},
    {AT(task_rec, est_working_hours), shape::decimal, 4},
    {AT(task_rec, adj_hrs_remaining), shape::decimal, 4},
    {AT(task_rec, age), shape::number, 3},
    {AT(task_rec, est_start), shape::date, 0},
    {AT(task_rec, est_end), shape::date, 0},
    {AT(task_rec, predicted_cost), shape::decimal, 5},
    {AT(task_rec, incurred_cost), shape::decimal, 5},
    {AT(task_rec, est_final_cost), shape::decimal, 5},
};

// Follows the same rules as task_formats, with config.project_fields_shown as its flags.
const field_format project_formats[project_field_count] = {
    {AT(project_rec, description), shape::text, 40},
    {AT(project_rec, label), shape::text, 10},
    {AT(project_rec, number), shape::text, 10},
    {AT(project_rec, commit_date), shape::date, 0},
    {AT(project_rec, est_start_date), shape::date, 0},
    {AT(project_rec, est_end_date), shape::date, 0},
    {AT(project_rec, act_completion_date), shape::date, 0},
    {AT(project_rec, predicted_cost), shape::decimal, 5},
    {AT(project_rec, incurred_cost), shape::decimal, 5},
    {AT(project_rec, est_final_cost), shape::decimal, 5},
};

// Resource items 5-24 alternate between the description (its first 20
// characters) and the hours of the ten unscheduled-task slots.
field_format resource_format(int item) {
    switch (item) {
    case 0:
        return {AT(resource_rec, name), shape::text, 40};
    case 1:
        return {AT(resource_rec, label), shape::text, 10};
    case 2:
        return {AT(resource_rec, number), shape::text, 10};
    case 3:
        return {AT(resource_rec, start_date), shape::date, 0};
    case 4:
        return {AT(resource_rec, hourly_rate), shape::decimal, 3};
    case 25:
        return {AT(resource_rec, total_unsch_hours), shape::decimal, 3};
    case 26:
        return {AT(resource_rec, sch_task_eff), shape::decimal, 3};
    default:
        break;
    }
    // Two items share a slot: 5 and 6 give slot 0, 23 and 24 give slot 9. Item 8 is slot 1 and
    // even, so it reads the hours at 71 + 44 + 40 = byte 155 of the record. The item must already
    // be within 0-26, since any other number would land here too and point to the wrong place.
    size_t slot = AT(resource_rec, unsch) +
                  static_cast<size_t>((item - 5) / 2) * sizeof(resource_rec::unsch_slot);
    if (item % 2 == 1) return {slot + AT(resource_rec::unsch_slot, desc), shape::text, 20};
    return {slot + AT(resource_rec::unsch_slot, hours), shape::decimal, 2};
}

#undef AT

// Rejects both -1 (no record) and all_other_project, which lies above the counts the tables reach
// at their default capacities.
bool valid(int16_t index, int16_t count) {
    return index >= 0 && index < count;
}

const char* task_bytes(int16_t task) {
    return reinterpret_cast<const char*>(&task_table[task]);
}

} // namespace

void clear_line_buffer() {
    std::memset(line_buffer, ' ', sizeof line_buffer);
    line_length = 0;
}

int task_field_width(int field) {
    if (field < 0 || field >= task_field_count) return 0;
    return format_width(task_formats[field]);
}

int resource_item_width(int item) {
    if (item < 0 || item >= resource_item_count) return 0;
    return format_width(resource_format(item));
}

int project_field_width(int field) {
    if (field < 0 || field >= project_field_count) return 0;
    return format_width(project_formats[field]);
}

// One choice governs all ten slots: 5, 7, up to 23 return 5 for the descriptions, and 6, 8, up to
// 24 return 6 for the hours.
int resource_item_choice(int item) {
    if (item < 0 || item >= resource_item_count) return -1;
    if (item < 5) return item;
    if (item < 25) return item % 2 == 1 ? 5 : 6;
    return item - 18; // 25 -> 7, 26 -> 8
}

void format_task_field(int16_t task, int field) {
    if (field < 0 || field >= task_field_count || !valid(task, task_count)) return;
    append_field(task_bytes(task), task_formats[field]);
}

void format_resource_field(int16_t resource, int item) {
    if (item < 0 || item >= resource_item_count || !valid(resource, resource_count)) return;
    append_field(reinterpret_cast<const char*>(&resource_table[resource]), resource_format(item));
}

void format_project_field(int16_t project, int field) {
    if (field < 0 || field >= project_field_count || !valid(project, project_count)) return;
    append_field(reinterpret_cast<const char*>(&project_table[project]), project_formats[field]);
}

namespace {

// The one-byte separator after a field: the formatter's NUL stays for the
// outline, a report puts its blank there.
void end_field(char separator) {
    if (line_length < line_buffer_size) line_buffer[line_length] = separator;
    ++line_length;
}

} // namespace

void append_task_fields(int16_t task, char separator) {
    for (int f = 0; f < task_field_count; ++f) {
        // Only a capital 'Y' shows a field. A hidden field takes no blanks and no separator, so
        // the columns after it move left.
        if (config.task_fields_shown[f] != 'Y') continue;
        format_task_field(task, f);
        end_field(separator);
    }
}

void append_resource_fields(int16_t resource, char separator) {
    for (int item = 0; item < resource_item_count; ++item) {
        // The loop stays within 0-26, so the choice is never -1 and is a valid index into the nine
        // flags.
        if (config.resource_fields_shown[resource_item_choice(item)] != 'Y') continue;
        format_resource_field(resource, item);
        end_field(separator);
    }
}

void append_project_fields(int16_t project, char separator) {
    for (int f = 0; f < project_field_count; ++f) {
        if (config.project_fields_shown[f] != 'Y') continue;
        format_project_field(project, f);
        end_field(separator);
    }
}

void build_task_line(int16_t task) {
    clear_line_buffer();
    append_task_fields(task, '\0');
}

void build_resource_line(int16_t resource) {
    clear_line_buffer();
    // Ten characters without the NUL, so the name follows the prefix directly, with no separator
    // between them.
    std::memcpy(line_buffer, "RESOURCE: ", 10);
    line_length = 10;
    append_resource_fields(resource, '\0');
}

void build_project_line(int16_t project) {
    clear_line_buffer();
    std::memcpy(line_buffer, "PROJECT: ", 10); // with its NUL
    line_length = 10;
    if (project == all_other_project) {
        // The text is 33 characters and its NUL. The length grows by 35, to 45, which takes in one
        // more blank left by clear_line_buffer. The return is needed because 9999 is no index into
        // project_table.
        std::memcpy(line_buffer + 10, "All other, not linked to projects", 34);
        line_length = static_cast<int16_t>(line_length + 35);
        return;
    }
    append_project_fields(project, '\0');
}

// Only -1 counts as set; any other value in the flag word reads as clear.
bool task_priority_flag(int16_t task) {
    return valid(task, task_count) && get_flag_word(task_table[task].priority_conflict) == -1;
}

bool task_commit_flag(int16_t task) {
    return valid(task, task_count) && get_flag_word(task_table[task].commit_conflict) == -1;
}

bool task_age_flag(int16_t task) {
    if (!valid(task, task_count)) return false;
    const task_rec& t = task_table[task];
    long level =
        read_integer_field(config.age_warning_level);
    // Without the test for a positive level, a level of 0 would flag each 'I' task whose age is 0
    // or more. With a level of 30, an age of 30 is flagged and 29 is not.
    if (level <= 0 || t.status[0] != 'I') return false;
    return read_integer_field(t.age) >= level;
}
