// A clean screen for the drawing tests: blank video memory, the full-screen
// window, no windows or return states, and a palette in which every role has
// its own colours (foreground role + 2, background role), so the attribute
// of a cell tells which role drew it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screen/screen_state.h"
#include "data/tables.h"
#include "platform/display.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace cells {

inline uint8_t role_attr(int role, bool inverse = false) {
    int fg = role + 2, bg = role;
    return static_cast<uint8_t>(inverse ? fg * 16 + bg : bg * 16 + fg);
}
// Role 1's foreground over role 0's background: the hot-letter colours.
inline uint8_t hot_attr() {
    return static_cast<uint8_t>(0 * 16 + 3);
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
        pop_all_windows();
        while (return_state_depth() > 0)
            pop_return_state();
        std::memset(video_memory, 0, video_bytes);
        config.video_mode[0] = 'C';
        for (int role = 0; role <= role_help; ++role) {
            config.colour_palette[2 * role] = static_cast<char>(role + 2);
            config.colour_palette[2 * role + 1] = static_cast<char>(role);
            config.mono_palette[2 * role] = 7;
            config.mono_palette[2 * role + 1] = 0;
        }
        select_palette();
        init_video();
        set_window(1, 1, 25, 80);
        set_colours(7, 0);
        set_cursor(1, 1);
        screen_id = screen_outline;
    }
    void TearDown() override {
        pop_all_windows();
        while (return_state_depth() > 0)
            pop_return_state();
    }
};

} // namespace cells
