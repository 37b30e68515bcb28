/*
 * Saves, loads, names and lists task files, then checks the results in the global tables, the file
 * identity and the bytes on disk. Naming a file comes before saving or loading it, since both work
 * on the path that the naming functions leave in the globals. Tests that load a file back first
 * disturb or empty the state in memory, so that a correct value can only have come from the file.
 * The last test makes loads fail at chosen points and compares snapshots taken before and after.
 */
#include "data/task_file.h"

#include "task_file_fixture.h"

#include <cerrno>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The fixture leaves the tables empty, so the file is its 580-byte head alone: three counts of
// three digits, the description and the rest of the head, with no records after it.
TEST_F(TaskFile, EmptyFileIs580BytesStartingWithNineZeros) {
    name_file("EMPTY");
    ASSERT_TRUE(save_task_file().ok());
    std::string bytes = file_bytes(dir + "/EMPTY.TSK");
    EXPECT_EQ(bytes.size(), 580u);
    EXPECT_EQ(bytes.substr(0, 9), "000000000");
}

TEST_F(TaskFile, LoadWithoutStoredConflictsClearsTheIndicator) {
    make_working_set();
    ASSERT_TRUE(save_task_file().ok());
    // Set after the save, so the 0 expected below must come from the load. make_working_set
    // cleared both conflict flags in every task, so the file has none to report.
    conflicts_present = -1;
    ASSERT_TRUE(load_task_file().ok());
    EXPECT_EQ(conflicts_present, 0);
}

TEST_F(TaskFile, LoadFindsTheFileIgnoringTheCaseOfItsName) {
    make_working_set();
    ASSERT_TRUE(save_task_file().ok());
    // The name isn't set again after this, so the load has to match plan.tsk to the name PLAN.
    fs::rename(plan_path(), dir + "/plan.tsk");
    // Empties the tables, so that the four tasks counted below were read from the file.
    reset_working_set();
    ASSERT_TRUE(load_task_file().ok());
    EXPECT_EQ(task_count, 4);
    // Saving again replaces that same file rather than adding PLAN.TSK.
    ASSERT_TRUE(save_task_file().ok());
    EXPECT_FALSE(fs::exists(plan_path()));
}

TEST_F(TaskFile, CountsAreThreeFieldsOfThreeCharacters) {
    using namespace std::string_literals;
    // The three numbers are compared only where ok is true; in refused cases they are
    // placeholders.
    struct counts_case {
        std::string head;
        bool ok;
        int p, r, t;
    };
    // The text is cut at fixed positions: "  1  2  3" becomes "  1", "  2" and "  3". Leading
    // blanks are accepted, but a blank after a digit is not, so "00102 003" fails on its middle
    // field "02 ". The s suffix keeps the NULs inside a string, where an ordinary literal would
    // end at the first one.
    const counts_case cases[] = {
        {"000000000", true, 0, 0, 0},
        {"  1  2  3", true, 1, 2, 3},
        {"123456789", true, 123, 456, 789},
        {" 01 02 03", true, 1, 2, 3},
        {"0010020x3", false, 0, 0, 0}, // read as "%3d" this was 0 tasks
        {"0011 2003", false, 0, 0, 0}, // a blank inside a field
        {"001002+03", false, 0, 0, 0}, // no signs
        {"-00001002", false, 0, 0, 0},
        {"001   003", false, 0, 0, 0}, // a field of blanks only
        {"001 \0 003"s, false, 0, 0, 0},
        {"\0\0\0"s + "001002", false, 0, 0, 0}, // NULs
        {"00102 003", false, 0, 0, 0}, // "02 0" split across the fields
        {"1 2 3", false, 0, 0, 0},     // counts no longer than the file
        {"12345", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        task_file_counts counts;
        // PrintToString escapes the NULs, so a failure message shows the whole text.
        const std::string shown = ::testing::PrintToString(c.head);
        ASSERT_EQ(read_task_file_counts(c.head, counts), c.ok) << shown;
        if (!c.ok) continue;
        EXPECT_EQ(counts.projects, c.p) << shown;
        EXPECT_EQ(counts.resources, c.r) << shown;
        EXPECT_EQ(counts.tasks, c.t) << shown;
        // The description follows directly after the counts, at 3 * 3 = 9.
        EXPECT_EQ(counts.description_at, 9u) << shown;
    }
}

TEST_F(TaskFile, PathsKeepTheDirectoryAndUpperCaseTheName) {
    // With the root as current directory, a name typed without a directory gets the short,
    // predictable path "/", whatever the length of the test directory.
    scoped_cwd root("/");
    struct path_case {
        const char* typed;
        const char* file_path;
        const char* file_name;
        const char* full;
    };
    // The directory keeps its case, the name is put in upper case, and the part after the last dot
    // gives way to TSK: "a.b.c" becomes A.B.TSK. Where no name is left, as in "sub/" or
    // "dir/.hidden", eight question marks stand in for it. A bare ".." counts as a directory, not
    // as a name with an extension.
    const path_case cases[] = {
        {"MYFILE.DAT", "/", "MYFILE", "/MYFILE.TSK"},
        {"plan", "/", "PLAN", "/PLAN.TSK"},
        {"Work/Plans/plan.tsk", "Work/Plans/", "PLAN", "Work/Plans/PLAN.TSK"},
        {"/srv/Team/q1", "/srv/Team/", "Q1", "/srv/Team/Q1.TSK"},
        {"sub/", "sub/", "????????", "sub/????????.TSK"},
        {"", "/", "????????", "/????????.TSK"},
        {"a.b.c", "/", "A.B", "/A.B.TSK"},
        {"../up", "../", "UP", "../UP.TSK"},
        {"..", "../", "????????", "../????????.TSK"},
        {"12345678.x", "/", "12345678", "/12345678.TSK"},
        {"dir/.hidden", "dir/", "????????", "dir/????????.TSK"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(normalise_task_path_from(c.typed).ok()) << c.typed;
        EXPECT_EQ(text_field(file_identity.file_path), c.file_path) << c.typed;
        EXPECT_EQ(text_field(file_identity.file_name), c.file_name) << c.typed;
        EXPECT_STREQ(task_file_path, c.full) << c.typed;
    }
}

TEST_F(TaskFile, FieldsOfTheFileFormsAreJoinedWithASeparator) {
    // The arrays have the widths of the form fields, 40 and 8 characters. They are zeroed first
    // because the copies below leave out the NUL.
    char path[40] = {};
    char name[8] = {};
    std::memcpy(path, "plans", 5);
    std::memcpy(name, "q1", 2);
    ASSERT_TRUE(normalise_task_path_fields(path, name).ok());
    EXPECT_STREQ(task_file_path, "plans/Q1.TSK");
    std::memcpy(path, "plans/", 6);
    // A path that already ends in a separator gets no second one, so the result is the same as
    // before.
    ASSERT_TRUE(normalise_task_path_fields(path, name).ok());
    EXPECT_STREQ(task_file_path, "plans/Q1.TSK");
    // A full 40-character path with no separator no longer fits.
    std::memset(path, 'p', 40);
    // The added separator would make it 41 characters. The result is a refusal, not the failed
    // status that a read error gives.
    EXPECT_EQ(normalise_task_path_fields(path, name).status, file_status::refused);
}

TEST_F(TaskFile, ClearedIdentityNamesTheCurrentDirectory) {
    set_text_field(file_identity.file_description, "old");
    {
        // The inner block limits how long the root is the current directory; the second half of
        // the test needs another one.
        scoped_cwd root("/");
        clear_file_identity();
        EXPECT_EQ(text_field(file_identity.file_path), "/");
        EXPECT_EQ(text_field(file_identity.file_name), "????????");
        EXPECT_TRUE(field_is_empty(file_identity.file_description));
        EXPECT_STREQ(task_file_path, "/????????.TSK");
    }
    // A current directory too long for the field is named "./".
    std::string deep = dir + "/" + std::string(50, 'x');
    // The fifty x's alone exceed the 40-character field, so the outcome doesn't depend on the
    // length of the test directory.
    fs::create_directories(deep);
    scoped_cwd in_deep(deep);
    clear_file_identity();
    EXPECT_EQ(text_field(file_identity.file_path), "./");
    EXPECT_STREQ(task_file_path, "./????????.TSK");
}

TEST_F(TaskFile, FileListIsSortedByByteValueAndHoldsAtMostFifty) {
    for (const char* name : {"BETA.TSK", "ALPHA.TSK", "BA.TSK", "B2.TSK", "notes.txt"})
        put_file(dir + "/" + name, "x");
    // A path with no name selects the directory to list.
    ASSERT_TRUE(normalise_task_path_from("./").ok());
    ASSERT_TRUE(list_task_files().ok());
    // Four of the five files count, as notes.txt isn't a task file. Names are listed without their
    // extension, and B2 precedes BA because '2' has a lower byte value than 'A'.
    ASSERT_EQ(file_list_count, 4);
    EXPECT_STREQ(file_list[0], "ALPHA");
    EXPECT_STREQ(file_list[1], "B2");
    EXPECT_STREQ(file_list[2], "BA");
    EXPECT_STREQ(file_list[3], "BETA");

    // Adds F100 to F159, which makes 64 task files. Starting at 100 gives every number three
    // digits, so byte order is also numeric order.
    for (int i = 0; i < 60; ++i)
        put_file(dir + "/F" + std::to_string(100 + i) + ".TSK", "x");
    ASSERT_TRUE(list_task_files().ok());
    ASSERT_EQ(file_list_count, 50);
    EXPECT_STREQ(file_list[0], "ALPHA");
    EXPECT_STREQ(file_list[4], "F100");
    // The list keeps the first fifty in sorted order: four earlier names, then F100 at index 4 and
    // so F145 at index 49.
    EXPECT_STREQ(file_list[49], "F145");
}

// The records are read straight into the tables: a file that turns out short
// or unreadable part way through them must still leave every byte of the
// tables as it was, whether they held a file, were empty, or held records
// past their counts from an earlier file.
TEST_F(TaskFile, ALoadFailingPartWayThroughTheRecordsLeavesTheTablesAsTheyWere) {
    // The file to load: three projects, four resources and six tasks, each
    // patterned differently from the working sets below.
    project_count = 3;
    resource_count = 4;
    task_count = 6;
    for (int i = 0; i < 3; ++i)
        fill_record(project_table[i], 70 + i);
    for (int i = 0; i < 4; ++i)
        fill_record(resource_table[i], 80 + i);
    for (int i = 0; i < 6; ++i)
        fill_record(task_table[i], 90 + i);
    name_file("OTHER");
    ASSERT_TRUE(save_task_file().ok());
    const std::string other = file_bytes(dir + "/OTHER.TSK");
    // CUT1 ends ten bytes into the first resource and CUT2 one byte before the end of the last
    // task. Both keep the complete head, so its counts promise more than the file holds.
    const size_t resources_at = 580 + 3 * sizeof(project_rec);
    put_file(dir + "/CUT1.TSK", other.substr(0, resources_at + 10));
    put_file(dir + "/CUT2.TSK", other.substr(0, other.size() - 1));

    enum class tables_hold { a_file, nothing, records_past_the_counts };
    struct failure_case {
        const char* file;
        int failing_read; // 0: none, the file is cut; 2-4: projects, resources, tasks
        file_status status;
    };
    // An error from the read call gives failed; a file shorter than its counts require gives
    // refused.
    const failure_case failures[] = {
        {"OTHER", 2, file_status::failed},
        {"OTHER", 3, file_status::failed},
        {"OTHER", 4, file_status::failed},
        {"CUT1", 0, file_status::refused},
        {"CUT2", 0, file_status::refused},
    };
    for (tables_hold held :
         {tables_hold::a_file, tables_hold::nothing, tables_hold::records_past_the_counts}) {
        for (const failure_case& c : failures) {
            reset_working_set();
            if (held != tables_hold::nothing) make_working_set();
            // Only the counts are zeroed; the patterned records stay in the tables. The snapshot
            // covers the full capacities, so it also notices a change to these.
            if (held == tables_hold::records_past_the_counts)
                project_count = resource_count = task_count = 0;
            const working_set before = working_set::take();
            clear_file_faults();
            // The last argument is the number of reads let through first. For failing_read 2 it is
            // 1: the head is read, then the read of the projects fails.
            if (c.failing_read != 0) inject_file_fault(file_call::read, EIO, c.failing_read - 1);
            // Must follow make_working_set, which sets the name to PLAN.
            name_file(c.file);
            const file_outcome outcome = load_task_file();
            const std::string where =
                std::string(c.file) + " read " + std::to_string(c.failing_read) + " tables " +
                std::to_string(static_cast<int>(held));
            EXPECT_EQ(outcome.status, c.status) << where;
            EXPECT_TRUE(working_set::take() == before) << where;
            // The tables survive a load that doesn't succeed, but the file name doesn't: it goes
            // back to question marks.
            EXPECT_EQ(file_identity.file_name[0], '?') << where;
        }
    }

    // The same file read without a fault: every record arrives.
    clear_file_faults();
    // The load starts over a filled working set, so the old records must be replaced, not merely
    // added to empty tables.
    reset_working_set();
    make_working_set();
    name_file("OTHER");
    ASSERT_TRUE(load_task_file().ok());
    EXPECT_EQ(file_call_count(file_call::read), 4) << "the head and one read per table";
    EXPECT_EQ(project_count, 3);
    EXPECT_EQ(resource_count, 4);
    EXPECT_EQ(task_count, 6);
    // Compares the image built from memory with the file byte for byte, which covers every record
    // and the head as well as the counts.
    EXPECT_EQ(task_file_image(), other);
}

} // namespace
