// Writing the engine's figures into record fields: the same bytes as
// write_fixed_field and write_integer_field, without their general
// formatting for the plain case of a finite value that fits the field
// (a Calc writes thousands of these).
#pragma once

#include <array>
#include <cstring>
#include <span>

// "00" to "99", so that digits are written two at a time.
inline constexpr auto digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes 0..99 as two digits at `at`.
inline void put_two_digits(char* at, unsigned value) {
    std::memcpy(at, &digit_pairs[2 * value], 2);
}

// As write_fixed_field: `scaled` rounded half to even, right-justified in
// blanks, clamped to what the field holds.
void put_fixed_field(std::span<char> field, double scaled);

// As write_integer_field.
void put_integer_field(std::span<char> field, long value);

// As read_integer_field, in one pass over the field.
long read_figure(std::span<const char> field);

// As read_integer_field for a field of up to 2 bytes, the width of every
// piece of a date and of the end-day fraction.
long read_short_field(std::span<const char> field);
