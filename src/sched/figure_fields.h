// Writing the engine's figures into record fields: the same bytes as
// write_fixed_field and write_integer_field, without their general
// formatting for the plain case of a finite value that fits the field
// (a Calc writes thousands of these).
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>

#include "data/fields.h"
#include "sched/dates.h"
#include "sched/lanes.h"

// "00" to "99", so that digits are written two at a time.
inline constexpr auto digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// " 0" to " 9" and "10" to "99": the figures 0..99 as a field of two
// bytes shows them.
inline constexpr auto two_byte_figures = [] {
    std::array<char, 200> texts = digit_pairs;
    for (size_t i = 0; i < 10; ++i)
        texts[2 * i] = ' ';
    return texts;
}();

// "0000" to "9999" as words, the first digit the lowest byte, so that a
// figure is laid out from two of them.
inline constexpr auto four_digit_texts = [] {
    std::array<uint32_t, 10000> texts{};
    for (uint32_t i = 0; i < 10000; ++i)
        texts[i] = ('0' + i / 1000) | ('0' + i / 100 % 10) << 8 | ('0' + i / 10 % 10) << 16 |
                   ('0' + i % 10) << 24;
    return texts;
}();

// "   0" to " 999": the first four digits of a figure of 10^4 to 10^7 - 1,
// leading zeros blanked.
inline constexpr auto blanked_thousands = [] {
    std::array<uint32_t, 1000> texts{};
    for (uint32_t i = 0; i < 1000; ++i) {
        texts[i] = four_digit_texts[i];
        for (int at = 0; at < 3 && ((texts[i] >> (8 * at)) & 0xff) == '0'; ++at)
            texts[i] = (texts[i] & ~(0xffu << (8 * at))) | (uint32_t{' '} << (8 * at));
    }
    return texts;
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

// x rounded to the nearest integer, halves to even. The sign of x stays,
// -0.4 giving -0.
inline double round_half_even(double x) {
    return std::signbit(x) ? -nearest_whole_magnitude(-x) : nearest_whole_magnitude(x);
}

// The magnitude a finite `scaled` is written with in a field of W bytes:
// clamped to what the field holds (one byte less for the '-' when
// `negative`, the sign of `scaled`), then rounded half to even. Rounding
// keeps the sign, so the sign of the written figure is that of `scaled`,
// "-0" included.
template <size_t W> inline uint64_t clamped_magnitude(double scaled, bool negative) {
    constexpr auto most_positive = static_cast<double>(powers_of_ten[W] - 1);
    constexpr auto most_negative = static_cast<double>(powers_of_ten[W - 1] - 1);
    const double most = negative ? most_negative : most_positive;
    const double a = std::fabs(scaled);
    const double magnitude = a < most ? a : most;
    return static_cast<uint64_t>(nearest_whole_magnitude(magnitude));
}

// The bytes of a field of up to 8 bytes as one word, the first byte lowest.
// Loaded piece by piece into registers: a copy of W bytes into a zeroed
// word in memory, read back whole, would wait for the stores to drain.
template <size_t W> inline uint64_t field_word(const char (&field)[W]) {
    static_assert(W <= 8);
    uint64_t word = 0;
    size_t at = 0;
    if constexpr (W >= 4) {
        uint32_t four;
        std::memcpy(&four, field, 4);
        word = four;
        at = 4;
    }
    if constexpr (W - (W >= 4 ? 4 : 0) >= 2) {
        uint16_t two;
        std::memcpy(&two, field + at, 2);
        word |= static_cast<uint64_t>(two) << (8 * at);
        at += 2;
    }
    if constexpr ((W - (W >= 4 ? 4 : 0)) % 2 == 1) {
        word |= static_cast<uint64_t>(static_cast<uint8_t>(field[at])) << (8 * at);
    }
    return word;
}

constexpr uint64_t every_byte(uint8_t b) {
    return 0x0101010101010101ull * b;
}

// 0x80 in every byte of `word` that is not a decimal digit.
inline uint64_t non_digit_bytes(uint64_t word) {
    const uint64_t y = word ^ every_byte('0'); // a digit becomes 0..9
    return (((y & every_byte(0x7f)) + every_byte(0x80 - 10)) | y) & every_byte(0x80);
}

// 0x80 in every byte of `word` that is not `b`.
inline uint64_t bytes_other_than(uint64_t word, uint8_t b) {
    const uint64_t z = word ^ every_byte(b);
    return (((z & every_byte(0x7f)) + every_byte(0x7f)) | z) & every_byte(0x80);
}

// Eight digits 0..9, one a byte, the first (lowest) byte the most
// significant, as a number.
inline uint64_t eight_digits(uint64_t digits) {
    digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFull;
    digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFull;
    return (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFull;
}

// The usual text of a figure, digits right-justified in blanks (or none at
// all, reading 0), up to the first NUL, which ends the text (an empty field
// is all NULs), read in a few word operations. False for anything else (a
// sign, a tab, a letter, a blank after a digit), which the general reader
// takes.
// `word` holds the field's W bytes, the first lowest, and zeros above them.
template <size_t W>
[[gnu::always_inline]] inline bool read_plain_figure_word(uint64_t word, long& value) {
    // An empty field (a NUL first) or one of blanks only, the commonest
    // texts of hours and percentages not yet entered, in one comparison each.
    constexpr uint64_t all_blank = every_byte(0x20) >> (64 - 8 * W);
    if ((word & 0xff) == 0 || word == all_blank) {
        value = 0;
        return true;
    }
    // The lowest zero byte is found exactly (a borrow only runs upwards
    // from it); the bytes above the field are zero, so a field with no NUL
    // ends at its width.
    const uint64_t zero = (word - every_byte(1)) & ~word & every_byte(0x80);
    constexpr uint64_t field_bytes = ~0ull >> (64 - 8 * W);
    if ((zero & field_bytes) == 0) [[likely]] {
        // No NUL: the text takes the whole field, and is not all blanks.
        const uint64_t not_blank = bytes_other_than(word, ' ') & field_bytes;
        const uint64_t first = (not_blank & (0 - not_blank)) >> 7; // lowest byte of the digits
        const uint64_t digit_part = field_bytes & (0 - first);
        if ((non_digit_bytes(word) & digit_part) != 0) return false;
        value = static_cast<long>(
            eight_digits(((word ^ every_byte('0')) & digit_part) << (8 * (8 - W))));
        return true;
    }
    const int end = zero == 0 ? 8 : __builtin_ctzll(zero) / 8;
    if (end == 0) {
        value = 0;
        return true;
    }
    const uint64_t used = ~0ull >> (64 - 8 * end);
    const uint64_t not_blank = bytes_other_than(word, ' ') & used;
    if (not_blank == 0) {
        value = 0;
        return true;
    }
    const int blanks = __builtin_ctzll(not_blank) / 8;
    const uint64_t digit_part = used & ~((1ull << (8 * blanks)) - 1);
    if ((non_digit_bytes(word) & digit_part) != 0) return false;
    // The digits moved to the top bytes, the bytes below them 0.
    const uint64_t digits = ((word ^ every_byte('0')) & digit_part) << (8 * (8 - end));
    value = static_cast<long>(eight_digits(digits));
    return true;
}

template <size_t W> inline bool read_plain_figure(const char (&field)[W], long& value) {
    return read_plain_figure_word<W>(field_word(field), value);
}

// The text of a magnitude below 10^W, W >= 3, right-justified in blanks in
// the last W bytes of an 8-byte word (the first byte lowest; the bytes
// below the last W are blanks or digits of no meaning).
template <size_t W> inline uint64_t unsigned_text(uint64_t magnitude) {
    static_assert(W >= 3 && W <= 7);
    const uint64_t high = W <= 4 ? 0 : magnitude / 10000;
    if (high != 0) // a figure of five digits or more: its first four from their own table
        return blanked_thousands[high] | uint64_t{four_digit_texts[magnitude - high * 10000]} << 32;
    if (magnitude < 10)
        return (every_byte(' ') & ~(0xffull << 56)) | static_cast<uint64_t>('0' + magnitude) << 56;
    // Two to four digits: leading zeros become blanks.
    const uint64_t digits =
        (every_byte('0') & 0xffffffffull) | uint64_t{four_digit_texts[magnitude]} << 32;
    const int zeros = __builtin_ctzll(digits ^ every_byte('0')) / 8;
    const uint64_t lead = (1ull << (8 * zeros)) - 1;
    return (digits & ~lead) | (every_byte(' ') & lead);
}

// The same text with a '-' before it when `negative`, for a magnitude below
// 10^W (below 10^(W-1) when negative, leaving room for the sign).
template <size_t W> inline uint64_t magnitude_text(uint64_t magnitude, bool negative) {
    uint64_t text = unsigned_text<(W < 4 ? 4 : W)>(magnitude);
    if (negative) {
        const int at = 8 * (__builtin_ctzll(text ^ every_byte(' ')) / 8 - 1);
        text = (text & ~(0xffull << at)) | (static_cast<uint64_t>('-') << at);
    }
    return text;
}

// Stores the last W bytes of `text` into the field.
template <size_t W> inline void put_text_word(char (&field)[W], uint64_t text) {
    char bytes[8];
    std::memcpy(bytes, &text, 8);
    std::memcpy(field, bytes + 8 - W, W);
}

} // namespace figure_detail

namespace figure_detail {

// x rounded to the nearest integer, halves to even, for 0 <= x < 2^52: one
// conversion in the current rounding mode (to nearest, never changed by
// the program), which is the rounding of round_half_even.
inline int64_t nearest_whole(double x) {
#if defined(__x86_64__) && defined(__GNUC__)
    // The instruction itself, which the compiler cannot fold by another
    // rounding than the processor's.
    int64_t whole;
    asm("cvtsd2si %1, %0" : "=r"(whole) : "x"(x));
    return whole;
#else
    return static_cast<int64_t>(round_half_even(x));
#endif
}

// fixed_field_text for every value: negative, too large for the field,
// infinite or NaN. Out of line, so that the usual figure stays short.
template <size_t W> [[gnu::noinline]] uint64_t any_fixed_text(double scaled, long& reads_back) {
    if (!std::isfinite(scaled)) {
        char bytes[8] = {};
        put_fixed_field(std::span<char>(bytes + 8 - W, W), scaled);
        reads_back = read_integer_field(std::span<const char>(bytes + 8 - W, W));
        uint64_t text;
        std::memcpy(&text, bytes, 8);
        return text;
    }
    const bool negative = std::signbit(scaled);
    const uint64_t magnitude = clamped_magnitude<W>(scaled, negative);
    reads_back = negative ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
    return magnitude_text<W>(magnitude, negative);
}

// integer_field_text for every value.
template <size_t W> [[gnu::noinline]] uint64_t any_integer_text(long value) {
    const long hi = powers_of_ten[W] - 1;
    const long lo = -(powers_of_ten[W - 1] - 1);
    if (value > hi) value = hi;
    if (value < lo) value = lo;
    return magnitude_text<W>(static_cast<uint64_t>(value < 0 ? -value : value), value < 0);
}

} // namespace figure_detail

// What a field of W bytes shows for `scaled` in the usual case: no sign
// bit (so not -0 either) and below the largest the field holds (so finite,
// and not clamped), rounded to the nearest whole number; -1 for any other
// figure.
template <size_t W> [[gnu::always_inline]] inline int64_t usual_magnitude(double scaled) {
    constexpr auto most = static_cast<double>(figure_detail::powers_of_ten[W] - 1);
    if (!std::signbit(scaled) && scaled < most) [[likely]]
        return figure_detail::nearest_whole(scaled);
    return -1;
}

// The text write_fixed_field gives `scaled` in a field of W bytes, as the
// last W bytes of a word (as magnitude_text), and the value the field then
// reads back; `usual` is usual_magnitude<W>(scaled), worked out before.
template <size_t W>
[[gnu::always_inline]] inline uint64_t shown_field_text(double scaled, int64_t usual,
                                                        long& reads_back) {
    static_assert(W >= 2 && W <= 7);
    if (usual >= 0) [[likely]] {
        reads_back = usual;
        if constexpr (W == 2) { // 0..99, every end-day fraction: one pair
            uint16_t pair;
            std::memcpy(&pair, &two_byte_figures[static_cast<size_t>(2 * usual)], 2);
            return (figure_detail::every_byte(' ') & ~(0xffffull << 48)) |
                   static_cast<uint64_t>(pair) << 48;
        } else {
            return figure_detail::unsigned_text<W>(static_cast<uint64_t>(usual));
        }
    }
    // More than the field holds, a summed cost of a large project most
    // often: clamped to the largest, all nines.
    constexpr long most = figure_detail::powers_of_ten[W] - 1;
    if (scaled >= static_cast<double>(most) && scaled <= std::numeric_limits<double>::max()) {
        reads_back = most;
        return figure_detail::every_byte('9');
    }
    return figure_detail::any_fixed_text<W>(scaled, reads_back);
}

template <size_t W>
[[gnu::always_inline]] inline uint64_t fixed_field_text(double scaled, long& reads_back) {
    return shown_field_text<W>(scaled, usual_magnitude<W>(scaled), reads_back);
}

// The same for write_integer_field.
template <size_t W> [[gnu::always_inline]] inline uint64_t integer_field_text(long value) {
    static_assert(W >= 2 && W <= 7);
    if constexpr (W >= 3) {
        if (value >= 0 && value < figure_detail::powers_of_ten[W]) [[likely]]
            return figure_detail::unsigned_text<W>(static_cast<uint64_t>(value));
    }
    return figure_detail::any_integer_text<W>(value);
}

// The same writers for a record's field of a width known when compiling
// (2 to 7 bytes, every figure of the records), which lets the compiler lay
// out the digits without loops over the width. Always inlined: a call
// would spill the caller's single-precision figures.

// put_fixed_field that also returns the value as the field now reads back.
template <size_t W>
[[gnu::always_inline]] inline long put_fixed_field_read(char (&field)[W], double scaled) {
    long reads_back;
    figure_detail::put_text_word(field, fixed_field_text<W>(scaled, reads_back));
    return reads_back;
}

template <size_t W>
[[gnu::always_inline]] inline void put_fixed_field(char (&field)[W], double scaled) {
    (void)put_fixed_field_read(field, scaled);
}

template <size_t W> inline void put_integer_field(char (&field)[W], long value) {
    figure_detail::put_text_word(field, integer_field_text<W>(value));
}

#ifdef QUARN_LANES
namespace four_lanes {

// `x` as a value the compiler cannot see through, for the factor of a
// 16-bit product: one multiply, where the compiler would lay out a product
// by a known constant as several shifts and additions.
inline __m128i opaque(__m128i x) {
    asm("" : "+x"(x));
    return x;
}

// Eight 16-bit lanes of 0..99 as the bytes of their two digits, the tens
// first (lowest), each run of eight bytes (two runs a register) one
// figure's text: leading zeros blanked, the last digit always shown.
inline __m128i pair_texts(__m128i pairs) {
    // pairs / 10 as the high half of a product with 6554 / 65536, exact
    // below 100; then the tens in the low byte and the ones in the high:
    // (pairs - 10 tens) x 256 + tens.
    const __m128i tens = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));
    const __m128i digits = _mm_sub_epi16(_mm_slli_epi16(pairs, 8),
                                         _mm_mullo_epi16(tens, opaque(_mm_set1_epi16(2559))));
    // Each word of eight digits plus 2^56 - 1: the bytes below its first
    // digit that is not 0 (or below the last digit) become 0xff, and no
    // other byte holds 0x10 (a digit less 1 at most, or the last plus 1).
    const __m128i leading = _mm_and_si128(
        _mm_add_epi64(digits, _mm_set1_epi64x((1ll << 56) - 1)), _mm_set1_epi8(0x10));
    // '0' + digit, and ' ' (0x10 less) for a leading zero.
    return _mm_sub_epi8(_mm_add_epi8(digits, _mm_set1_epi8('0')), leading);
}

// The texts of four magnitudes below 10^7 (32-bit lanes), each the word
// figure_detail::unsigned_text<7> gives it, in two registers: the first two
// figures' words in `first_two` (the first in the low half), the last two
// in `last_two`. All in the vector lanes, with no table: the write of a
// task's figures takes them four at a time.
struct figure_texts {
    __m128i first_two, last_two;
};
inline figure_texts unsigned_texts(__m128i magnitudes) {
    // Each magnitude split at 10^4: the quotient by a product with
    // 0xD1B71759 / 2^45, exact for every 32-bit figure, in the even lanes
    // and then the odd ones.
    const __m128i by_10000 = _mm_set1_epi32(static_cast<int>(0xD1B71759u));
    const __m128i even = _mm_srli_epi64(_mm_mul_epu32(magnitudes, by_10000), 45);
    const __m128i odd = _mm_srli_epi64(
        _mm_mul_epu32(_mm_shuffle_epi32(magnitudes, _MM_SHUFFLE(3, 3, 1, 1)), by_10000), 45);
    const __m128i high = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
    // high < 1000 fits the low 16 bits of its lane, so one 16-bit product.
    const __m128i low = _mm_sub_epi32(magnitudes, _mm_madd_epi16(high, _mm_set1_epi32(10000)));
    // 16-bit lanes high0 low0 high1 low1 ..., each split at 100: x / 100
    // is the high half of the product with 5243, shifted by 3, below 10^4.
    const __m128i halves = _mm_or_si128(high, _mm_slli_epi32(low, 16));
    const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(halves, _mm_set1_epi16(5243)), 3);
    const __m128i rest = _mm_sub_epi16(halves, _mm_mullo_epi16(hundreds, opaque(_mm_set1_epi16(100))));
    // Each figure's four pairs of digits in order, two figures a register.
    return {pair_texts(_mm_unpacklo_epi16(hundreds, rest)),
            pair_texts(_mm_unpackhi_epi16(hundreds, rest))};
}

} // namespace four_lanes
#endif

// Stores a whole text word so that it ends with the last byte of the W-byte
// field at `field`: the 8 - W bytes before the field are overwritten too.
// For a record of fields written from the last to the first, with 8 bytes
// of room before the first: one store instead of a copy of W bytes.
template <size_t W> inline void store_text_ending_field(char* field, uint64_t text) {
    std::memcpy(field + W - 8, &text, 8);
}

// read_figure for the W bytes at `field`, loaded as one word: the 8 bytes
// from `field` must lie within the record that holds the field.
template <size_t W> [[gnu::always_inline]] inline long read_figure_in_record(const char* field) {
    static_assert(W >= 2 && W <= 7);
    uint64_t word;
    std::memcpy(&word, field, 8);
    word &= ~0ull >> (64 - 8 * W);
    long value;
    if (figure_detail::read_plain_figure_word<W>(word, value)) return value;
    return read_integer_field(std::span<const char>(field, W));
}

template <size_t W>
[[gnu::always_inline]] inline float read_cents_figure_in_record(const char* field) {
    return single_of_field_hundredths(read_figure_in_record<W>(field));
}

template <size_t W> inline long read_figure(const char (&field)[W]) {
    long value;
    if (figure_detail::read_plain_figure(field, value)) return value;
    return read_integer_field(field);
}

// A figure with two implied decimals (hours, rates, costs), carried in
// single precision as the stored figures have always been computed.
template <size_t W> inline float read_cents_figure(const char (&field)[W]) {
    return single_of_field_hundredths(read_figure(field));
}

// As read_integer_field for a field of up to 2 bytes, the width of every
// piece of a date and of the end-day fraction.
long read_short_field(std::span<const char> field);
