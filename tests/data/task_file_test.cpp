#include "data/task_file.h"

#include "data/fields.h"
#include "file_fixture.h"
#include "harness/unprivileged.h"
#include "sched/outline_list.h"

#include <cerrno>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Fills every byte of a record with a pattern that differs per record, so
// that a misplaced or mixed-up record shows.
template <typename R> void fill_record(R& r, int seed) {
    auto* p = reinterpret_cast<unsigned char*>(&r);
    for (size_t i = 0; i < sizeof r; ++i)
        p[i] = static_cast<unsigned char>((seed * 31 + i) % 251);
}

// A snapshot of everything a refused load must leave alone.
struct working_set {
    std::vector<char> tables;
    int16_t counts[3];
    settings_rec settings;
    int16_t conflicts;

    static working_set take() {
        working_set w;
        auto add = [&w](const void* p, size_t n) {
            const char* c = static_cast<const char*>(p);
            w.tables.insert(w.tables.end(), c, c + n);
        };
        add(task_table, sizeof(task_rec) * 500);
        add(resource_table, sizeof(resource_rec) * 50);
        add(project_table, sizeof(project_rec) * 100);
        w.counts[0] = project_count;
        w.counts[1] = resource_count;
        w.counts[2] = task_count;
        w.settings = file_settings;
        w.conflicts = conflicts_present;
        return w;
    }
    bool operator==(const working_set& o) const {
        return tables == o.tables && std::memcmp(counts, o.counts, sizeof counts) == 0 &&
               std::memcmp(&settings, &o.settings, sizeof settings) == 0 &&
               conflicts == o.conflicts;
    }
};

class TaskFile : public file_fixture {
  protected:
    // Two projects, three resources and four tasks, every byte patterned.
    void make_working_set() {
        project_count = 2;
        resource_count = 3;
        task_count = 4;
        for (int i = 0; i < project_count; ++i)
            fill_record(project_table[i], 10 + i);
        for (int i = 0; i < resource_count; ++i)
            fill_record(resource_table[i], 20 + i);
        for (int i = 0; i < task_count; ++i) {
            fill_record(task_table[i], 30 + i);
            set_flag_word(task_table[i].priority_conflict, 0);
            set_flag_word(task_table[i].commit_conflict, 0);
        }
        fill_record(file_settings, 5);
        set_text_field(file_identity.file_description, "Roll-out plan");
        name_file("PLAN");
    }

    void name_file(const char* base) {
        // The test directory is too long a path for the 40-character field;
        // it is the current directory, so the name alone finds it.
        ASSERT_EQ(normalise_task_path_from(base), 0);
    }

    std::string plan_path() const { return dir + "/PLAN.TSK"; }
};

TEST_F(TaskFile, SavedFileHasTheDocumentedLayout) {
    make_working_set();
    ASSERT_EQ(save_task_file(), 0);

    // The layout built by hand: counts, description, calendar, then the
    // project, resource and task records at their offsets.
    const size_t size = 580 + 105 * 2 + 524 * 3 + 196 * 4;
    std::string expected(size, '\0');
    expected.replace(0, 9, "002003004");
    expected.replace(9, 13, "Roll-out plan");
    std::memcpy(&expected[49], &file_settings, 531);
    for (int i = 0; i < 2; ++i)
        std::memcpy(&expected[580 + 105 * i], &project_table[i], 105);
    for (int i = 0; i < 3; ++i)
        std::memcpy(&expected[580 + 210 + 524 * i], &resource_table[i], 524);
    for (int i = 0; i < 4; ++i)
        std::memcpy(&expected[580 + 210 + 1572 + 196 * i], &task_table[i], 196);
    EXPECT_EQ(file_bytes(plan_path()), expected);
    EXPECT_EQ(window_depth(), 0) << "the status box is removed";
}

TEST_F(TaskFile, EmptyFileIs580BytesStartingWithNineZeros) {
    name_file("EMPTY");
    ASSERT_EQ(save_task_file(), 0);
    std::string bytes = file_bytes(dir + "/EMPTY.TSK");
    EXPECT_EQ(bytes.size(), 580u);
    EXPECT_EQ(bytes.substr(0, 9), "000000000");
}

TEST_F(TaskFile, LoadGivesBackTheSavedTables) {
    make_working_set();
    set_flag_word(task_table[2].commit_conflict, -1);
    ASSERT_EQ(save_task_file(), 0);
    working_set saved = working_set::take();
    std::string description = text_field(file_identity.file_description);

    reset_working_set();
    std::memset(&file_settings, 0, sizeof file_settings);
    std::memset(file_identity.file_description, 0, 40);
    conflicts_present = 0;
    file_changed = -1;
    ASSERT_EQ(load_task_file(), 0);

    EXPECT_TRUE(working_set::take().tables == saved.tables);
    EXPECT_EQ(project_count, 2);
    EXPECT_EQ(resource_count, 3);
    EXPECT_EQ(task_count, 4);
    EXPECT_EQ(std::memcmp(&file_settings, &saved.settings, sizeof file_settings), 0);
    EXPECT_EQ(text_field(file_identity.file_description), description);
    EXPECT_EQ(conflicts_present, -1) << "a stored conflict flag lights Conflict";
    EXPECT_EQ(file_changed, -1) << "a load leaves file_changed alone";
    // The highlight is on the first line of the resource outline.
    EXPECT_EQ(outline_current_kind, kind_resource);
    EXPECT_EQ(current_resource, 0);
    EXPECT_EQ(outline_count, 3) << "the outline list is rebuilt";
    EXPECT_EQ(outline_current, 0);
    EXPECT_EQ(outline_top, 0);
    EXPECT_TRUE(screen_shows("Loading file...")) << "the box stays until the caller redraws";
}

TEST_F(TaskFile, LoadWithoutStoredConflictsClearsTheIndicator) {
    make_working_set();
    ASSERT_EQ(save_task_file(), 0);
    conflicts_present = -1;
    ASSERT_EQ(load_task_file(), 0);
    EXPECT_EQ(conflicts_present, 0);
}

TEST_F(TaskFile, LoadFindsTheFileIgnoringTheCaseOfItsName) {
    make_working_set();
    ASSERT_EQ(save_task_file(), 0);
    fs::rename(plan_path(), dir + "/plan.tsk");
    reset_working_set();
    ASSERT_EQ(load_task_file(), 0);
    EXPECT_EQ(task_count, 4);
    // Saving again replaces that same file rather than adding PLAN.TSK.
    ASSERT_EQ(save_task_file(), 0);
    EXPECT_FALSE(fs::exists(plan_path()));
}

TEST_F(TaskFile, CountsAtTheCapacityLoadAndOneMoreIsRefused) {
    make_working_set();
    working_set before = working_set::take();
    struct capacity_case {
        int projects, resources, tasks;
        int expected;
    };
    const capacity_case cases[] = {
        {0, 0, 500, 0}, {0, 0, 501, 1}, {100, 0, 0, 0},
        {101, 0, 0, 1}, {0, 50, 0, 0},  {0, 51, 0, 1},
    };
    for (const auto& c : cases) {
        char head[16];
        std::snprintf(head, sizeof head, "%3.3d%3.3d%3.3d", c.projects, c.resources, c.tasks);
        std::string bytes = std::string(head) + std::string(571, 'd');
        bytes += std::string(105 * c.projects + 524 * c.resources + 196 * c.tasks, 'r');
        put_file(dir + "/BIG.TSK", bytes);
        clear_screen();
        // Restore the working set and a name, as before each load.
        name_file("BIG");
        int result = load_task_file();
        EXPECT_EQ(result, c.expected) << head;
        if (c.expected == 1) {
            EXPECT_TRUE(screen_shows("File too large for available memory")) << head;
            EXPECT_TRUE(working_set::take() == before) << head;
            EXPECT_EQ(text_field(file_identity.file_name), "????????");
            EXPECT_FALSE(screen_shows("Loading file...")) << "the status box is removed";
        } else {
            EXPECT_EQ(project_count + resource_count + task_count,
                      c.projects + c.resources + c.tasks);
            // Put the original working set back for the next case.
            make_working_set();
            before = working_set::take();
        }
    }
}

TEST_F(TaskFile, DamagedFilesAreRefusedAndTheWorkingSetStays) {
    make_working_set();
    ASSERT_EQ(save_task_file(), 0);
    const std::string good = file_bytes(plan_path());
    const std::string cases[] = {
        good.substr(0, good.size() - 1), // one byte short of the last task
        good.substr(0, 600),             // cut in the records
        good.substr(0, 100),             // cut in the calendar
        good.substr(0, 7),               // cut in the counts
        "",                              // empty
        "0a2003004" + good.substr(9),    // a count that is not a number
        "xyz003004" + good.substr(9),
        "-01003004" + good.substr(9), // a negative count
        "0020030x4" + good.substr(9), // one bad byte: would read 0 tasks
        "00200 304" + good.substr(9), // a blank inside a field
    };
    conflicts_present = -1;
    working_set before = working_set::take();
    for (const std::string& bytes : cases) {
        put_file(dir + "/BAD.TSK", bytes);
        clear_screen();
        name_file("BAD");
        EXPECT_EQ(load_task_file(), 1) << bytes.size();
        EXPECT_TRUE(screen_shows(msg_damaged_file)) << bytes.size();
        EXPECT_TRUE(working_set::take() == before) << bytes.size();
        EXPECT_EQ(file_identity.file_name[0], '?');
    }
}

TEST_F(TaskFile, CountsAreThreeFieldsOfThreeCharacters) {
    using namespace std::string_literals;
    struct counts_case {
        std::string head;
        bool ok;
        int p, r, t;
    };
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
        const std::string shown = ::testing::PrintToString(c.head);
        ASSERT_EQ(read_task_file_counts(c.head, counts), c.ok) << shown;
        if (!c.ok) continue;
        EXPECT_EQ(counts.projects, c.p) << shown;
        EXPECT_EQ(counts.resources, c.r) << shown;
        EXPECT_EQ(counts.tasks, c.t) << shown;
        EXPECT_EQ(counts.description_at, 9u) << shown;
    }
}

TEST_F(TaskFile, LoadFailuresShowTheirMessageAndClearTheIdentity) {
    make_working_set();
    ASSERT_EQ(save_task_file(), 0);
    working_set before = working_set::take();
    struct load_case {
        file_call call;
        int error_number;
        const char* message;
    };
    const load_case cases[] = {
        {file_call::open, ENOENT, "Can't open file"},
        {file_call::open, EACCES, "Can't open file"},
        {file_call::open, EIO, "General failure accessing disk"},
        {file_call::open, ENOMEDIUM, "Drive not ready"},
        {file_call::open, EMEDIUMTYPE, "Unknown media type"},
        {file_call::read, EIO, "General failure accessing disk"},
        {file_call::read, EISDIR, "Can't open file"},
    };
    for (const auto& c : cases) {
        clear_screen();
        clear_file_faults();
        name_file("PLAN");
        hard_error_flag = 0;
        inject_file_fault(c.call, c.error_number);
        EXPECT_EQ(load_task_file(), -1) << c.message;
        EXPECT_TRUE(screen_shows(c.message)) << c.message;
        bool hard = hard_error_code(c.error_number) >= 0;
        EXPECT_EQ(hard_error_flag, hard ? 0xFF : 0) << c.message;
        if (hard) {
            EXPECT_FALSE(screen_shows("Can't open file")) << "no second message";
        }
        EXPECT_EQ(window_depth(), 1) << "only the message box is open";
        EXPECT_TRUE(working_set::take() == before) << c.message;
        EXPECT_EQ(text_field(file_identity.file_name), "????????");
    }
    // A file that is not there at all.
    clear_screen();
    clear_file_faults();
    name_file("NOSUCH");
    EXPECT_EQ(load_task_file(), -1);
    EXPECT_TRUE(screen_shows("Can't open file"));
}

TEST_F(TaskFile, SaveFailuresLeaveTheOldFileAndShowTheirMessage) {
    make_working_set();
    ASSERT_EQ(save_task_file(), 0);
    const std::string old = file_bytes(plan_path());
    task_count = 1; // the change that fails to be saved
    struct save_case {
        file_call call;
        int error_number;
        const char* message;
    };
    const save_case cases[] = {
        {file_call::create, EACCES, "Can't open file"}, // read-only directory
        {file_call::create, EROFS, "Disk write protected"},
        {file_call::write, ENOSPC, "Write error - file not saved"}, // full disk
        {file_call::write, EIO, "General failure accessing disk"},
        {file_call::fsync, EIO, "General failure accessing disk"},
        {file_call::fsync, ENOSPC, "Write error - file not saved"},
        {file_call::rename, EROFS, "Disk write protected"},
        {file_call::close, ENXIO, "Drive not ready"},
    };
    for (const auto& c : cases) {
        clear_screen();
        clear_file_faults();
        hard_error_flag = 0;
        inject_file_fault(c.call, c.error_number);
        EXPECT_EQ(save_task_file(), -1) << c.message;
        EXPECT_TRUE(screen_shows(c.message)) << c.message;
        EXPECT_FALSE(screen_shows("Saving file...")) << "the status box is removed first";
        EXPECT_EQ(window_depth(), 1) << c.message;
        EXPECT_EQ(hard_error_flag, hard_error_code(c.error_number) >= 0 ? 0xFF : 0);
        EXPECT_EQ(file_bytes(plan_path()), old) << c.message;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
            << "no temporary file is left";
    }
}

// Root may write anywhere, so the save runs as an unprivileged user.
TEST_F(TaskFile, SaveIntoAReadOnlyDirectoryKeepsTheOldFile) {
    make_working_set();
    ASSERT_EQ(save_task_file(), 0);
    const std::string old = file_bytes(plan_path());
    task_count = 1;
    std::string failures = run_unprivileged(dir, [&] {
        fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
        std::string what;
        if (save_task_file() != -1) what += "the save reported success; ";
        fs::permissions(".", fs::perms::owner_all);
        if (!screen_shows("Can't open file")) what += "no \"Can't open file\" box; ";
        if (file_bytes("PLAN.TSK") != old) what += "the old file changed; ";
        return what;
    });
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(failures, "");
    EXPECT_EQ(file_bytes(plan_path()), old);
}

TEST_F(TaskFile, SaveOfAnUnnamedFileWritesNothing) {
    make_working_set();
    clear_file_identity();
    EXPECT_EQ(save_task_file(), -1);
    EXPECT_TRUE(screen_shows("Must enter file description and name"));
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(TaskFile, PathsKeepTheDirectoryAndUpperCaseTheName) {
    scoped_cwd root("/");
    struct path_case {
        const char* typed;
        const char* file_path;
        const char* file_name;
        const char* full;
    };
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
        ASSERT_EQ(normalise_task_path_from(c.typed), 0) << c.typed;
        EXPECT_EQ(text_field(file_identity.file_path), c.file_path) << c.typed;
        EXPECT_EQ(text_field(file_identity.file_name), c.file_name) << c.typed;
        EXPECT_STREQ(task_file_path, c.full) << c.typed;
    }
}

TEST_F(TaskFile, PathsThatDoNotFitAreRefusedAndNothingIsCut) {
    ASSERT_EQ(normalise_task_path_from("keep/OLD"), 0);
    const std::string dir40 = std::string(39, 'd') + "/"; // exactly 40 with the separator
    ASSERT_EQ(normalise_task_path_from((dir40 + "X").c_str()), 0);
    EXPECT_EQ(text_field(file_identity.file_path), dir40);
    ASSERT_EQ(normalise_task_path_from("keep/OLD"), 0);

    struct refusal_case {
        std::string typed;
        const char* message;
    };
    const refusal_case cases[] = {
        {std::string(40, 'd') + "/X", msg_directory_too_long},
        {std::string(200, 'd') + "/X", msg_directory_too_long},
        {"NINECHARS", msg_file_name_too_long},
        {"dir/longername.tsk", msg_file_name_too_long},
    };
    for (const auto& c : cases) {
        clear_screen();
        EXPECT_EQ(normalise_task_path_from(c.typed.c_str()), -1) << c.typed;
        EXPECT_TRUE(screen_shows(c.message)) << c.typed;
        EXPECT_EQ(text_field(file_identity.file_path), "keep/") << c.typed;
        EXPECT_EQ(text_field(file_identity.file_name), "OLD") << c.typed;
        EXPECT_STREQ(task_file_path, "keep/OLD.TSK") << c.typed;
    }
}

TEST_F(TaskFile, FieldsOfTheFileFormsAreJoinedWithASeparator) {
    char path[40] = {};
    char name[8] = {};
    std::memcpy(path, "plans", 5);
    std::memcpy(name, "q1", 2);
    ASSERT_EQ(normalise_task_path_fields(path, name), 0);
    EXPECT_STREQ(task_file_path, "plans/Q1.TSK");
    std::memcpy(path, "plans/", 6);
    ASSERT_EQ(normalise_task_path_fields(path, name), 0);
    EXPECT_STREQ(task_file_path, "plans/Q1.TSK");
    // A full 40-character path with no separator no longer fits.
    std::memset(path, 'p', 40);
    EXPECT_EQ(normalise_task_path_fields(path, name), -1);
}

TEST_F(TaskFile, ClearedIdentityNamesTheCurrentDirectory) {
    set_text_field(file_identity.file_description, "old");
    {
        scoped_cwd root("/");
        clear_file_identity();
        EXPECT_EQ(text_field(file_identity.file_path), "/");
        EXPECT_EQ(text_field(file_identity.file_name), "????????");
        EXPECT_TRUE(field_is_empty(file_identity.file_description));
        EXPECT_STREQ(task_file_path, "/????????.TSK");
    }
    // A current directory too long for the field is named "./".
    std::string deep = dir + "/" + std::string(50, 'x');
    fs::create_directories(deep);
    scoped_cwd in_deep(deep);
    clear_file_identity();
    EXPECT_EQ(text_field(file_identity.file_path), "./");
    EXPECT_STREQ(task_file_path, "./????????.TSK");
}

TEST_F(TaskFile, FileListIsSortedByByteValueAndHoldsAtMostFifty) {
    for (const char* name : {"BETA.TSK", "ALPHA.TSK", "BA.TSK", "B2.TSK", "notes.txt"})
        put_file(dir + "/" + name, "x");
    ASSERT_EQ(normalise_task_path_from("./"), 0);
    ASSERT_EQ(list_task_files(), 0);
    ASSERT_EQ(file_list_count, 4);
    EXPECT_STREQ(file_list[0], "ALPHA");
    EXPECT_STREQ(file_list[1], "B2");
    EXPECT_STREQ(file_list[2], "BA");
    EXPECT_STREQ(file_list[3], "BETA");

    for (int i = 0; i < 60; ++i)
        put_file(dir + "/F" + std::to_string(100 + i) + ".TSK", "x");
    ASSERT_EQ(list_task_files(), 0);
    ASSERT_EQ(file_list_count, 50);
    EXPECT_STREQ(file_list[0], "ALPHA");
    EXPECT_STREQ(file_list[4], "F100");
    EXPECT_STREQ(file_list[49], "F145");
}

TEST_F(TaskFile, FileListFailures) {
    // No task files, and a directory that does not exist: the same message.
    for (const char* where : {"./", "missing/"}) {
        clear_screen();
        ASSERT_EQ(normalise_task_path_from(where), 0);
        EXPECT_EQ(list_task_files(), -1);
        EXPECT_TRUE(screen_shows("No file(s) matching path & filename")) << where;
        EXPECT_EQ(file_list_count, 0);
    }
    // A hard error: the handler's message alone.
    put_file(dir + "/A.TSK", "x");
    ASSERT_EQ(normalise_task_path_from("./"), 0);
    clear_screen();
    inject_file_fault(file_call::opendir, ENOMEDIUM);
    EXPECT_EQ(list_task_files(), -1);
    EXPECT_TRUE(screen_shows("Drive not ready"));
    EXPECT_FALSE(screen_shows("No file(s)"));
    EXPECT_EQ(hard_error_flag, 0xFF);
}

TEST_F(TaskFile, NewEmptiesTheWorkingSetAndTakesTheDefaultCalendar) {
    make_working_set();
    fill_record(config.default_settings, 77);
    conflicts_present = -1;
    file_changed = -1;
    new_task_file();
    EXPECT_EQ(task_count + resource_count + project_count, 0);
    EXPECT_EQ(current_task, -1);
    EXPECT_EQ(current_resource, -1);
    EXPECT_EQ(current_project, -1);
    EXPECT_EQ(std::memcmp(&file_settings, &config.default_settings, sizeof file_settings), 0);
    EXPECT_EQ(file_identity.file_name[0], '?');
    EXPECT_EQ(conflicts_present, 0);
    EXPECT_EQ(file_changed, 0);
    EXPECT_EQ(outline_current_kind, kind_empty);
    EXPECT_EQ(outline_count, 0);
}

} // namespace
