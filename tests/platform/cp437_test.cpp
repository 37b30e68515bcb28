#include "platform/cp437.h"

#include <gtest/gtest.h>
#include <set>

namespace {

TEST(cp437, spot_checks_across_the_table) {
    struct {
        uint8_t byte;
        char32_t unicode;
    } cases[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x18, U'\u2191'}, {0x19, U'\u2193'},
        {0x1A, U'\u2192'}, {0x1B, U'\u2190'}, {0x20, U' '},      {0x41, U'A'},
        {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9B, U'\u00A2'},
        {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xB4, U'\u2524'}, {0xBF, U'\u2510'},
        {0xC0, U'\u2514'}, {0xC1, U'\u2534'}, {0xC2, U'\u252C'}, {0xC3, U'\u251C'},
        {0xC4, U'\u2500'}, {0xC5, U'\u253C'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'},
        {0xD9, U'\u2518'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'},
        {0xE6, U'\u00B5'}, {0xF8, U'\u00B0'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(cp437_to_unicode(c.byte)), static_cast<uint32_t>(c.unicode))
            << "byte " << std::hex << int(c.byte);
}

TEST(cp437, every_byte_has_its_own_printable_character) {
    std::set<char32_t> seen;
    // Starts at 1 because 00h gives a space, as 20h does; with it the 256 bytes would still give
    // 255 characters.
    for (int b = 1; b < 256; ++b) {
        char32_t u = cp437_to_unicode(static_cast<uint8_t>(b));
        // Rejects the C0 controls, DEL and the C1 controls; U+00A0, given by FFh, is just outside
        // the range.
        EXPECT_TRUE(u >= 0x20 && !(u >= 0x7F && u < 0xA0)) << "byte " << b << " is a control";
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 255u); // 01h-FFh all distinct
}

TEST(cp437, frames_and_arrows_have_line_drawing_stand_ins) {
    EXPECT_EQ(cp437_line_drawing_letter(0xC4), 'q');
    EXPECT_EQ(cp437_line_drawing_letter(0xB3), 'x');
    EXPECT_EQ(cp437_line_drawing_letter(0xDA), 'l');
    EXPECT_EQ(cp437_line_drawing_letter(0xD9), 'j');
    EXPECT_EQ(cp437_line_drawing_letter(0xCD), 'q'); // double line as single
    EXPECT_EQ(cp437_line_drawing_letter(0x18), '-');
    EXPECT_EQ(cp437_line_drawing_letter(0x19), '.');
    EXPECT_EQ(cp437_line_drawing_letter('A'), 0);
    EXPECT_EQ(cp437_line_drawing_letter(0x82), 0);
}

} // namespace
