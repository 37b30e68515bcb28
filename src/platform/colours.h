// How a text-mode attribute byte (background x 16 + foreground) is shown on
// a terminal with 16 colours, 8 colours or none. Pure: the curses colour
// pairs themselves are set up by the display from these numbers.
#pragma once

#include <cstdint>

enum class colour_depth { none, eight, sixteen };

struct cell_look {
    short pair;       // curses colour pair (0 with no colour)
    short foreground; // curses colour number of the pair (-1 with no colour)
    short background;
    bool bold;
    bool blink;
    bool reverse;
};

// The curses colour number of a PC colour 0-15 (the PC order is black, blue,
// green, cyan, red, magenta, brown, white; curses swaps blue/red and
// cyan/brown). 8-15 are the bright colours 8 + n.
short curses_colour(int pc_colour);

// Number of colour pairs a depth needs (pair 0 included).
int colour_pairs_needed(colour_depth depth);

// The look of an attribute. A foreground of 8-15 is the bright colour (bold
// with only 8 colours); a background of 8-15 is a blinking character on
// background colour b - 8, as on a PC adapter. Pairs are numbered so that
// attribute 07h (light grey on black) is pair 0, the pair curses treats as
// the terminal's own.
cell_look look_of_attribute(uint8_t attribute, colour_depth depth);

// The foreground and background of pair p (p > 0) for a depth, as curses
// colour numbers: what init_pair is given.
void colours_of_pair(short pair, colour_depth depth, short& foreground, short& background);
