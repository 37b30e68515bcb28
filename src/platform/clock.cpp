#include "platform/clock.h"

#include <cstdio>
#include <cstring>

namespace {

bool frozen = false;
time_t frozen_now = 0;
calendar_date frozen_today{};

constexpr const char* day_names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

time_t clock_now() {
    return frozen ? frozen_now : time(nullptr);
}

calendar_date clock_today() {
    if (frozen) return frozen_today;
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Names come from fixed English tables rather than the locale, so the status
// line reads the same everywhere; the day is two digits ("Jan 01").
void format_clock_text(time_t t, char out[25]) {
    tm local{};
    if (!localtime_r(&t, &local)) {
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
    frozen_today = today;
}

void unfreeze_clock() {
    frozen = false;
}

void advance_frozen_clock(int seconds) {
    frozen_now += seconds;
}
