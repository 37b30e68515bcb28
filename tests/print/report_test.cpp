/*
 * Compares whole reports, byte for byte, with texts built from small helpers for lines, labels and
 * page ends. The fixture fills the shared tables, configuration and driver with a tiny schedule
 * and freezes the clock; a test then changes options or tables and calls report(), which rebuilds
 * the outline list, fills in a request and returns the generated text. Changes therefore have to
 * be made before that call. The count that generate_report returns is kept in written, where tests
 * can check it after the text.
 */
#include "print/report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/fields.h"
#include "data/records.h"
#include "data/tables.h"
#include "harness/test_tables.h"
#include "platform/clock.h"
#include "sched/outline_list.h"
#include "sched/sched_state.h"

namespace {

// The same two bytes as the hex digits D and A that SetUp puts into the driver.
const std::string crlf = "\r\n";

std::string line(const std::string& text) {
    return text + crlf;
}

std::string blank_lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += crlf;
    return s;
}

// A field of 10 and the blank after it, as every label prints.
std::string label(const std::string& text) {
    // The text may have at most 10 characters: the subtraction is unsigned, so a longer one would
    // wrap to a huge count of blanks.
    return text + std::string(10 - text.size(), ' ') + " ";
}

// The centred page line and the form feed.
std::string page_line(const std::string& number) {
    // The number comes in already two characters wide, so " 1" prints as "Page  1" with two
    // blanks.
    return std::string(44, ' ') + "Page " + number + crlf + "\f";
}

// Has to agree with the day at which SetUp freezes the clock.
const std::string title_date = "as of 01/03/90";

// Resources A, B and C; project P1 holds A1 and C1. Every line shows only
// the records' labels, so the expected bytes stay readable. A1 has both
// conflicts, A2 is inactive and old enough for the age flag, B1 is as old
// but active.
class report_test : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both shared states are replaced whole before anything is filled in, so nothing of an
        // earlier test's records, counts or outline mode is left.
        data_layer = data_state{};
        sched_layer = sched_state{};
        tables_.reset(500, 50, 100);
        freeze_clock(0, calendar_date{1990, 1, 3});
        set_text_field(file_identity.file_description, "DEMO");
        // Every column is switched off first and then the one at index 1 switched on, which is the
        // label in all three tables.
        std::memset(config.task_fields_shown, 'N', sizeof config.task_fields_shown);
        std::memset(config.resource_fields_shown, 'N', sizeof config.resource_fields_shown);
        std::memset(config.project_fields_shown, 'N', sizeof config.project_fields_shown);
        config.task_fields_shown[1] = 'Y';
        config.resource_fields_shown[1] = 'Y';
        config.project_fields_shown[1] = 'Y';
        // Both tasks with age 10 are above this level of 5, so their status alone decides which of
        // them gets the A flag.
        std::memcpy(config.age_warning_level, "  5", 3);
        // These fields hold one hex digit each: D, A and C stand for carriage return, line feed
        // and form feed.
        driver.code_cr[0] = 'D';
        driver.code_lf[0] = 'A';
        driver.code_ff[0] = 'C';

        add_resource("A");
        add_resource("B");
        add_resource("C");
        add_project("P1");
        task_rec& a1 = add_task("A", "A1", "P1");
        // With both flags set the task line reads "PC" before the label, in every kind of report
        // below.
        set_flag_word(a1.priority_conflict, -1);
        set_flag_word(a1.commit_conflict, -1);
        std::memcpy(add_task("A", "A2").age, " 10", 3);
        task_rec& b1 = add_task("B", "B1");
        b1.status[0] = 'A';
        std::memcpy(b1.age, " 10", 3);
        add_task("C", "C1", "P1");

        // The page most tests use: 66 lines, no left or top margin, and a bottom margin of 3.
        set_options("Print File", 66, 0, 0, 3);
    }
    // The frozen clock is shared by the program and would otherwise stay frozen for later tests.
    void TearDown() override { unfreeze_clock(); }

    static void add_resource(const char* name) {
        set_text_field(resource_table[resource_count++].label, name);
    }
    static void add_project(const char* name) {
        set_text_field(project_table[project_count++].label, name);
    }
    static task_rec& add_task(const char* resource, const char* name, const char* project = "") {
        task_rec& t = task_table[task_count++];
        set_text_field(t.label, name);
        set_text_field(t.resource, resource);
        set_text_field(t.project, project);
        t.status[0] = 'I';
        return t;
    }
    // Writes a number right-aligned in two characters without a terminator: 3 becomes " 3" and 66
    // becomes "66". It holds for 0 to 99; at 100 the first character would no longer be a digit.
    static void set_number(char (&field)[2], int value) {
        field[0] = static_cast<char>(value >= 10 ? '0' + value / 10 : ' ');
        field[1] = static_cast<char>('0' + value % 10);
    }
    void set_options(const char* device, int lines, int left, int top, int bottom) {
        // Starts from empty options, so pitches, page numbering or line spacing that a test wants
        // to change must be set after this call.
        options = print_options{};
        set_text_field(options.out_device, device);
        set_number(options.lines_per_page, lines);
        set_number(options.left_margin, left);
        set_number(options.top_margin, top);
        set_number(options.bottom_margin, bottom);
        set_text_field(options.page_numbering, "Center");
        options.lines_per_inch[0] = '6';
    }

    std::string report(report_type kind, int16_t index = 0,
                       report_device device = report_device::print_file) {
        // The list is built anew each time because a test may have added tasks or switched the
        // outline mode since the last report.
        build_outline_list();
        report_request request;
        request.kind = kind;
        // The same index goes into both members, and the kind of report decides which one counts.
        // An index equal to the table's count asks for all groups.
        request.resource = index;
        request.project = index;
        request.device = device;
        std::string out;
        written = generate_report(request, options, out);
        return out;
    }

    print_options options{};
    // For paged output this counts the lines with the page line, and for ASCII data the task
    // lines.
    int32_t written = 0;

  private:
    test_tables tables_;
};

TEST_F(report_test, resource_outline_fills_its_page_to_the_footer) {
    // The footer starts after 66 - 3 - 2 = 61 lines. The title and two blanks, three resource
    // lines, four tasks and the two blanks between groups use 12, so 49 blank lines follow, and
    // the page line makes 62.
    std::string expected = line("DEMO - Task outline by Resource " + title_date) + crlf + crlf +
                           line("   RESOURCE: " + label("A")) + line("   PC  " + label("A1")) +
                           line("     A " + label("A2")) + crlf +
                           line("   RESOURCE: " + label("B")) +
                           line("       " + label("B1")) + // an active task shows no age flag
                           crlf + line("   RESOURCE: " + label("C")) +
                           line("       " + label("C1")) + blank_lines(61 - 12) + page_line(" 1");
    EXPECT_EQ(report(report_type::outline), expected);
    EXPECT_EQ(written, 62);
}

TEST_F(report_test, project_outline_indents_its_resources_and_tasks) {
    project_outline_mode = 1;
    const std::string task_indent(11, ' ');
    // A resource appears only under the projects where it has tasks: B is missing from P1, and C
    // from the unlinked group, which comes last.
    std::string expected =
        line("DEMO - Task outline by Project " + title_date) + crlf + crlf +
        line("   PROJECT:  " + label("P1")) + crlf + line("       RESOURCE: " + label("A")) +
        line(task_indent + "PC  " + label("A1")) + crlf + line("       RESOURCE: " + label("C")) +
        line(task_indent + "    " + label("C1")) + crlf +
        line("   PROJECT:  All other, not linked to projects  ") + crlf +
        line("       RESOURCE: " + label("A")) + line(task_indent + "  A " + label("A2")) + crlf +
        line("       RESOURCE: " + label("B")) + line(task_indent + "    " + label("B1"));
    // Three lines of head, eight for P1 with the blank after it, and seven for the unlinked group.
    int used = 18;
    expected += blank_lines(61 - used) + page_line(" 1");
    EXPECT_EQ(report(report_type::outline), expected);
}

TEST_F(report_test, one_resource_that_is_not_the_last_has_its_pages_and_no_more) {
    std::string expected = line("DEMO - Individual Task Assignments " + title_date) + crlf + crlf +
                           line("   RESOURCE: " + label("B")) + crlf +
                           line("       " + label("B1")) + blank_lines(61 - 6) + page_line(" 1");
    EXPECT_EQ(report(report_type::resource_assignments, 1), expected);
    // The user's outline comes back.
    EXPECT_EQ(project_outline_mode, 0);
    // Three resources and four tasks. The report on one resource must not leave its shorter list
    // behind.
    EXPECT_EQ(outline_count, 7);
}

TEST_F(report_test, all_resources_each_start_at_page_one_with_the_title) {
    const std::string head = line("DEMO - Individual Task Assignments " + title_date) + crlf;
    std::string expected =
        head + crlf + line("   RESOURCE: " + label("A")) + crlf + line("   PC  " + label("A1")) +
        line("     A " + label("A2")) + blank_lines(61 - 7) + page_line(" 1") + head + crlf +
        line("   RESOURCE: " + label("B")) + crlf + line("       " + label("B1")) +
        blank_lines(61 - 6) + page_line(" 1") + head + crlf + line("   RESOURCE: " + label("C")) +
        crlf + line("       " + label("C1")) + blank_lines(61 - 6) + page_line(" 1");
    EXPECT_EQ(report(report_type::resource_assignments, resource_count), expected);
}

TEST_F(report_test, one_project_and_all_projects) {
    project_outline_mode = 1;
    const std::string head = line("DEMO - Project Assignments " + title_date) + crlf;
    const std::string task_indent(11, ' ');
    const std::string p1 =
        head + crlf + line("   PROJECT:  " + label("P1")) + crlf + crlf +
        line("       RESOURCE: " + label("A")) + line(task_indent + "PC  " + label("A1")) + crlf +
        line("       RESOURCE: " + label("C")) + line(task_indent + "    " + label("C1")) +
        blank_lines(61 - 11) + page_line(" 1");
    EXPECT_EQ(report(report_type::project_assignments, 0), p1);
    // The outline mode was 1 before the report and has to be 1 after it, as it has to stay 0 after
    // the report on one resource.
    EXPECT_EQ(project_outline_mode, 1);

    const std::string other =
        head + crlf + line("   PROJECT:  All other, not linked to projects  ") + crlf + crlf +
        line("       RESOURCE: " + label("A")) + line(task_indent + "  A " + label("A2")) + crlf +
        line("       RESOURCE: " + label("B")) + line(task_indent + "    " + label("B1")) +
        blank_lines(61 - 11) + page_line(" 1");
    // All projects means one more group than the table holds: the tasks without a project follow
    // the last record and start again at page 1.
    EXPECT_EQ(report(report_type::project_assignments, project_count), p1 + other);
}

TEST_F(report_test, ascii_data_has_one_line_per_task_prefixed_with_its_groups) {
    const std::string other = "All other, not linked to projects       ";
    // The literal ends in blanks that are easy to miscount, so its width is checked before it
    // serves as a column.
    ASSERT_EQ(other.size(), 40u);
    // No title, blank line or page line appears, and the group names that a page shows once are
    // repeated on each task's line.
    EXPECT_EQ(report(report_type::outline, 0, report_device::ascii_data),
              line(label("A") + "PC  " + label("A1")) + line(label("A") + "  A " + label("A2")) +
                  line(label("B") + "    " + label("B1")) +
                  line(label("C") + "    " + label("C1")));
    EXPECT_EQ(written, 4);
    EXPECT_EQ(report(report_type::resource_assignments, 2, report_device::ascii_data),
              line(label("C") + "    " + label("C1")));

    project_outline_mode = 1;
    // In project mode the project becomes the first column and the tasks are ordered by project,
    // so A2 comes after C1.
    const std::string by_project = line(label("P1") + label("A") + "PC  " + label("A1")) +
                                   line(label("P1") + label("C") + "    " + label("C1")) +
                                   line(other + label("A") + "  A " + label("A2")) +
                                   line(other + label("B") + "    " + label("B1"));
    EXPECT_EQ(report(report_type::outline, 0, report_device::ascii_data), by_project);
    EXPECT_EQ(report(report_type::project_assignments, project_count, report_device::ascii_data),
              by_project);
}

// In the outline every page starts with the top margin and the title.
TEST_F(report_test, every_outline_page_has_its_head) {
    set_options("Print File", 11, 0, 1, 3); // the footer starts at 6 lines
    const std::string head = crlf + line("DEMO - Task outline by Resource " + title_date) + crlf;
    // Page 1 is full at 6 lines: the top margin, the title, two blanks, resource A and A1. A full
    // page still gets one blank line before its page line, while the last page, with 4 lines used,
    // is just filled up to 6.
    std::string expected = head + crlf + line("   RESOURCE: " + label("A")) +
                           line("   PC  " + label("A1")) + crlf + page_line(" 1") + head +
                           line("     A " + label("A2")) + crlf +
                           line("   RESOURCE: " + label("B")) + crlf + page_line(" 2") + head +
                           line("       " + label("B1")) + crlf +
                           line("   RESOURCE: " + label("C")) + crlf + page_line(" 3") + head +
                           line("       " + label("C1")) + blank_lines(6 - 4) + page_line(" 4");
    EXPECT_EQ(report(report_type::outline), expected);
}

// Lines per page 10 and bottom margin 3: the footer starts at 5 lines. The
// first page of resource B holds its title and resource line, each later
// page five tasks; the 55 tasks fill page 12 exactly, and no empty page
// follows it when resource C ends the group.
TEST_F(report_test, pages_number_on_to_twelve_and_a_full_last_page_ends_the_group) {
    // The first name is the task SetUp has already added, so the loop adds the other 54. They
    // stand behind C1 in the task table and must still be printed under B.
    std::string names[55] = {"B1"};
    for (int i = 1; i < 55; ++i) {
        names[i] = "X" + std::to_string(i);
        add_task("B", names[i].c_str());
    }
    set_options("Print File", 10, 0, 0, 3);

    std::string expected = line("DEMO - Individual Task Assignments " + title_date) + crlf + crlf +
                           line("   RESOURCE: " + label("B")) + crlf + crlf + page_line(" 1");
    // A continuation page starts straight with the next line.
    for (int page = 2; page <= 12; ++page) {
        // Page 2 takes names 0 to 4 and page 12 takes (12 - 2) * 5 = 50 to 54, the last ones.
        for (int k = 0; k < 5; ++k)
            expected += line("       " + label(names[(page - 2) * 5 + k]));
        // The number is padded to two characters, so the page line keeps its width from page 9 to
        // page 10.
        expected += crlf + page_line(page < 10 ? " " + std::to_string(page) : std::to_string(page));
    }
    EXPECT_EQ(report(report_type::resource_assignments, 1), expected);
}

// The printer gets the driver's codes: Initialize, then the line spacing,
// the title pitch around the title and the detail pitch after it; the top
// and left margins shape the page.
TEST_F(report_test, printer_codes_and_margins) {
    std::memcpy(driver.code_initialize, "1B40", 4);
    std::memcpy(driver.code_6_lpi, "1B32", 4);
    std::memcpy(driver.code_8_lpi, "1B30", 4);
    std::memcpy(driver.expanded_on, "1B5701", 6);
    std::memcpy(driver.expanded_off, "1B5700", 6); // its 00 ends the string
    std::memcpy(driver.condensed_on, "0F", 2);
    std::memcpy(driver.condensed_off, "12", 2);
    set_options("Printer", 66, 2, 3, 3);
    set_text_field(options.title_pitch, "Expanded");
    set_text_field(options.detail_pitch, "Condensed");
    const std::string m = "  ";
    // Before the title the detail pitch is switched off (12h) and the title pitch on; after it the
    // title pitch goes off and the detail pitch on (0Fh). The codes stand before the left margin.
    // Three margin lines, the title, two blanks, the resource, a blank and the task make 9 lines.
    const std::string body =
        crlf + crlf + crlf + "\x12\x1bW\x01" + m + "DEMO - Individual Task Assignments " +
        title_date + crlf + "\x1bW\x0f" + crlf + crlf + line(m + "   RESOURCE: " + label("C")) +
        crlf + line(m + "       " + label("C1")) + blank_lines(61 - 9) + page_line(" 1");

    options.lines_per_inch[0] = '8';
    // Initialize (ESC @) comes first, then the code for 8 lines per inch (ESC 0). The literal is
    // in two parts because C++ would read the 0 as another hex digit of the escape.
    EXPECT_EQ(report(report_type::resource_assignments, 2, report_device::printer), "\x1b@\x1b"
                                                                                    "0" +
                                                                                        body);
    options.lines_per_inch[0] = '6';
    EXPECT_EQ(report(report_type::resource_assignments, 2, report_device::printer), "\x1b@\x1b"
                                                                                    "2" +
                                                                                        body);
    // The screen and files get no codes at all.
    std::string plain = report(report_type::resource_assignments, 2, report_device::screen);
    // Both pitches are still set in the options here, so it is the device that keeps the codes
    // out.
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    EXPECT_EQ(plain.find('\x0f'), std::string::npos);
}

TEST_F(report_test, page_numbering_places_the_page_line) {
    struct row {
        const char* setting;
        std::string page_text;
    } rows[] = {
        {"Left", "   Page  1"}, // after the left margin of 3
        {"Center", std::string(44, ' ') + "Page  1"},
        {"Right", std::string(89, ' ') + "Page  1"},
        {"None", ""},
    };
    for (const row& r : rows) {
        // Comes before the numbering is set, because it puts that option back to Center.
        set_options("Print File", 66, 3, 0, 3);
        set_text_field(options.page_numbering, r.setting);
        std::string out = report(report_type::resource_assignments, 1);
        // The 3 are the line end and the form feed. With None the text is empty and the comparison
        // covers just these three bytes.
        EXPECT_EQ(out.substr(out.size() - r.page_text.size() - 3), r.page_text + crlf + "\f")
            << r.setting;
        // The count is the same for every setting: with None the page line is still written, but
        // empty.
        EXPECT_EQ(written, 62) << r.setting;
    }
}

} // namespace
