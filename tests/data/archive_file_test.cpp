// The archive records, byte for byte, and the appends that refuse or fail.
#include "data/archive_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "harness/test_dirs.h"
#include "platform/files.h"
#include "record_fixture.h"

using fixture::put;

namespace {

std::string pad(const std::string& text, size_t width) {
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}

// Fills row 0 of the three tables so that they link by label: the task's resource "ANNE" and
// project "Q3" match the labels of the resource and the project. Through those matches a task
// record gets the resource's name and the project's description.
class ArchiveFile : public ::testing::Test {
  protected:
    void SetUp() override {
        fixture::reset_tables();
        clear_file_faults();
        resource_rec& r = resource_table[0];
        put(r.label, "ANNE");
        put(r.name, "Anne Archer");
        resource_count = 1;
        project_rec& p = project_table[0];
        put(p.description, "Third quarter close");
        put(p.label, "Q3");
        put(p.number, "P-17");
        put(p.commit_date, "093095");
        put(p.est_start_date, "070395");
        put(p.predicted_cost, "1234567");
        put(p.incurred_cost, "     50");
        project_count = 1;
        task_rec& t = task_table[0];
        // At 53 characters this overruns the record's 40-character column, which therefore ends
        // after "board".
        put(t.description, "Write the quarterly report for the board of directors");
        put(t.label, "RPT");
        put(t.number, "0123456789");
        put(t.classification, "Admin");
        put(t.resource, "ANNE");
        put(t.project, "Q3");
        put(t.priority, " 3");
        put(t.act_working_hours, "  1250");
        put(t.percent_complete, "5");
        put(t.commit_date, "093095");
        put(t.adjust_work_days, "Y");
        put(t.status, "I");
        put(t.date_entered, "010295");
        put(t.est_working_hours, "  4000");
        put(t.age, " 12");
        put(t.predicted_cost, "  12345");
        task_count = 1;
        current_task = 0;
        current_resource = 0;
        current_project = 0;
        // The file's path field ends with its separator, as the program keeps it.
        dir = make_test_dir(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/";
        std::memset(&file_identity, 0, sizeof file_identity);
        set_text_field(file_identity.file_path, dir.c_str());
        set_text_field(file_identity.file_name, "PLAN");
    }
    void TearDown() override { clear_file_faults(); }

    // Returns the whole archive as raw bytes; binary mode keeps each CR LF pair as written. A file
    // that can't be opened also gives an empty string, so "" doesn't tell a missing archive from
    // an empty one.
    std::string archive() const {
        std::ifstream in(dir + "PLAN.RCV", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The task's record as laid out field by field.
    static std::string expected_task_record(const std::string& project_text) {
        // Empty dates and amounts keep their slashes and point, so they take the same room as
        // filled ones and the columns after them don't shift.
        const std::string no_date = "  /  /  ";
        const std::string no_hours = "    .  ";
        const std::string no_cost = "     .  ";
        std::string r = "T";
        r += pad("Write the quarterly report for the board of directors", 40);
        r += pad("RPT", 10) + pad("0123456789", 10) + pad("Admin", 15) + pad("ANNE", 10);
        r += pad(project_text.empty() ? "" : "Q3", 10) + pad("", 10) + " 3";
        r += "  12.50" + no_hours + "  5" + "09/30/95" + "Y" + "I" + no_date + "01/02/95";
        r += "  40.00" + no_hours + " 12" + no_date + no_date;
        r += "  123.45" + no_cost + no_cost;
        // These two columns come from the linked rows, not from the task itself. They start at
        // offsets 208 and 248, and CR LF brings the length to 290.
        r += pad("Anne Archer", 40) + pad(project_text, 40) + "\r\n";
        return r;
    }

    std::string dir;
};

TEST_F(ArchiveFile, TaskRecordWithAndWithoutProject) {
    std::string linked = task_archive_record(0);
    ASSERT_EQ(linked.size(), 290u);
    EXPECT_EQ(linked, expected_task_record("Third quarter close"));
    EXPECT_EQ(linked.substr(248, 40), pad("Third quarter close", 40));

    // A NUL in the first byte empties the field and breaks the link. The label and description
    // columns both turn blank, but the record keeps its length.
    task_table[0].project[0] = '\0';
    std::string alone = task_archive_record(0);
    ASSERT_EQ(alone.size(), 290u);
    EXPECT_EQ(alone, expected_task_record(""));
    EXPECT_EQ(alone.substr(248), std::string(40, ' ') + "\r\n");
}

TEST_F(ArchiveFile, ProjectRecord) {
    std::string r = project_archive_record(0);
    // Costs are stored as digits without a point, the last two being decimals: "1234567" becomes
    // "12345.67" and "     50" becomes "     .50", with no zero before the point. The length is 1
    // + 40 + 10 + 10 + 32 for dates + 24 for costs + 2 = 119.
    std::string expected = "P" + pad("Third quarter close", 40) + pad("Q3", 10) + pad("P-17", 10) +
                           "09/30/95" + "07/03/95" + "  /  /  " + "  /  /  " + "12345.67" +
                           "     .50" + "     .  " + "\r\n";
    ASSERT_EQ(r.size(), 119u);
    EXPECT_EQ(r, expected);
}

TEST_F(ArchiveFile, RecordsAreAppendedBesideTheTaskFile) {
    EXPECT_EQ(archive_path(), dir + "PLAN.RCV");
    ASSERT_TRUE(archive_task(0).ok());
    // The second append must not truncate the first. The bare records follow each other without
    // header or separator, 290 + 119 bytes.
    ASSERT_TRUE(archive_project(0).ok());
    EXPECT_EQ(archive(), task_archive_record(0) + project_archive_record(0));
}

TEST_F(ArchiveFile, RefusalsAndFailuresWriteNothing) {
    struct failure_case {
        const char* what;
        file_call call;
        int error_number;
        file_status status;
        const char* message;
    };
    const failure_case cases[] = {
        {"read-only directory", file_call::create, EACCES, file_status::failed,
         "Can't open archive file"},
        {"write protected", file_call::create, EROFS, file_status::failed,
         "Can't open archive file"},
        {"write error", file_call::write, ENOSPC, file_status::failed,
         "Write error - file not saved"},
    };
    // The cases share one directory, so bytes left behind by one would also fail the cases after
    // it.
    for (const failure_case& c : cases) {
        clear_file_faults();
        inject_file_fault(c.call, c.error_number);
        file_outcome outcome = archive_task(0);
        EXPECT_EQ(outcome.status, c.status) << c.what;
        EXPECT_STREQ(outcome.message, c.message) << c.what;
        EXPECT_EQ(outcome.error_number, c.error_number) << c.what;
        EXPECT_EQ(archive(), "") << c.what;
    }

    clear_file_faults();
    // A field full of '?' counts as no name, and it holds no NUL to stop at. The refusal has to
    // come before any file is created; the loop has already made create calls, so the zero below
    // depends on the clear above restarting the count.
    std::memset(file_identity.file_name, '?', sizeof file_identity.file_name);
    file_outcome unnamed = archive_project(0);
    EXPECT_EQ(unnamed.status, file_status::refused);
    EXPECT_STREQ(unnamed.message, "Must enter file description and name");
    EXPECT_EQ(file_call_count(file_call::create), 0);
}

} // namespace
