/*
 * Writes figures into fixed-width record fields and reads short ones back, with quick paths for
 * the common cases and the general routines of data/fields.h for the rest. Both writers clamp the
 * figure to what the width can show, then share one digit writer that fills the field from its
 * last byte backwards.
 */
#include "sched/figure_fields.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "data/fields.h"

namespace {

using figure_detail::powers_of_ten;
using figure_detail::round_half_even;
// The power table ends at 10^7, so a wider field would index past it.
constexpr int widest_fast_field = 7;

// Writes `value` right-justified in blanks; false (nothing written) when it
// does not fit.
bool put_digits(std::span<char> field, long value, bool negative) {
    auto magnitude = static_cast<unsigned long>(value < 0 ? -value : value);
    const auto width = static_cast<int>(field.size()); // 2..widest_fast_field
    const int room = width - (negative ? 1 : 0);
    // Tested before any byte is stored, so a refusal leaves the field as it was. Width 4 takes
    // 9999, or 999 with a sign.
    if (magnitude >= static_cast<unsigned long>(powers_of_ten[room])) return false;
    char* const begin = field.data();
    char* at = begin + width;
    // 12345 goes down as 45, then 23, and the lone 1 is left for the last step.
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
    while (at > begin)
        *--at = ' ';
    return true;
}

} // namespace

void put_fixed_field(std::span<char> field, double scaled) {
    const auto width = static_cast<int>(field.size());
    // A NaN would pass both clamps below and has no defined conversion to long.
    if (width < 2 || width > widest_fast_field || !std::isfinite(scaled)) {
        write_fixed_field(field, scaled);
        return;
    }
    const auto hi = static_cast<double>(powers_of_ten[width] - 1);
    const auto lo = -static_cast<double>(powers_of_ten[width - 1] - 1);
    // The limits are whole, so rounding afterwards cannot pass them: in two bytes 99.7 gives 99
    // and -9.7 gives -9.
    if (scaled > hi) scaled = hi;
    if (scaled < lo) scaled = lo;
    // Rounded to nearest, ties to even, as the fixed format rounds; a
    // negative value that rounds to zero keeps its sign ("-0").
    const double rounded = round_half_even(scaled);
    // Taken from the double, because the conversion to long loses the sign of -0.
    const bool negative = std::signbit(rounded);
    if (!put_digits(field, static_cast<long>(rounded), negative)) write_fixed_field(field, scaled);
}

void put_integer_field(std::span<char> field, long value) {
    const auto width = static_cast<int>(field.size());
    if (width < 2 || width > widest_fast_field) {
        write_integer_field(field, value);
        return;
    }
    const long hi = powers_of_ten[width] - 1;
    const long lo = -(powers_of_ten[width - 1] - 1);
    if (value > hi) value = hi;
    if (value < lo) value = lo;
    if (!put_digits(field, value, value < 0)) write_integer_field(field, value);
}

long read_figure(std::span<const char> field) {
    return read_integer_field(field);
}

long read_short_field(std::span<const char> field) {
    // A piece such as " 7", or one with a NUL, fails this test and goes to the general reader.
    if (field.size() == 2 && field[0] >= '0' && field[0] <= '9' && field[1] >= '0' &&
        field[1] <= '9')
        return (field[0] - '0') * 10 + (field[1] - '0');
    return read_integer_field(field);
}
