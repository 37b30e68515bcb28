/*
 * Checks how the printer driver's hex text becomes the bytes sent to a printer: whole control
 * strings, single line-end bytes, and the pair of strings that switches a named pitch on and off.
 * select_pitch is given the driver's hex fields and must return them already converted.
 */
#include "print/printer_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The text may have at most 20 characters. The longest row has exactly 20 and so reaches the
// converter without a terminator.
std::string code_of(const char* text) {
    char field[20]{};
    std::memcpy(field, text, std::strlen(text));
    return convert_printer_code(field);
}

TEST(printer_codes, hex_pairs_become_bytes_up_to_the_first_pair_without_a_number) {
    struct row {
        const char* field;
        std::string bytes;
    } rows[] = {
        {"1B40", "\x1b\x40"},
        {"1b40", "\x1b\x40"},
        {"1B4", std::string("\x1b\x04")}, // an odd last digit is a byte of its own
        {"", ""},
        {"1BZZ41", "\x1b"},
        {"1B 0", "\x1b"},
        {"1B0041", "\x1b"}, // a 00 byte ends the string
        {"0F", "\x0f"},
        {"41424344454647484950", "ABCDEFGHIP"}, // all 20 characters, 10 bytes
    };
    for (const row& r : rows)
        EXPECT_EQ(code_of(r.field), r.bytes) << r.field;
}

TEST(printer_codes, line_end_bytes_are_one_hex_digit_with_a_fallback_for_a_blank_field) {
    const char cr[2] = {'D', '\0'};
    const char lf[2] = {'A', ' '};
    const char blank[2] = {'\0', '\0'};
    const char zero[2] = {'0', '\0'};
    EXPECT_EQ(convert_printer_byte(cr, '?'), '\r');
    EXPECT_EQ(convert_printer_byte(lf, '?'), '\n');
    EXPECT_EQ(convert_printer_byte(blank, '\f'), '\f');
    // The digit 0 is a number and gives a zero byte; the fallback is for a field without a digit.
    EXPECT_EQ(convert_printer_byte(zero, '\f'), '\0');
}

TEST(printer_codes, pitch_names_choose_their_on_and_off_strings) {
    driver_rec drv{};
    std::memcpy(drv.expanded_on, "0E", 2);
    std::memcpy(drv.expanded_off, "14", 2);
    std::memcpy(drv.pitch10_on, "1B50", 4);
    std::memcpy(drv.pitch12_on, "1B4D", 4);
    std::memcpy(drv.condensed_on, "0F", 2);
    std::memcpy(drv.condensed_off, "12", 2);
    // The second user entry is used and the first left empty, so the search has to go past an
    // empty name.
    std::memcpy(drv.user_pitch[1].name, "Quality", 7);
    std::memcpy(drv.user_pitch[1].on, "1B7831", 6);
    std::memcpy(drv.user_pitch[1].off, "1B78", 4);
    struct row {
        const char* name;
        std::string on, off;
    } rows[] = {
        {"Expanded", "\x0e", "\x14"},  {"10 pitch", "\x1bP", ""},      {"12 pitch", "\x1bM", ""},
        {"Condensed", "\x0f", "\x12"}, {"Quality", "\x1bx1", "\x1bx"}, {"Bold", "", ""},
        {"Quality X", "", ""}, // user names compare over all 10 characters
    };
    for (const row& r : rows) {
        char pitch[10]{};
        std::memcpy(pitch, r.name, std::strlen(r.name));
        // A name found nowhere, such as Bold, gives two empty strings, and the 10 and 12 pitch
        // entries have no off string.
        pitch_codes codes = select_pitch(drv, pitch);
        EXPECT_EQ(codes.on, r.on) << r.name;
        EXPECT_EQ(codes.off, r.off) << r.name;
    }
}

} // namespace
