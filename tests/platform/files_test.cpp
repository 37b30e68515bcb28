#include "platform/files.h"

#include "harness/test_dirs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

void write_plain(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string read_plain(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names in the directory, so that a test sees a temporary file left behind.
std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned mode_of(const std::string& path) {
    struct stat st;
    stat(path.c_str(), &st);
    return st.st_mode & 07777u;
}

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
    umask(old);
    ASSERT_EQ(r, file_ok);
    EXPECT_EQ(mode_of(dir + "/NEW.TSK"), 0640u);
}

TEST_F(Files, SafeWriteGoesThroughASymbolicLinkToItsTarget) {
    fs::create_directories(dir + "/real");
    write_plain(dir + "/real/DATA.TSK", "old");
    fs::create_symlink("real/DATA.TSK", dir + "/LINK.TSK");
    int err = 0;
    ASSERT_EQ(write_file_safely(dir + "/LINK.TSK", "new", 3, err), file_ok);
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
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"plan.tsk"});
    EXPECT_EQ(read_plain(dir + "/plan.tsk"), "new");
}

TEST_F(Files, FailedSafeWriteLeavesTheOldFileAndNoTemporary) {
    struct fault_case {
        file_call call;
        int error_number;
        int skip;
        file_result expected;
    };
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
    EXPECT_EQ(safe_write_bytes(h, "def", 3, err), file_io_failed);
    EXPECT_EQ(err, ENOSPC);
    EXPECT_EQ(read_plain(path), "precious");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"KEEP.TSK"});
}

TEST_F(Files, SafeWriteOntoADirectoryIsRefusedAtOpening) {
    fs::create_directories(dir + "/SUB.TSK");
    int err = 0;
    EXPECT_EQ(write_file_safely(dir + "/SUB.TSK", "x", 1, err), file_open_failed);
    EXPECT_EQ(err, EISDIR);
}

TEST_F(Files, SafeWriteKeepsAFileTheUserMayNotWrite) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
    std::string path = dir + "/LOCKED.TSK";
    write_plain(path, "old");
    chmod(path.c_str(), 0444);
    int err = 0;
    EXPECT_EQ(write_file_safely(path, "new", 3, err), file_open_failed);
    EXPECT_EQ(err, EACCES);
    EXPECT_EQ(read_plain(path), "old");
}

TEST_F(Files, ReadFileFindsTheNameIgnoringCaseAndHonoursTheLimit) {
    write_plain(dir + "/quarn.cfg", "0123456789");
    std::string bytes;
    int err = 0;
    ASSERT_EQ(read_file(dir + "/QUARN.CFG", bytes, 4, err), file_ok);
    EXPECT_EQ(bytes, "0123");
    ASSERT_EQ(read_file(dir + "/Quarn.Cfg", bytes, 100, err), file_ok);
    EXPECT_EQ(bytes, "0123456789");

    EXPECT_EQ(read_file(dir + "/MISSING.CFG", bytes, 100, err), file_open_failed);
    EXPECT_EQ(err, ENOENT);
    fs::create_directories(dir + "/ADIR.TSK");
    EXPECT_EQ(read_file(dir + "/ADIR.TSK", bytes, 100, err), file_open_failed);
    EXPECT_EQ(err, EISDIR);
}

TEST_F(Files, ExactNameWinsOverOtherCases) {
    write_plain(dir + "/PLAN.TSK", "upper");
    write_plain(dir + "/plan.tsk", "lower");
    std::string bytes;
    int err = 0;
    ASSERT_EQ(read_file(dir + "/plan.tsk", bytes, 100, err), file_ok);
    EXPECT_EQ(bytes, "lower");
    // Neither matches exactly: the first in byte order is used.
    ASSERT_EQ(read_file(dir + "/Plan.tsk", bytes, 100, err), file_ok);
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
    const std::vector<std::string> expected = {"B2", "BA", "BETA", "alpha", "plan", "verylong"};
    EXPECT_EQ(names, expected);
    ASSERT_EQ(list_directory(dir + "/", "drv", names, err), file_ok);
    EXPECT_EQ(names, std::vector<std::string>{"LASER"});
}

TEST_F(Files, ListingFailuresCarryTheirErrno) {
    std::vector<std::string> names;
    int err = 0;
    EXPECT_EQ(list_directory(dir + "/nowhere/", "TSK", names, err), file_open_failed);
    EXPECT_EQ(err, ENOENT);
    write_plain(dir + "/A.TSK", "x");
    inject_file_fault(file_call::readdir, EIO);
    EXPECT_EQ(list_directory(dir, "TSK", names, err), file_io_failed);
    EXPECT_EQ(err, EIO);
    EXPECT_TRUE(names.empty());
}

TEST(FileErrors, HardErrorCodes) {
    const std::pair<int, int> cases[] = {{EROFS, 0},   {ENOMEDIUM, 2},   {ENXIO, 2},
                                         {ENODEV, 2},  {EMEDIUMTYPE, 7}, {EIO, 12},
                                         {ENOSPC, -1}, {EACCES, -1},     {ENOENT, -1}};
    for (auto [error_number, code] : cases)
        EXPECT_EQ(hard_error_code(error_number), code);
}

} // namespace
