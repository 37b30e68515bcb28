#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "sched/dates.h"

namespace {

struct validity_case {
    const char* field;
    bool parses;
    bool valid;
};

TEST(dates, validity_follows_the_calendar_and_the_year_window) {
    const validity_case cases[] = {
        {"010190", true, true},                            // 1 January 1990
        {"123199", true, true},                            // 31 December 1999
        {"010180", true, true},                            // first day of the window
        {"022990", true, false},                           // 29 February 1990 rolls over to 1 March
        {"022992", true, true},                            // a leap year
        {"022900", true, true},                            // 2000 is a leap year
        {"043090", true, true},   {"043190", true, false}, // 31 April
        {"130190", true, false},                           // month 13 rolls into 1991
        {"010091", true, false},                           // day 0 is 31 December 1990
        {"010100", true, true},                            // 1 January 2000
        {"010179", true, true},                            // 1 January 2079: 79 lies in the window
        {"123179", true, true},                            // last day of the window
        {"000080", false, false},                          // normalises to 30 November 1979
        {"-10190", false, false},                          // a negative piece
        {"0101  ", false, false},                          // a year without digits
        {"      ", false, false}, {"\0\0\0\0\0\0", false, false},
    };
    for (const auto& c : cases) {
        const std::string field(c.field, 6);
        date_value d{};
        EXPECT_EQ(parse_date(field.c_str(), d), c.parses) << field;
        EXPECT_EQ(date_is_valid(field.c_str()), c.valid) << field;
    }
}

TEST(dates, parse_normalises_and_derives_weekday_and_day_of_year) {
    date_value d{};
    ASSERT_TRUE(parse_date("022990", d));
    EXPECT_EQ(d.year, 1990);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(d.yearday, 59);
    EXPECT_EQ(d.weekday, 4); // Thursday

    ASSERT_TRUE(parse_date("010190", d));
    EXPECT_EQ(d.weekday, 1); // Monday
    EXPECT_EQ(d.yearday, 0);
    ASSERT_TRUE(parse_date("123192", d));
    EXPECT_EQ(d.yearday, 365);            // leap year
    ASSERT_TRUE(parse_date("1 5 90", d)); // pieces read as numbers
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 5);
    ASSERT_TRUE(parse_date("150190", d)); // month 15 is March of the year after
    EXPECT_EQ(d.year, 1991);
    EXPECT_EQ(d.month, 3);
}

TEST(dates, format_writes_exactly_six_characters) {
    char buf[8] = "xxxxxxx";
    format_date(buf, normalise_date(1990, 3, 14));
    EXPECT_EQ(std::string(buf, 7), "031490x");
    format_date(buf, normalise_date(2000, 1, 1));
    EXPECT_EQ(std::string(buf, 7), "010100x");
    format_date(buf, normalise_date(2079, 12, 31));
    EXPECT_EQ(std::string(buf, 7), "123179x");
}

TEST(dates, days_between_counts_calendar_days) {
    const auto d = [](int y, int m, int dd) { return normalise_date(y, m, dd); };
    EXPECT_EQ(days_between(d(1990, 1, 2), d(1990, 1, 1)), 1);
    EXPECT_EQ(days_between(d(1990, 1, 1), d(1990, 1, 2)), -1);
    EXPECT_EQ(days_between(d(2000, 1, 1), d(1999, 12, 31)), 1);
    EXPECT_EQ(days_between(d(1991, 1, 1), d(1990, 1, 1)), 365);
    // Across the spring and autumn clock changes: whole days, never short.
    EXPECT_EQ(days_between(d(2024, 4, 1), d(2024, 3, 1)), 31);
    EXPECT_EQ(days_between(d(2024, 11, 1), d(2024, 10, 1)), 31);
}

TEST(dates, to_cents_is_the_floor_formula_to_the_last_bit) {
    // Against the maths library's floor, sign of zero included (a stored
    // "-0" differs from "0").
    std::mt19937_64 random(7);
    std::vector<double> values = {0.0,   -0.0,  -0.005, -0.0051, 0.004999, 1e17,  -1e17,
                                  4.5e15, -4.5e15, 123.455, -123.455, 1e-300, -1e-300,
                                  // about 2^52 once scaled, where every double is whole
                                  45035996273704.96, -45035996273704.96, 45035996273704.9,
                                  -45035996273704.9, 45035996273705.0, 5e-324, -5e-324,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  // about 2^63 once scaled, where a conversion to a
                                  // whole number of 64 bits fails
                                  9.2233720368547758e16, -9.2233720368547758e16,
                                  9.223372036854775e16, -9.223372036854775e16};
    for (int i = 0; i < 100000; ++i) {
        const double magnitude = std::pow(10.0, static_cast<double>(random() % 12) - 3);
        values.push_back((static_cast<double>(random() % 2000001) - 1000000.0) / 1000000.0 *
                         magnitude);
    }
    for (double x : values) {
        const double expected = std::floor((x + 0.005) * 100.0) / 100.0;
        const double got = to_cents(x);
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << x;
    }
    EXPECT_TRUE(std::isnan(to_cents(std::numeric_limits<double>::quiet_NaN())));
}

TEST(dates, single_precision_cents_are_the_quotient_rounded_twice) {
    // The product with 0.01 stands for the quotient by 100 below 2^31
    // hundredths: every whole number up to 2^25, a stride through the rest,
    // and the last ones before the limit, on both sides.
    const auto same = [](double whole) {
        const float expected = static_cast<float>(whole / 100.0);
        return single_of_hundredths(whole) == expected;
    };
    constexpr int64_t limit = int64_t{1} << 31;
    long wrong = 0;
    for (int64_t w = -(int64_t{1} << 25); w <= (int64_t{1} << 25); ++w)
        wrong += !same(static_cast<double>(w));
    for (int64_t w = int64_t{1} << 25; w < limit; w += 997)
        wrong += !same(static_cast<double>(w)) + !same(-static_cast<double>(w));
    for (int64_t w = limit - 1000000; w < limit + 1000; ++w)
        wrong += !same(static_cast<double>(w)) + !same(-static_cast<double>(w));
    EXPECT_EQ(wrong, 0);
    // Every figure a field holds, and a percentage divided in single
    // precision gives the same figure.
    for (long n = -9999999; n <= 9999999; ++n) {
        const float by_field = single_of_field_hundredths(n);
        wrong += by_field != static_cast<float>(static_cast<double>(n) / 100.0);
        wrong += by_field != static_cast<float>(n) / 100.0f;
    }
    EXPECT_EQ(wrong, 0);

    // And to_cents in single precision is to_cents rounded, on the values
    // of the floor test and on huge ones, NaN and the infinities.
    std::mt19937_64 random(11);
    std::vector<double> values = {0.0, -0.0, -0.005, 1e17, -1e17, 21474836.47, 21474836.48,
                                  -21474836.48, -21474836.49, 3.4e38, -3.4e38, 1e300,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    for (int i = 0; i < 100000; ++i) {
        const double magnitude = std::pow(10.0, static_cast<double>(random() % 14) - 3);
        values.push_back((static_cast<double>(random() % 2000001) - 1000000.0) / 1000000.0 *
                         magnitude);
    }
    for (double x : values) {
        const float expected = static_cast<float>(to_cents(x));
        const float got = to_cents_single(x);
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << x;
    }
    EXPECT_TRUE(std::isnan(to_cents_single(std::numeric_limits<double>::quiet_NaN())));
}

TEST(dates, to_cents_rounds_halves_up) {
    EXPECT_DOUBLE_EQ(to_cents(1.004), 1.00);
    EXPECT_DOUBLE_EQ(to_cents(7.999), 8.00);
    EXPECT_DOUBLE_EQ(to_cents(0.125), 0.13);
    EXPECT_DOUBLE_EQ(to_cents(12.0), 12.00);
    EXPECT_DOUBLE_EQ(to_cents(-0.004), 0.00);
}

TEST(dates, read_today_takes_the_clock_as_it_is) {
    freeze_clock(0, calendar_date{2025, 3, 14});
    read_today();
    EXPECT_EQ(today.year, 2025);
    EXPECT_EQ(today.weekday, 5); // Friday
    EXPECT_EQ(std::string(today_text), "031425");
    EXPECT_TRUE(date_is_valid(today_text));
    freeze_clock(0, calendar_date{1990, 1, 3});
    read_today();
    EXPECT_EQ(std::string(today_text), "010390");
    unfreeze_clock();
}

} // namespace

namespace {

// The day-number reader that reads the usual six digits as one word against
// the full reader, on the usual dates and on fields it must hand over:
// impossible days, blanks, NULs, signs, letters, years outside the window.
TEST(dates, day_number_reads_as_the_full_parse) {
    const char* fixed[] = {"010180", "123179", "022980", "022981", "022900", "023100", "043190",
                           "000190", "130190", "991299", "      ", "01 190", "1 0190", "-10190",
                           "0101 9", "01019 ", "0101x9", "/10190", ":10190"};
    std::vector<std::string> fields(std::begin(fixed), std::end(fixed));
    fields.emplace_back(std::string("01\0" "190", 6));
    std::mt19937 random(3);
    const char alphabet[] = "0123456789012345678901234567890123456789 -x";
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    for (int i = 0; i < 50000; ++i) {
        std::string f(6, '0');
        for (char& c : f)
            c = alphabet[pick(random)];
        fields.push_back(f);
    }
    for (const std::string& f : fields) {
        date_value d{};
        const bool parsed = parse_date(f.data(), d);
        int32_t day = -1;
        ASSERT_EQ(parse_day_number(f.data(), day), parsed) << "[" << f << "]";
        if (parsed) {
            ASSERT_EQ(day, d.day_number) << "[" << f << "]";
        }
    }
}

TEST(dates, every_six_digit_field_reads_as_its_normalised_day) {
    // Every month, day and year of two digits: a real day of the window is
    // the day normalise_date gives, in every part; anything else is what
    // the day number reader makes of it.
    long wrong = 0;
    char f[7] = {};
    for (int mm = 0; mm < 100; ++mm) {
        for (int dd = 0; dd < 100; ++dd) {
            for (int yy = 0; yy < 100; ++yy) {
                const int pieces[3] = {mm, dd, yy};
                for (int k = 0; k < 3; ++k) {
                    f[2 * k] = static_cast<char>('0' + pieces[k] / 10);
                    f[2 * k + 1] = static_cast<char>('0' + pieces[k] % 10);
                }
                date_value d{};
                const bool parsed = parse_date(f, d);
                int32_t day = -1;
                wrong += parse_day_number(f, day) != parsed || (parsed && day != d.day_number);
                const int year = yy >= 80 ? 1900 + yy : 2000 + yy;
                const date_value n = normalise_date(year, mm, dd);
                if (n.month == mm && n.day == dd && n.year == year) {
                    wrong += !parsed || d.year != n.year || d.month != n.month ||
                             d.day != n.day || d.yearday != n.yearday ||
                             d.day_number != n.day_number || d.weekday != n.weekday;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
