// The task-file operations as the commands run them: their status boxes,
// their messages, and the outline after a load.
#include "core/file_commands.h"

#include "data/task_file_fixture.h"
#include "harness/unprivileged.h"
#include "harness/window_cleanup.h"
#include "sched/outline_list.h"
#include "screen/screen_state.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <cerrno>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The file tests' working set with the screen as the commands leave it:
// every window and message box closed between cases.
class TaskFileCommands : public TaskFile {
  protected:
    // The base fixture is set up first; the palette is chosen after it, before any case draws a
    // box.
    void SetUp() override {
        TaskFile::SetUp();
        select_palette();
    }
    // The windows are closed before the base class clears the screen. The cases rely on this: a
    // window_depth of 1 means one box opened by the operation just run, and a text found by
    // screen_shows can't be left over from the case before.
    void clear_screen() override {
        close_all_windows();
        TaskFile::clear_screen();
    }
};

// The file is compared as a whole with one put together from the tables in memory, so a shifted
// field, a wrong record size or a stray byte at the end fails the test. With 2 projects, 3
// resources and 4 tasks the size is 580 + 210 + 1572 + 784 = 3146 bytes.
TEST_F(TaskFileCommands, SavedFileHasTheDocumentedLayout) {
    make_working_set();
    ASSERT_EQ(save_task_file_shown(), file_status::done);

    // The layout built by hand: counts, description, calendar, then the
    // project, resource and task records at their offsets.
    const size_t size = 580 + 105 * 2 + 524 * 3 + 196 * 4;
    // The string starts as all zero bytes, so whatever is not copied in below must be zero in the
    // saved file too. That covers the rest of the 40-byte description after its 13 characters,
    // offsets 22 to 48.
    std::string expected(size, '\0');
    // Three counts of three digits each, in the order projects, resources, tasks. Each replacement
    // has the length of what it replaces, so the later offsets don't move.
    expected.replace(0, 9, "002003004");
    expected.replace(9, 13, "Roll-out plan");
    // The calendar follows the 9 count digits and the 40 description bytes, at 49. Its 531 bytes
    // end at 580, where the records begin.
    std::memcpy(&expected[49], &file_settings, 531);
    for (int i = 0; i < 2; ++i)
        std::memcpy(&expected[580 + 105 * i], &project_table[i], 105);
    for (int i = 0; i < 3; ++i)
        std::memcpy(&expected[580 + 210 + 524 * i], &resource_table[i], 524);
    // Tasks start after both earlier tables, at 580 + 210 + 1572 = 2362.
    for (int i = 0; i < 4; ++i)
        std::memcpy(&expected[580 + 210 + 1572 + 196 * i], &task_table[i], 196);
    EXPECT_EQ(file_bytes(plan_path()), expected);
    EXPECT_EQ(window_depth(), 0) << "the status box is removed";
}

TEST_F(TaskFileCommands, LoadGivesBackTheSavedTables) {
    make_working_set();
    // One task is given a conflict before the save, so that the load has a stored flag to find.
    // The global conflicts_present is cleared further down and can only come back from this
    // record.
    set_flag_word(task_table[2].commit_conflict, -1);
    ASSERT_EQ(save_task_file_shown(), file_status::done);
    working_set saved = working_set::take();
    std::string description = text_field(file_identity.file_description);

    // Everything the load should bring back is wiped first, otherwise the comparisons would pass
    // on the old memory. Only the description is cleared in the identity here: the load below is
    // not given a name again and depends on the one already set.
    reset_working_set();
    std::memset(&file_settings, 0, sizeof file_settings);
    std::memset(file_identity.file_description, 0, 40);
    conflicts_present = 0;
    // A nonzero value is used so that a load which cleared the flag would be noticed.
    file_changed = -1;
    ASSERT_EQ(load_task_file_shown(), file_status::done);

    EXPECT_TRUE(working_set::take().tables == saved.tables);
    EXPECT_EQ(project_count, 2);
    EXPECT_EQ(resource_count, 3);
    EXPECT_EQ(task_count, 4);
    EXPECT_EQ(std::memcmp(&file_settings, &saved.settings, sizeof file_settings), 0);
    EXPECT_EQ(text_field(file_identity.file_description), description);
    EXPECT_EQ(conflicts_present, -1) << "a stored conflict flag lights Conflict";
    EXPECT_EQ(file_changed, -1) << "a load leaves file_changed alone";
    // The highlight is on the first line of the resource outline.
    EXPECT_EQ(outline_current_kind, outline_kind::resource);
    EXPECT_EQ(current_resource, 0);
    EXPECT_EQ(outline_count, 3) << "the outline list is rebuilt";
    EXPECT_EQ(outline_current, 0);
    EXPECT_EQ(outline_top, 0);
    EXPECT_TRUE(screen_shows("Loading file...")) << "the box stays until the caller redraws";
}

// Each case fills one table to its limit or one past it: 500 tasks, 100 projects, 50 resources.
// The other two counts are zero, so a refusal can only come from the table under test.
TEST_F(TaskFileCommands, CountsAtTheCapacityLoadAndOneMoreIsRefused) {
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
        // The precision pads with zeros, so 501 tasks alone give "000000501". The nine digits and
        // the terminator fit in the 16 bytes.
        std::snprintf(head, sizeof head, "%3.3d%3.3d%3.3d", c.projects, c.resources, c.tasks);
        // The 571 filler bytes stand for the description (40) and the calendar (531), which brings
        // the header to 580.
        std::string bytes = std::string(head) + std::string(571, 'd');
        // The body has exactly the length the counts call for, for example 196 * 501 = 98196
        // bytes. A file of the wrong length would be refused as damaged and would not test the
        // capacity.
        bytes += std::string(105 * c.projects + 524 * c.resources + 196 * c.tasks, 'r');
        put_file(dir + "/BIG.TSK", bytes);
        clear_screen();
        // Restore the working set and a name, as before each load.
        name_file("BIG");
        file_status result = load_task_file_shown();
        EXPECT_EQ(result, c.expected == 1 ? file_status::refused : file_status::done) << head;
        if (c.expected == 1) {
            EXPECT_TRUE(screen_shows("File too large for available memory")) << head;
            // The tables must survive a refusal although the file name does not: it is turned into
            // question marks, so a later save can't write the old tables over the refused file.
            EXPECT_TRUE(working_set::take() == before) << head;
            EXPECT_EQ(text_field(file_identity.file_name), "????????");
            EXPECT_FALSE(screen_shows("Loading file...")) << "the status box is removed";
        } else {
            // The sum is enough to compare, since only one of the three counts is nonzero in each
            // case.
            EXPECT_EQ(project_count + resource_count + task_count,
                      c.projects + c.resources + c.tasks);
            // Put the original working set back for the next case.
            make_working_set();
            // A successful load has replaced the tables with filler, so the snapshot is taken
            // again from the rebuilt set for the refusal that follows.
            before = working_set::take();
        }
    }
}

// Each bad file is derived from a good one of 3146 bytes. The cuts fall in different sections: 600
// is 20 bytes into the first project record, 100 lies between the calendar's start at 49 and its
// end at 580, and 7 leaves the third count with a single digit.
TEST_F(TaskFileCommands, DamagedFilesAreRefusedAndTheWorkingSetStays) {
    make_working_set();
    ASSERT_EQ(save_task_file_shown(), file_status::done);
    const std::string good = file_bytes(plan_path());
    // Where the counts are altered, substr(9) keeps the rest of the good file unchanged, so the
    // nine digits are the only thing wrong.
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
        EXPECT_EQ(load_task_file_shown(), file_status::refused) << bytes.size();
        EXPECT_TRUE(screen_shows(msg_damaged_file)) << bytes.size();
        EXPECT_TRUE(working_set::take() == before) << bytes.size();
        EXPECT_EQ(file_identity.file_name[0], '?');
    }
}

// The message depends on the error number as well as the call. An error that hard_error_code maps
// to zero or more gets the hard-error text and sets the flag; the others get the operation's own
// message.
TEST_F(TaskFileCommands, LoadFailuresShowTheirMessageAndClearTheIdentity) {
    make_working_set();
    ASSERT_EQ(save_task_file_shown(), file_status::done);
    working_set before = working_set::take();
    struct load_case {
        file_call call;
        int error_number;
        const char* message;
    };
    // EISDIR is injected at the read because a directory can be opened for reading on Linux and
    // fails only when it is read.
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
        // A failed load leaves question marks as the name, so the file has to be named again for
        // each case.
        name_file("PLAN");
        // A hard error leaves the flag at 0xFF, which would spoil the check in the next ordinary
        // case.
        hard_error_flag = 0;
        inject_file_fault(c.call, c.error_number);
        EXPECT_EQ(load_task_file_shown(), file_status::failed) << c.message;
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
    // The last injected fault is removed, so the failure here comes from the missing file itself.
    clear_file_faults();
    name_file("NOSUCH");
    EXPECT_EQ(load_task_file_shown(), file_status::failed);
    EXPECT_TRUE(screen_shows("Can't open file"));
}

// A fault is placed at each stage of the save in turn: creating, writing, flushing, renaming and
// closing. The loop never names the file again, because a failed save, unlike a failed load, must
// keep the name for another try.
TEST_F(TaskFileCommands, SaveFailuresLeaveTheOldFileAndShowTheirMessage) {
    make_working_set();
    ASSERT_EQ(save_task_file_shown(), file_status::done);
    const std::string old = file_bytes(plan_path());
    // With one task the new file would have 2558 bytes instead of 3146, so even a complete but
    // unwanted replacement shows up in the comparison with the old bytes.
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
        EXPECT_EQ(save_task_file_shown(), file_status::failed) << c.message;
        EXPECT_TRUE(screen_shows(c.message)) << c.message;
        EXPECT_FALSE(screen_shows("Saving file...")) << "the status box is removed first";
        EXPECT_EQ(window_depth(), 1) << c.message;
        EXPECT_EQ(hard_error_flag, hard_error_code(c.error_number) >= 0 ? 0xFF : 0);
        EXPECT_EQ(file_bytes(plan_path()), old) << c.message;
        // The one entry allowed in the directory is the old task file.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
            << "no temporary file is left";
    }
}

// Root may write anywhere, so the save runs as an unprivileged user.
TEST_F(TaskFileCommands, SaveIntoAReadOnlyDirectoryKeepsTheOldFile) {
    make_working_set();
    ASSERT_EQ(save_task_file_shown(), file_status::done);
    const std::string old = file_bytes(plan_path());
    task_count = 1;
    // The checks inside collect their failures as text, which is compared with the empty string
    // once the unprivileged run is over. Paths in it are relative to the test directory.
    std::string failures = run_unprivileged(dir, [&] {
        // Read and execute permission still let the directory be listed and its files be opened,
        // but no entry can be created in it, so the save fails at its first step.
        fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
        std::string what;
        if (save_task_file_shown() != file_status::failed) what += "the save reported success; ";
        fs::permissions(".", fs::perms::owner_all);
        if (!screen_shows("Can't open file")) what += "no \"Can't open file\" box; ";
        if (file_bytes("PLAN.TSK") != old) what += "the old file changed; ";
        return what;
    });
    // Write permission is given back here as well, in case the run ended before its own restoring
    // call.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(failures, "");
    EXPECT_EQ(file_bytes(plan_path()), old);
}

// The tables are filled but the identity is blank. The directory must stay empty, so the refusal
// has to come before even a temporary file is created.
TEST_F(TaskFileCommands, SaveOfAnUnnamedFileWritesNothing) {
    make_working_set();
    clear_file_identity();
    EXPECT_EQ(save_task_file_shown(), file_status::refused);
    EXPECT_TRUE(screen_shows("Must enter file description and name"));
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(TaskFileCommands, PathsThatDoNotFitAreRefusedAndNothingIsCut) {
    ASSERT_EQ(name_task_file("keep/OLD"), file_status::done);
    // The limit itself is accepted: 39 letters and the separator make 40. The first refused case
    // below has 40 letters and the separator, 41 in all.
    const std::string dir40 = std::string(39, 'd') + "/"; // exactly 40 with the separator
    ASSERT_EQ(name_task_file((dir40 + "X").c_str()), file_status::done);
    EXPECT_EQ(text_field(file_identity.file_path), dir40);
    // A short known name is set again, so that a refusal which changed the directory, the name or
    // the joined path would be seen.
    ASSERT_EQ(name_task_file("keep/OLD"), file_status::done);

    struct refusal_case {
        std::string typed;
        const char* message;
    };
    // A name may have 8 characters before the extension: NINECHARS has 9 and longername 10. In the
    // last case the directory would fit, yet it must not be taken over when the name is refused.
    const refusal_case cases[] = {
        {std::string(40, 'd') + "/X", msg_directory_too_long},
        {std::string(200, 'd') + "/X", msg_directory_too_long},
        {"NINECHARS", msg_file_name_too_long},
        {"dir/longername.tsk", msg_file_name_too_long},
    };
    for (const auto& c : cases) {
        clear_screen();
        EXPECT_EQ(name_task_file(c.typed.c_str()), file_status::refused) << c.typed;
        EXPECT_TRUE(screen_shows(c.message)) << c.typed;
        EXPECT_EQ(text_field(file_identity.file_path), "keep/") << c.typed;
        EXPECT_EQ(text_field(file_identity.file_name), "OLD") << c.typed;
        EXPECT_STREQ(task_file_path, "keep/OLD.TSK") << c.typed;
    }
}

TEST_F(TaskFileCommands, FileListFailures) {
    // No task files, and a directory that does not exist: the same message.
    for (const char* where : {"./", "missing/"}) {
        clear_screen();
        // A text ending in the separator names a directory and no file, which is accepted even
        // when the directory does not exist. The error appears only when the list is made.
        ASSERT_EQ(name_task_file(where), file_status::done);
        EXPECT_EQ(list_task_files_shown(), file_status::failed);
        EXPECT_TRUE(screen_shows("No file(s) matching path & filename")) << where;
        EXPECT_EQ(file_list_count, 0);
    }
    // A hard error: the handler's message alone.
    put_file(dir + "/A.TSK", "x");
    // With a task file present, an empty list can't be the reason for the failure below.
    ASSERT_EQ(name_task_file("./"), file_status::done);
    clear_screen();
    inject_file_fault(file_call::opendir, ENOMEDIUM);
    EXPECT_EQ(list_task_files_shown(), file_status::failed);
    EXPECT_TRUE(screen_shows("Drive not ready"));
    EXPECT_FALSE(screen_shows("No file(s)"));
    EXPECT_EQ(hard_error_flag, 0xFF);
}

TEST_F(TaskFileCommands, NewEmptiesTheWorkingSetAndTakesTheDefaultCalendar) {
    make_working_set();
    // The default calendar gets a recognizable filling, so the comparison below can't pass because
    // both calendars happened to be blank.
    fill_record(config.default_settings, 77);
    // Both flags start nonzero to show that the command clears them.
    conflicts_present = -1;
    file_changed = -1;
    new_task_file_shown();
    EXPECT_EQ(task_count + resource_count + project_count, 0);
    // Index 0 would name a record, so -1 stands for no current record in an empty table.
    EXPECT_EQ(current_task, -1);
    EXPECT_EQ(current_resource, -1);
    EXPECT_EQ(current_project, -1);
    EXPECT_EQ(std::memcmp(&file_settings, &config.default_settings, sizeof file_settings), 0);
    EXPECT_EQ(file_identity.file_name[0], '?');
    EXPECT_EQ(conflicts_present, 0);
    EXPECT_EQ(file_changed, 0);
    EXPECT_EQ(outline_current_kind, outline_kind::empty);
    EXPECT_EQ(outline_count, 0);
}

} // namespace
