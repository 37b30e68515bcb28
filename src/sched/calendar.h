// The working calendar: one byte per day for five calendar years, 1 on a
// working day, built from the open file's working weekdays, hours per day
// and holidays. Every schedule is counted on it.
#pragma once

#include <cstdint>

#include "data/records.h"
#include "sched/dates.h"

constexpr int calendar_years = 5;
constexpr int slots_per_year = 366; // a common year leaves its last slot unused
constexpr int calendar_slots = calendar_years * slots_per_year;

// Slot index = (year - calendar_base_year) x 366 + day of the year.
extern uint8_t (&working_calendar)[calendar_slots];
extern int& calendar_base_year;
extern int& days_per_week;      // working weekdays, 0..7
extern double& day_hours;       // hours per working day
extern double& work_week_hours; // days_per_week x day_hours

// Rebuilds the calendar and its derived values from file_settings. The base
// year is the year of the earliest resource start date (resources whose
// start date holds no date are passed over), or the current year when there
// is none.
void build_working_calendar();

// Fills `slots` for the five years from `base_year` with the working
// weekdays and holidays of `settings`. Years after 2079 cannot be written
// in a date field, so they get no working day and a schedule never ends in
// them.
void fill_calendar(uint8_t* slots, int base_year, const settings_rec& settings);

// Hours per working day as the calendar reads them (a NUL counts as '0').
double settings_day_hours(const settings_rec& settings);
int settings_days_per_week(const settings_rec& settings);

// The slot of a date; outside 0..calendar_slots-1 when the date lies
// outside the calendar.
int calendar_slot(const date_value& date);
inline bool slot_in_calendar(int slot) {
    return slot >= 0 && slot < calendar_slots;
}

// The first date on or after `from` that is a working day. False when the
// search leaves the calendar before finding one (never reads outside it).
[[nodiscard]] bool next_working_day(const date_value& from, date_value& out);
[[nodiscard]] bool next_working_day_on(const uint8_t* slots, int base_year, const date_value& from,
                         date_value& out);

// Moves `date` forward by `count` working days: each step goes to the next
// calendar day and then past every day that is not a working day; the
// starting day itself is not looked at. False, with `date` unchanged, when
// the advance would leave the calendar.
[[nodiscard]] bool advance_working_days(date_value& date, int64_t count);

// The same advance for a run of schedules: count_working_days counts the
// working days of the calendar as it now is (cheaply when it has not
// changed), and advance_counted_working_days moves on those counts, which
// makes an advance by any number of days a lookup. The calendar must not
// change between the two.
void count_working_days();
[[nodiscard]] bool advance_counted_working_days(date_value& date, int64_t count);

// The same counts by slot, for a run of schedules that carries each day as
// its slot (valid slots only): the slot of the count-th working day after
// the day in `slot`, -1 when it would leave the calendar; the MMDDYY text of
// a slot's day and whether that text reads back as the same day (its year
// lies in the two-digit window).
namespace calendar_detail {

// The counts count_working_days keeps, read inline by the schedules: the
// number of working days, the slot of each in order, and per slot the
// working days before the day after it, the day's MMDDYY text, whether that
// text reads back as the same day, and its day number.
struct working_day_counts {
    int total = 0;
    int16_t at[calendar_slots]{};
    int16_t after[calendar_slots]{};
    char text[calendar_slots][6]{};
    bool reads_back[calendar_slots]{};
    int32_t day_number[calendar_slots]{};
};
extern working_day_counts counted_days;

} // namespace calendar_detail

inline int counted_advance(int slot, int64_t count) {
    if (count > calendar_slots) return -1;
    const int64_t k = calendar_detail::counted_days.after[slot] + count - 1;
    return k < calendar_detail::counted_days.total ? calendar_detail::counted_days.at[k] : -1;
}
inline const char* counted_slot_text(int slot) {
    return calendar_detail::counted_days.text[slot];
}
inline bool counted_slot_reads_back(int slot) {
    return calendar_detail::counted_days.reads_back[slot];
}
inline int32_t counted_slot_day_number(int slot) {
    return calendar_detail::counted_days.day_number[slot];
}

// The date of a slot of the calendar.
date_value date_of_calendar_slot(int slot);
