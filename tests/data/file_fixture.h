// A working set for the file tests: tables at their full capacities, a test
// directory as the current directory, a blank screen image (the file code
// never draws: a test can see that it did not), and no injected file
// faults.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "data/tables.h"
#include "harness/test_dirs.h"
#include "harness/test_tables.h"
#include "platform/display.h"
#include "platform/files.h"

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
        data_layer = data_state{}; // the start-up state: nothing loaded
        tables_.reset(500, 50, 100);
        config.video_mode[0] = 'C';
        dir = make_test_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        cwd = new scoped_cwd(dir);
        clear_screen();
    }

    void TearDown() override {
        clear_screen();
        delete cwd;
        clear_file_faults();
    }

    // Blanks the screen image (a test of the commands closes its windows
    // too: see task_file_commands_test.cpp).
    virtual void clear_screen() { std::memset(video_memory, 0, sizeof video_memory); }

    std::string dir;
    scoped_cwd* cwd = nullptr;

  private:
    test_tables tables_;
};
