// Work directories for real-terminal tests that hold the shipped QUARN.CFG.
#pragma once

#include <filesystem>
#include <string>

#include "harness/test_dirs.h"

inline std::string work_dir_with_config(const std::string& name) {
    std::string dir = make_test_dir(name);
    std::filesystem::copy_file(std::filesystem::path(QUARN_SHARE_DIR) / "QUARN.CFG",
                               std::filesystem::path(dir) / "QUARN.CFG");
    return dir;
}
