#include "sched/calendar.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/fields.h"
#include "data/tables.h"
#include "platform/clock.h"


namespace {

int year_length(int year) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 366 : 365;
}

int slot_of(int base_year, const date_value& d) {
    return (d.year - base_year) * slots_per_year + d.yearday;
}

// Month and day of every day of the year, in a common year and a leap year.
struct month_and_day {
    uint8_t month;
    uint8_t day;
};
constexpr auto month_and_day_of = [] {
    constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::array<std::array<month_and_day, slots_per_year>, 2> table{};
    for (int leap = 0; leap < 2; ++leap) {
        int month = 0, day = 1;
        for (int yearday = 0; yearday < 365 + leap; ++yearday) {
            table[leap][yearday] = {static_cast<uint8_t>(month + 1), static_cast<uint8_t>(day)};
            if (++day > lengths[month] + (month == 1 ? leap : 0)) {
                ++month;
                day = 1;
            }
        }
    }
    return table;
}();

date_value date_of_slot(int base_year, int slot) {
    const int year = base_year + slot / slots_per_year;
    const int yearday = slot % slots_per_year;
    const int y = year - 1; // days from 1 January 1970 to 1 January of `year`
    const int32_t first = 365 * (year - 1970) + (y / 4 - y / 100 + y / 400) - (1969 / 4 - 1969 / 100 + 1969 / 400);
    const int length = year_length(year);
    if (yearday >= length) return date_from_day_number(first + yearday);
    const month_and_day md = month_and_day_of[length - 365][yearday];
    date_value d;
    d.year = year;
    d.month = md.month;
    d.day = md.day;
    d.yearday = yearday;
    d.day_number = first + yearday;
    d.weekday = static_cast<int>(((d.day_number % 7) + 11) % 7); // day 0 a Thursday
    return d;
}

// The slot of the calendar day after the one in `slot`, passing over the
// unused last slot of a common year.
int following_slot(int base_year, int slot) {
    const int k = slot / slots_per_year;
    const int yday = slot % slots_per_year;
    if (yday + 1 < year_length(base_year + k)) return slot + 1;
    return (k + 1) * slots_per_year;
}

// The slot of the day after `d`, in or out of the calendar.
int slot_after(int base_year, const date_value& d) {
    const int s = slot_of(base_year, d);
    if (slot_in_calendar(s)) return following_slot(base_year, s);
    return slot_of(base_year, date_from_day_number(d.day_number + 1));
}

} // namespace

calendar_detail::working_day_counts calendar_detail::counted_days;

namespace {

// The working days of the calendar counted once, so that an advance by n
// working days is a lookup instead of a walk over every day: for each slot
// the number of working days in the slots before it, and the slot of every
// working day in order (kept in calendar_detail::counted_days for the
// inline readers). The unused last slot of a common year is never a
// day. The index keeps a copy of the calendar it was built from and is
// built again whenever the calendar differs from it.
class working_day_index {
  public:
    void follow(const uint8_t* slots, int base_year) {
        if (built_ && base_year == base_year_ && std::memcmp(slots, copy_, calendar_slots) == 0)
            return;
        std::memcpy(copy_, slots, calendar_slots);
        base_year_ = base_year;
        counts_.total = 0;
        for (int k = 0; k < calendar_years; ++k) {
            const int days = year_length(base_year + k);
            for (int d = 0; d < slots_per_year; ++d) {
                const int s = k * slots_per_year + d;
                before_[s] = static_cast<int16_t>(counts_.total);
                if (d < days && slots[s] != 0)
                    counts_.at[counts_.total++] = static_cast<int16_t>(s);
            }
        }
        for (int s = 0; s < calendar_slots; ++s) {
            const int next = following_slot(base_year, s);
            counts_.after[s] =
                static_cast<int16_t>(next < calendar_slots ? before_[next] : counts_.total);
            const date_value d = date_of_slot(base_year, s);
            format_date(counts_.text[s], d);
            counts_.reads_back[s] = d.year >= first_date_year && d.year <= last_date_year;
            counts_.day_number[s] = d.day_number;
        }
        built_ = true;
    }

    // The slot of the count-th working day (1 = the first) at or after slot
    // `s`; -1 when the calendar has not that many.
    int nth_from(int s, int64_t count) const {
        const int64_t k = before_[s] + count - 1;
        return k < counts_.total ? counts_.at[k] : -1;
    }

  private:
    calendar_detail::working_day_counts& counts_ = calendar_detail::counted_days;
    bool built_ = false;
    int base_year_ = 0;
    uint8_t copy_[calendar_slots]{};
    int16_t before_[calendar_slots]{};
};

working_day_index working_days;

} // namespace

int settings_days_per_week(const settings_rec& settings) {
    int n = 0;
    for (char c : settings.working_days)
        n += c == 'Y' ? 1 : 0;
    return n;
}

double settings_day_hours(const settings_rec& settings) {
    char digits[4];
    for (int i = 0; i < 4; ++i)
        digits[i] = settings.hours_per_day[i] == '\0' ? '0' : settings.hours_per_day[i];
    return static_cast<double>(read_integer_field(digits)) / 100.0;
}

void fill_calendar(uint8_t* slots, int base_year, const settings_rec& settings) {
    std::memset(slots, 0, calendar_slots);
    // The working weekdays repeated over a year and a week: a year whose
    // 1 January falls on weekday w is the run from w on (its unused last
    // slot included, as the weeks run on into it).
    uint8_t weeks[slots_per_year + 7];
    for (int w = 0; w < 7; ++w)
        weeks[w] = settings.working_days[w] == 'Y' ? 1 : 0;
    for (size_t filled = 7; filled < sizeof weeks; filled *= 2)
        std::memcpy(weeks + filled, weeks, std::min(filled, sizeof weeks - filled));
    for (int k = 0; k < calendar_years; ++k) {
        const int year = base_year + k;
        if (year > last_date_year) break;
        const int first_weekday = normalise_date(year, 1, 1).weekday;
        std::memcpy(slots + k * slots_per_year, weeks + first_weekday, slots_per_year);
    }
    for (const auto& holiday : settings.holiday) {
        if (holiday.date[0] == '\0') continue;
        date_value d{};
        if (!parse_date(holiday.date, d)) continue;
        const int s = slot_of(base_year, d);
        if (slot_in_calendar(s)) slots[s] = 0;
    }
}

void build_working_calendar() {
    days_per_week = settings_days_per_week(file_settings);
    day_hours = settings_day_hours(file_settings);
    work_week_hours = days_per_week * day_hours;

    // The calendar begins with the year of the earliest start date: only
    // the day numbers are compared, and the year is taken of the earliest.
    bool found = false;
    int32_t earliest = 0;
    for (int r = 0; r < resource_count; ++r) {
        int32_t day = 0;
        if (!parse_day_number(resource_table[r].start_date, day)) continue;
        if (!found || day < earliest) earliest = day;
        found = true;
    }
    calendar_base_year = found ? date_from_day_number(earliest).year : clock_today().year;
    fill_calendar(working_calendar, calendar_base_year, file_settings);
}

int calendar_slot(const date_value& date) {
    return slot_of(calendar_base_year, date);
}

bool next_working_day_on(const uint8_t* slots, int base_year, const date_value& from,
                         date_value& out) {
    int s = slot_of(base_year, from);
    while (slot_in_calendar(s)) {
        if (slots[s] == 1) {
            out = date_of_slot(base_year, s);
            return true;
        }
        s = following_slot(base_year, s);
    }
    return false;
}

bool next_working_day(const date_value& from, date_value& out) {
    return next_working_day_on(working_calendar, calendar_base_year, from, out);
}

void count_working_days() {
    working_days.follow(working_calendar, calendar_base_year);
}

bool advance_working_days(date_value& date, int64_t count) {
    count_working_days();
    return advance_counted_working_days(date, count);
}

bool advance_counted_working_days(date_value& date, int64_t count) {
    if (count <= 0) return true;
    // Each step moves to the next day and on to the next working day, so n
    // steps end on the n-th working day from the day after `date`.
    const int from = slot_after(calendar_base_year, date);
    if (!slot_in_calendar(from)) return false;
    if (count > calendar_slots) return false;
    const int s = working_days.nth_from(from, count);
    if (s < 0) return false;
    date = date_of_slot(calendar_base_year, s);
    return true;
}

date_value date_of_calendar_slot(int slot) {
    return date_of_slot(calendar_base_year, slot);
}
