// Writing the engine's figures into record fields: the same bytes as
// write_fixed_field and write_integer_field, without their general
// formatting for the plain case of a finite value that fits the field
// (a Calc writes thousands of these).
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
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

namespace figure_detail {

inline constexpr long powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// x rounded to the nearest integer, halves to even, for |x| < 2^52: adding
// and taking away 2^52 leaves no fraction bits, and the addition rounds
// ties to even. The sign of x stays, -0.4 giving -0.
inline double round_half_even(double x) {
    constexpr double two_to_52 = 4503599627370496.0;
    return std::signbit(x) ? -((-x + two_to_52) - two_to_52) : (x + two_to_52) - two_to_52;
}

// Writes a magnitude that fits (with its sign) right-justified in blanks,
// built in a word of blanks and copied in at the field's fixed width.
template <size_t W>
inline void put_magnitude(char (&field)[W], unsigned long magnitude, bool negative) {
    char text[8];
    std::memcpy(text, "        ", 8);
    char* at = text + 8;
    while (magnitude >= 100) {
        at -= 2;
        put_two_digits(at, static_cast<unsigned>(magnitude % 100));
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        at -= 2;
        put_two_digits(at, static_cast<unsigned>(magnitude));
    } else {
        *--at = static_cast<char>('0' + magnitude);
    }
    if (negative) *--at = '-';
    std::memcpy(field, text + 8 - W, W);
}

inline long read_figure_at(const char* field, size_t n) {
    // NUL ends the text; blanks and tabs before the number, then a sign.
    size_t i = 0;
    while (i < n && (field[i] == ' ' || field[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < n && (field[i] == '-' || field[i] == '+')) {
        negative = field[i] == '-';
        ++i;
    }
    long value = 0;
    while (i < n && field[i] >= '0' && field[i] <= '9') {
        value = value * 10 + (field[i] - '0');
        ++i;
    }
    return negative ? -value : value;
}

} // namespace figure_detail

// The same writers and reader for a record's field of a width known when
// compiling (2 to 7 bytes, every figure of the records), which lets the
// compiler lay out the digits without loops over the width.
template <size_t W> inline void put_fixed_field(char (&field)[W], double scaled) {
    static_assert(W >= 2 && W <= 7);
    if (!std::isfinite(scaled)) {
        put_fixed_field(std::span<char>(field, W), scaled);
        return;
    }
    const auto hi = static_cast<double>(figure_detail::powers_of_ten[W] - 1);
    const auto lo = -static_cast<double>(figure_detail::powers_of_ten[W - 1] - 1);
    if (scaled > hi) scaled = hi;
    if (scaled < lo) scaled = lo;
    // Clamped, the rounded value always fits, "-0" included.
    const double rounded = figure_detail::round_half_even(scaled);
    figure_detail::put_magnitude(field, static_cast<unsigned long>(std::fabs(rounded)),
                                 std::signbit(rounded));
}

template <size_t W> inline void put_integer_field(char (&field)[W], long value) {
    static_assert(W >= 2 && W <= 7);
    const long hi = figure_detail::powers_of_ten[W] - 1;
    const long lo = -(figure_detail::powers_of_ten[W - 1] - 1);
    if (value > hi) value = hi;
    if (value < lo) value = lo;
    figure_detail::put_magnitude(field, static_cast<unsigned long>(value < 0 ? -value : value),
                                 value < 0);
}

template <size_t W> inline long read_figure(const char (&field)[W]) {
    return figure_detail::read_figure_at(field, W);
}

// A figure with two implied decimals (hours, rates, costs), carried in
// single precision as the stored figures have always been computed.
template <size_t W> inline float read_cents_figure(const char (&field)[W]) {
    return static_cast<float>(static_cast<double>(read_figure(field)) / 100.0);
}

// As read_integer_field for a field of up to 2 bytes, the width of every
// piece of a date and of the end-day fraction.
long read_short_field(std::span<const char> field);
