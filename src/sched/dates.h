// Dates as QUARN's records hold them (MMDDYY text) and as the engine counts
// them (whole calendar days), today's date, and the rounding of hours, days
// and money to two decimals.
//
// The two-digit year is read through a window: 80-99 are 1980-1999 and
// 00-79 are 2000-2079. Every stored date of 1980-1999 reads as it always
// did, and the program keeps working after 1999 without a change to the
// files.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A calendar date with what the engine derives from it. All arithmetic is
// on day numbers, never on seconds of local time, so a daylight-saving
// change cannot make a day count one short.
struct date_value {
    int year;           // four digits
    int month;          // 1..12
    int day;            // 1..31
    int weekday;        // 0 = Sunday
    int yearday;        // 0 = 1 January
    int32_t day_number; // days since 1 January 1970
};

constexpr int first_date_year = 1980; // the window of the two-digit year
constexpr int last_date_year = 2079;

// The date of a day number, and the day number of a calendar date whose day
// or month may be out of range (it rolls over into the next month or year,
// a month of 0 is December of the year before, a day of 0 the last day of
// the month before).
date_value date_from_day_number(int32_t day_number);
date_value normalise_date(int year, int month, int day);

// Reads a 6-character MMDDYY field. Each 2-character piece is read as a
// decimal integer (an empty piece reads 0); the date is then normalised.
// Fails (returns false) for a field that holds no date (first byte NUL or a
// year piece without digits), a negative piece, or a date before 1980.
[[nodiscard]] bool parse_date(const char* field, date_value& out);

// parse_date for a caller that needs only the day number (inline below:
// a Calc reads thousands of dates).
[[nodiscard]] inline bool parse_day_number(const char* field, int32_t& day_number);

// True when the field parses and normalising changed neither day, month nor
// year: a real calendar day from 1 January 1980 to 31 December 2079.
bool date_is_valid(const char* field);

// Writes month, day and the year modulo 100, two digits each, into exactly
// the 6 bytes of the field.
void format_date(char* field, const date_value& date);

// Whole calendar days from `earlier` to `later`; negative when `later` is
// the earlier date.
int32_t days_between(const date_value& later, const date_value& earlier);

namespace dates_detail {

// floor() to the last bit, without the maths library: the program links
// that library statically, and its floor is chosen at load time through a
// mechanism only a fully static program provides. A double of 2^52 or
// more is already whole; a NaN or an infinity passes through, and so does
// a zero with its sign.
inline double whole_below(double v) {
    // One unsigned comparison on the bits of |v|: 0 (a zero) and anything
    // from 2^52 up, the infinities and NaNs among them, come back as they are.
    constexpr uint64_t magnitude_bits = 0x7FFFFFFFFFFFFFFFull;
    constexpr uint64_t already_whole = 0x4330000000000000ull; // the bits of 2^52
    if ((std::bit_cast<uint64_t>(v) & magnitude_bits) - 1 >= already_whole - 1) return v;
    const double t = static_cast<double>(static_cast<int64_t>(v));
    return t > v ? t - 1.0 : t;
}

// Per two-digit year of the window: the day number of its 1 January and
// whether it is a leap year (every fourth year within 1980..2079).
struct year_start {
    int32_t first_day;
    bool leap;
};
inline constexpr auto year_starts = [] {
    std::array<year_start, 100> t{};
    for (int yy = 0; yy < 100; ++yy) {
        const int year = yy >= 80 ? 1900 + yy : 2000 + yy;
        t[static_cast<size_t>(yy)] = {365 * (year - 1970) + (year - 1969) / 4, year % 4 == 0};
    }
    return t;
}();

// Days before each month and the month's length, common and leap year.
inline constexpr int month_starts[2][13] = {
    {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};
inline constexpr int month_lengths[2][13] = {{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                             {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Every field the six-digit reading below does not take.
[[nodiscard]] bool parse_day_number_by_pieces(const char* field, int32_t& day_number);

// A real calendar day of the window as six digits give it: its month, day,
// two-digit year and the year's start.
struct six_digit_day {
    int month;
    int day;
    int yy;
    year_start year;
};
// The month, day and two-digit year (each 0..99) of six digits, when they
// are a real calendar day.
[[gnu::always_inline]] inline bool real_day(unsigned month, int day, size_t yy,
                                            six_digit_day& out) {
    const year_start y = year_starts[yy];
    if (month - 1 >= 12 || day < 1 || day > month_lengths[y.leap][month]) return false;
    out = {static_cast<int>(month), day, static_cast<int>(yy), y};
    return true;
}

// A field of six digits of a real calendar day, checked and read as one
// word. False for anything else, which the piece reader takes.
[[gnu::always_inline]] inline bool read_six_digit_day(const char* field, six_digit_day& out) {
    uint32_t head;
    uint16_t tail;
    std::memcpy(&head, field, 4);
    std::memcpy(&tail, field + 4, 2);
    const uint64_t word = head | static_cast<uint64_t>(tail) << 32;
    constexpr uint64_t zeros = 0x303030303030ull, high = 0xF0F0F0F0F0F0ull;
    if ((word & high) != zeros || ((word + 0x060606060606ull) & high) != zeros) return false;
    // Each pair of digits as one number in the first byte of the pair: ten
    // times the first digit plus the second, never carrying.
    const uint64_t d = word - zeros;
    const uint64_t pairs = (d * 10 + (d >> 8)) & 0x00FF00FF00FFull;
    return real_day(static_cast<unsigned>(pairs & 0xff), static_cast<int>((pairs >> 16) & 0xff),
                    static_cast<size_t>(pairs >> 32), out);
}

// The days before it in its year, and its day number.
inline int yearday_of(const six_digit_day& d) {
    return month_starts[d.year.leap][d.month] + d.day - 1;
}
inline int32_t day_number_of(const six_digit_day& d) {
    return d.year.first_day + yearday_of(d);
}

} // namespace dates_detail

bool parse_day_number(const char* field, int32_t& day_number) {
    using namespace dates_detail;
    six_digit_day d;
    if (read_six_digit_day(field, d)) {
        day_number = day_number_of(d);
        return true;
    }
    return parse_day_number_by_pieces(field, day_number);
}

namespace dates_detail {

// floor((x + 0.005) x 100): x in whole hundredths, halves going up.
[[gnu::always_inline]] inline double hundredths_below(double x) {
    const double scaled = (x + 0.005) * 100.0;
#if defined(__x86_64__) && defined(__GNUC__)
    // One truncating conversion, which gives INT64_MIN for anything it
    // cannot hold (NaN, the infinities, 2^63 and up): those, and -2^63,
    // take the general floor. Every other double converts exactly or is
    // whole from 2^52 up. A zero here is never -0 (x + 0.005 is -0 for no
    // x), so the floor of 0 needs no sign. Written as the instruction
    // itself: the compiler folds the intrinsic of a constant NaN to 0.
    int64_t truncated;
    asm("cvttsd2si %1, %0" : "=r"(truncated) : "x"(scaled));
    if (truncated == INT64_MIN) [[unlikely]]
        return whole_below(scaled);
    const auto t = static_cast<double>(truncated);
    return t > scaled ? t - 1.0 : t;
#else
    return whole_below(scaled);
#endif
}

} // namespace dates_detail

// x brought to two decimals, halves going up: floor((x + 0.005) x 100) / 100.
// Inline: a schedule rounds five figures, one after another.
inline double to_cents(double x) {
    return dates_detail::hundredths_below(x) / 100.0;
}

// A whole number of hundredths divided by 100 and taken to single
// precision, as every figure but the day count is carried: the quotient
// rounded to double, then to single precision. Below 2^31 hundredths the
// product with 0.01 rounds to the same single-precision figure (the tests
// check every one of them), and a multiplication does not hold up the next
// one as a division does.
inline float single_of_hundredths(double whole) {
    if (whole < 2147483648.0 && whole > -2147483648.0) [[likely]]
        return static_cast<float>(whole * 0.01);
    return static_cast<float>(whole / 100.0);
}

// single_of_hundredths of a figure a field holds: below 10^7 in magnitude,
// so always the product.
inline float single_of_field_hundredths(long figure) {
    return static_cast<float>(static_cast<double>(figure) * 0.01);
}

// to_cents taken to single precision.
inline float to_cents_single(double x) {
    return single_of_hundredths(dates_detail::hundredths_below(x));
}

// Today's date, read once at start-up by read_today, and its MMDDYY text
// (NUL-terminated for convenience; a date field takes its first 6 bytes).
extern date_value& today;
extern char (&today_text)[7];

// Reads the system date into `today` and `today_text`.
void read_today();
