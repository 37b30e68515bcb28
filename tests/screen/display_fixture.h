// Small working sets for the outline tests (see record_fixture.h) and a
// reader for the rows of video memory.
#pragma once

#include "../data/record_fixture.h"

// Screen helpers ------------------------------------------------------------

#include "platform/display.h"
#include "screen/video.h"
#include "video_cells.h"

namespace fixture {

// A colour palette with a different pair for every role, so that a cell's
// attribute tells which role drew it. Role r: foreground r + 1 (bright for
// r >= 7), background (r + 2) % 8.
inline void use_test_palette() {
    for (int r = 0; r < 13; ++r) {
        config.colour_palette[2 * r] = static_cast<char>(r + 1);
        config.colour_palette[2 * r + 1] = static_cast<char>((r + 2) % 8);
    }
    config.video_mode[0] = 'C';
    select_palette();
}

inline uint8_t role_attribute(int role, bool inverse = false) {
    int fg = role_foreground(role), bg = role_background(role);
    if (inverse) std::swap(fg, bg);
    return static_cast<uint8_t>(bg * 16 + fg);
}

// Fills the whole screen with '#' in attribute 0x70, so that untouched cells
// stand out.
inline void mark_screen() {
    for (size_t i = 0; i < video_bytes; i += 2) {
        video_memory[i] = '#';
        video_memory[i + 1] = 0x70;
    }
    set_window(1, 1, 25, 80);
}

// Characters of columns `from` to `to` of a row.
inline std::string row_text(int row, int from = 1, int to = 80) {
    return cells::text(row, from, to - from + 1);
}

// True when every cell of columns from..to of the row has the attribute.
inline bool row_attributes(int row, int from, int to, uint8_t attribute) {
    for (int c = from; c <= to; ++c)
        if (cells::attr(row, c) != attribute) return false;
    return true;
}

// An 80-column row of `fill` with texts placed at 1-based columns.
struct placed {
    int column;
    std::string text;
};
inline std::string make_row(std::initializer_list<placed> pieces, char fill = ' ') {
    std::string s(80, fill);
    for (const auto& p : pieces)
        s.replace(static_cast<size_t>(p.column - 1), p.text.size(), p.text);
    return s;
}

} // namespace fixture
