#include "platform/colours.h"

#include <gtest/gtest.h>
#include <set>

namespace {

constexpr short black = 0, red = 1, green = 2, yellow = 3, blue = 4, magenta = 5, cyan = 6,
                white = 7;

constexpr pair_numbering both_numberings[] = {pair_numbering::own_pairs,
                                              pair_numbering::grey_on_pair0};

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
    for (pair_numbering numbering : both_numberings) {
        for (const auto& c : cases) {
            cell_look look = look_of_attribute(c.attribute, colour_depth::sixteen, numbering);
            EXPECT_EQ(look.foreground, c.fg) << std::hex << int(c.attribute);
            EXPECT_EQ(look.background, c.bg) << std::hex << int(c.attribute);
            EXPECT_EQ(look.blink, c.blink) << std::hex << int(c.attribute);
            EXPECT_FALSE(look.bold);
            short fg = -9, bg = -9;
            if (look.pair != 0) {
                colours_of_pair(look.pair, colour_depth::sixteen, numbering, fg, bg);
                EXPECT_EQ(fg, c.fg) << "pair of " << std::hex << int(c.attribute);
                EXPECT_EQ(bg, c.bg) << "pair of " << std::hex << int(c.attribute);
            }
        }
    }
}

// With own pairs, pair 0 (the terminal's default colours) is never an
// attribute's: grey on black is white on black whatever the terminal's own
// background. Sharing pair 0 is the fallback for a terminal one pair short.
TEST(colours, grey_on_black_has_its_own_pair_unless_pairs_are_short) {
    for (colour_depth depth : {colour_depth::sixteen, colour_depth::eight}) {
        cell_look own = look_of_attribute(0x07, depth, pair_numbering::own_pairs);
        EXPECT_NE(own.pair, 0);
        short fg = -9, bg = -9;
        colours_of_pair(own.pair, depth, pair_numbering::own_pairs, fg, bg);
        EXPECT_EQ(fg, white);
        EXPECT_EQ(bg, black);
        EXPECT_EQ(look_of_attribute(0x87, depth, pair_numbering::own_pairs).pair, own.pair)
            << "blink, same colours";
        EXPECT_EQ(look_of_attribute(0x07, depth, pair_numbering::grey_on_pair0).pair, 0);
    }
}

TEST(colours, pairs_are_distinct_per_combination_and_within_range) {
    for (colour_depth depth : {colour_depth::sixteen, colour_depth::eight}) {
        for (pair_numbering numbering : both_numberings) {
            std::set<short> pairs;
            for (int a = 0; a < 128; ++a) {
                cell_look look = look_of_attribute(static_cast<uint8_t>(a), depth, numbering);
                ASSERT_GE(look.pair, numbering == pair_numbering::own_pairs ? 1 : 0);
                ASSERT_LT(look.pair, colour_pairs_needed(depth, numbering));
                pairs.insert(look.pair);
            }
            int first_pair = numbering == pair_numbering::own_pairs ? 1 : 0;
            EXPECT_EQ(static_cast<int>(pairs.size()),
                      colour_pairs_needed(depth, numbering) - first_pair);
        }
    }
}

TEST(colours, eight_colours_make_bright_bold) {
    for (pair_numbering numbering : both_numberings) {
        cell_look look = look_of_attribute(0x1F, colour_depth::eight, numbering);
        EXPECT_EQ(look.foreground, white);
        EXPECT_EQ(look.background, blue);
        EXPECT_TRUE(look.bold);
        EXPECT_EQ(look.pair, look_of_attribute(0x17, colour_depth::eight, numbering).pair);
        EXPECT_FALSE(look_of_attribute(0x17, colour_depth::eight, numbering).bold);
    }
}

// A monochrome display: the five looks it is known by, then the rules that
// decide every other value (light foreground on dark background normal, a
// black foreground on white reverse, same shades invisible, foreground 1
// underlined, bit 3 bold and bit 7 blink on whatever is visible).
TEST(colours, no_colour_shows_attributes_as_a_monochrome_display) {
    struct {
        uint8_t attribute;
        bool invisible, reverse, underline, bold, blink;
    } cases[] = {
        {0x07, false, false, false, false, false}, // normal
        {0x0F, false, false, false, true, false},  // bold
        {0x70, false, true, false, false, false},  // reverse
        {0x01, false, false, true, false, false},  // underline
        {0x00, true, false, false, false, false},  // invisible
        {0x87, false, false, false, false, true},  // blinking normal
        {0xF0, false, true, false, false, true},   // blinking reverse
        {0x78, false, true, false, true, false},   // reverse with intensity
        {0x09, false, false, true, true, false},   // bright underline
        {0x71, false, true, true, false, false},   // underlined on white
        {0x17, false, false, false, false, false}, // no background colours: normal
        {0x3F, false, false, false, true, false},
        {0x1E, false, false, false, true, false},
        {0x7E, false, true, false, true, false},   // light on white reads as reverse
        {0x08, true, false, false, false, false},  // dark grey on black
        {0x88, true, false, false, false, false},  // blinking nothing is still nothing
        {0x77, true, false, false, false, false},  // white on white
        {0x7F, true, false, false, false, false},
        {0x30, true, false, false, false, false},  // black on a colour: black on black
        {0x44, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        cell_look look = look_of_attribute(c.attribute, colour_depth::none, pair_numbering::own_pairs);
        SCOPED_TRACE(::testing::Message() << "attribute " << std::hex << int(c.attribute));
        EXPECT_EQ(look.pair, 0);
        EXPECT_EQ(look.invisible, c.invisible);
        EXPECT_EQ(look.reverse, c.reverse);
        EXPECT_EQ(look.underline, c.underline);
        EXPECT_EQ(look.bold, c.bold);
        EXPECT_EQ(look.blink, c.blink);
    }
}

// Colour terminals never underline or hide: those are a monochrome display's.
TEST(colours, colour_terminals_neither_underline_nor_hide) {
    for (colour_depth depth : {colour_depth::sixteen, colour_depth::eight})
        for (int a = 0; a < 256; ++a) {
            cell_look look =
                look_of_attribute(static_cast<uint8_t>(a), depth, pair_numbering::own_pairs);
            ASSERT_FALSE(look.underline || look.invisible || look.reverse) << std::hex << a;
        }
}

} // namespace
