/*
 * Supplies the time, the milliseconds into its second and today's date, from the real-time clock
 * or, while frozen is set, from stored values. Freezing stores them together; the advance
 * functions then move the stored time but leave the stored date as given. Text formatting uses
 * only the time passed to it, frozen or not.
 */
#include "platform/clock.h"

#include <cstdio>
#include <cstring>

namespace {

bool frozen = false;
time_t frozen_now = 0;
int frozen_millis = 0; // into frozen_now's second
calendar_date frozen_today{};

constexpr const char* day_names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

timespec real_time() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts;
}

} // namespace

time_t clock_now() {
    return frozen ? frozen_now : real_time().tv_sec;
}

int clock_millis_into_second() {
    if (frozen) return frozen_millis;
    // Integer division keeps the result within 0..999: 999999999 ns gives 999.
    return static_cast<int>(real_time().tv_nsec / 1000000);
}

calendar_date clock_today() {
    if (frozen) return frozen_today;
    time_t now = real_time().tv_sec;
    tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Names come from fixed English tables rather than the locale, so the status
// line reads the same everywhere; the day is two digits ("Jan 01").
void format_clock_text(time_t t, char out[25]) {
    tm local{};
    if (!localtime_r(&t, &local)) {
        // A time that cannot be converted gives 24 blanks, so the text keeps its width.
        snprintf(out, 25, "%-24s", "");
        return;
    }
    char text[64];
    snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %04d", day_names[local.tm_wday % 7],
             month_names[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min,
             local.tm_sec, local.tm_year + 1900);
    std::memcpy(out, text, 24); // a year past 9999 would make it longer: cut
    out[24] = '\0';
}

void freeze_clock(time_t now, calendar_date today) {
    frozen = true;
    frozen_now = now;
    frozen_millis = 0;
    frozen_today = today;
}

void unfreeze_clock() {
    frozen = false;
}

void advance_frozen_clock(int seconds) {
    frozen_now += seconds;
}

void advance_frozen_clock_ms(int milliseconds) {
    int total = frozen_millis + milliseconds;
    frozen_now += total / 1000;
    frozen_millis = total % 1000;
    // The remainder takes the sign of total, so a step back borrows a second: 100 ms less 250 is
    // -150, which becomes 850 in the second before.
    if (frozen_millis < 0) {
        frozen_millis += 1000;
        frozen_now -= 1;
    }
}
