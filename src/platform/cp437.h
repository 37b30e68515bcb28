// Code page 437, the character set of the text-mode screen, as Unicode, so
// that frames, arrows and accented letters look right on a UTF-8 terminal.
#pragma once

#include <cstdint>

// The Unicode character shown for a code page 437 byte. 00h shows as a blank;
// 01h-1Fh and 7Fh are the glyphs a PC adapter shows for them.
char32_t cp437_to_unicode(uint8_t byte);

// For terminals whose locale is not UTF-8: the curses line-drawing letter
// (the `acsc` name, e.g. 'q' for a horizontal line) that stands in for a
// line-drawing, block or arrow byte, or 0 when the byte has none.
char cp437_line_drawing_letter(uint8_t byte);
