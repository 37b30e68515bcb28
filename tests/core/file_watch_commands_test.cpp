// A task file that another program changes while QUARN has it loaded: the
// save asks before overwriting, and a second QUARN on the file is told who
// has it.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/tables.h"
#include "data/task_file.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "screen/form_model.h"
#include "screen/screen_state.h"

namespace {

const key f2 = key::ext(scan::f2);
const key f4 = key::ext(scan::f4);
const key esc = key(static_cast<char>(0x1B));

const char box_text[] = "File changed on disk since it was loaded. Overwrite?";

class FileWatch : public screen_test {
  protected:
    void load_plan() {
        write_file("PLAN.TSK", resources_a_b_c().bytes());
        start("PLAN");
        ASSERT_EQ(task_count, 3) << dump();
    }
    // What another program writes: the same file with one more resource.
    static std::string other_bytes() {
        task_fixture f = resources_a_b_c();
        f.add_resource("D", "Written elsewhere", "120126");
        return f.bytes();
    }
};

TEST_F(FileWatch, ASaveOverAFileChangedOnDiskAsksAndNoLeavesBothAlone) {
    load_plan();
    write_file("PLAN.TSK", other_bytes());
    file_changed = -1;
    keys({f4});
    ASSERT_TRUE(screen_contains(box_text)) << dump();
    EXPECT_EQ(form_id, form_overwrite_changed);
    EXPECT_EQ(edit_buffer[0], 'N') << "the safe answer is offered";
    keys({f2});
    EXPECT_EQ(read_file("PLAN.TSK"), other_bytes()) << "No leaves the file alone";
    EXPECT_EQ(resource_count, 3) << "and the working set";
    EXPECT_EQ(file_changed, -1);
    EXPECT_EQ(screen_id, screen_outline) << dump();

    // Esc answers No as well.
    keys({f4});
    ASSERT_TRUE(screen_contains(box_text)) << dump();
    keys({esc});
    EXPECT_EQ(read_file("PLAN.TSK"), other_bytes());

    keys({f4, 'Y', f2});
    EXPECT_EQ(read_file("PLAN.TSK"), task_file_image()) << "Yes saves";
    EXPECT_EQ(file_changed, 0);
    EXPECT_EQ(screen_id, screen_outline) << dump();

    // The saved file is what is on disk now: the next save does not ask.
    keys({f4});
    EXPECT_FALSE(screen_contains(box_text)) << dump();
}

TEST_F(FileWatch, AFileRewrittenWithTheSameBytesOrRemovedIsSavedWithoutAsking) {
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removed" : "same bytes rewritten");
        load_plan();
        const std::string before = read_file("PLAN.TSK");
        if (remove)
            ASSERT_EQ(::unlink((dir() + "/PLAN.TSK").c_str()), 0);
        else
            write_file("PLAN.TSK", before);
        keys({f4});
        EXPECT_FALSE(screen_contains(box_text)) << dump();
        EXPECT_EQ(read_file("PLAN.TSK"), task_file_image());
        reset_program_for_test();
        write_config(test_config());
    }
}

TEST_F(FileWatch, TheExitPromptsSaveAsksTooAndYesSavesAndQuits) {
    load_plan();
    write_file("PLAN.TSK", other_bytes());
    file_changed = -1;
    keys({esc}); // Exit with unsaved changes: "Save changes?" Y
    ASSERT_EQ(form_id, form_exit) << dump();
    keys({f2});
    ASSERT_TRUE(screen_contains(box_text)) << dump();
    EXPECT_FALSE(quit());
    keys({'Y', f2});
    EXPECT_EQ(read_file("PLAN.TSK"), task_file_image());
    EXPECT_TRUE(quit());
}

// Another program writing the file in the moment after a save has put it
// in place: what QUARN keeps as the saved file is what it wrote, so the
// next save still asks.
TEST_F(FileWatch, AWriteJustAfterASaveIsNotTakenForTheSavedFile) {
    load_plan();
    static int fsyncs;
    static std::string other;
    static std::string path;
    fsyncs = 0;
    other = other_bytes();
    path = dir() + "/PLAN.TSK";
    // A plain save flushes the new file, renames it into place, then
    // flushes the directory: the second flush comes after the rename.
    set_file_call_hook([](file_call call) {
        if (call != file_call::fsync || ++fsyncs != 2) return;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(other.data(), static_cast<std::streamsize>(other.size()));
    });
    file_changed = -1;
    keys({f4});
    set_file_call_hook(nullptr);
    ASSERT_GE(fsyncs, 2);
    ASSERT_EQ(read_file("PLAN.TSK"), other_bytes()) << "written over just after the save";
    EXPECT_FALSE(screen_contains(box_text)) << dump();

    file_changed = -1;
    keys({f4});
    EXPECT_TRUE(screen_contains(box_text)) << dump();
    EXPECT_EQ(read_file("PLAN.TSK"), other_bytes());
}

TEST_F(FileWatch, ASecondQuarnOnTheFileIsToldWhoHasItAndGoesOn) {
    write_file("PLAN.TSK", resources_a_b_c().bytes());
    file_lock first; // the first QUARN's lock
    std::string holder;
    ASSERT_EQ(take_file_lock(dir() + "/PLAN.TSK", first, holder), lock_result::taken);
    start("PLAN");
    const std::string told = "In use by another QUARN: process " + std::to_string(::getpid());
    EXPECT_TRUE(screen_contains(told)) << dump();
    EXPECT_EQ(task_count, 3) << "the lock warns, it never refuses";
    keys({' '}); // closes the box
    EXPECT_EQ(screen_id, screen_outline) << dump();
    EXPECT_FALSE(screen_contains(told));
}

// The first holder is another process: it takes the flock QUARN takes and
// waits to be ended.
TEST_F(FileWatch, AQuarnStartedBesideAnotherProcessHoldingTheFileNamesThatProcess) {
    write_file("PLAN.TSK", resources_a_b_c().bytes());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const std::string path = dir() + "/PLAN.TSK";
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    start("PLAN");
    EXPECT_TRUE(screen_contains("In use by another QUARN: process " + std::to_string(holder)))
        << dump();
    EXPECT_EQ(task_count, 3);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
}

TEST_F(FileWatch, TheLoadedFileIsLockedAndTheLockFollowsTheSave) {
    load_plan();
    std::string holder;
    file_lock second;
    EXPECT_EQ(take_file_lock(dir() + "/PLAN.TSK", second, holder), lock_result::held_elsewhere);
    EXPECT_NE(holder.find("process " + std::to_string(::getpid())), std::string::npos) << holder;
    // The save puts a new file in place; the lock is taken on that one.
    keys({f4});
    EXPECT_EQ(take_file_lock(dir() + "/PLAN.TSK", second, holder), lock_result::held_elsewhere);
    // File, New: the working set is no longer the file's, nor the lock.
    keys({'F', 'N'});
    ASSERT_EQ(task_count, 0) << dump();
    EXPECT_EQ(take_file_lock(dir() + "/PLAN.TSK", second, holder), lock_result::taken);
}

} // namespace
