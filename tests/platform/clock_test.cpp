/*
 * Tests the clock's text form in a temporary UTC zone, and a frozen clock that is stepped by hand
 * before real time is restored.
 */
#include "platform/clock.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace {

// Runs the enclosed checks in UTC, so the texts do not depend on the machine.
class utc_zone {
  public:
    utc_zone() {
        const char* tz = std::getenv("TZ");
        had_ = tz != nullptr;
        // Copied because the setenv below may invalidate the string getenv returned.
        if (had_) old_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~utc_zone() {
        // An unset TZ differs from an empty one, so had_ records which to restore.
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    bool had_ = false;
    std::string old_;
};

TEST(clock_text, is_24_characters_with_a_two_digit_day) {
    utc_zone utc;
    struct {
        time_t t;
        const char* text;
    } cases[] = {
        {0, "Thu Jan 01 00:00:00 1970"},
        {951782400, "Tue Feb 29 00:00:00 2000"}, // leap day
        {1700000000, "Tue Nov 14 22:13:20 2023"},
    };
    for (const auto& c : cases) {
        char out[25];
        // The filler makes a missing terminating NUL show up, as the 25 bytes hold exactly 24
        // characters and the NUL.
        std::memset(out, 'x', sizeof out);
        format_clock_text(c.t, out);
        EXPECT_STREQ(out, c.text) << "time " << c.t;
        EXPECT_EQ(std::strlen(out), 24u);
    }
}

TEST(clock_freeze, fixes_now_and_today_until_unfrozen) {
    freeze_clock(1000, {1999, 12, 31});
    EXPECT_EQ(clock_now(), 1000);
    advance_frozen_clock(5);
    EXPECT_EQ(clock_now(), 1005);
    EXPECT_EQ(clock_millis_into_second(), 0);
    // From 1005.000, 1999 ms leads to 1006.999; one more millisecond carries into second 1007.
    advance_frozen_clock_ms(1999);
    EXPECT_EQ(clock_now(), 1006);
    EXPECT_EQ(clock_millis_into_second(), 999);
    advance_frozen_clock_ms(1);
    EXPECT_EQ(clock_now(), 1007);
    EXPECT_EQ(clock_millis_into_second(), 0);
    // The date is frozen separately: second 1007 lies in 1970, yet today stays the last day of
    // 1999.
    calendar_date d = clock_today();
    EXPECT_EQ(d.year, 1999);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 31);
    unfreeze_clock();
    EXPECT_GT(clock_now(), 1000000000);
    EXPECT_GE(clock_today().year, 2020);
    EXPECT_GE(clock_millis_into_second(), 0);
    EXPECT_LT(clock_millis_into_second(), 1000);
}

} // namespace
