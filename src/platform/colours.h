// How a text-mode attribute byte (background x 16 + foreground) is shown on
// a terminal with 16 colours, 8 colours or none. Pure: the curses colour
// pairs themselves are set up by the display from these numbers.
#pragma once

#include <cstdint>

enum class colour_depth { none, eight, sixteen };

// How attribute colours are numbered onto curses colour pairs.
//  own_pairs: every colour, light grey on black included, has a pair of its
//    own (pair 1 up); pair 0 stays the terminal's default colours, which
//    curses then knows and may clear with (no line of spaces to blank a line
//    after a scroll), and grey on black is sent as plain colour changes.
//  grey_on_pair0: for terminals with one pair too few; attribute 07h shares
//    pair 0, which curses is left to treat as white on black.
enum class pair_numbering { own_pairs, grey_on_pair0 };

struct cell_look {
    short pair;       // curses colour pair (0 with no colour)
    short foreground; // curses colour number of the pair (-1 with no colour)
    short background;
    bool bold;
    bool blink;
    bool reverse;
    bool underline;
    bool invisible; // the cell shows a blank, whatever its character
};

// The curses colour number of a PC colour 0-15 (the PC order is black, blue,
// green, cyan, red, magenta, brown, white; curses swaps blue/red and
// cyan/brown). 8-15 are the bright colours 8 + n.
short curses_colour(int pc_colour);

// Number of colour pairs a depth needs (pair 0 included).
int colour_pairs_needed(colour_depth depth, pair_numbering numbering);

// The look of an attribute. A foreground of 8-15 is the bright colour (bold
// with only 8 colours); a background of 8-15 is a blinking character on
// background colour b - 8, as on a PC adapter.
cell_look look_of_attribute(uint8_t attribute, colour_depth depth, pair_numbering numbering);

// The look of an attribute on a monochrome display (no colour at all):
// 07h normal, 0Fh bold, 70h reverse, 01h underline, 00h invisible, bit 7
// blink; every other value by the same rules on its foreground and
// background.
cell_look monochrome_look(uint8_t attribute);

// The foreground and background of pair p (p > 0) for a depth, as curses
// colour numbers: what init_pair is given.
void colours_of_pair(short pair, colour_depth depth, pair_numbering numbering, short& foreground,
                     short& background);
