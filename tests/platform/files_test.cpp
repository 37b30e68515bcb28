/*
 * Exercises reading, listing, appending and safe writing on real files, mostly in a fresh
 * directory for each test. Files are prepared and inspected with plain streams, while the calls
 * under test run with faults, short writes or a hook set beforehand, so a failure can be placed at
 * a chosen file call. After a failure the tests look at the result, the errno, the contents left
 * and the names in the directory. The last fixture goes further and ends whole child processes in
 * the middle of a save, then checks from the parent what is on disk.
 */
#include "platform/files.h"

#include "harness/test_dirs.h"
#include "harness/unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Goes through a standard stream rather than the functions under test. An existing file is
// truncated and refilled, not replaced, so its inode, permission bits and hard links stay; the
// tests with two names for one file depend on that. The stream's destructor flushes and closes, so
// the bytes can be read once this returns.
void write_plain(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Shows the file as it lies on disk, without the search ignoring case or the putting back of old
// contents that read_file does. A file that cannot be opened reads as an empty string.
std::string read_plain(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names in the directory, so that a test sees a temporary file left behind.
std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename());
    // A directory iterator gives no particular order, so the names are sorted by byte value to
    // compare with fixed lists: a leading dot comes before capitals, and capitals before small
    // letters. Hidden names are included, which is how a leftover temporary shows up.
    std::sort(names.begin(), names.end());
    return names;
}

// Follows symbolic links. The mask drops the file type and keeps the permission, set-id and sticky
// bits, so a plain file with mode 0640 gives exactly 0640.
unsigned mode_of(const std::string& path) {
    struct stat st;
    stat(path.c_str(), &st);
    return st.st_mode & 07777u;
}

// Gives each test its own directory, named after the test. The fault settings live outside the
// fixture, so they are cleared on both sides: a fault that a test sets but does not use up must
// not strike in the next one.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_file_faults();
        dir = make_test_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { clear_file_faults(); }
    std::string dir;
};

TEST_F(Files, SafeWriteReplacesContentAndKeepsPermissionBits) {
    std::string path = dir + "/PLAN.TSK";
    write_plain(path, "old contents");
    // Under the common umask 022 a new file would get 0644, so 0640 shows whether the bits were
    // carried over from the old file.
    chmod(path.c_str(), 0640);
    int err = 0;
    ASSERT_EQ(write_file_safely(path, "new", 3, err), file_ok);
    EXPECT_EQ(read_plain(path), "new");
    EXPECT_EQ(mode_of(path), 0640u);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"PLAN.TSK"});
    // The file and then its directory are flushed to disk.
    EXPECT_EQ(file_call_count(file_call::fsync), 2);
}

TEST_F(Files, SafeWriteOfANewFileFollowsTheUmask) {
    mode_t old = umask(027);
    int err = 0;
    file_result r = write_file_safely(dir + "/NEW.TSK", "x", 1, err);
    // The umask belongs to the whole process, so it is restored before the first assertion that
    // could leave the test early. With 027 in force, a file asked for with 0666 ends up as 0666 &
    // ~027 = 0640.
    umask(old);
    ASSERT_EQ(r, file_ok);
    EXPECT_EQ(mode_of(dir + "/NEW.TSK"), 0640u);
}

TEST_F(Files, SafeWriteGoesThroughASymbolicLinkToItsTarget) {
    fs::create_directories(dir + "/real");
    write_plain(dir + "/real/DATA.TSK", "old");
    // The link's target is relative and resolves from the directory of the link, not from the
    // current directory of the process.
    fs::create_symlink("real/DATA.TSK", dir + "/LINK.TSK");
    int err = 0;
    ASSERT_EQ(write_file_safely(dir + "/LINK.TSK", "new", 3, err), file_ok);
    // Renaming a new file onto the link's own name would turn the link into a plain file and leave
    // the target old; this check and the next rule that out.
    EXPECT_TRUE(fs::is_symlink(dir + "/LINK.TSK"));
    EXPECT_EQ(read_plain(dir + "/real/DATA.TSK"), "new");
    // A link to a file that does not exist yet creates the target.
    fs::create_symlink("real/LATER.TSK", dir + "/DANGLING.TSK");
    ASSERT_EQ(write_file_safely(dir + "/DANGLING.TSK", "abc", 3, err), file_ok);
    EXPECT_EQ(read_plain(dir + "/real/LATER.TSK"), "abc");
}

TEST_F(Files, SafeWriteReplacesTheFileWhoseNameDiffersOnlyInCase) {
    write_plain(dir + "/plan.tsk", "old");
    int err = 0;
    ASSERT_EQ(write_file_safely(dir + "/PLAN.TSK", "new", 3, err), file_ok);
    // The name on disk keeps its own spelling. A second entry PLAN.TSK beside it would mean that
    // the search ignoring case was skipped.
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"plan.tsk"});
    EXPECT_EQ(read_plain(dir + "/plan.tsk"), "new");
}

TEST_F(Files, FailedSafeWriteLeavesTheOldFileAndNoTemporary) {
    struct fault_case {
        file_call call;
        int error_number;
        // The number of calls of this kind that succeed before the fault strikes; 0 makes the
        // first one fail.
        int skip;
        file_result expected;
    };
    // A failure to create the temporary counts as a failed opening; from the first write up to the
    // rename, a failure counts as an I/O error.
    const fault_case cases[] = {
        {file_call::create, EACCES, 0, file_open_failed},
        {file_call::create, EROFS, 0, file_open_failed},
        {file_call::write, ENOSPC, 0, file_io_failed},
        {file_call::write, EIO, 0, file_io_failed},
        {file_call::fsync, EIO, 0, file_io_failed},
        {file_call::close, EIO, 0, file_io_failed},
        {file_call::rename, EACCES, 0, file_io_failed},
    };
    std::string path = dir + "/KEEP.TSK";
    for (const auto& c : cases) {
        write_plain(path, "precious");
        clear_file_faults();
        inject_file_fault(c.call, c.error_number, c.skip);
        int err = 0;
        std::string big(100000, 'z');
        EXPECT_EQ(write_file_safely(path, big.data(), big.size(), err), c.expected)
            << static_cast<int>(c.call);
        // The errno of the failing call must survive the cleaning up that follows it, since
        // removing the temporary makes further system calls.
        EXPECT_EQ(err, c.error_number);
        EXPECT_EQ(read_plain(path), "precious") << static_cast<int>(c.call);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"KEEP.TSK"});
    }
}

TEST_F(Files, ASecondShortWriteFailureStillLeavesTheOldFile) {
    std::string path = dir + "/KEEP.TSK";
    write_plain(path, "precious");
    // The first write call succeeds; the disk fills on the next one.
    inject_file_fault(file_call::write, ENOSPC, 1, -1);
    safe_write_handle h;
    int err = 0;
    ASSERT_EQ(begin_safe_write(h, path, err), file_ok);
    EXPECT_EQ(safe_write_bytes(h, "abc", 3, err), file_ok);
    // Nothing is called on the handle after this failure, so the failing write itself must have
    // removed the temporary file by the time the directory is listed.
    EXPECT_EQ(safe_write_bytes(h, "def", 3, err), file_io_failed);
    EXPECT_EQ(err, ENOSPC);
    EXPECT_EQ(read_plain(path), "precious");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"KEEP.TSK"});
}

TEST_F(Files, SafeWriteOntoADirectoryIsRefusedAtOpening) {
    fs::create_directories(dir + "/SUB.TSK");
    int err = 0;
    EXPECT_EQ(write_file_safely(dir + "/SUB.TSK", "x", 1, err), file_open_failed);
    // The refusal comes before data is written, with the errno that says what stands under the
    // name.
    EXPECT_EQ(err, EISDIR);
}

// Root may write any file, so the write runs as an unprivileged user, in a
// directory it may write.
TEST_F(Files, SafeWriteKeepsAFileTheUserMayNotWrite) {
    std::string path = dir + "/LOCKED.TSK";
    write_plain(path, "old");
    // Replacing a file by rename needs write permission on the directory only. The save must
    // therefore respect the missing write bits of the file itself, or this one would be replaced.
    chmod(path.c_str(), 0444);
    // The lambda below names the file relative to the current directory, so this must be in place
    // before it runs.
    scoped_cwd here(dir);
    // The lambda reports through the text it returns instead of through test assertions; an empty
    // string means that all three checks held.
    std::string failures = run_unprivileged(dir, [] {
        int err = 0;
        std::string what;
        if (write_file_safely("LOCKED.TSK", "new", 3, err) != file_open_failed)
            what += "the write was not refused at opening; ";
        if (err != EACCES) what += "error " + std::to_string(err) + ", not EACCES; ";
        if (read_plain("LOCKED.TSK") != "old") what += "the file changed; ";
        return what;
    });
    EXPECT_EQ(failures, "");
    EXPECT_EQ(read_plain(path), "old");
}

TEST_F(Files, ReadFileFindsTheNameIgnoringCaseAndHonoursTheLimit) {
    write_plain(dir + "/quarn.cfg", "0123456789");
    std::string bytes;
    int err = 0;
    // A file longer than the limit is not an error: the first 4 of its 10 bytes come back with
    // file_ok.
    ASSERT_EQ(read_file(dir + "/QUARN.CFG", bytes, 4, err), file_ok);
    EXPECT_EQ(bytes, "0123");
    ASSERT_EQ(read_file(dir + "/Quarn.Cfg", bytes, 100, err), file_ok);
    EXPECT_EQ(bytes, "0123456789");

    EXPECT_EQ(read_file(dir + "/MISSING.CFG", bytes, 100, err), file_open_failed);
    EXPECT_EQ(err, ENOENT);
    fs::create_directories(dir + "/ADIR.TSK");
    // On Linux a directory can be opened for reading and fails with EISDIR only when it is read;
    // read_file reports it as a failed opening all the same.
    EXPECT_EQ(read_file(dir + "/ADIR.TSK", bytes, 100, err), file_open_failed);
    EXPECT_EQ(err, EISDIR);
}

TEST_F(Files, ExactNameWinsOverOtherCases) {
    // Two names that differ only in case can stand side by side only on a file system that tells
    // case apart, which this test needs.
    write_plain(dir + "/PLAN.TSK", "upper");
    write_plain(dir + "/plan.tsk", "lower");
    std::string bytes;
    int err = 0;
    ASSERT_EQ(read_file(dir + "/plan.tsk", bytes, 100, err), file_ok);
    EXPECT_EQ(bytes, "lower");
    // Neither matches exactly: the first in byte order is used.
    ASSERT_EQ(read_file(dir + "/Plan.tsk", bytes, 100, err), file_ok);
    // Capital P (0x50) sorts before small p (0x70), so PLAN.TSK comes ahead of plan.tsk.
    EXPECT_EQ(bytes, "upper");
}

TEST_F(Files, InjectedReadAndOpenFailuresCarryTheirErrno) {
    write_plain(dir + "/A.TSK", "abc");
    std::string bytes;
    int err = 0;
    inject_file_fault(file_call::read, EIO);
    EXPECT_EQ(read_file(dir + "/A.TSK", bytes, 100, err), file_io_failed);
    EXPECT_EQ(err, EIO);
    EXPECT_TRUE(bytes.empty());
    // The read fault above was used up by one call, so this one meets the next read_file on its
    // own, at the opening.
    inject_file_fault(file_call::open, ENOMEDIUM);
    EXPECT_EQ(read_file(dir + "/A.TSK", bytes, 100, err), file_open_failed);
    EXPECT_EQ(err, ENOMEDIUM);
    // Faults are used up: the next read works.
    EXPECT_EQ(read_file(dir + "/A.TSK", bytes, 100, err), file_ok);
}

TEST_F(Files, ListingMatchesTheExtensionIgnoringCase) {
    for (const char* name :
         {"BETA.TSK", "alpha.tsk", "B2.Tsk", "BA.TSK", "verylongname.tsk", "verylongother.TSK",
          "plan.v2.tsk", "NOTES.TXT", "TSK", ".tsk", "LASER.DRV"})
        write_plain(dir + "/" + name, "x");
    fs::create_directories(dir + "/FOLDER.TSK");
    std::vector<std::string> names;
    int err = 0;
    ASSERT_EQ(list_directory(dir, "TSK", names, err), file_ok);
    // Names lose everything from the first dot and are cut to eight characters, so plan.v2.tsk
    // gives plan. Both verylongname and verylongother shorten to verylong, which is listed once.
    // TSK and .tsk have no name before an extension, and FOLDER.TSK is a directory, so none of
    // them appears. The order is by byte value, with capitals first.
    const std::vector<std::string> expected = {"B2", "BA", "BETA", "alpha", "plan", "verylong"};
    EXPECT_EQ(names, expected);
    // A trailing slash on the directory makes no difference, and the wanted extension may be given
    // in small letters too.
    ASSERT_EQ(list_directory(dir + "/", "drv", names, err), file_ok);
    EXPECT_EQ(names, std::vector<std::string>{"LASER"});
}

TEST_F(Files, ListingFailuresCarryTheirErrno) {
    std::vector<std::string> names;
    int err = 0;
    EXPECT_EQ(list_directory(dir + "/nowhere/", "TSK", names, err), file_open_failed);
    EXPECT_EQ(err, ENOENT);
    write_plain(dir + "/A.TSK", "x");
    // The directory opens and then fails while being read, which gives file_io_failed, unlike the
    // missing directory above.
    inject_file_fault(file_call::readdir, EIO);
    EXPECT_EQ(list_directory(dir, "TSK", names, err), file_io_failed);
    EXPECT_EQ(err, EIO);
    EXPECT_TRUE(names.empty());
}

TEST(FileErrors, HardErrorCodes) {
    // EROFS maps to 0, so 0 is a real code here; only the negative value sets apart the errors at
    // the end of the table.
    const std::pair<int, int> cases[] = {{EROFS, 0},   {ENOMEDIUM, 2},   {ENXIO, 2},
                                         {ENODEV, 2},  {EMEDIUMTYPE, 7}, {EIO, 12},
                                         {ENOSPC, -1}, {EACCES, -1},     {ENOENT, -1}};
    for (auto [error_number, code] : cases)
        EXPECT_EQ(hard_error_code(error_number), code);
}

// The temporary file a save of PLAN.TSK uses.
const std::string plan_temp = std::string(".PLAN.TSK") + temporary_suffix;

TEST_F(Files, ShortWritesAreRetriedUntilEverythingIsWritten) {
    std::string path = dir + "/PLAN.TSK";
    write_plain(path, "old");
    std::string big(70000, 'q');
    // The marked first and last bytes make a piece that is lost, repeated or written out of place
    // at either end visible among the equal letters.
    big[0] = 'A';
    big.back() = 'Z';
    inject_short_writes(7);
    int err = 0;
    ASSERT_EQ(write_file_safely(path, big.data(), big.size(), err), file_ok);
    EXPECT_EQ(read_plain(path), big);
    // With at most 7 bytes a call, 70000 bytes take at least 70000 / 7 = 10000 calls. A lower
    // count would mean that the short writes were not in force.
    EXPECT_GE(file_call_count(file_call::write), 10000);

    // A short write followed by a full disk: the old file stays.
    write_plain(path, "precious");
    clear_file_faults();
    inject_short_writes(100);
    // Three writes of at most 100 bytes succeed and the fourth fails, so the temporary holds a
    // part of the new contents when the save gives up.
    inject_file_fault(file_call::write, ENOSPC, 3);
    EXPECT_EQ(write_file_safely(path, big.data(), big.size(), err), file_io_failed);
    EXPECT_EQ(err, ENOSPC);
    EXPECT_EQ(read_plain(path), "precious");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"PLAN.TSK"});
}

TEST_F(Files, AStaleTemporaryIsReplacedAndOnlyQuarnsOwnNameIsTouched) {
    std::string path = dir + "/PLAN.TSK";
    write_plain(path, "old");
    // The temporary's name is fixed, so a killed save leaves it in the way of the next one. Nobody
    // holds a lock on this one, which marks it as abandoned.
    write_plain(dir + "/" + plan_temp, "half a save from a killed QUARN");
    // This name starts like the temporary but ends differently; a cleanup that went by the
    // beginning of the name alone would delete it.
    write_plain(dir + "/.PLAN.TSK.a1B2c3", "somebody else's file");
    int err = 0;
    ASSERT_EQ(write_file_safely(path, "new", 3, err), file_ok);
    EXPECT_EQ(read_plain(path), "new");
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{".PLAN.TSK.a1B2c3", "PLAN.TSK"}));
}

TEST_F(Files, ATemporaryStillLockedBelongsToASaveInProgress) {
    std::string path = dir + "/PLAN.TSK";
    write_plain(path, "old");
    std::string temp = dir + "/" + plan_temp;
    write_plain(temp, "another QUARN is writing this");
    int holder = open(temp.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // A flock belongs to the open file description, not to the process, so the save below meets
    // this lock as if another process held it.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    int err = 0;
    EXPECT_EQ(write_file_safely(path, "new", 3, err), file_open_failed);
    EXPECT_EQ(err, EBUSY);
    EXPECT_EQ(read_plain(path), "old");
    EXPECT_EQ(read_plain(temp), "another QUARN is writing this");
    // Closing the only descriptor gives up the lock, so what stops the next save is the directory
    // under the name and not a lock.
    close(holder);

    // Something that is not a plain file under the name is never removed.
    fs::remove(temp);
    fs::create_directory(temp);
    EXPECT_EQ(write_file_safely(path, "new", 3, err), file_open_failed);
    EXPECT_TRUE(fs::is_directory(temp));
    EXPECT_EQ(read_plain(path), "old");
}

TEST_F(Files, SaveKeepsTheOwnerAndGroupOfAnotherUsersFile) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    std::string path = dir + "/THEIRS.TSK";
    write_plain(path, "old");
    const uid_t owner = 65534; // nobody
    const gid_t group = 65534;
    ASSERT_EQ(chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    int err = 0;
    // The test runs as root here, so a newly created replacement would belong to root unless the
    // save hands it to the old file's owner and group.
    ASSERT_EQ(write_file_safely(path, "new", 3, err), file_ok);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777u, 0640u);
    EXPECT_EQ(read_plain(path), "new");
}

TEST_F(Files, AFileWithOtherHardLinksIsWrittenInPlaceForAllItsNames) {
    std::string path = dir + "/PLAN.TSK";
    std::string other = dir + "/COPY.TSK";
    // The old contents are longer on purpose: written in place, the three new bytes would be
    // followed by the old tail if the file were not also shortened.
    write_plain(path, "the old contents, longer than the new");
    fs::create_hard_link(path, other);
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    int err = 0;
    ASSERT_EQ(write_file_safely(path, "new", 3, err), file_ok);
    EXPECT_EQ(read_plain(path), "new");
    EXPECT_EQ(read_plain(other), "new") << "the other name shows the saved file";
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // An unchanged inode proves the write in place. A rename would give PLAN.TSK a new inode and
    // leave COPY.TSK alone with the old contents.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"COPY.TSK", "PLAN.TSK"}));

    // A failure while writing in place puts the old contents back.
    struct fault_case {
        file_call call;
        int skip;
    };
    const fault_case cases[] = {
        {file_call::write, 0},  // copying the old contents aside
        {file_call::write, 1},  // writing the new contents over the file
        {file_call::write, 2},  // after a first part of them
        {file_call::fsync, 0},  // flushing the copy
        {file_call::rename, 0}, // marking the copy complete
        {file_call::fsync, 1},  // flushing the directory with the copy's new name
        {file_call::fsync, 2},  // flushing the new contents
        {file_call::create, 0}, // the temporary file
        {file_call::open, 0},   // the file itself
    };
    for (const auto& c : cases) {
        // Refills the same inode, so both names start each round with the same old contents and
        // the hard link need not be made again.
        write_plain(path, "precious old contents");
        clear_file_faults();
        // The 1 lets the first write through whole, which is the copy of the 21 old bytes; the
        // limit of 5 starts with the new contents. A fault with skip 2 therefore strikes after the
        // first 5 of the 1000 new bytes.
        inject_short_writes(5, 1); // the new contents go in several pieces
        inject_file_fault(c.call, ENOSPC, c.skip);
        std::string big(1000, 'n');
        // The cases fail at different stages, some at opening and some later, so only the lack of
        // success is checked here.
        EXPECT_NE(write_file_safely(path, big.data(), big.size(), err), file_ok)
            << static_cast<int>(c.call) << " " << c.skip;
        EXPECT_EQ(read_plain(path), "precious old contents") << static_cast<int>(c.call);
        EXPECT_EQ(read_plain(other), "precious old contents");
        EXPECT_EQ(names_in(dir), (std::vector<std::string>{"COPY.TSK", "PLAN.TSK"}));
    }
}

// What a save in place killed while writing leaves: the file part written
// and the complete copy of its old contents under the old-copy name. The
// next opening of the file, to read it or to write it, puts the old
// contents back; a copy still locked belongs to a save running in another
// QUARN and is left alone.
TEST_F(Files, AnInterruptedSaveInPlaceIsPutBackWhenTheFileIsNextOpened) {
    const std::string path = dir + "/PLAN.TSK";
    const std::string copy = dir + "/.PLAN.TSK" + old_copy_suffix;
    const std::string old_contents = "the old contents, complete";
    fs::create_directories(dir + "/other");
    // One round for each way to open the file: 0 reads, 1 appends, 2 saves.
    for (int opening = 0; opening < 3; ++opening) {
        write_plain(path, "NEW CONTENTS, HALF WRI");
        // The link is made once and must outlive the rounds: if putting the old contents back
        // replaced the file instead of refilling it, the two names would part. It stands in a
        // subdirectory so that the listing of dir shows only the file and that directory.
        if (!fs::exists(dir + "/other/LINK.TSK"))
            fs::create_hard_link(path, dir + "/other/LINK.TSK");
        write_plain(copy, old_contents);
        int err = 0;
        std::string read_back;
        if (opening == 0) {
            ASSERT_EQ(read_file(path, read_back, 1000, err), file_ok);
            EXPECT_EQ(read_back, old_contents);
        } else if (opening == 1) {
            // The block must land after the restored old contents; appending to the half-written
            // file would keep the damage and lose the copy's purpose.
            ASSERT_EQ(append_file(path, "+block", 6, err), file_ok);
            EXPECT_EQ(read_plain(path), old_contents + "+block");
        } else {
            ASSERT_EQ(write_file_safely(path, "saved", 5, err), file_ok);
            EXPECT_EQ(read_plain(path), "saved");
        }
        EXPECT_EQ(read_plain(dir + "/other/LINK.TSK"), read_plain(path)) << "one file, two names";
        EXPECT_EQ(names_in(dir), (std::vector<std::string>{"PLAN.TSK", "other"})) << opening;
    }

    // Locked: a save in progress elsewhere. Reading goes on; writing waits.
    write_plain(path, "NEW CONTENTS, HALF WRI");
    write_plain(copy, old_contents);
    int held = open(copy.c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    // The child plays the other process that meets the lock. It inherits the held descriptor, but
    // a file it opens itself gets a description of its own, which still conflicts with the lock.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int err = 0;
        std::string read_back;
        bool read_ok = read_file(path, read_back, 1000, err) == file_ok;
        bool write_refused =
            write_file_safely(path, "x", 1, err) == file_open_failed && err == EBUSY;
        // Leaves at once with the verdict as exit status, so the child does not run on into the
        // rest of the tests.
        _exit(read_ok && write_refused ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::exists(copy));
    close(held);
}

// The copy of a save in place that was stopped, found after its file was
// removed: the old contents come back under the file's name, and a file
// saved under the name afterwards is never overwritten by them.
TEST_F(Files, AnOldCopyWhoseFileIsGoneComesBackUnderItsNameAndNeverOverALaterFile) {
    const std::string path = dir + "/PLAN.TSK";
    const std::string copy = dir + "/.PLAN.TSK" + old_copy_suffix;
    const std::string old_contents = "the old contents, complete";
    for (bool read_first : {true, false}) {
        SCOPED_TRACE(read_first ? "read, then saved" : "saved at once");
        std::error_code ignored;
        // From the second round on, the file saved in the round before is still there. It must go
        // before the copy is laid out, since the case is a copy without its file.
        fs::remove(path, ignored);
        write_plain(copy, old_contents);
        int err = 0;
        std::string read_back;
        if (read_first) {
            ASSERT_EQ(read_file(path, read_back, 1000, err), file_ok) << strerror(err);
            EXPECT_EQ(read_back, old_contents);
        }
        ASSERT_EQ(write_file_safely(path, "saved", 5, err), file_ok) << strerror(err);
        read_back.clear();
        // Reading again after the save shows that no old copy is left that could still be put back
        // over the saved contents.
        ASSERT_EQ(read_file(path, read_back, 1000, err), file_ok) << strerror(err);
        EXPECT_EQ(read_back, "saved");
        EXPECT_EQ(names_in(dir), (std::vector<std::string>{"PLAN.TSK"}));
    }
}

TEST_F(Files, WhatIsNotAPlainFileUnderTheOldCopyNameIsLeftAloneAndStopsNothing) {
    const std::string path = dir + "/PLAN.TSK";
    const std::string copy = dir + "/.PLAN.TSK" + old_copy_suffix;
    const std::string elsewhere = dir + "/ELSEWHERE";
    struct row {
        const char* what;
        // Puts the odd object under the copy's name; the lambdas in the table capture nothing, so
        // they convert to this plain function pointer.
        void (*make)(const std::string& copy, const std::string& elsewhere);
    } rows[] = {
        {"a link to a file",
         [](const std::string& c, const std::string& e) { fs::create_symlink(e, c); }},
        {"a dangling link",
         [](const std::string& c, const std::string&) { fs::create_symlink("NOWHERE", c); }},
        {"a directory", [](const std::string& c, const std::string&) { fs::create_directory(c); }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        write_plain(path, "the file");
        write_plain(elsewhere, "not QUARN's");
        r.make(copy, elsewhere);
        int err = 0;
        std::string read_back;
        EXPECT_EQ(read_file(path, read_back, 1000, err), file_ok) << strerror(err);
        EXPECT_EQ(read_back, "the file");
        EXPECT_EQ(write_file_safely(path, "saved", 5, err), file_ok) << strerror(err);
        EXPECT_EQ(read_plain(path), "saved");
        // Following the link would have treated this file as the old copy, so its contents must be
        // neither changed nor, as checked above, read into PLAN.TSK.
        EXPECT_EQ(read_plain(elsewhere), "not QUARN's");
        std::error_code ignored;
        EXPECT_TRUE(fs::is_symlink(copy) || fs::is_directory(copy)) << "left where it was";
        // Removes the link itself and not its target, or the empty directory, so that the next row
        // can create its own object under the same name.
        fs::remove(copy, ignored);
    }
}

// Saves killed at every file call, and at random moments by SIGKILL, leave
// the old or the new file, never a part of one, and at most one temporary
// file, which the next save removes.
class KilledSaves : public Files {
  protected:
    // Static because the hook is a plain function without an object. It is set in the child after
    // the fork, so the parent's value does not change.
    static int calls_left;
    // Counts down at each file call and ends the process when the count reaches 0: with 3, two
    // calls pass and the third is fatal. Leaving by _exit skips destructors and exit handlers,
    // much as a kill would, and status 9 keeps this end apart from the 1 of a failed save.
    static void die_at_call(file_call) {
        if (--calls_left == 0) _exit(9);
    }

    // Saves in a child process that ends at its `die_at`-th file call (0:
    // never), or is killed by the parent after `kill_after_us`.
    void save_in_child(const std::string& path, const std::string& contents, int die_at,
                       int kill_after_us) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            clear_file_faults();
            calls_left = die_at;
            if (die_at > 0) set_file_call_hook(die_at_call);
            // When the parent is to kill the child, it saves over and over so that the signal is
            // likely to land inside a save; otherwise one save is enough.
            for (int round = 0; round < (kill_after_us > 0 ? 1000 : 1); ++round) {
                int err = 0;
                if (write_file_safely(path, contents.data(), contents.size(), err) != file_ok)
                    _exit(1);
            }
            _exit(0);
        }
        if (kill_after_us > 0) {
            usleep(static_cast<useconds_t>(kill_after_us));
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Status 0, status 9 and death by a signal are all expected ends; only 1 means that a save
        // returned an error. The wait before this also makes sure that the child is gone before
        // the files are looked at.
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the save itself failed";
    }

    // Reads with read_plain, so the file is judged as the killed save left it, before another
    // opening could repair it. Names other than the two expected ones count as temporaries.
    void expect_old_or_new(const std::string& path, const std::string& a, const std::string& b,
                           const std::string& where) {
        std::string now = read_plain(path);
        EXPECT_TRUE(now == a || now == b) << where << ": " << now.size() << " bytes";
        int temporaries = 0;
        for (const std::string& name : names_in(dir))
            if (name != "PLAN.TSK" && name != "COPY.TSK") ++temporaries;
        EXPECT_LE(temporaries, 1) << where;
    }
};
int KilledSaves::calls_left = 0;

TEST_F(KilledSaves, AtEveryFileCallOfASave) {
    std::string path = dir + "/PLAN.TSK";
    // Different letters and different lengths make a mixture of the two, or a cut-off one, equal
    // to neither.
    const std::string a(135000, 'a'), b(120000, 'b');
    write_plain(path, a);
    // The plain file comes first because the link, once made, stays and turns the later saves from
    // replacing the file into writing it in place.
    for (bool linked : {false, true}) {
        if (linked) fs::create_hard_link(path, dir + "/COPY.TSK");
        // Once the number exceeds the calls a save makes, the child finishes its save and exits
        // with 0, which is accepted, so 30 need not match the exact count.
        for (int call = 1; call <= 30; ++call) {
            const std::string& next = call % 2 ? b : a;
            save_in_child(path, next, call, 0);
            std::string where = (linked ? "linked, call " : "call ") + std::to_string(call);
            expect_old_or_new(path, a, b, where);
        }
        // The next save that runs to its end cleans up after the killed one.
        int err = 0;
        ASSERT_EQ(write_file_safely(path, a.data(), a.size(), err), file_ok);
        EXPECT_EQ(read_plain(path), a);
        EXPECT_EQ(names_in(dir).size(), linked ? 2u : 1u);
    }
}

TEST_F(KilledSaves, AtRandomMomentsBySigkill) {
    std::string path = dir + "/PLAN.TSK";
    const std::string a(135000, 'a'), b(134000, 'b');
    write_plain(path, a);
    // The fixed seed repeats the same series of delays in each run, though where a kill lands
    // still depends on scheduling.
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        // The delay runs from 200 to 3199 microseconds, and the 0 before it leaves the hook unset,
        // so only the signal ends the child early.
        save_in_child(path, round % 2 ? a : b, 0, 200 + static_cast<int>(random() % 3000));
        expect_old_or_new(path, a, b, "round " + std::to_string(round));
    }
    int err = 0;
    ASSERT_EQ(write_file_safely(path, b.data(), b.size(), err), file_ok);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"PLAN.TSK"});
}

// A file with another hard link is written in place, so a kill can stop it
// part way through the new contents; the copy of the old contents kept
// beside it is put back before the file is next read or written, so that
// what QUARN reads is always the old or the new file.
TEST_F(KilledSaves, InPlaceAtRandomMomentsBySigkill) {
    std::string path = dir + "/PLAN.TSK";
    const std::string a(135000, 'a'), b(134000, 'b');
    write_plain(path, a);
    fs::create_hard_link(path, dir + "/COPY.TSK");
    std::mt19937 random(2468);
    for (int round = 0; round < 200; ++round) {
        save_in_child(path, round % 2 ? a : b, 0, 200 + static_cast<int>(random() % 3000));
        std::string now;
        int err = 0;
        // Unlike the tests above, this one must read through read_file, because the bytes on disk
        // may be half written until that call puts the old ones back. The limit of 1000000 is well
        // above the 135000 bytes of the larger file, so it cuts nothing off.
        ASSERT_EQ(read_file(path, now, 1000000, err), file_ok);
        EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes, "
                                          << std::count(now.begin(), now.end(), 'a') << " a";
    }
}

} // namespace

// Appending: the block lands at the end in one piece, or not at all.
TEST_F(Files, AppendCreatesThenGrowsTheFileFoundIgnoringCase) {
    int error_number = 0;
    ASSERT_EQ(append_file(dir + "/PLAN.RCV", "one\r\n", 5, error_number), file_ok);
    // The file now exists only in small letters, so the second append must find it ignoring case
    // instead of creating another one.
    fs::rename(dir + "/PLAN.RCV", dir + "/plan.rcv");
    chmod((dir + "/plan.rcv").c_str(), 0604);
    ASSERT_EQ(append_file(dir + "/PLAN.RCV", "two\r\n", 5, error_number), file_ok);
    EXPECT_EQ(read_plain(dir + "/plan.rcv"), "one\r\ntwo\r\n");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"plan.rcv"});
    EXPECT_EQ(mode_of(dir + "/plan.rcv"), 0604u) << "the grown file keeps its permission bits";
}

TEST_F(Files, FailedAppendsLeaveTheFileAsItWas) {
    const std::string path = dir + "/LOG.RCV";
    write_plain(path, "old\r\n");
    struct failure_case {
        const char* what;
        // Sets the fault for one case. It runs after the previous faults are cleared, so exactly
        // one is waiting when the append starts.
        void (*arrange)();
        file_result expected;
        int error_number;
    };
    // The cases follow an append that builds a new file: create it, copy the old contents, add the
    // block, flush, close and rename. The disk-full case skips one write, the copy of the old
    // contents, and so strikes at the block.
    const failure_case cases[] = {
        {"directory refuses the new file", [] { inject_file_fault(file_call::create, EACCES); },
         file_open_failed, EACCES},
        {"old contents cannot be opened", [] { inject_file_fault(file_call::append, EACCES); },
         file_open_failed, EACCES},
        {"old contents cannot be read", [] { inject_file_fault(file_call::read, EIO); },
         file_io_failed, EIO},
        {"write fails", [] { inject_file_fault(file_call::write, EIO); }, file_io_failed, EIO},
        {"disk fills at the block", [] { inject_file_fault(file_call::write, ENOSPC, 1); },
         file_io_failed, ENOSPC},
        {"flush fails", [] { inject_file_fault(file_call::fsync, EIO); }, file_io_failed, EIO},
        // The old append wrote and flushed the block, then reported the
        // failing close while leaving the block in the file.
        {"close fails", [] { inject_file_fault(file_call::close, EIO); }, file_io_failed, EIO},
        {"rename fails", [] { inject_file_fault(file_call::rename, EACCES); }, file_io_failed,
         EACCES},
    };
    for (const failure_case& c : cases) {
        clear_file_faults();
        c.arrange();
        int error_number = 0;
        EXPECT_EQ(append_file(path, "new record\r\n", 12, error_number), c.expected) << c.what;
        EXPECT_EQ(error_number, c.error_number) << c.what;
        EXPECT_EQ(read_plain(path), "old\r\n") << c.what;
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"LOG.RCV"}) << c.what;
    }
    // Short writes are written on until the block is complete.
    clear_file_faults();
    // At 3 bytes a call, the 12-byte block alone needs at least 4 writes.
    inject_short_writes(3);
    int error_number = 0;
    EXPECT_EQ(append_file(path, "new record\r\n", 12, error_number), file_ok);
    EXPECT_EQ(read_plain(path), "old\r\nnew record\r\n");
}

TEST_F(Files, AnAppendToAFileWithOtherHardLinksGrowsItForAllItsNames) {
    const std::string path = dir + "/LOG.RCV";
    const std::string other = dir + "/OTHER.RCV";
    write_plain(path, "old\r\n");
    fs::create_hard_link(path, other);
    int error_number = 0;
    ASSERT_EQ(append_file(path, "new\r\n", 5, error_number), file_ok);
    EXPECT_EQ(read_plain(other), "old\r\nnew\r\n");
    // The two flushes let through are those of the old copy and of the directory that holds its
    // new name, in the order of a save in place.
    inject_file_fault(file_call::fsync, EIO, 2); // the block's flush
    EXPECT_EQ(append_file(path, "lost\r\n", 6, error_number), file_io_failed);
    // The block had already been written when its flush failed, so it must be taken out again for
    // both names.
    EXPECT_EQ(read_plain(other), "old\r\nnew\r\n");
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"LOG.RCV", "OTHER.RCV"}));
}
