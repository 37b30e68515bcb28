// Today's engine, copied unchanged under reference_ names (see reference_engine.h).
#include "sched/calendar.h"
#include "sched/reference/reference_engine.h"

#include <cstring>

#include "data/fields.h"
#include "data/tables.h"
#include "platform/clock.h"


namespace {

int year_length(int year) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 366 : 365;
}

// Day 0 is 1 January, and a year before the base gives a negative slot, so callers test
// slot_in_calendar before indexing.
int slot_of(int base_year, const date_value& d) {
    return (d.year - base_year) * slots_per_year + d.yearday;
}

date_value date_of_slot(int base_year, int slot) {
    const int year = base_year + slot / slots_per_year;
    return reference_date_from_day_number(reference_normalise_date(year, 1, 1).day_number + slot % slots_per_year);
}

// The slot of the calendar day after the one in `slot`, passing over the
// unused last slot of a common year.
int following_slot(int base_year, int slot) {
    // In a common year slot 364 is 31 December: 365 < 365 fails and the result is slot 0 of the
    // next year. A leap year goes on to slot 365 first.
    const int k = slot / slots_per_year;
    const int yday = slot % slots_per_year;
    if (yday + 1 < year_length(base_year + k)) return slot + 1;
    return (k + 1) * slots_per_year;
}

// The slot of the day after `d`, in or out of the calendar.
int slot_after(int base_year, const date_value& d) {
    // A date before the calendar can't be stepped by slot: with base 1990, 31 December 1989 is
    // slot -2, and adding one would give -1 instead of 0. Going through the day number lands on 1
    // January.
    const int s = slot_of(base_year, d);
    if (slot_in_calendar(s)) return following_slot(base_year, s);
    return slot_of(base_year, reference_date_from_day_number(d.day_number + 1));
}

} // namespace

int reference_settings_days_per_week(const settings_rec& settings) {
    int n = 0;
    for (char c : settings.working_days)
        n += c == 'Y' ? 1 : 0;
    return n;
}

double reference_settings_day_hours(const settings_rec& settings) {
    // NULs count as zeros here, so an 8 followed by three NULs reads as 8000, or 80.00 hours.
    char digits[4];
    for (int i = 0; i < 4; ++i)
        digits[i] = settings.hours_per_day[i] == '\0' ? '0' : settings.hours_per_day[i];
    return static_cast<double>(read_integer_field(digits)) / 100.0;
}

void reference_fill_calendar(uint8_t* slots, int base_year, const settings_rec& settings) {
    std::memset(slots, 0, calendar_slots);
    for (int k = 0; k < calendar_years; ++k) {
        const int year = base_year + k;
        // Later years keep the zeros of the memset and so have no working days.
        if (year > last_date_year) break;
        const int first_weekday = reference_normalise_date(year, 1, 1).weekday;
        for (int p = 0; p < 7; ++p) {
            if (settings.working_days[(first_weekday + p) % 7] != 'Y') continue;
            // The stride may also mark the unused last slot of a common year; following_slot steps
            // over it.
            for (int s = k * slots_per_year + p; s < (k + 1) * slots_per_year; s += 7)
                slots[s] = 1;
        }
    }
    // Holidays must come after the weekday pattern, which would otherwise mark them as working
    // days again.
    for (const auto& holiday : settings.holiday) {
        if (holiday.date[0] == '\0') continue;
        date_value d{};
        if (!reference_parse_date(holiday.date, d)) continue;
        const int s = slot_of(base_year, d);
        if (slot_in_calendar(s)) slots[s] = 0;
    }
}

void reference_build_working_calendar() {
    days_per_week = reference_settings_days_per_week(file_settings);
    day_hours = reference_settings_day_hours(file_settings);
    work_week_hours = days_per_week * day_hours;

    bool found = false;
    date_value earliest{};
    for (int r = 0; r < resource_count; ++r) {
        date_value d{};
        if (!reference_parse_date(resource_table[r].start_date, d)) continue;
        if (!found || d.day_number < earliest.day_number) earliest = d;
        found = true;
    }
    // Starting at the earliest readable resource start keeps the slots of all those starts from
    // being negative.
    calendar_base_year = found ? earliest.year : clock_today().year;
    reference_fill_calendar(working_calendar, calendar_base_year, file_settings);
}

int reference_calendar_slot(const date_value& date) {
    return slot_of(calendar_base_year, date);
}

// The day `from` itself qualifies if it is a working day. When the calendar runs out, `out` is
// left as it was.
bool reference_next_working_day_on(const uint8_t* slots, int base_year, const date_value& from,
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

bool reference_next_working_day(const date_value& from, date_value& out) {
    return reference_next_working_day_on(working_calendar, calendar_base_year, from, out);
}

// The starting day is never counted: in a Monday to Friday week, one day from Friday or from
// Saturday is Monday. A count of 0 leaves even a non-working date alone, and a failure leaves
// `date` unchanged.
bool reference_advance_working_days(date_value& date, int64_t count) {
    if (count <= 0) return true;
    int s = slot_of(calendar_base_year, date);
    bool first = true;
    for (int64_t n = 0; n < count; ++n) {
        // Only the first step can start outside the calendar; after it, a slot outside has already
        // returned false.
        s = first ? slot_after(calendar_base_year, date) : following_slot(calendar_base_year, s);
        first = false;
        while (slot_in_calendar(s) && working_calendar[s] == 0)
            s = following_slot(calendar_base_year, s);
        if (!slot_in_calendar(s)) return false;
    }
    date = date_of_slot(calendar_base_year, s);
    return true;
}
