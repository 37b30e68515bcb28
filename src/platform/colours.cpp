#include "platform/colours.h"

namespace {

constexpr short pc_to_curses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The colour combinations of a depth: 16 foregrounds x 8 backgrounds, or 8 x 8.
int combinations(colour_depth depth) {
    switch (depth) {
    case colour_depth::sixteen:
        return 128;
    case colour_depth::eight:
        return 64;
    case colour_depth::none:
        break;
    }
    return 0;
}

// A combination (background x foregrounds + foreground) and its pair. With
// grey_on_pair0 the low three bits are flipped: a bijection that sends 07h to
// pair 0 and 00h to pair 7.
short pair_of_combination(int combination, pair_numbering numbering) {
    return static_cast<short>(numbering == pair_numbering::own_pairs ? combination + 1
                                                                     : combination ^ 7);
}

int combination_of_pair(short pair, pair_numbering numbering) {
    return numbering == pair_numbering::own_pairs ? pair - 1 : pair ^ 7;
}

} // namespace

short curses_colour(int pc_colour) {
    short base = pc_to_curses[pc_colour & 7];
    return static_cast<short>((pc_colour & 8) ? base + 8 : base);
}

int colour_pairs_needed(colour_depth depth, pair_numbering numbering) {
    if (depth == colour_depth::none) return 1;
    return combinations(depth) + (numbering == pair_numbering::own_pairs ? 1 : 0);
}

cell_look look_of_attribute(uint8_t attribute, colour_depth depth, pair_numbering numbering) {
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & 0x07;
    cell_look look{};
    look.blink = (attribute & 0x80) != 0;
    switch (depth) {
    case colour_depth::sixteen:
        look.pair = pair_of_combination(bg * 16 + fg, numbering);
        look.foreground = curses_colour(fg);
        look.background = curses_colour(bg);
        break;
    case colour_depth::eight:
        look.pair = pair_of_combination(bg * 8 + (fg & 7), numbering);
        look.foreground = curses_colour(fg & 7);
        look.background = curses_colour(bg);
        look.bold = (fg & 8) != 0;
        break;
    case colour_depth::none:
        look = monochrome_look(attribute);
        break;
    }
    return look;
}

// A monochrome adapter knows no colours: it sees a foreground of 0 as dark,
// 1 as light and underlined, 2-7 as light, and a background of 7 as light,
// 0-6 as dark (it has no background colours). Dark on light is reverse
// video; a character in the same shade as its background is not shown (00h,
// 08h, 77h, and a black character on any background but white); bit 3 is
// intensity and bit 7 blink, on whatever is visible.
cell_look monochrome_look(uint8_t attribute) {
    int fg = attribute & 0x07;
    int bg = (attribute >> 4) & 0x07;
    cell_look look{};
    look.pair = 0;
    look.foreground = -1;
    look.background = -1;
    if (fg == bg || (fg == 0 && bg != 7)) {
        look.invisible = true;
        return look;
    }
    look.reverse = bg == 7;
    look.underline = fg == 1;
    look.bold = (attribute & 0x08) != 0;
    look.blink = (attribute & 0x80) != 0;
    return look;
}

void colours_of_pair(short pair, colour_depth depth, pair_numbering numbering, short& foreground,
                     short& background) {
    int index = combination_of_pair(pair, numbering);
    if (depth == colour_depth::sixteen) {
        foreground = curses_colour(index % 16);
        background = curses_colour(index / 16);
    } else {
        foreground = curses_colour(index % 8);
        background = curses_colour(index / 8);
    }
}
