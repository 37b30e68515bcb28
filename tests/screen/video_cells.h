// A clean screen for the drawing tests: blank video memory, the full-screen
// window, no windows or return states, and the test palette, in which every
// role has its own colours (harness/test_palette.h).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/program.h"
#include "data/tables.h"
#include "harness/test_palette.h"
#include "harness/window_cleanup.h"
#include "platform/display.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace cells {

inline uint8_t role_attr(int role, bool inverse = false) {
    return test_role_attribute(role, inverse);
}
// Role 1's foreground over role 0's background: the hot-letter colours.
inline uint8_t hot_attr() {
    return test_hot_attribute();
}

inline char ch(int row, int column) {
    return static_cast<char>(video_memory[video_offset(row, column)]);
}
inline uint8_t attr(int row, int column) {
    return video_memory[video_offset(row, column) + 1];
}
inline std::string text(int row, int column, int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += ch(row, column + i);
    return s;
}

class screen_fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        close_all_windows();
        std::memset(video_memory, 0, video_bytes);
        use_test_palette();
        init_video();
        set_window(1, 1, 25, 80);
        set_colours(7, 0);
        set_cursor(1, 1);
    }
    void TearDown() override { close_all_windows(); }
};

} // namespace cells
