#include "sched/dates.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "data/fields.h"
#include "platform/clock.h"
#include "sched/figure_fields.h"


namespace {

// A date field is three pieces of two digits: month, day, year.
constexpr size_t date_piece_width = 2;
std::span<const char> date_piece(const char* field, int piece) {
    return std::span(field + date_piece_width * static_cast<size_t>(piece), date_piece_width);
}

// Days from 1 January 1970 to the given proleptic Gregorian date (month and
// day in range).
int32_t civil_to_days(int year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    const int mp = (month + 9) % 12; // March = 0
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool is_leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days before the first of each month in a common year.
constexpr int days_before_month[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

int month_length(int year, int month) {
    return days_before_month[month] - days_before_month[month - 1] +
           (month == 2 && is_leap(year) ? 1 : 0);
}

bool piece_has_digit(const char* piece) {
    for (int i = 0; i < 2 && piece[i] != '\0'; ++i)
        if (piece[i] >= '0' && piece[i] <= '9') return true;
    return false;
}

} // namespace

date_value date_from_day_number(int32_t day_number) {
    const int32_t z = day_number + 719468;
    const int32_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int32_t doe = z - era * 146097;
    const int32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int32_t mp = (5 * doy + 2) / 153;
    date_value d{};
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
    d.day_number = day_number;
    // 1 January 1970 was a Thursday.
    d.weekday = static_cast<int>(((day_number % 7) + 11) % 7);
    d.yearday = static_cast<int>(day_number - civil_to_days(d.year, 1, 1));
    return d;
}

date_value normalise_date(int year, int month, int day) {
    // Months roll over into years first, then the day counts from the first
    // of the resulting month, as the C library's calendar conversion does.
    int m0 = month - 1;
    year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    return date_from_day_number(civil_to_days(year, m0 + 1, 1) + (day - 1));
}

namespace {

// Days from 1 January 1970 to 1 January of `year`, for 1901..2099 (every
// fourth year a leap year there).
int32_t first_day_of_year(int year) {
    return 365 * (year - 1970) + (year - 1969) / 4;
}

// A real calendar day of a windowed year (1980..2079) needs no normalising:
// its day of the year and weekday follow from the month table and the day
// number. False, `out` untouched, for any other month and day.
bool windowed_calendar_day(int year, int month, int day, date_value& out) {
    if (month < 1 || month > 12 || day < 1 || day > month_length(year, month)) return false;
    date_value d;
    d.year = year;
    d.month = month;
    d.day = day;
    d.yearday = days_before_month[month - 1] + (month > 2 && is_leap(year) ? 1 : 0) + day - 1;
    d.day_number = first_day_of_year(year) + d.yearday;
    d.weekday = static_cast<int>((d.day_number + 4) % 7); // day 0 a Thursday
    out = d;
    return true;
}

// Reads the pieces one by one and normalises: every field the usual one
// above does not take.
bool parse_date_pieces(const char* field, date_value& out) {
    if (field[0] == '\0' || !piece_has_digit(field + 4)) return false;
    const long month = read_short_field(date_piece(field, 0));
    const long day = read_short_field(date_piece(field, 1));
    const long yy = read_short_field(date_piece(field, 2));
    if (month < 0 || day < 0 || yy < 0) return false;
    const int year = static_cast<int>(yy >= 80 ? 1900 + yy : 2000 + yy);
    if (windowed_calendar_day(year, static_cast<int>(month), static_cast<int>(day), out))
        return true;
    date_value d = normalise_date(year, static_cast<int>(month), static_cast<int>(day));
    if (d.year < first_date_year) return false;
    out = d;
    return true;
}

} // namespace

bool parse_date(const char* field, date_value& out) {
    // The usual field: six digits of a real calendar day, read without the
    // general piece reader or normalising.
    dates_detail::six_digit_day d;
    if (dates_detail::read_six_digit_day(field, d)) {
        out.year = d.yy >= 80 ? 1900 + d.yy : 2000 + d.yy;
        out.month = d.month;
        out.day = d.day;
        out.yearday = dates_detail::yearday_of(d);
        out.day_number = d.year.first_day + out.yearday;
        out.weekday = static_cast<int>((out.day_number + 4) % 7); // day 0 a Thursday
        return true;
    }
    return parse_date_pieces(field, out);
}

bool dates_detail::parse_day_number_by_pieces(const char* field, int32_t& day_number) {
    date_value d{};
    if (!parse_date_pieces(field, d)) return false;
    day_number = d.day_number;
    return true;
}

bool date_is_valid(const char* field) {
    date_value d{};
    if (!parse_date(field, d)) return false;
    const long month = read_integer_field(date_piece(field, 0));
    const long day = read_integer_field(date_piece(field, 1));
    const long yy = read_integer_field(date_piece(field, 2));
    return d.month == month && d.day == day && d.year % 100 == yy && d.year <= last_date_year;
}

void format_date(char* field, const date_value& date) {
    if (date.month >= 0 && date.month <= 99 && date.day >= 0 && date.day <= 99 && date.year >= 0) {
        put_two_digits(field, static_cast<unsigned>(date.month));
        put_two_digits(field + 2, static_cast<unsigned>(date.day));
        put_two_digits(field + 4, static_cast<unsigned>(date.year % 100));
        return;
    }
    const int parts[3] = {date.month, date.day, ((date.year % 100) + 100) % 100};
    for (int i = 0; i < 3; ++i) {
        field[2 * i] = static_cast<char>('0' + parts[i] / 10 % 10);
        field[2 * i + 1] = static_cast<char>('0' + parts[i] % 10);
    }
}

int32_t days_between(const date_value& later, const date_value& earlier) {
    return later.day_number - earlier.day_number;
}

void read_today() {
    const calendar_date c = clock_today();
    today = normalise_date(c.year, c.month, c.day);
    format_date(today_text, today);
    today_text[6] = '\0';
}
