#include "harness/test_dirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A task file's directory field holds 40 characters, the closing '/'
// included, and the screen tests work in their test directory as the
// current directory; so a test directory is at most 39 characters.
constexpr size_t longest_test_dir = 39;
// The widest test directory name: "/<n>" for up to 999 directories.
constexpr size_t widest_leaf = 4;

// True when every existing directory on the way to `path` may be searched by
// any user: checks run as an unprivileged user (harness/unprivileged.h) must
// reach their test directory.
bool searchable_by_anyone(const fs::path& path) {
    for (fs::path p = path; !p.empty() && p != p.root_path(); p = p.parent_path()) {
        struct stat st;
        if (stat(p.c_str(), &st) == 0 && (st.st_mode & S_IXOTH) == 0) return false;
    }
    return true;
}

// The process's own directory: QUARN_TEST_TMP/<pid> when that leaves room
// for the test directories below it (and, as root, when anyone can reach
// it). CI builds in a fresh clone at a path nobody knows in advance, so a
// long or private build-tree path falls back to the short /tmp/qt<pid>,
// which is removed in just the same way.
const fs::path& process_root() {
    static const fs::path root = [] {
        std::string pid = std::to_string(getpid());
        const char* base = std::getenv("QUARN_TEST_TMP");
        if (base && *base) {
            fs::path candidate = fs::path(base) / pid;
            if (candidate.string().size() + widest_leaf <= longest_test_dir &&
                (geteuid() != 0 || searchable_by_anyone(candidate)))
                return candidate;
        }
        return fs::path("/tmp") / ("qt" + pid);
    }();
    return root;
}

// Directories made during the running test, and before any test began.
std::vector<fs::path> made_in_test;
std::vector<fs::path> made_outside_tests;
bool in_test = false;
bool any_failed = false;

void remove_all(std::vector<fs::path>& dirs) {
    std::error_code ignored;
    for (const auto& d : dirs)
        fs::remove_all(d, ignored);
    dirs.clear();
}

// Removes a passing test's directories as it ends, and the process's own
// directory when the program ends with nothing kept in it.
class cleanup_listener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { in_test = true; }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        in_test = false;
        if (info.result()->Failed()) {
            any_failed = true;
            made_in_test.clear(); // kept for inspection
        } else {
            remove_all(made_in_test);
        }
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override {
        if (!any_failed) remove_all(made_outside_tests);
        std::error_code ignored;
        fs::remove(process_root(), ignored); // only when empty
    }
};

// Installed before main runs, so that it sees every test start and end; the
// test framework owns and deletes it.
[[maybe_unused]] const bool cleanup_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new cleanup_listener);
    return true;
}();

} // namespace

std::string test_scratch_root() {
    fs::create_directories(process_root());
    return process_root().string();
}

std::string make_test_dir(const std::string& name) {
    // The name is not part of the path: it would not fit the field.
    (void)name;
    static int counter = 0;
    fs::path dir = fs::path(test_scratch_root()) / std::to_string(++counter);
    fs::remove_all(dir);
    fs::create_directories(dir);
    (in_test ? made_in_test : made_outside_tests).push_back(dir);
    return dir.string();
}

scoped_cwd::scoped_cwd(const std::string& dir) : previous_(fs::current_path().string()) {
    fs::current_path(dir);
}

scoped_cwd::~scoped_cwd() {
    fs::current_path(previous_);
}
