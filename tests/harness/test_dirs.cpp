#include "harness/test_dirs.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

std::string make_test_dir(const std::string& name) {
    const char* base = std::getenv("QUARN_TEST_TMP");
    fs::path root = base ? fs::path(base) : fs::temp_directory_path() / "quarn_tests";
    fs::path dir = root / (name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

scoped_cwd::scoped_cwd(const std::string& dir) : previous_(fs::current_path().string()) {
    fs::current_path(dir);
}

scoped_cwd::~scoped_cwd() { fs::current_path(previous_); }
