// Temporary directories for tests that write files.
//
// Each test directory lives below QUARN_TEST_TMP (the build tree, set by
// tests/CMakeLists.txt) in a directory of this process, and is removed when
// the test that made it passes; a failing test keeps its directory for
// inspection. Without QUARN_TEST_TMP, when that path is too long for a task
// file's directory field, or when (as root) not every user can reach it, the
// directories go below /tmp instead and are removed the same way.
#pragma once

#include <string>

// Creates a fresh empty directory for one test and returns its path. The
// path, with its closing '/', fits the 40 characters of a task file's
// directory field.
std::string make_test_dir(const std::string& name);

// The directory of this process below which make_test_dir makes its
// directories (created on first use), for other scratch files of the
// harness; removed with them.
std::string test_scratch_root();

// Runs the enclosed code with the process's current directory set to `dir`,
// and goes back afterwards.
class scoped_cwd {
  public:
    explicit scoped_cwd(const std::string& dir);
    ~scoped_cwd();
    scoped_cwd(const scoped_cwd&) = delete;
    scoped_cwd& operator=(const scoped_cwd&) = delete;

  private:
    std::string previous_;
};
