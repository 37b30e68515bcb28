// Reading and writing the character fields of QUARN's records: NUL-padded
// text, right-justified decimal numbers with implied decimals, and the
// little-endian flag words. Every writer stays inside its field's width; a
// value too large for a field is clamped to the largest (or smallest) value
// the field can hold.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Every helper takes the field itself: a record member such as task.label
// converts with its own width, so a width can never be typed wrong (a
// wrong one would silently overwrite the next field of the record). Code
// that walks fields through a table of offsets names the bytes explicitly
// with std::span(pointer, width).

// Text fields ---------------------------------------------------------------

// Copies text into the field, padding with NULs; text longer than the field
// is cut at its width.
void set_text_field(std::span<char> field, const char* text);

// The field's text up to its first NUL (or the whole width when full).
std::string text_field(std::span<const char> field);

// Length of the text up to the first NUL, at most the field's width.
int text_field_length(std::span<const char> field);

// True when the field's first byte is NUL.
inline bool field_is_empty(const char* field) {
    return field[0] == '\0';
}

// Numeric fields -------------------------------------------------------------

// Reads the leading decimal integer of a field: NULs end the text, leading
// blanks are skipped, an optional sign is accepted. An empty field reads 0.
long read_integer_field(std::span<const char> field);

// Reads a decimal field with `decimals` implied decimals (1250 in a 4.2 field
// is 12.50).
double read_decimal_field(std::span<const char> field, int decimals);

// Writes `value` x 10^decimals with the fixed-point format "%<width>.0f"
// (so zero is blanks and one "0"), clamped to what the field can hold.
// Exactly the field's bytes are written; nothing after it is touched.
void write_decimal_field(std::span<char> field, int decimals, double value);

// Writes an already scaled value (for example hours x 100) with the format
// "%<width>.0f", clamped to what the field can hold.
void write_fixed_field(std::span<char> field, double scaled);

// A magnitude (0 or more) rounded to the nearest whole number, halves to
// even, as "%.0f" rounds the exact binary value. Below 2^52, adding and
// taking away 2^52 leaves no fraction bits and the addition rounds ties to
// even; from 2^52 up every double is whole already.
inline double nearest_whole_magnitude(double magnitude) {
    constexpr double two_to_52 = 4503599627370496.0;
    return magnitude < two_to_52 ? (magnitude + two_to_52) - two_to_52 : magnitude;
}

// Writes an integer with "%<width>d", clamped to the field's range.
void write_integer_field(std::span<char> field, long value);

// Largest and smallest numbers (in stored digits) a field of `width` holds.
long field_max_digits(int width);
long field_min_digits(int width);

// Flag words ----------------------------------------------------------------

int16_t get_flag_word(const char* word);
void set_flag_word(char* word, int16_t value);

