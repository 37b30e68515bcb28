// The printer driver's control codes as the bytes a report sends: each code
// is kept in the driver as hexadecimal text and converted before every
// report, and the pitches named in the print options pick their on and off
// strings.
#pragma once

#include <string>

#include "data/records.h"

// Longest converted control string, in bytes.
constexpr int printer_code_size = 10;

// Converts a 20-character hexadecimal code field: byte k comes from the
// characters 2k and 2k+1 (one or two hex digits, so "1B4" gives 1B 04); the
// string ends at the first pair that starts with no hex digit, at a 00 byte
// (a printer string is NUL-terminated) or after 10 bytes.
std::string convert_printer_code(const char (&field)[20]);

// The single byte of a carriage-return, line-feed or form-feed field: the
// hex digit in its first character. A field without one gives `fallback`,
// so that a driver left blank still ends its lines.
char convert_printer_byte(const char (&field)[2], char fallback);

struct pitch_codes {
    std::string on;
    std::string off;
};

// Every code one report uses.
struct report_codes {
    std::string initialize;
    std::string lpi6;
    std::string lpi8;
    char cr = '\r';
    char lf = '\n';
    char ff = '\f';
    pitch_codes title;
    pitch_codes headings; // chosen like the others, though no line sends them
    pitch_codes detail;
};

// The pitch that a print options pitch field names: "Expanded", "10 pitch",
// "12 pitch" or "Condensed" (over the length of the name), or one of the
// driver's two user-defined pitch names (over 10 characters); no codes when
// it names none of them.
pitch_codes select_pitch(const driver_rec& drv, const char (&pitch)[10]);

report_codes convert_report_codes(const driver_rec& drv, const print_options& options);
