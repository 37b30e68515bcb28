// Temporary directories for tests that write files.
#pragma once

#include <string>

// Creates a fresh empty directory for one test and returns its path.
std::string make_test_dir(const std::string& name);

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
