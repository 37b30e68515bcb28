#include <gtest/gtest.h>

#include <string>

#include "sched_fixture.h"

namespace {

class calendar : public sched_test {
  protected:
    static date_value date(const char* field) {
        date_value d{};
        EXPECT_TRUE(parse_date(field, d)) << field;
        return d;
    }
    static std::string text(const date_value& d) {
        char buf[6];
        format_date(buf, d);
        return std::string(buf, 6);
    }
};

TEST_F(calendar, monday_to_friday_from_a_1990_start) {
    add_resource("ANN", "031590");
    build_working_calendar();
    EXPECT_EQ(calendar_base_year, 1990);
    EXPECT_EQ(days_per_week, 5);
    EXPECT_DOUBLE_EQ(day_hours, 8.0);
    EXPECT_DOUBLE_EQ(work_week_hours, 40.0);
    // 1 January 1990 is a Monday.
    const int expected[8] = {1, 1, 1, 1, 1, 0, 0, 1};
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(working_calendar[s], expected[s]) << "slot " << s;
    EXPECT_EQ(working_calendar[365], 1);     // the unused slot of 1990, a "Tuesday"
    EXPECT_EQ(working_calendar[366], 1);     // 1 January 1991, a Tuesday
    EXPECT_EQ(working_calendar[366 + 4], 0); // 5 January 1991, a Saturday
    EXPECT_EQ(calendar_slot(date("123194")), 4 * 366 + 364);
}

TEST_F(calendar, holidays_clear_their_day_and_outside_ones_are_ignored) {
    add_resource("ANN", "010590");
    set_holiday(0, "122590");
    set_holiday(1, "010185"); // before the calendar
    set_holiday(2, "010199"); // after it
    set_holiday(3, "0101  "); // no date
    build_working_calendar();
    EXPECT_EQ(working_calendar[358], 0);
    EXPECT_EQ(working_calendar[357], 1);
}

TEST_F(calendar, base_year_is_the_earliest_start_that_holds_a_date) {
    add_resource("ANN", "030592");
    add_resource("BOB", "112891");
    add_resource("CAT", "\0\0\0\0\0\0");
    build_working_calendar();
    EXPECT_EQ(calendar_base_year, 1991);

    resource_count = 0; // no resources: the year of the clock
    set_today(2031, 6, 1);
    build_working_calendar();
    EXPECT_EQ(calendar_base_year, 2031);
}

TEST_F(calendar, hours_per_day_reads_nul_as_zero) {
    std::memcpy(file_settings.hours_per_day, "08\0\0", 4);
    build_working_calendar();
    EXPECT_DOUBLE_EQ(day_hours, 8.0);
    std::memcpy(file_settings.hours_per_day, "750\0", 4);
    build_working_calendar();
    EXPECT_DOUBLE_EQ(day_hours, 75.0);
    EXPECT_DOUBLE_EQ(work_week_hours, 375.0);
}

TEST_F(calendar, years_past_2079_have_no_working_day) {
    add_resource("ANN", "010178");
    build_working_calendar();
    EXPECT_EQ(working_calendar[366 + 2], 1);       // 3 January 2079, a Tuesday
    for (int s = 2 * 366; s < calendar_slots; ++s) // 2080 on
        ASSERT_EQ(working_calendar[s], 0) << "slot " << s;
}

TEST_F(calendar, next_working_day_stays_inside_the_calendar) {
    add_resource("ANN", "010590");
    set_holiday(0, "010890");
    build_working_calendar();
    date_value d{};
    ASSERT_TRUE(next_working_day(date("010690"), d)); // Saturday, Monday a holiday
    EXPECT_EQ(text(d), "010990");
    ASSERT_TRUE(next_working_day(date("010390"), d)); // already a working day
    EXPECT_EQ(text(d), "010390");
    EXPECT_FALSE(next_working_day(date("123189"), d)); // before the calendar
    EXPECT_FALSE(next_working_day(date("010195"), d)); // after it

    set_working_days("NNNNNNN");
    build_working_calendar();
    EXPECT_FALSE(next_working_day(date("010390"), d));
}

TEST_F(calendar, advancing_counts_working_days_from_the_day_after) {
    add_resource("ANN", "010590");
    set_holiday(0, "011090");
    build_working_calendar();
    struct {
        const char* from;
        int64_t days;
        const char* to;
    } cases[] = {
        {"010590", 1, "010890"}, // Friday to Monday
        {"010690", 1, "010890"}, // from a Saturday: the start is not looked at
        {"010890", 2, "011190"}, // past the Wednesday holiday
        {"010890", 0, "010890"},
        {"122890", 1, "123190"}, // across the year end
        {"122990", 2, "010191"},
        {"123189", 1, "010190"}, // the day before the calendar steps into it
    };
    for (const auto& c : cases) {
        date_value d = date(c.from);
        ASSERT_TRUE(advance_working_days(d, c.days)) << c.from << " + " << c.days;
        EXPECT_EQ(text(d), c.to) << c.from << " + " << c.days;
    }
}

TEST_F(calendar, advancing_out_of_the_calendar_fails_and_leaves_the_date) {
    add_resource("ANN", "010590");
    build_working_calendar();
    date_value d = date("122894"); // Wednesday, last week of the calendar
    EXPECT_FALSE(advance_working_days(d, 3));
    EXPECT_EQ(text(d), "122894");
    EXPECT_TRUE(advance_working_days(d, 2));
    EXPECT_EQ(text(d), "123094");
    date_value early = date("123089"); // two days before: the first step is outside
    EXPECT_FALSE(advance_working_days(early, 1));
    date_value far = date("010390");
    EXPECT_FALSE(advance_working_days(far, 1000000000LL));

    set_working_days("NNNNNNN");
    build_working_calendar();
    date_value none = date("010390");
    EXPECT_FALSE(advance_working_days(none, 1));
}

} // namespace
