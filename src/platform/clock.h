// The system clock and today's date, with a seam through which tests freeze
// them.
#pragma once

#include <ctime>

// Seconds since the epoch (the value the status-line clock shows), read from
// the precise real-time clock: time() reads a coarse clock that may still give
// the old second for a few milliseconds after the new one began.
time_t clock_now();

// Milliseconds since the current second began (0..999), from the same clock
// as clock_now(), so that a wait until the next second computed from it ends
// when clock_now() already gives that second.
int clock_millis_into_second();

// Today's date in the local time zone.
struct calendar_date {
    int year;  // four digits
    int month; // 1..12
    int day;   // 1..31
};
calendar_date clock_today();

// The 24-character local-time text "Tue Jan 01 00:00:00 1970" for a time.
void format_clock_text(time_t t, char out[25]);

// Test seam: when set, clock_now() and clock_today() return these.
void freeze_clock(time_t now, calendar_date today);
void unfreeze_clock();

// Advances a frozen clock (tests of the status-line clock). A frozen clock
// starts at the beginning of its second.
void advance_frozen_clock(int seconds);
void advance_frozen_clock_ms(int milliseconds);
