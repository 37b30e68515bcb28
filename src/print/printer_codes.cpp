/*
 * Turns a driver record's hexadecimal text into the bytes for one report. convert_report_codes
 * gathers the whole set, going through select_pitch to find the on and off strings of each named
 * pitch. Bad or blank text raises no error: it shortens a string, or selects the fallback byte.
 */
#include "print/printer_codes.h"

#include <cstring>

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

pitch_codes pitch_of(const char (&on)[20], const char (&off)[20]) {
    return {convert_printer_code(on), convert_printer_code(off)};
}

} // namespace

std::string convert_printer_code(const char (&field)[20]) {
    std::string bytes;
    for (int k = 0; k < printer_code_size; ++k) {
        // The last pair is characters 18 and 19, so a completely filled field needs no terminating
        // NUL.
        int high = hex_digit(field[2 * k]);
        if (high < 0) break;
        int low = hex_digit(field[2 * k + 1]);
        // A lone digit is the value itself: "4 " gives 04, not 40.
        int value = low < 0 ? high : high * 16 + low;
        if (value == 0) break;
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

char convert_printer_byte(const char (&field)[2], char fallback) {
    // One digit reaches at most 15, enough for the usual controls: "D" gives 13, a carriage
    // return.
    int value = hex_digit(field[0]);
    return value < 0 ? fallback : static_cast<char>(value);
}

pitch_codes select_pitch(const driver_rec& drv, const char (&pitch)[10]) {
    const char* name = pitch;
    // Each comparison stays within the 10 characters of the field, which may lack a NUL. Built-in
    // names are tried first, so a user pitch with the same name is not reached.
    if (std::strncmp(name, "Expanded", 8) == 0) return pitch_of(drv.expanded_on, drv.expanded_off);
    if (std::strncmp(name, "10 pitch", 8) == 0) return pitch_of(drv.pitch10_on, drv.pitch10_off);
    if (std::strncmp(name, "12 pitch", 8) == 0) return pitch_of(drv.pitch12_on, drv.pitch12_off);
    if (std::strncmp(name, "Condensed", 9) == 0)
        return pitch_of(drv.condensed_on, drv.condensed_off);
    for (const auto& user : drv.user_pitch)
        if (std::strncmp(name, user.name, sizeof user.name) == 0)
            return pitch_of(user.on, user.off);
    return {};
}

report_codes convert_report_codes(const driver_rec& drv, const print_options& options) {
    report_codes codes;
    codes.initialize = convert_printer_code(drv.code_initialize);
    codes.lpi6 = convert_printer_code(drv.code_6_lpi);
    codes.lpi8 = convert_printer_code(drv.code_8_lpi);
    codes.cr = convert_printer_byte(drv.code_cr, '\r');
    codes.lf = convert_printer_byte(drv.code_lf, '\n');
    codes.ff = convert_printer_byte(drv.code_ff, '\f');
    codes.title = select_pitch(drv, options.title_pitch);
    codes.headings = select_pitch(drv, options.headings_pitch);
    codes.detail = select_pitch(drv, options.detail_pitch);
    return codes;
}
