// A working set for the file tests: tables at their full capacities, a test
// directory as the current directory, a clean screen and window stack, and
// no injected file faults.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "core/program.h"
#include "data/tables.h"
#include "harness/test_dirs.h"
#include "harness/test_tables.h"
#include "harness/window_cleanup.h"
#include "platform/display.h"
#include "platform/files.h"
#include "screen/video.h"
#include "screen/windows.h"

// True when the text appears on one row of the screen image.
inline bool screen_shows(const std::string& text) {
    for (int row = 1; row <= screen_rows; ++row) {
        std::string line;
        for (int column = 1; column <= screen_columns; ++column)
            line += static_cast<char>(video_memory[video_offset(row, column)]);
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

inline std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void put_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class file_fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_file_faults();
        tables_.reset(500, 50, 100);
        std::memset(&file_identity, 0, sizeof file_identity);
        std::memset(task_file_path, 0, sizeof task_file_path);
        std::memset(&file_settings, 0, sizeof file_settings);
        std::memset(&config, 0, sizeof config);
        std::memset(&driver, 0, sizeof driver);
        config.video_mode[0] = 'C';
        select_palette();
        file_changed = conflicts_present = 0;
        hard_error_flag = 0;
        dir = make_test_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        cwd = new scoped_cwd(dir);
        clear_screen();
    }

    void TearDown() override {
        clear_screen();
        delete cwd;
        clear_file_faults();
    }

    // Closes every window and message box and blanks the screen image.
    static void clear_screen() {
        close_all_windows();
        std::memset(video_memory, 0, sizeof video_memory);
    }

    std::string dir;
    scoped_cwd* cwd = nullptr;

  private:
    test_tables tables_;
};
