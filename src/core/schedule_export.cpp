/*
 * Turns the task, resource and project tables into CSV, JSON or iCalendar text, appended to the
 * caller's string. The exports change no record. Text fields pass through field_utf8 and then
 * through the escaping of the chosen format; hours and money stay whole hundredths until money()
 * writes them. JSON adds totals for each resource and project, found by comparing labels with
 * those of the tasks. The iCalendar time stamp is passed in, so the clock is not read here.
 */
#include "core/schedule_export.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "data/fields.h"
#include "data/tables.h"
#include "platform/cp437.h"
#include "sched/dates.h"

namespace {

// The array's own size gives the width, so a field that fills it without a terminating null is
// still read no further than its end.
template <size_t N> std::string text(const char (&field)[N]) {
    return field_utf8(field, N);
}

// Three bytes reach up to U+FFFF. For example, U+00E9 becomes C3 A9 and U+2500 becomes E2 94 80.
void put_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A figure with two implied decimals, as cents.
template <size_t N> long cents(const char (&field)[N]) {
    // The result is a whole number: 1250 stands for 12.50. Sums made from it are exact, with no
    // rounding.
    return read_integer_field(std::span<const char>(field, N));
}

// Hundredths written as a decimal number with two places ("-12.05"),
// built by hand: an export writes a dozen of these per task.
std::string money(long value) {
    // Filled from the right end: -1205 puts down 5, 0, the point, 2, 1 and last the sign. The
    // digits of a 64-bit value, with point and sign, fit easily.
    char out[32];
    char* at = out + sizeof out;
    // Negated as an unsigned number, because the most negative long has no positive counterpart
    // and negating it directly would overflow.
    unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value)
                                        : static_cast<unsigned long>(value);
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    *--at = '.';
    // Runs at least once, so that 5 becomes 0.05 and not .05, which JSON would not accept as a
    // number.
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0) *--at = '-';
    return std::string(at, static_cast<size_t>(out + sizeof out - at));
}

// Writes exactly `count` digits with leading zeros and no terminating null: 7 in two places is 07.
// Digits that do not fit are dropped from the left.
void put_digits(char* at, int value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

template <size_t N> long integer(const char (&field)[N]) {
    return read_integer_field(std::span<const char>(field, N));
}

// "YYYY-MM-DD", or "" for a field without a date.
std::string iso_date(const char* field) {
    date_value date{};
    // A date that cannot be parsed gives the same empty result as a blank field.
    if (!parse_date(field, date)) return "";
    char out[10];
    put_digits(out, date.year, 4);
    out[4] = '-';
    put_digits(out + 5, date.month, 2);
    out[7] = '-';
    put_digits(out + 8, date.day, 2);
    // The length is passed because the ten characters have no terminating null.
    return std::string(out, sizeof out);
}

// Compares the full ten bytes, padding included, so both pointers must reach a whole label field
// and equal names must be padded alike.
bool same_label(const char* a, const char* b) {
    return std::memcmp(a, b, 10) == 0;
}

// Only -1 counts as set; any other value reads as not set.
bool flagged(const char* word) {
    return get_flag_word(word) == -1;
}

// Applies only to tasks whose status begins with 'I', and a level below 1 turns the warning off.
// The limit is inclusive: at level 30 an age of 30 warns and 29 does not.
bool age_warned(const task_rec& task) {
    const long level = integer(config.age_warning_level);
    return task.status[0] == 'I' && level >= 1 && integer(task.age) >= level;
}

// Hours and money summed over a group of tasks.
struct totals {
    int tasks = 0;
    long est_hours = 0, worked_hours = 0, remaining_hours = 0;
    long predicted_cost = 0, incurred_cost = 0, est_final_cost = 0;

    void add(const task_rec& task) {
        ++tasks;
        est_hours += cents(task.est_working_hours);
        // Worked hours are regular and overtime hours together, as in the worked_hours column of
        // each task.
        worked_hours += cents(task.act_working_hours) + cents(task.ot_working_hours);
        remaining_hours += cents(task.adj_hrs_remaining);
        predicted_cost += cents(task.predicted_cost);
        incurred_cost += cents(task.incurred_cost);
        est_final_cost += cents(task.est_final_cost);
    }
};

// The totals of the tasks whose resource (or project) field names `label`.
totals totals_of_tasks(char (task_rec::*task_label)[10], const char* label) {
    // The member pointer chooses the field to compare, so one loop serves resources and projects.
    // Every call scans all tasks, and a label that no task carries gives zeros.
    totals sum;
    for (int16_t t = 0; t < task_count; ++t)
        if (same_label(task_table[t].*task_label, label)) sum.add(task_table[t]);
    return sum;
}

// CSV ----------------------------------------------------------------------

void csv_field(std::string& out, const std::string& value) {
    // Only a comma, a quote or a line break makes quoting necessary. Inside the quotes a quote is
    // doubled, so that a reader does not take it for the end: a 5" pipe becomes "a 5"" pipe".
    if (value.find_first_of(",\"\r\n") == std::string::npos) {
        out += value;
        return;
    }
    out += '"';
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void csv_row(std::string& out, const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ',';
        csv_field(out, fields[i]);
    }
    // Every row ends in CR LF, the last one included, as is usual for CSV.
    out += "\r\n";
}

// JSON ---------------------------------------------------------------------

std::string json_string(const std::string& value) {
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    for (char c : value) {
        // Where char is signed, the bytes of UTF-8 sequences are negative and would pass the test
        // for control characters; as unsigned values they are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string json_date(const char* field) {
    std::string date = iso_date(field);
    // null is written without quotes, so that a reader can tell a missing date from a string.
    return date.empty() ? "null" : json_string(date);
}

// Writes members only, with no braces and no comma at either end; the caller puts the separator
// before them and the brace after. The figures are bare JSON numbers.
void json_totals(std::string& out, const totals& t) {
    out += "\"tasks\": " + std::to_string(t.tasks);
    out += ", \"est_hours\": " + money(t.est_hours);
    out += ", \"worked_hours\": " + money(t.worked_hours);
    out += ", \"remaining_hours\": " + money(t.remaining_hours);
    out += ", \"predicted_cost\": " + money(t.predicted_cost);
    out += ", \"incurred_cost\": " + money(t.incurred_cost);
    out += ", \"est_final_cost\": " + money(t.est_final_cost);
}

// iCalendar ----------------------------------------------------------------

// TEXT values escape backslash, semicolon, comma and line breaks.
std::string ical_text(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            // Together with the dropped carriage return below, this turns a CR LF pair into a
            // single escaped line break.
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

// One content line, folded so that no line is longer than 75 octets: a
// continuation line starts with a blank, and a UTF-8 sequence is never
// split.
void ical_line(std::string& out, const std::string& line) {
    // `at` is the first byte not yet written and `room` is what the current output line can still
    // hold. An ASCII line of 160 bytes comes out in pieces of 75, 74 and 11.
    size_t at = 0;
    size_t room = 75;
    while (line.size() - at > room) {
        size_t cut = at + room;
        // Bytes of the form 10xxxxxx continue a character, so the cut moves back to its first
        // byte. A three-byte character at bytes 74 to 76 moves whole to the next line. This relies
        // on `line` being valid UTF-8.
        while (cut > at && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(line, at, cut - at);
        out += "\r\n ";
        at = cut;
        // The blank that opens a continuation line counts towards the 75 octets.
        room = 74;
    }
    out.append(line, at, std::string::npos);
    out += "\r\n";
}

std::string ical_date(const date_value& date) {
    char out[16];
    std::snprintf(out, sizeof out, "%04d%02d%02d", date.year, date.month, date.day);
    return out;
}

std::string ical_stamp(int64_t seconds) {
    // Rounds down for times before day 0, where plain division would round towards zero: -1 second
    // gives day -1 and 86399 seconds into it, 23:59:59. Day numbers must count from the same day
    // as `seconds`.
    const int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const int64_t in_day = seconds - days * 86400;
    const date_value date = date_from_day_number(static_cast<int32_t>(days));
    char out[32];
    std::snprintf(out, sizeof out, "%sT%02d%02d%02dZ", ical_date(date).c_str(),
                  static_cast<int>(in_day / 3600), static_cast<int>(in_day / 60 % 60),
                  static_cast<int>(in_day % 60));
    return out;
}

// The 64-bit FNV-1a hash: XOR first, then multiply, with overflow wrapping as unsigned numbers do.
// Passing an earlier result as `hash` continues it over more bytes.
uint64_t fnv(uint64_t hash, const char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        // Read as unsigned, so that the hash does not depend on whether char is signed.
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

// A task's UID stays the same from one export to the next: it is made of
// its resource and task labels (and, for tasks that share both, which of
// them it is in table order), never of anything a recalculation changes.
std::string task_uid(int16_t index) {
    const task_rec& task = task_table[index];
    // Counts the earlier tasks with the same two labels: the first gets 0, the next 1. Moving or
    // deleting one of them can therefore change the numbers of the others.
    int occurrence = 0;
    for (int16_t t = 0; t < index; ++t)
        if (same_label(task_table[t].resource, task.resource) &&
            same_label(task_table[t].label, task.label))
            ++occurrence;
    // The whole fixed-width fields are hashed, padding included, so text cannot slide from one
    // label into the other and give the same bytes.
    uint64_t hash = fnv(14695981039346656037ull, task.resource, sizeof task.resource);
    hash = fnv(hash, task.label, sizeof task.label);
    char out[64];
    std::snprintf(out, sizeof out, "%016llx-%d@quarn", static_cast<unsigned long long>(hash),
                  occurrence);
    return out;
}

} // namespace

// The field ends at its first null or at `width`, whichever comes first, and then loses its
// trailing spaces. Leading spaces stay, and a blank field gives an empty string.
std::string field_utf8(const char* field, size_t width) {
    size_t length = 0;
    while (length < width && field[length] != '\0')
        ++length;
    while (length > 0 && field[length - 1] == ' ')
        --length;
    std::string out;
    // Enough for plain ASCII; other characters take two or three bytes, and the string grows as
    // needed.
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        // Made unsigned before it is used, since bytes from 0x80 up would otherwise be negative
        // where char is signed.
        const auto byte = static_cast<uint8_t>(field[i]);
        // Printable ASCII is the same in code page 437 and UTF-8.
        if (byte >= 0x20 && byte < 0x7F)
            out += static_cast<char>(byte);
        else
            put_utf8(out, cp437_to_unicode(byte));
    }
    return out;
}

void export_csv(std::string& out) {
    // Names and values are matched by position alone, so a new column must go into the same place
    // here and in the row below. With no tasks this header is the whole output.
    csv_row(out, {"resource", "project", "label", "description", "priority", "est_hours",
                  "worked_hours", "remaining_hours", "percent_complete", "est_start", "est_end",
                  "commit_date", "predicted_cost", "incurred_cost", "est_final_cost", "status",
                  "priority_conflict", "commit_conflict", "age_warning"});
    for (int16_t t = 0; t < task_count; ++t) {
        const task_rec& task = task_table[t];
        csv_row(out, {text(task.resource), text(task.project), text(task.label),
                      text(task.description), std::to_string(integer(task.priority)),
                      money(cents(task.est_working_hours)),
                      money(cents(task.act_working_hours) + cents(task.ot_working_hours)),
                      money(cents(task.adj_hrs_remaining)),
                      std::to_string(integer(task.percent_complete)), iso_date(task.est_start),
                      iso_date(task.est_end), iso_date(task.commit_date),
                      money(cents(task.predicted_cost)), money(cents(task.incurred_cost)),
                      money(cents(task.est_final_cost)), text(task.status),
                      flagged(task.priority_conflict) ? "Y" : "N",
                      flagged(task.commit_conflict) ? "Y" : "N", age_warned(task) ? "Y" : "N"});
    }
}

void export_json(std::string& out) {
    out += "{\n  \"description\": " + json_string(text(file_identity.file_description));
    out += ",\n  \"resources\": [";
    for (int16_t r = 0; r < resource_count; ++r) {
        const resource_rec& resource = resource_table[r];
        const totals sum = totals_of_tasks(&task_rec::resource, resource.label);
        // The comma goes in front of every element but the first, so none is left after the last,
        // which JSON forbids.
        out += r == 0 ? "\n" : ",\n";
        out += "    {\"label\": " + json_string(text(resource.label));
        out += ", \"name\": " + json_string(text(resource.name));
        out += ", \"start_date\": " + json_date(resource.start_date);
        out += ", \"hourly_rate\": " + money(cents(resource.hourly_rate));
        // The separator at the end is for json_totals, which writes none before its first member.
        out += ", \"unscheduled_hours\": " + money(cents(resource.total_unsch_hours)) + ", ";
        json_totals(out, sum);
        out += "}";
    }
    // An empty list closes on the same line as []; otherwise the bracket goes on a line of its
    // own. The next list is opened in the same step.
    out += resource_count > 0 ? "\n  ],\n  \"projects\": [" : "],\n  \"projects\": [";
    for (int16_t p = 0; p < project_count; ++p) {
        const project_rec& project = project_table[p];
        // The same sums as for a resource, now over the tasks that carry this project's label.
        const totals sum = totals_of_tasks(&task_rec::project, project.label);
        out += p == 0 ? "\n" : ",\n";
        out += "    {\"label\": " + json_string(text(project.label));
        out += ", \"description\": " + json_string(text(project.description));
        out += ", \"commit_date\": " + json_date(project.commit_date);
        out += ", \"est_start\": " + json_date(project.est_start_date);
        out += ", \"est_end\": " + json_date(project.est_end_date);
        out += ", \"actual_completion\": " + json_date(project.act_completion_date) + ", ";
        json_totals(out, sum);
        out += "}";
    }
    out += project_count > 0 ? "\n  ],\n  \"tasks\": [" : "],\n  \"tasks\": [";
    for (int16_t t = 0; t < task_count; ++t) {
        const task_rec& task = task_table[t];
        out += t == 0 ? "\n" : ",\n";
        out += "    {\"resource\": " + json_string(text(task.resource));
        out += ", \"project\": " + json_string(text(task.project));
        out += ", \"label\": " + json_string(text(task.label));
        out += ", \"description\": " + json_string(text(task.description));
        out += ", \"priority\": " + std::to_string(integer(task.priority));
        out += ", \"est_hours\": " + money(cents(task.est_working_hours));
        out += ", \"worked_hours\": " +
               money(cents(task.act_working_hours) + cents(task.ot_working_hours));
        out += ", \"remaining_hours\": " + money(cents(task.adj_hrs_remaining));
        out += ", \"percent_complete\": " + std::to_string(integer(task.percent_complete));
        out += ", \"est_start\": " + json_date(task.est_start);
        out += ", \"est_end\": " + json_date(task.est_end);
        out += ", \"commit_date\": " + json_date(task.commit_date);
        out += ", \"predicted_cost\": " + money(cents(task.predicted_cost));
        out += ", \"incurred_cost\": " + money(cents(task.incurred_cost));
        out += ", \"est_final_cost\": " + money(cents(task.est_final_cost));
        out += ", \"status\": " + json_string(text(task.status));
        // The std::string is needed: both operands would otherwise be character pointers, which
        // cannot be added.
        out += std::string(", \"priority_conflict\": ") +
               (flagged(task.priority_conflict) ? "true" : "false");
        out += std::string(", \"commit_conflict\": ") +
               (flagged(task.commit_conflict) ? "true" : "false");
        out += std::string(", \"age_warning\": ") + (age_warned(task) ? "true" : "false") + "}";
    }
    out += task_count > 0 ? "\n  ]\n}\n" : "]\n}\n";
}

void export_ical(std::string& out, int64_t stamp) {
    // Formatted once, so that every entry of one export carries the same stamp.
    const std::string dtstamp = ical_stamp(stamp);
    ical_line(out, "BEGIN:VCALENDAR");
    ical_line(out, "VERSION:2.0");
    ical_line(out, "PRODID:-//QUARN//QUARN schedule//EN");
    ical_line(out, "CALSCALE:GREGORIAN");
    for (int16_t t = 0; t < task_count; ++t) {
        const task_rec& task = task_table[t];
        date_value start{}, end{};
        // Both dates must parse and the end must not precede the start; a task that starts and
        // ends on one day qualifies. Everything else is exported as a to-do, without start or end.
        const bool scheduled = parse_date(task.est_start, start) && parse_date(task.est_end, end) &&
                               end.day_number >= start.day_number;
        const char* component = scheduled ? "VEVENT" : "VTODO";
        ical_line(out, std::string("BEGIN:") + component);
        ical_line(out, "UID:" + task_uid(t));
        ical_line(out, "DTSTAMP:" + dtstamp);
        if (scheduled) {
            ical_line(out, "DTSTART;VALUE=DATE:" + ical_date(start));
            // The end of an all-day event is the day after its last day.
            ical_line(out, "DTEND;VALUE=DATE:" +
                               ical_date(date_from_day_number(end.day_number + 1)));
        }
        std::string summary = text(task.label);
        const std::string description = text(task.description);
        // Label and description are joined by one blank, and when either is empty the other stands
        // alone without it.
        if (!description.empty()) summary += summary.empty() ? description : " " + description;
        ical_line(out, "SUMMARY:" + ical_text(summary));
        // The sentence is escaped after it has been put together, so its own commas are escaped
        // like those in the labels, and ical_line folds the finished result.
        ical_line(out, "DESCRIPTION:" +
                           ical_text("Resource " + text(task.resource) +
                                     (field_is_empty(task.project) ? std::string()
                                                                   : ", project " + text(task.project)) +
                                     ", " + money(cents(task.est_working_hours)) + " hours estimated, " +
                                     money(cents(task.adj_hrs_remaining)) + " remaining"));
        // Leaves the property out altogether when there is no resource, so that no empty category
        // is written.
        if (!field_is_empty(task.resource))
            ical_line(out, "CATEGORIES:" + ical_text(text(task.resource)));
        date_value commit{};
        // DUE belongs to to-dos and is not allowed in a VEVENT, so a scheduled task's commit date
        // does not appear here.
        if (!scheduled && parse_date(task.commit_date, commit))
            ical_line(out, "DUE;VALUE=DATE:" + ical_date(commit));
        // Also a to-do property. iCalendar allows 0 to 100, so a stored 120 is written as 100. The
        // bounds are long because std::clamp needs all three arguments to have one type.
        if (!scheduled)
            ical_line(out, "PERCENT-COMPLETE:" +
                               std::to_string(std::clamp(integer(task.percent_complete), 0L, 100L)));
        // Must repeat the name used in BEGIN, which is why both take it from `component`.
        ical_line(out, std::string("END:") + component);
    }
    ical_line(out, "END:VCALENDAR");
}
