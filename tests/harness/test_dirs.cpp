#include "harness/test_dirs.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

std::string make_test_dir(const std::string& name) {
    // Task-file paths hold only 40 characters of directory, so the test
    // directories are short: /tmp/qt<pid>/<n>; the name is not part of it.
    static int counter = 0;
    fs::path dir = fs::path("/tmp") / ("qt" + std::to_string(getpid())) / std::to_string(++counter);
    fs::remove_all(dir);
    fs::create_directories(dir);
    (void)name;
    return dir.string();
}

scoped_cwd::scoped_cwd(const std::string& dir) : previous_(fs::current_path().string()) {
    fs::current_path(dir);
}

scoped_cwd::~scoped_cwd() {
    fs::current_path(previous_);
}
