// Small working sets for the outline tests (see record_fixture.h) and a
// reader for the rows of video memory.
#pragma once

#include "../data/record_fixture.h"

// Screen helpers ------------------------------------------------------------

#include "harness/test_palette.h"
#include "platform/display.h"
#include "screen/video.h"
#include "video_cells.h"

namespace fixture {

using ::use_test_palette;

inline uint8_t role_attribute(int role, bool inverse = false) {
    return test_role_attribute(role, inverse);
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
