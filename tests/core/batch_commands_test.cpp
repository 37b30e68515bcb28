// quarn --calc, --check, --report and --export run as the built program on
// fixture files: their exit statuses, their outputs against files written
// by hand for a small plan, and the exports read back strictly.
#include "core/batch_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/config_file.h"
#include "data/fields.h"
#include "data/tables.h"
#include "data/task_file.h"
#include "export_readers.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "harness/term_driver.h"
#include "platform/clock.h"
#include "platform/file_lock.h"
#include "platform/memory.h"
#include "print/report.h"
#include "sched/dates.h"
#include "sched/outline_list.h"
#include "platform/keyboard.h"
#include "screen/form_model.h"

namespace fs = std::filesystem;

namespace {

// Reads a hand-written result in binary mode, so line endings are compared byte for byte. A file
// that cannot be opened gives an empty string, which then fails the comparison with any output
// that is not empty.
std::string expected(const std::string& name) {
    std::ifstream in(std::string(QUARN_SOURCE_DIR) + "/tests/core/expected/" + name,
                     std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Two resources, one project, three tasks with their computed fields as a
// Calc left them, stored conflict flags, a quote and a comma to be quoted
// and a code page 437 letter to be converted.
task_fixture small_plan() {
    // Dates are MMDDYY text, and hours and costs are whole hundredths: "  1600" is 16.00 hours.
    // Each task record is completed before the next add_task, so no reference is used after the
    // task list has grown.
    task_fixture f;
    f.description = "Small plan";
    project_rec& p = f.add_project("WEB", "Web site", "011527");
    set_text_field(p.est_start_date, "120726");
    set_text_field(p.est_end_date, "121426");
    f.add_resource("ANN", "Ann Smith", "120726", " 5000");
    f.add_resource("BOB", "Bob Jones", "120726", " 4000");
    // Fills in what a calculation would have stored. The final cost is given the predicted cost,
    // so the two agree in the tasks that go through here.
    auto computed = [](task_rec& t, const char* start, const char* end, const char* remaining,
                       const char* predicted, const char* incurred) {
        set_text_field(t.est_start, start);
        set_text_field(t.est_end, end);
        set_text_field(t.adj_hrs_remaining, remaining);
        set_text_field(t.predicted_cost, predicted);
        set_text_field(t.incurred_cost, incurred);
        set_text_field(t.est_final_cost, predicted);
    };
    task_rec& design = f.add_task("ANN", "DESIGN", "Design, \"v2\"", "  1600", "WEB");
    std::memcpy(design.priority, "10", 2);
    set_text_field(design.act_working_hours, "   400");
    set_text_field(design.ot_working_hours, "   100");
    set_text_field(design.percent_complete, " 25");
    set_text_field(design.commit_date, "121026");
    design.status[0] = 'A';
    // The figures agree with each other: 1600 estimated less 400 worked and 100 overtime leaves
    // 1100. At 50.00 an hour, 16 hours predict 800.00 (80000) and the 5 hours already worked cost
    // 250.00 (25000).
    computed(design, "120726", "120926", "  1100", "  80000", "  25000");
    task_rec& build = f.add_task("ANN", "BUILD", "Build pages", "  2400", "WEB");
    std::memcpy(build.priority, "05", 2);
    set_text_field(build.commit_date, "120926");
    computed(build, "120926", "121426", "  2400", " 120000", "      0");
    // BUILD is estimated to end on 121426 but committed for 120926, hence the stored conflict.
    // DESIGN ends a day before its commitment and has none.
    set_flag_word(build.commit_conflict, -1);
    // The literal is split because a hex escape takes every hex digit that follows: "\x90crire"
    // would swallow the c as well. Byte 90h is a capital E with acute accent in code page 437.
    task_rec& translate = f.add_task("BOB", "TRANSLATE", "\x90" "crire the texts", "   800");
    std::memcpy(translate.priority, "05", 2);
    set_text_field(translate.commit_date, "121526");
    // The helper is not used for this task, so its estimated dates stay unset. The JSON test
    // expects null for them and the calendar test a VTODO.
    set_text_field(translate.adj_hrs_remaining, "   800");
    set_text_field(translate.predicted_cost, "      0");
    set_text_field(translate.incurred_cost, "      0");
    set_text_field(translate.est_final_cost, "      0");
    set_flag_word(translate.priority_conflict, -1);
    return f;
}

// Runs the built program as a child process in the test's own directory, so the tests see just
// what a user would: exit status, the two output streams and the files left behind.
class Batch : public screen_test {
  protected:
    // Puts the program's path in front of the arguments, so callers list only what follows the
    // command name. The child starts in dir(), which is why the tests can pass bare file names.
    process_result quarn(std::vector<std::string> args,
                         std::vector<std::pair<std::string, std::string>> environment = {}) {
        args.insert(args.begin(), QUARN_BINARY);
        return run_process(args, "", dir(), environment);
    }
    // small_plan() builds the same bytes at each call, so a test can compare the file with a fresh
    // small_plan().bytes() to see whether a command changed it.
    void write_plan() { write_file("SMALL.TSK", small_plan().bytes()); }
};

TEST_F(Batch, OutputsMatchTheFilesWrittenByHand) {
    write_plan();
    // The file is named as SMALL, SMALL.TSK and small in turn, so the added extension and the
    // search without regard to case are covered too. The --check row expects status 2 because the
    // plan carries stored conflicts.
    struct row {
        std::vector<std::string> args;
        const char* expected_file;
        int status;
    } rows[] = {
        {{"--export=csv", "SMALL"}, "small.csv", 0},
        {{"--export=json", "SMALL.TSK"}, "small.json", 0},
        {{"--export=ical", "small"}, "small.ics", 0},
        {{"--report=outline", "--ascii", "SMALL"}, "small_outline_ascii.txt", 0},
        {{"--check", "SMALL"}, "small.check", 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.expected_file);
        // The fixed epoch replaces the clock, so output that carries a time stamp can match a file
        // written beforehand.
        process_result p = quarn(r.args, {{"SOURCE_DATE_EPOCH", "1798070400"}});
        EXPECT_EQ(p.status, r.status) << p.err;
        // This holds for the --check row as well: what it finds goes to standard output, and
        // status 2 alone is no error message.
        EXPECT_EQ(p.err, "");
        EXPECT_EQ(p.out, expected(r.expected_file));
    }
    EXPECT_EQ(read_file("SMALL.TSK"), small_plan().bytes()) << "only --calc writes the file";
}

// Reads the CSV back through an independent reader and compares values with the records, so a
// mistake copied into the hand-written file would still show here.
TEST_F(Batch, CsvReadsBackWithTheRecordsValues) {
    write_plan();
    process_result p = quarn({"--export=csv", "SMALL"});
    ASSERT_EQ(p.status, 0) << p.err;
    std::vector<std::vector<std::string>> rows;
    std::string error;
    ASSERT_TRUE(read_csv(p.out, rows, error)) << error;
    const task_fixture f = small_plan();
    // One header row plus one row for each task. The assertion stops the test before rows[0] or
    // rows[t + 1] could be read past the end.
    ASSERT_EQ(rows.size(), f.tasks.size() + 1);
    const std::vector<std::string>& header = rows[0];
    // Finds a column by its header name, so the checks do not depend on column order.
    auto column = [&](const char* name) {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return i;
        // ASSERT_ macros return void and cannot be used in a lambda that returns a value. The
        // failure is recorded and column 0 returned, which keeps the index valid while the test
        // goes on.
        ADD_FAILURE() << "no column " << name;
        return size_t{0};
    };
    for (size_t t = 0; t < f.tasks.size(); ++t) {
        const task_rec& task = f.tasks[t];
        const std::vector<std::string>& row = rows[t + 1];
        EXPECT_EQ(row[column("label")], text_field(task.label));
        // The export writes hours as a decimal and the record holds hundredths: 16.00 times 100 is
        // 1600. Rounding is needed because a decimal fraction read as a double may give a product
        // just below the whole number.
        EXPECT_EQ(std::lround(std::stod(row[column("est_hours")]) * 100),
                  read_integer_field(task.est_working_hours));
        EXPECT_EQ(std::lround(std::stod(row[column("remaining_hours")]) * 100),
                  read_integer_field(task.adj_hrs_remaining));
        EXPECT_EQ(std::lround(std::stod(row[column("predicted_cost")]) * 100),
                  read_integer_field(task.predicted_cost));
        // Any flag word other than zero counts as set, so the -1 stored in BUILD must come out as
        // Y.
        EXPECT_EQ(row[column("commit_conflict")], get_flag_word(task.commit_conflict) ? "Y" : "N");
    }
    // The reader has removed the quoting, so the comma and the inner quotes must be back exactly
    // as stored.
    EXPECT_EQ(rows[1][column("description")], "Design, \"v2\"");
    // The single code page 437 byte 90h must have become the two UTF-8 bytes C3 89. This literal
    // is split before the c for the same reason as in small_plan.
    EXPECT_EQ(rows[3][column("description")], "\xc3\x89" "crire the texts");
}

TEST_F(Batch, JsonReadsBackWithTheSameNumbersAndTotals) {
    write_plan();
    process_result p = quarn({"--export=json", "SMALL"});
    ASSERT_EQ(p.status, 0) << p.err;
    json_value root;
    std::string error;
    ASSERT_TRUE(read_json(p.out, root, error)) << error;
    const json_value& tasks = root["tasks"];
    const task_fixture f = small_plan();
    ASSERT_EQ(tasks.items.size(), f.tasks.size());
    // Adds up ANN's tasks from the export itself, 800.00 and 1200.00, to be compared with the
    // total the export gives for the resource, 2000.00.
    double ann_predicted = 0;
    for (size_t t = 0; t < f.tasks.size(); ++t) {
        const json_value& task = tasks.items[t];
        // As in the CSV test, scaling by 100 and rounding brings the exported decimal back to the
        // record's whole hundredths.
        EXPECT_EQ(std::lround(task["est_hours"].value * 100),
                  read_integer_field(f.tasks[t].est_working_hours));
        EXPECT_EQ(std::lround(task["incurred_cost"].value * 100),
                  read_integer_field(f.tasks[t].incurred_cost));
        if (task["resource"].text == "ANN") ann_predicted += task["predicted_cost"].value;
    }
    const json_value& ann = root["resources"].items.at(0);
    EXPECT_EQ(ann["label"].text, "ANN");
    EXPECT_DOUBLE_EQ(ann["predicted_cost"].value, ann_predicted);
    EXPECT_EQ(ann["tasks"].value, 2);
    // Compares the digits as written, because the parsed value could not tell 40 from 40.00. The
    // total is DESIGN's 16.00 plus BUILD's 24.00 hours; TRANSLATE belongs to no project.
    EXPECT_EQ(root["projects"].items.at(0)["est_hours"].number_text, "40.00");
    EXPECT_EQ(tasks.items[2]["est_start"].kind, json_value::null) << "no date is null";
}

TEST_F(Batch, ICalendarReadsBackStrictlyWithStableUids) {
    write_plan();
    process_result p = quarn({"--export=ical", "SMALL"});
    ASSERT_EQ(p.status, 0) << p.err;
    ical_component calendar;
    std::string error;
    ASSERT_TRUE(read_ical(p.out, calendar, error)) << error;
    // One component for each task, in task order. The indexes 0 to 2 used below rely on this
    // count.
    ASSERT_EQ(calendar.children.size(), 3u);
    // Kept from the first export, to be compared with those of a second export made after the file
    // has been recalculated.
    std::vector<std::string> uids;
    for (const ical_component& c : calendar.children)
        uids.push_back(c.one("UID", error));
    EXPECT_NE(uids[0], uids[1]);
    EXPECT_NE(uids[1], uids[2]);
    const ical_component& design = calendar.children[0];
    EXPECT_EQ(design.name, "VEVENT");
    EXPECT_EQ(design.one("DTSTART", error), "20261207");
    // In iCalendar the end date of an all-day event is exclusive, so an estimated end of 120926 is
    // written as 20261210.
    EXPECT_EQ(design.one("DTEND", error), "20261210") << "the day after the last";
    EXPECT_EQ(design.one("SUMMARY", error), "DESIGN Design, \"v2\"");
    EXPECT_EQ(calendar.children[2].name, "VTODO") << "a task without estimated dates";
    // The same string was passed to each one() call above, so this one check covers all those
    // lookups.
    EXPECT_EQ(error, "");

    // A recalculation moves the dates but not the UIDs.
    ASSERT_EQ(quarn({"--calc", "SMALL"}).status, 0);
    // Only the UIDs are compared, since the dates may have moved and no SOURCE_DATE_EPOCH holds
    // the time stamp still.
    process_result again = quarn({"--export=ical", "SMALL"});
    ical_component after;
    ASSERT_TRUE(read_ical(again.out, after, error)) << error;
    ASSERT_EQ(after.children.size(), 3u);
    for (size_t i = 0; i < uids.size(); ++i)
        EXPECT_EQ(after.children[i].one("UID", error), uids[i]);
}

TEST_F(Batch, ASourceDateEpochOutsideTheCalendarStampsTheExportWithTheClock) {
    write_plan();
    // A DTSTAMP is eight date digits, T, six time digits and Z; a date
    // before year 1 or after 9999 has none, and the largest values would
    // overflow the day count.
    auto stamp_of = [this](const char* epoch) {
        // Exports with the given epoch and returns the first DTSTAMP value, or an empty string
        // when there is none, which the callers' checks then reject.
        process_result p = quarn({"--export=ical", "SMALL"}, {{"SOURCE_DATE_EPOCH", epoch}});
        EXPECT_EQ(p.status, 0) << p.err;
        const size_t at = p.out.find("DTSTAMP:");
        // Skips the 8 characters of "DTSTAMP:" and stops before the carriage return: with the name
        // at 100 and the return at 124, the length is 124 - 100 - 8 = 16.
        return at == std::string::npos ? std::string() : p.out.substr(at + 8, p.out.find('\r', at) - at - 8);
    };
    // Text that is not a number also falls back to the clock, which gives the stamp that the
    // out-of-range values are measured against.
    const std::string now = stamp_of("not a number");
    ASSERT_EQ(now.size(), 16u) << now;
    // This and the next value are the last and first seconds a four-digit year can hold. The loop
    // below starts with the seconds just beyond each of them, then goes on to the ends of the
    // 64-bit range.
    EXPECT_EQ(stamp_of("253402300799"), "99991231T235959Z");
    EXPECT_EQ(stamp_of("-62135596800"), "00010101T000000Z");
    for (const char* outside : {"253402300800", "-62135596801", "99999999999999",
                                "9223372036854775807", "-9223372036854775808"}) {
        SCOPED_TRACE(outside);
        const std::string stamp = stamp_of(outside);
        ASSERT_EQ(stamp.size(), 16u) << stamp;
        // Only the year is compared, because the clock moves on between one run and the next.
        EXPECT_EQ(stamp.substr(0, 4), now.substr(0, 4)) << "the clock's year";
    }
}

TEST_F(Batch, ExitStatusesAndMessages) {
    write_plan();
    task_fixture clean;
    clean.add_resource("ANN", "Ann", "120726");
    clean.add_task("ANN", "ONE", "Only task");
    write_file("CLEAN.TSK", clean.bytes());
    // Cutting the plan after 700 bytes makes a file that exists and opens but ends too early, so
    // it must be reported as damaged and not as missing.
    write_file("SHORT.TSK", small_plan().bytes().substr(0, 700));
    // A task file whose name looks like an option. The rows below reach it with "./" in front or
    // after "--", where the word must be taken as a name.
    write_file("--help.TSK", clean.bytes());
    // out_has and err_has are substrings to look for. An empty one is found in any text, so it
    // checks nothing: a row that expects an error says nothing about standard output.
    struct row {
        std::vector<std::string> args;
        int status;
        const char* out_has;
        const char* err_has;
    } rows[] = {
        {{"--help"}, 0, "Usage: quarn", ""},
        {{"--version"}, 0, "quarn 1.", ""},
        {{"--check", "CLEAN"}, 0, "", ""},
        {{"--check", "./--help"}, 0, "", ""},
        {{"--check", "--", "--help"}, 0, "", ""},
        {{"--check", "NOSUCH"}, 1, "", "NOSUCH: Can't open file (No such file or directory)"},
        {{"--export=csv", "SHORT"}, 1, "", "SHORT: File is damaged or incomplete"},
        {{"--calc", "SHORT"}, 1, "", "damaged"},
        {{"--calc"}, 1, "", "a task file is needed"},
        {{"--frobnicate", "SMALL"}, 1, "", "unknown option --frobnicate"},
        {{"--report=resources", "--resource=NOBODY", "SMALL"}, 1, "", "no resource labelled NOBODY"},
        {{"--report=projects", "--project=web", "SMALL"}, 0, "Web site", ""},
        {{"--check", "SMALL", "--config", "MISSING.CFG"}, 1, "", "MISSING.CFG cannot be read"},
    };
    for (const row& r : rows) {
        std::string shown;
        for (const std::string& a : r.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        process_result p = quarn(r.args);
        EXPECT_EQ(p.status, r.status) << p.err;
        EXPECT_NE(p.out.find(r.out_has), std::string::npos) << p.out;
        EXPECT_NE(p.err.find(r.err_has), std::string::npos) << p.err;
        // The empty err_has of a successful row would let any message pass, so silence on standard
        // error is checked separately.
        if (r.status == 0) {
            EXPECT_EQ(p.err, "");
        }
    }
    // --calc was among the commands that refused this file, and it must not have written to it.
    EXPECT_EQ(read_file("SHORT.TSK"), small_plan().bytes().substr(0, 700));
}

TEST_F(Batch, NoMemoryForTheTablesEndsAbnormallyAsOnTheScreen) {
    write_plan();
    // Refuses each allocation that asks the hook. The hook is set in this process and would not
    // reach a child, so this test calls the parser and run_batch directly instead of using
    // quarn().
    set_allocation_failure_hook([](size_t, size_t) { return true; });
    command_line line;
    std::string error, out, message;
    // The first entry stands for the program name, as in main, so the count passed to the parser
    // is 3.
    const char* argv[] = {"quarn", "--check", "SMALL"};
    ASSERT_TRUE(parse_command_line(3, argv, line, error)) << error;
    EXPECT_EQ(run_batch(line, out, message), exit_abnormal);
    EXPECT_EQ(message, "quarn: Resource memory allocation failed\n");
    // A run that fails before it has its tables must not leave part of a result in the output.
    EXPECT_EQ(out, "");
}

TEST_F(Batch, ACalendarThatOverflowsFailsAndLeavesTheFileAlone) {
    task_fixture f;
    f.add_resource("ANN", "Ann", "120726");
    // Each task is given 999999, or 9999.99 hours, and all four fall to ANN. Queued one after
    // another they add up to 39999.96 hours, more than the calendar can hold.
    for (const char* label : {"A", "B", "C", "D"})
        f.add_task("ANN", label, "Years of work", "999999");
    write_file("HUGE.TSK", f.bytes());
    process_result p = quarn({"--calc", "HUGE"});
    EXPECT_EQ(p.status, 1);
    EXPECT_NE(p.err.find("file not changed"), std::string::npos) << p.err;
    // The failure comes in the middle of a calculation, so this shows that no half-calculated
    // dates reach the file.
    EXPECT_EQ(read_file("HUGE.TSK"), f.bytes());
    // Status 1 and not 2: the check could not be carried out, which differs from a check that
    // found conflicts.
    EXPECT_EQ(quarn({"--check", "HUGE"}).status, 1);
}

TEST_F(Batch, WithoutQuarnCfgTheMessageIsFollowedByHowToGetTheShippedOne) {
    write_plan();
    // The test directory starts with a QUARN.CFG of its own, so it has to be taken away first.
    fs::remove(fs::path(dir()) / "QUARN.CFG");
    process_result p = quarn({"--check", "SMALL"});
    EXPECT_EQ(p.status, 1);
    // The first line is compared whole. The second contains a directory that depends on the
    // installation, so the next check looks only for the part that follows it.
    EXPECT_EQ(p.err.substr(0, p.err.find('\n')), "quarn: Configuration file QUARN.CFG not found");
    EXPECT_NE(p.err.find("/QUARN.CFG: copy it into this directory"), std::string::npos) << p.err;

    // --config names one elsewhere; its directory holds the driver.
    fs::create_directory(fs::path(dir()) / "cfg");
    // The configuration file is the byte image of config_image, so writing the structure out as it
    // stands makes a valid file.
    const config_image c = test_config();
    write_file("cfg/QUARN.CFG", std::string(reinterpret_cast<const char*>(&c), sizeof c));
    // No epoch is set here and the result still equals the expected file, so the CSV carries
    // nothing that depends on the time of the run.
    EXPECT_EQ(quarn({"--export=csv", "--config", "cfg/QUARN.CFG", "SMALL"}).out,
              expected("small.csv"));
}

// The printer report as Print would send it: the generator's bytes with the
// configured driver's codes; --plain drops the codes, --resource picks one.
TEST_F(Batch, ReportsAreTheGeneratorsBytes) {
    write_plan();
    config_image c = test_config();
    set_text_field(c.printer_driver, "EPSON");
    write_config(c);
    // Zero-filled, so driver fields not set below go to the file as zero bytes and not as chance
    // memory contents.
    driver_rec d{};
    set_text_field(d.driver_name, "EPSON");
    set_text_field(d.out_device, "Printer");
    set_text_field(d.lines_per_page, "20");
    set_text_field(d.left_margin, " 2");
    set_text_field(d.top_margin, " 1");
    set_text_field(d.bottom_margin, " 1");
    set_text_field(d.page_number, "Center");
    d.lines_per_inch[0] = '6';
    // Printer codes are stored as hex text, two digits to a byte: "1B40" is sent as ESC and @. A
    // single digit also makes a byte, so "D", "A" and "C" are carriage return, line feed and form
    // feed.
    set_text_field(d.code_initialize, "1B40");
    set_text_field(d.code_6_lpi, "1B32");
    set_text_field(d.code_cr, "D");
    set_text_field(d.code_lf, "A");
    set_text_field(d.code_ff, "C");
    write_file("EPSON.DRV", std::string(reinterpret_cast<const char*>(&d), sizeof d));

    // The same report made here, through the generator, on today's date.
    start("SMALL");
    ASSERT_EQ(task_count, 3) << dump();
    // The child process prints the real date. The clock frozen for screen tests must be released
    // and today's date read again, or the two reports would differ in their date.
    unfreeze_clock();
    read_today();
    // Does by hand what the options form does when it fills itself from the driver. The fields are
    // fixed-width text, so they are copied by size and not as terminated strings.
    print_options options{};
    std::memcpy(options.out_device, d.out_device, sizeof options.out_device);
    std::memcpy(options.lines_per_page, d.lines_per_page, 2);
    std::memcpy(options.left_margin, d.left_margin, 2);
    std::memcpy(options.top_margin, d.top_margin, 2);
    std::memcpy(options.bottom_margin, d.bottom_margin, 2);
    std::memcpy(options.page_numbering, d.page_number, sizeof options.page_numbering);
    options.lines_per_inch[0] = d.lines_per_inch[0];
    // Calls the generator on the plan loaded into this process, so its bytes can be compared with
    // those the child writes.
    auto made_here = [&](report_type kind, int16_t resource, report_device device) {
        report_request request;
        request.kind = kind;
        request.resource = resource;
        request.project = project_count;
        request.device = device;
        std::string out;
        (void)generate_report(request, options, out);
        return out;
    };
    const std::string printer = made_here(report_type::outline, 0, report_device::printer);
    // The literal is split before the 2, which would otherwise be read as part of the hex escape.
    // The expected bytes are 1B 40 followed by 1B 32.
    EXPECT_EQ(printer.substr(0, 4), "\x1b@\x1b" "2") << "Initialize, then 6 lines/inch";
    EXPECT_NE(printer.find('\f'), std::string::npos);

    EXPECT_EQ(quarn({"--report=outline", "SMALL"}).out, printer);
    const std::string plain = quarn({"--report=outline", "--plain", "SMALL"}).out;
    // --plain must equal a report made for the print file device, and not merely be the printer's
    // bytes with escape codes filtered out.
    EXPECT_EQ(plain, made_here(report_type::outline, 0, report_device::print_file));
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    const std::string bob = quarn({"--report=resources", "--resource=BOB", "SMALL"}).out;
    // Resource index 1 is BOB, the second resource added to the plan. The two checks below make
    // sure the choice really limited the report.
    EXPECT_EQ(bob, made_here(report_type::resource_assignments, 1, report_device::printer));
    EXPECT_EQ(bob.find("Ann Smith"), std::string::npos);
    EXPECT_NE(bob.find("Bob Jones"), std::string::npos);

    // And Print on the screen (F8, F2 on the options the driver fills in)
    // writes the same bytes: a print file those of --plain, the printer's
    // buffer those of --report.
    const calendar_date real_today = clock_today();
    // Date and time are taken once, after the clock was released, so both passes of the loop
    // freeze the screen program on the day the child processes also see.
    const time_t now = clock_now();
    // No printer is reached: the port names a file that is not there.
    ::setenv("QUARN_LPT1", (dir() + "/no-port/lp").c_str(), 1);
    for (const char* device : {"Print File", "Printer"}) {
        SCOPED_TRACE(device);
        // The report made above and the previous pass leave the program's state loaded, so each
        // pass has to begin from the start-up state.
        reset_program_for_test();
        set_text_field(d.out_device, device);
        set_text_field(d.port, "LPT1");
        set_text_field(d.out_name, "OUT");
        // The driver file is rewritten before the program starts, because the options form takes
        // its device, port and output name from it.
        write_file("EPSON.DRV", std::string(reinterpret_cast<const char*>(&d), sizeof d));
        freeze_clock(now, real_today);
        start("SMALL");
        keys({key::ext(scan::f8)});
        // Stops here if F8 did not open the options form; otherwise F2 would go to some other
        // screen and the missing output would hide the cause.
        ASSERT_EQ(form_id, form_printer_options) << dump();
        keys({key::ext(scan::f2)});
        if (std::string(device) == "Print File")
            EXPECT_EQ(read_file("OUT.PRN"), quarn({"--report=outline", "--plain", "SMALL"}).out);
        else
            EXPECT_EQ(read_file("printer.buf"), quarn({"--report=outline", "SMALL"}).out);
        // Ends the freeze made in this pass, so no frozen time is carried over to the next one or
        // past the loop.
        unfreeze_clock();
    }
    ::unsetenv("QUARN_LPT1");
}

TEST_F(Batch, CalcWaitsForAnotherQuarnThenFailsAndGoesOnOnceItIsGone) {
    write_plan();
    {
        // Held only inside this block. Leaving the block releases the lock, and the second --calc
        // below depends on that.
        file_lock other;
        std::string holder;
        // The test process itself takes the lock, which is why the message is later expected to
        // name getpid().
        ASSERT_EQ(take_file_lock(dir() + "/SMALL.TSK", other, holder), lock_result::taken);
        // A steady clock does not jump when the system time is set, so the measured wait can be
        // relied on.
        const auto began = std::chrono::steady_clock::now();
        process_result p = quarn({"--calc", "SMALL"});
        const auto waited = std::chrono::steady_clock::now() - began;
        EXPECT_EQ(p.status, 1);
        EXPECT_NE(p.err.find("in use by another QUARN (process " + std::to_string(::getpid())),
                  std::string::npos)
            << p.err;
        // Only a lower limit is checked, with 100 ms of tolerance. Starting the child adds to the
        // measured time, so an upper limit would fail on a slow machine.
        EXPECT_GE(waited, std::chrono::milliseconds(calc_lock_wait_ms - 100));
        EXPECT_EQ(read_file("SMALL.TSK"), small_plan().bytes());
        // Reading options do not take the lock.
        EXPECT_EQ(quarn({"--export=csv", "SMALL"}).status, 0);
    }
    process_result p = quarn({"--calc", "SMALL"});
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.out, "");
    // The plan's stored values differ from what a calculation gives, so changed bytes show that
    // the file was really written this time.
    EXPECT_NE(read_file("SMALL.TSK"), small_plan().bytes());
    // Counts the directory entries; a default-made iterator marks the end. A lock file or
    // temporary file left by either --calc would make the count 3 or more.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()), 2)
        << "QUARN.CFG and SMALL.TSK: nothing left beside them";
}

} // namespace
