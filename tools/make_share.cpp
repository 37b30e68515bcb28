// Builds the files QUARN ships with from their readable sources in share/:
// QUARN.CFG from quarn_cfg.txt, the printer drivers from text_printer.drv.txt
// and dot_matrix.drv.txt, and DEMO.TSK from demo_tsk.txt (scheduled by the
// engine as of the date the source names). The formats are described at the top of each source.
//
//   make_share SOURCE_DIR OUTPUT_DIR
//
// The files are written with QUARN's own records, field helpers and save
// functions, into OUTPUT_DIR (created when missing).
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/program.h"
#include "data/config_file.h"
#include "data/driver_file.h"
#include "data/fields.h"
#include "data/tables.h"
#include "data/task_file.h"
#include "platform/memory.h"
#include "sched/calendar.h"
#include "sched/dates.h"
#include "sched/outline_list.h"
#include "sched/projects.h"
#include "sched/schedule.h"
#include "screen/video.h"

namespace {

// Ends the tool with status 1 at the first error, so the readers and store functions below need no
// error results. Being noreturn, it also lets colour_number end without a return value. Files
// saved before the error stay in place.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "make_share: %s: %s\n", where.c_str(), what.c_str());
    std::exit(1);
}

// One "key = value" line of a source, with where it came from.
struct entry {
    std::string section; // "" for the head, else "project", "resource", "task"
    int record = -1;     // index of the record within its section kind
    std::string key;
    std::string value;
    // Holds "path:line", so a value rejected much later, while records are being filled, can still
    // be reported at its place in the source.
    std::string where;
};

// The carriage return counts as blank, so sources with CR LF line ends read the same. A string of
// blanks gives an empty string.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Turns a source into a flat list of entries in file order. Keys and sections are not checked
// here; each builder decides what it knows and uses the entry's place in its error message.
std::vector<entry> read_source(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail(path, "cannot be read");
    std::vector<entry> entries;
    std::map<std::string, int> records;
    std::string section;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines and comments are counted too, so the number matches what an editor shows.
        ++number;
        std::string where = path + ":" + std::to_string(number);
        line = trim(line);
        // A # starts a comment only as the first character of the trimmed line; later in a line it
        // belongs to the value.
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            // Each section name has its own count, so project, resource and task headings may be
            // mixed freely. The count goes up at the heading, even if no entries follow it.
            ++records[section];
            continue;
        }
        // The first equals sign splits the line, so a value may contain more of them.
        auto eq = line.find('=');
        if (eq == std::string::npos) fail(where, "expected key = value");
        entry e;
        e.section = section;
        // The count already includes the current heading, hence the - 1: entries under the third
        // [task] get record 2. Entries before any heading get -1.
        e.record = section.empty() ? -1 : records[section] - 1;
        e.key = trim(line.substr(0, eq));
        e.value = trim(line.substr(eq + 1));
        // The quotes come off after trimming, so a quoted value can keep leading or trailing
        // blanks. One pair is removed, and a single quote character on its own stays as it is.
        if (e.value.size() >= 2 && e.value.front() == '"' && e.value.back() == '"')
            e.value = e.value.substr(1, e.value.size() - 2);
        e.where = where;
        entries.push_back(e);
    }
    return entries;
}

// Field kinds of the readable sources.
enum class kind { text, integer, decimal, date, flag };

// Says where a value goes in a record of plain bytes and how it is written there. Specs made by
// hand for a direct call to store leave the name empty, because store does not look at it.
struct field_spec {
    const char* name;
    size_t offset;
    // The size in bytes. Text that is longer is refused, not cut.
    int width;
    kind how;
    // Digits after the decimal point; read for kind::decimal alone.
    int decimals;
};

// Checks the text of one entry and writes it into its field. The caller must pass a record whose
// layout matches the offset and width, since nothing here can tell a wrong record from a right
// one. A bad value ends the tool, so returning means the field was stored.
void store(char* record, const field_spec& f, const entry& e) {
    char* field = record + f.offset;
    // The field as the table describes it: its bytes and their number.
    const std::span<char> bytes(field, static_cast<size_t>(f.width));
    switch (f.how) {
    case kind::text:
        if (static_cast<int>(e.value.size()) > f.width)
            fail(e.where, "longer than " + std::to_string(f.width) + " characters");
        set_text_field(bytes, e.value.c_str());
        break;
    case kind::integer: {
        char* end = nullptr;
        long v = std::strtol(e.value.c_str(), &end, 10);
        // An empty value leaves end at the start, and "12x" leaves it at the x; both are refused.
        if (end == e.value.c_str() || *end != '\0') fail(e.where, "not a whole number");
        write_integer_field(bytes, v);
        break;
    }
    case kind::decimal: {
        char* end = nullptr;
        double v = std::strtod(e.value.c_str(), &end);
        // The same two tests as for whole numbers: something must have been read, and nothing may
        // be left over.
        if (end == e.value.c_str() || *end != '\0') fail(e.where, "not a number");
        write_decimal_field(bytes, f.decimals, v);
        break;
    }
    case kind::date: {
        const std::string& v = e.value;
        // Checks the shape alone: eight characters with slashes at positions 2 and 5. Whether the
        // date exists is checked further down.
        if (v.size() != 8 || v[2] != '/' || v[5] != '/') fail(e.where, "not a date MM/DD/YY");
        // Drops the slashes: "12/22/26" becomes "122226". A date therefore takes six bytes without
        // a terminator.
        std::string mmddyy = v.substr(0, 2) + v.substr(3, 2) + v.substr(6, 2);
        std::memcpy(field, mmddyy.data(), 6);
        // The check reads the field just written, so it judges the bytes the record will hold.
        if (!date_is_valid(field)) fail(e.where, "not a real date");
        break;
    }
    case kind::flag:
        if (e.value.size() != 1) fail(e.where, "expected one character");
        field[0] = e.value[0];
        break;
    }
}

// Stores an entry into the record by the field table; false when the key is
// not one of the table's fields.
bool store_by_name(char* record, const std::vector<field_spec>& fields, const entry& e) {
    // The keys are matched exactly, including case. A value that does not fit ends the tool inside
    // store, so false means an unknown key and nothing else, and the caller can go on to try its
    // special keys.
    for (const field_spec& f : fields) {
        if (e.key == f.name) {
            store(record, f, e);
            return true;
        }
    }
    return false;
}

// Makes a table row from a record member: its name becomes the source key, and its offset and size
// come from the struct. FIELD(task_rec, priority, kind::integer, 0) accepts the key "priority" and
// writes over that member's full width. Renaming a member therefore changes the key the sources
// must use.
#define FIELD(rec, name, how, decimals)                                                            \
    field_spec {                                                                                   \
#name, offsetof(rec, name), static_cast < int>(sizeof(rec::name)), how, decimals           \
    }

// The keys allowed under [task]. They are the first 17 of the 24 names in task_field_names, in the
// same order; the other seven can be chosen for display but not set from a source.
const std::vector<field_spec> task_fields = {
    FIELD(task_rec, description, kind::text, 0),
    FIELD(task_rec, label, kind::text, 0),
    FIELD(task_rec, number, kind::text, 0),
    FIELD(task_rec, classification, kind::text, 0),
    FIELD(task_rec, resource, kind::text, 0),
    FIELD(task_rec, project, kind::text, 0),
    FIELD(task_rec, chargeback, kind::text, 0),
    FIELD(task_rec, priority, kind::integer, 0),
    FIELD(task_rec, act_working_hours, kind::decimal, 2),
    FIELD(task_rec, ot_working_hours, kind::decimal, 2),
    FIELD(task_rec, percent_complete, kind::integer, 0),
    FIELD(task_rec, commit_date, kind::date, 0),
    FIELD(task_rec, adjust_work_days, kind::flag, 0),
    FIELD(task_rec, status, kind::flag, 0),
    FIELD(task_rec, actual_completion, kind::date, 0),
    FIELD(task_rec, date_entered, kind::date, 0),
    FIELD(task_rec, est_working_hours, kind::decimal, 2),
};

// Estimated dates and costs are missing here on purpose of the lookup: giving one under [project]
// ends in "unknown project field".
const std::vector<field_spec> project_fields = {
    FIELD(project_rec, description, kind::text, 0),
    FIELD(project_rec, label, kind::text, 0),
    FIELD(project_rec, number, kind::text, 0),
    FIELD(project_rec, commit_date, kind::date, 0),
};

// The key "unsch" is not in this table, because it may occur several times and fills two fields at
// once; build_demo handles it.
const std::vector<field_spec> resource_fields = {
    FIELD(resource_rec, name, kind::text, 0),
    FIELD(resource_rec, label, kind::text, 0),
    FIELD(resource_rec, number, kind::text, 0),
    FIELD(resource_rec, start_date, kind::date, 0),
    FIELD(resource_rec, hourly_rate, kind::decimal, 2),
};

// The two user-defined pitches are not listed, as they sit in an array inside the record;
// build_driver matches their keys itself.
const std::vector<field_spec> driver_fields = {
    FIELD(driver_rec, driver_name, kind::text, 0),
    FIELD(driver_rec, port, kind::text, 0),
    FIELD(driver_rec, speed, kind::text, 0),
    FIELD(driver_rec, char_format, kind::text, 0),
    FIELD(driver_rec, out_device, kind::text, 0),
    FIELD(driver_rec, out_name, kind::text, 0),
    FIELD(driver_rec, lines_per_page, kind::integer, 0),
    FIELD(driver_rec, left_margin, kind::integer, 0),
    FIELD(driver_rec, top_margin, kind::integer, 0),
    FIELD(driver_rec, bottom_margin, kind::integer, 0),
    FIELD(driver_rec, page_number, kind::text, 0),
    FIELD(driver_rec, lines_per_inch, kind::flag, 0),
    FIELD(driver_rec, title_pitch, kind::text, 0),
    FIELD(driver_rec, headings_pitch, kind::text, 0),
    FIELD(driver_rec, detail_pitch, kind::text, 0),
    FIELD(driver_rec, code_initialize, kind::text, 0),
    FIELD(driver_rec, code_6_lpi, kind::text, 0),
    FIELD(driver_rec, code_8_lpi, kind::text, 0),
    FIELD(driver_rec, code_cr, kind::text, 0),
    FIELD(driver_rec, code_lf, kind::text, 0),
    FIELD(driver_rec, code_ff, kind::text, 0),
    FIELD(driver_rec, expanded_on, kind::text, 0),
    FIELD(driver_rec, expanded_off, kind::text, 0),
    FIELD(driver_rec, pitch10_on, kind::text, 0),
    FIELD(driver_rec, pitch10_off, kind::text, 0),
    FIELD(driver_rec, pitch12_on, kind::text, 0),
    FIELD(driver_rec, pitch12_off, kind::text, 0),
    FIELD(driver_rec, condensed_on, kind::text, 0),
    FIELD(driver_rec, condensed_off, kind::text, 0),
};

#undef FIELD

// The position is the index into working_days, with Sunday first: "Mon" sets working_days[1].
const char* const weekday_names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// The position is the PC colour number from 0 to 7, so the order must not change.
const char* const colour_words[8] = {"Black", "Blue",    "Green", "Cyan",
                                     "Red",   "Magenta", "Brown", "White"};
// The position selects a pair of palette bytes: role r uses bytes 2r and 2r + 1, so "error", at
// 11, uses bytes 22 and 23. The search in build_configuration has the count 13 written out and
// must change with this list.
const char* const role_names[13] = {
    "bar_normal",      "bar_highlight", "bar_alert",   "outline_normal", "outline_flags",
    "outline_pointer", "form_labels",   "form_fields", "form_protected", "choice_normal",
    "choice_pointer",  "error",         "help"};
// The position is the index of the flag in task_fields_shown, so reordering the names would switch
// on other fields. The count 24 is repeated in the call to store_choices.
const char* const task_field_names[24] = {"description",
                                          "label",
                                          "number",
                                          "classification",
                                          "resource",
                                          "project",
                                          "chargeback",
                                          "priority",
                                          "act_working_hours",
                                          "ot_working_hours",
                                          "percent_complete",
                                          "commit_date",
                                          "adjust_work_days",
                                          "status",
                                          "actual_completion",
                                          "date_entered",
                                          "est_working_hours",
                                          "adj_hrs_remaining",
                                          "age",
                                          "est_start",
                                          "est_end",
                                          "predicted_cost",
                                          "incurred_cost",
                                          "est_final_cost"};
// These index resource_fields_shown in the same way. They include names such as "sch_task_eff"
// that resource_fields does not accept as input.
const char* const resource_choice_names[9] = {
    "name",        "label",           "number",           "start_date",
    "hourly_rate", "unsch_task_desc", "unsch_task_hours", "total_unsch_hours",
    "sch_task_eff"};
// These index project_fields_shown; the first four are also the keys of project_fields.
const char* const project_field_names[10] = {
    "description",         "label",          "number",
    "commit_date",         "est_start_date", "est_end_date",
    "act_completion_date", "predicted_cost", "incurred_cost",
    "est_final_cost"};

// Splits at any run of white space, so extra blanks in a source do no harm. An empty string gives
// an empty list.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Sets 'Y' for each named item and 'N' for the rest.
void store_choices(char* flags, int count, const char* const* names, const entry& e) {
    // Everything is cleared first, so an empty value turns all the items off, and a repeated key
    // replaces the earlier choice instead of adding to it.
    std::memset(flags, 'N', static_cast<size_t>(count));
    for (const std::string& w : words(e.value)) {
        int i = 0;
        while (i < count && w != names[i])
            ++i;
        // The flags are indexed only after this test, so i is below count when 'Y' is stored.
        if (i == count) fail(e.where, "unknown name " + w);
        flags[i] = 'Y';
    }
}

int colour_number(const std::string& word, const entry& e) {
    // Gives 0 to 7. The bright or blink part is added by store_colours.
    for (int i = 0; i < 8; ++i)
        if (word == colour_words[i]) return i;
    fail(e.where, "unknown colour " + word);
}

// "[Bright] COLOUR on [Blink] COLOUR" into a (foreground, background) pair.
void store_colours(char* pair, const entry& e) {
    // Reads the words from left to right with one index. "Bright White on Blue" gives 8 + 7 = 15
    // for the foreground and 1 for the background.
    std::vector<std::string> w = words(e.value);
    size_t i = 0;
    int fg = 0, bg = 0;
    // Bright adds 8, the intensity bit of a PC foreground colour.
    if (i < w.size() && w[i] == "Bright") fg = 8, ++i;
    if (i >= w.size()) fail(e.where, "missing foreground colour");
    fg += colour_number(w[i++], e);
    if (i >= w.size() || w[i] != "on") fail(e.where, "expected \"on\"");
    ++i;
    // Blink adds 8 to the background, which becomes the top bit of a PC attribute byte.
    if (i < w.size() && w[i] == "Blink") bg = 8, ++i;
    if (i >= w.size()) fail(e.where, "missing background colour");
    bg += colour_number(w[i++], e);
    // Left-over words are refused, so "Red on Blue Green" is an error and not silently read as
    // "Red on Blue".
    if (i != w.size()) fail(e.where, "unexpected words after the colours");
    pair[0] = static_cast<char>(fg);
    pair[1] = static_cast<char>(bg);
}

// The calendar keys shared by the configuration and the demo; false when
// the key is not one of them.
bool store_calendar(settings_rec& s, int& holidays, const entry& e) {
    // As with the field choices, all days are reset first, so the days named on the line are the
    // complete working week.
    if (e.key == "working_days") {
        std::memset(s.working_days, 'N', sizeof s.working_days);
        for (const std::string& w : words(e.value)) {
            int d = 0;
            while (d < 7 && w != weekday_names[d])
                ++d;
            if (d == 7) fail(e.where, "unknown weekday " + w);
            s.working_days[d] = 'Y';
        }
        return true;
    }
    if (e.key == "hours_per_day") {
        store(reinterpret_cast<char*>(&s),
              field_spec{"", offsetof(settings_rec, hours_per_day), 4, kind::decimal, 2}, e);
        return true;
    }
    if (e.key == "holiday") {
        // The counter belongs to the caller, so the configuration and the demo each count from
        // zero. It is tested before the slot is used, which keeps the index within 0 to 19.
        if (holidays >= 20) fail(e.where, "more than 20 holidays");
        // Both halves are copies of the entry, so an error in either one still names the source
        // line.
        entry date = e, text = e;
        // The date is always the first eight characters: "12/25/26 Christmas" splits into
        // "12/25/26" and "Christmas". A date without a description is accepted and stores an empty
        // text.
        date.value = e.value.substr(0, 8);
        text.value = trim(e.value.size() > 8 ? e.value.substr(8) : "");
        char* slot = reinterpret_cast<char*>(&s.holiday[holidays]);
        store(slot, field_spec{"", offsetof(settings_rec::holiday_slot, date), 6, kind::date, 0},
              date);
        // The description is at the start of the slot and may have up to 20 characters.
        store(slot, field_spec{"", 0, 20, kind::text, 0}, text);
        ++holidays;
        return true;
    }
    return false;
}

void build_configuration(const std::string& path) {
    // Starts from zero bytes, so a key the source leaves out stays zero and does not get a default
    // here.
    std::memset(&config, 0, sizeof config);
    int holidays = 0, classifications = 0;
    for (const entry& e : read_source(path)) {
        char* image = reinterpret_cast<char*>(&config);
        // The calendar keys are tried first; the chain below sees what store_calendar did not
        // recognise.
        if (store_calendar(config.default_settings, holidays, e)) continue;
        // The three keys share one branch because each is a single character; they differ only in
        // the offset chosen here.
        if (e.key == "manual_recalc" || e.key == "auto_update" || e.key == "video_mode") {
            field_spec f{"",
                         e.key == "manual_recalc" ? offsetof(config_image, manual_recalc)
                         : e.key == "auto_update" ? offsetof(config_image, auto_update)
                                                  : offsetof(config_image, video_mode),
                         1, kind::flag, 0};
            store(image, f, e);
        } else if (e.key == "age_warning_level") {
            store(image,
                  field_spec{"", offsetof(config_image, age_warning_level), 3, kind::integer, 0},
                  e);
        } else if (e.key == "printer_driver") {
            store(image, field_spec{"", offsetof(config_image, printer_driver), 8, kind::text, 0},
                  e);
        } else if (e.key == "task_fields") {
            store_choices(config.task_fields_shown, 24, task_field_names, e);
        } else if (e.key == "resource_fields") {
            store_choices(config.resource_fields_shown, 9, resource_choice_names, e);
        } else if (e.key == "project_fields") {
            store_choices(config.project_fields_shown, 10, project_field_names, e);
        } else if (e.key == "classification") {
            // Classifications keep the order of their lines, and the limit is tested before the
            // index is used and raised.
            if (classifications >= 20) fail(e.where, "more than 20 classifications");
            store(config.classifications[classifications++], field_spec{"", 0, 15, kind::text, 0},
                  e);
        } else if (e.key.rfind("colour.", 0) == 0 || e.key.rfind("mono.", 0) == 0) {
            // The branch admits two prefixes, "colour." and "mono.", so the first letter is enough
            // to tell them apart.
            bool colour = e.key[0] == 'c';
            std::string role = e.key.substr(e.key.find('.') + 1);
            int r = 0;
            while (r < 13 && role != role_names[r])
                ++r;
            if (r == 13) fail(e.where, "unknown role " + role);
            // For "colour.error" r is 11, so the pair goes to bytes 22 and 23 of the colour
            // palette.
            store_colours((colour ? config.colour_palette : config.mono_palette) + 2 * r, e);
        } else {
            fail(e.where, "unknown key " + e.key);
        }
    }
    // Saving comes after the loop, so a source with a bad line ends the tool before this file is
    // written.
    if (!save_configuration().ok()) fail(configuration_file_name, "cannot be written");
}

void build_driver(const std::string& path) {
    // This function runs twice on the same global record; clearing it stops codes of the first
    // driver from remaining in the second.
    std::memset(&driver, 0, sizeof driver);
    for (const entry& e : read_source(path)) {
        char* record = reinterpret_cast<char*>(&driver);
        if (store_by_name(record, driver_fields, e)) continue;
        bool matched = false;
        for (int k = 0; k < 2 && !matched; ++k) {
            // For k = 0 the keys are user_pitch1_name, user_pitch1_on and user_pitch1_off; for k =
            // 1 they begin with user_pitch2_.
            std::string prefix = "user_pitch" + std::to_string(k + 1) + "_";
            // The offsets below describe one slot of 50 bytes: the name in bytes 0 to 9, the on
            // code in 10 to 29 and the off code in 30 to 49. They are written out by hand and must
            // follow the struct if it changes.
            char* slot = reinterpret_cast<char*>(&driver.user_pitch[k]);
            if (e.key == prefix + "name")
                store(slot, field_spec{"", 0, 10, kind::text, 0}, e), matched = true;
            else if (e.key == prefix + "on")
                store(slot, field_spec{"", 10, 20, kind::text, 0}, e), matched = true;
            else if (e.key == prefix + "off")
                store(slot, field_spec{"", 30, 20, kind::text, 0}, e), matched = true;
        }
        if (!matched) fail(e.where, "unknown key " + e.key);
    }
    // The message names the file after the driver_name set in the source, not after the source
    // file.
    if (!write_driver().ok()) fail(text_field(driver.driver_name) + ".DRV", "cannot be written");
}

void build_demo(const std::string& path) {
    // Must come before the entries are stored, because the project, resource and task tables are
    // written to directly below.
    allocate_program_tables();
    std::memset(&file_settings, 0, sizeof file_settings);
    std::memset(&file_identity, 0, sizeof file_identity);
    int holidays = 0;
    // Read once and walked twice: first for today's date, then for everything else. This lets the
    // today line stand anywhere in the head of the source.
    std::vector<entry> entries = read_source(path);
    // Today first: it is the default of every task's date_entered.
    for (const entry& e : entries) {
        if (!e.section.empty() || e.key != "today") continue;
        char field[6];
        // store checks that the date is real; parse_date then sets the global today, and the same
        // six characters go into today_text with a terminator that field itself lacks.
        store(field, field_spec{"", 0, 6, kind::date, 0}, e);
        if (!parse_date(field, today)) fail(e.where, "not a date");
        std::memcpy(today_text, field, 6);
        today_text[6] = '\0';
    }
    // The text is still empty if the loop found no today line in the head. Without that date,
    // tasks would have no default entry date.
    if (today_text[0] == '\0') fail(path, "no today = MM/DD/YY");
    for (const entry& e : entries) {
        if (e.section.empty()) {
            if (e.key == "today") continue;
            if (e.key == "description") {
                store(file_identity.file_description, field_spec{"", 0, 40, kind::text, 0}, e);
            } else if (!store_calendar(file_settings, holidays, e)) {
                fail(e.where, "unknown key " + e.key);
            }
            continue;
        }
        if (e.section == "project") {
            if (e.record >= project_capacity) fail(e.where, "too many projects");
            // Entries arrive in file order, so the record index does not fall and the count ends
            // at the last project that has an entry.
            project_count = static_cast<int16_t>(e.record + 1);
            if (!store_by_name(reinterpret_cast<char*>(&project_table[e.record]), project_fields,
                               e))
                fail(e.where, "unknown project field " + e.key);
        } else if (e.section == "resource") {
            if (e.record >= resource_capacity) fail(e.where, "too many resources");
            resource_rec& r = resource_table[e.record];
            // True for the first entry of a resource alone: at record 1 the count is still 1, it
            // becomes 2, and later entries of the same resource skip the block.
            if (e.record >= resource_count) {
                resource_count = static_cast<int16_t>(e.record + 1);
                set_flag_word(r.edit_marker, -1);
            }
            if (e.key == "unsch") {
                // The key may be repeated, and each line takes the first slot whose description is
                // empty, up to ten per resource.
                int k = 0;
                while (k < 10 && !field_is_empty(r.unsch[k].desc))
                    ++k;
                if (k == 10) fail(e.where, "more than 10 unscheduled tasks");
                // The first semicolon divides the value: "Filing; 2.5" stores "Filing" and 2.50
                // hours. A description therefore cannot contain one.
                auto semi = e.value.find(';');
                if (semi == std::string::npos) fail(e.where, "expected description; hours");
                entry desc = e, hours = e;
                desc.value = trim(e.value.substr(0, semi));
                hours.value = trim(e.value.substr(semi + 1));
                store(r.unsch[k].desc, field_spec{"", 0, 40, kind::text, 0}, desc);
                store(r.unsch[k].hours, field_spec{"", 0, 4, kind::decimal, 2}, hours);
            } else if (!store_by_name(reinterpret_cast<char*>(&r), resource_fields, e)) {
                fail(e.where, "unknown resource field " + e.key);
            }
        } else if (e.section == "task") {
            if (e.record >= task_capacity) fail(e.where, "too many tasks");
            task_rec& t = task_table[e.record];
            // As with resources, this runs once per task, at its first entry. It has to come
            // before store_by_name, so that a priority, status or date given in the source
            // replaces the default.
            if (e.record >= task_count) {
                // The defaults of a task added on the task form.
                task_count = static_cast<int16_t>(e.record + 1);
                set_text_field(t.priority, "50");
                t.adjust_work_days[0] = 'Y';
                t.status[0] = 'I';
                // Uses the date found in the first pass, wherever the today line stands in the
                // head.
                std::memcpy(t.date_entered, today_text, 6);
            }
            if (!store_by_name(reinterpret_cast<char*>(&t), task_fields, e))
                fail(e.where, "unknown task field " + e.key);
        } else {
            fail(e.where, "unknown section [" + e.section + "]");
        }
    }

    // The schedule as the program computes it.
    build_working_calendar();
    // By now all entries are stored, so the totals cover the final resource count.
    for (int16_t r = 0; r < resource_count; ++r)
        resource_totals(resource_table[r]);
    build_outline_list();
    // A failure here stops the tool before the save, so no DEMO.TSK with an incomplete schedule is
    // written.
    if (!recalc_all_tasks()) fail(path, "the schedule cannot be computed");
    recalc_all_projects();
    check_conflicts();

    // The path is set first, and the save is tried only if that worked; either failure gives the
    // same message.
    if (!normalise_task_path_from("DEMO").ok() || !save_task_file().ok())
        fail("DEMO.TSK", "cannot be written");
}

} // namespace

int main(int argc, char** argv) {
    // Wrong usage gives status 2, which a build script can tell from status 1 for a bad source or
    // a failed write.
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_share SOURCE_DIR OUTPUT_DIR\n");
        return 2;
    }
    // Made absolute before the working directory changes below; a relative SOURCE_DIR would
    // otherwise be looked up inside OUTPUT_DIR.
    std::filesystem::path source = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(argv[2]);
    // The save functions take no directory, so the output directory is made the current one for
    // them. It must exist by then, which the line above sees to.
    std::filesystem::current_path(argv[2]);

    // The configuration goes first because select_palette below needs its colours in memory.
    build_configuration((source / "quarn_cfg.txt").string());
    // The boxes the save functions draw (into the screen image only) use the
    // configured palette.
    select_palette();
    build_driver((source / "dot_matrix.drv.txt").string());
    // The configured driver last, so that it is the one left loaded.
    build_driver((source / "text_printer.drv.txt").string());
    // The demo has its own calendar in file_settings, so working days and holidays from the
    // configuration source are not carried over to it by this tool.
    build_demo((source / "demo_tsk.txt").string());
    // Reached only when all four files were saved, since any failure the builders report ends the
    // tool in fail.
    return 0;
}
