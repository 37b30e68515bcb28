#include "platform/colours.h"

#include <gtest/gtest.h>
#include <set>

namespace {

constexpr short black = 0, red = 1, green = 2, yellow = 3, blue = 4, magenta = 5, cyan = 6,
                white = 7;

TEST(colours, pc_order_maps_to_curses_numbers) {
    const short expected[16] = {black, blue, green, cyan, red, magenta, yellow, white,
                                8,     12,   10,    14,   9,   13,      11,     15};
    for (int pc = 0; pc < 16; ++pc)
        EXPECT_EQ(curses_colour(pc), expected[pc]) << "PC colour " << pc;
}

TEST(colours, sixteen_colour_attributes) {
    struct {
        uint8_t attribute;
        short fg, bg;
        bool blink;
    } cases[] = {
        {0x07, white, black, false}, {0x1F, 15, blue, false}, // bright white on blue
        {0x30, black, cyan, false},  {0x4E, 11, red, false},  // yellow on red
        {0x9E, 11, blue, true},                               // background 9: blinking on blue
        {0xF0, black, white, true},
    };
    for (const auto& c : cases) {
        cell_look look = look_of_attribute(c.attribute, colour_depth::sixteen);
        EXPECT_EQ(look.foreground, c.fg) << std::hex << int(c.attribute);
        EXPECT_EQ(look.background, c.bg) << std::hex << int(c.attribute);
        EXPECT_EQ(look.blink, c.blink) << std::hex << int(c.attribute);
        EXPECT_FALSE(look.bold);
        short fg = -9, bg = -9;
        if (look.pair != 0) {
            colours_of_pair(look.pair, colour_depth::sixteen, fg, bg);
            EXPECT_EQ(fg, c.fg) << "pair of " << std::hex << int(c.attribute);
            EXPECT_EQ(bg, c.bg) << "pair of " << std::hex << int(c.attribute);
        }
    }
    EXPECT_EQ(look_of_attribute(0x07, colour_depth::sixteen).pair, 0);
    EXPECT_EQ(look_of_attribute(0x87, colour_depth::sixteen).pair, 0); // blink, same colours
}

TEST(colours, pairs_are_distinct_per_combination_and_within_range) {
    for (colour_depth depth : {colour_depth::sixteen, colour_depth::eight}) {
        std::set<short> pairs;
        for (int a = 0; a < 128; ++a) {
            cell_look look = look_of_attribute(static_cast<uint8_t>(a), depth);
            ASSERT_GE(look.pair, 0);
            ASSERT_LT(look.pair, colour_pairs_needed(depth));
            pairs.insert(look.pair);
        }
        EXPECT_EQ(static_cast<int>(pairs.size()), colour_pairs_needed(depth));
    }
}

TEST(colours, eight_colours_make_bright_bold) {
    cell_look look = look_of_attribute(0x1F, colour_depth::eight);
    EXPECT_EQ(look.foreground, white);
    EXPECT_EQ(look.background, blue);
    EXPECT_TRUE(look.bold);
    EXPECT_EQ(look.pair, look_of_attribute(0x17, colour_depth::eight).pair);
    EXPECT_FALSE(look_of_attribute(0x17, colour_depth::eight).bold);
    EXPECT_EQ(look_of_attribute(0x07, colour_depth::eight).pair, 0);
}

TEST(colours, no_colour_uses_normal_reverse_and_bold) {
    struct {
        uint8_t attribute;
        bool reverse, bold, blink;
    } cases[] = {
        {0x07, false, false, false}, {0x0F, false, true, false}, {0x70, true, false, false},
        {0x17, false, false, false}, {0x30, true, false, false}, {0xF0, true, false, true},
        {0x3F, false, true, false},
    };
    for (const auto& c : cases) {
        cell_look look = look_of_attribute(c.attribute, colour_depth::none);
        EXPECT_EQ(look.pair, 0);
        EXPECT_EQ(look.reverse, c.reverse) << std::hex << int(c.attribute);
        EXPECT_EQ(look.bold, c.bold) << std::hex << int(c.attribute);
        EXPECT_EQ(look.blink, c.blink) << std::hex << int(c.attribute);
    }
}

} // namespace
