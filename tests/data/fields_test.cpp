/*
 * Checks the helpers that convert between C++ values and the fixed-width character fields of the
 * records. Numbers are right-aligned digits with an implied decimal point, text is padded with
 * NULs, and flags are two-byte words. A full field has no terminator, so the tests pass explicit
 * lengths and often put an 'X' after the field to catch an overrun. Values too large for a field
 * are clamped to its limits.
 */
#include "data/fields.h"
#include "data/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct read_case {
    std::string bytes;
    int decimals;
    double expected;
};

TEST(Fields, ReadDecimalSkipsBlanksAndStopsAtNul) {
    // The digits are read as a whole number and then scaled: "  1250" with two decimals gives 1250
    // / 100 = 12.50. Reading ends at a NUL or other non-digit, so "12\0 99" and " 12x34" both give
    // 0.12. The explicit length of 6 keeps the embedded NULs.
    const read_case cases[] = {
        {std::string("  1250", 6), 2, 12.50},
        {std::string("  \0\0\0\0", 6), 2, 0.0},
        {std::string("\0\0\0\0\0\0", 6), 2, 0.0},
        {std::string("    -5", 6), 2, -0.05},
        {std::string("12\0 99", 6), 2, 0.12},
        {std::string("   100", 6), 0, 100.0},
        {std::string(" 12x34", 6), 2, 0.12},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(read_decimal_field(std::span(c.bytes.data(), 6), c.decimals), c.expected)
            << "field [" << c.bytes << "]";
    }
}

TEST(Fields, WriteFixedUsesFullWidthAndClamps) {
    struct write_case {
        int width;
        double scaled;
        const char* expected;
    };
    // The minus sign uses up a position, so six characters reach 999999 upwards but only -99999
    // downwards. 999.6 rounds to 1000 and fits in five, whereas 999999.6 would need a seventh
    // digit and stays at the limit.
    const write_case cases[] = {
        {6, 1250, "  1250"}, {6, 0, "     0"},      {7, 1234567, "1234567"},
        {6, 1e9, "999999"},  {6, -1e9, "-99999"},   {3, 1000, "999"},
        {5, 999.6, " 1000"}, {6, 999999.6, "999999"},
    };
    for (const auto& c : cases) {
        char field[8];
        std::memset(field, 'X', sizeof field);
        write_fixed_field(std::span(field, static_cast<size_t>(c.width)), c.scaled);
        EXPECT_EQ(std::string(field, static_cast<size_t>(c.width)), c.expected) << c.scaled;
        EXPECT_EQ(field[c.width], 'X') << "wrote past the field";
    }
}

// What the field should hold: the value clamped to the field, rounded as
// "%.0f" rounds it (halves to even, "-0" for a negative that rounds to
// zero), and the field's limit when the rounding adds a digit.
std::string fixed_by_printf(int width, double scaled) {
    const double hi = static_cast<double>(field_max_digits(width));
    const double lo = static_cast<double>(field_min_digits(width));
    // NaN has to go before the clamp: it compares false with everything, so std::max and std::min
    // would pass it through.
    if (std::isnan(scaled)) scaled = 0;
    scaled = std::min(std::max(scaled, lo), hi);
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", scaled);
    // Negative zero needs this at width 1: it prints as "-0", one character too many, and the
    // lower limit is used instead.
    if (static_cast<int>(std::strlen(text)) > width)
        std::snprintf(text, sizeof text, "%ld",
                      scaled > 0 ? field_max_digits(width) : field_min_digits(width));
    // The text must fit by now, since a longer one would make this unsigned subtraction wrap to a
    // huge padding count.
    return std::string(static_cast<size_t>(width) - std::strlen(text), ' ') + text;
}

TEST(Fields, WriteFixedRoundsAsPrintfAtEveryWidth) {
    // The fixed seed repeats the same values on every run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    std::vector<double> values = {0.5,  1.5,   2.5,    -0.5,   -1.5, -0.0, -0.4, 0.49999999999999994,
                                  99.5, 100.5, 9999.5, -999.5, 4503599627370497.0,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    for (int i = 0; i < 20000; ++i) {
        // Keeps 53 random bits and scales them to a fraction in [0, 1), then multiplies by a power
        // of ten from 1 to 10^8 to cover many digit counts.
        const double magnitude = std::ldexp(static_cast<double>(random() >> 11), -53) *
                                 std::pow(10.0, static_cast<double>(random() % 9));
        // Steps of one half from -5000 to 4999.5, so that about half the values are exact ties. A
        // draw of 13 gives -4993.5, which must round to the even -4994.
        const double halves = static_cast<double>(random() % 20000) / 2 - 5000;
        values.push_back(random() % 2 ? magnitude : -magnitude);
        values.push_back(halves);
    }
    for (int width = 1; width <= 9; ++width) {
        for (const double v : values) {
            char field[10];
            std::memset(field, 'X', sizeof field);
            write_fixed_field(std::span(field, static_cast<size_t>(width)), v);
            ASSERT_EQ(std::string(field, static_cast<size_t>(width)), fixed_by_printf(width, v))
                << "width " << width << " value " << v;
            ASSERT_EQ(field[width], 'X');
        }
    }
}

TEST(Fields, IntegerAndTextFields) {
    char f[4] = {'X', 'X', 'X', 'X'};
    const std::span<char> three(f, 3); // a 3-character field with a byte after it
    // A number that is too wide becomes the largest that fits, not its first or last three digits.
    write_integer_field(three, 1234);
    EXPECT_EQ(std::string(f, 3), "999");
    write_integer_field(three, 5);
    EXPECT_EQ(std::string(f, 3), "  5");
    EXPECT_EQ(f[3], 'X');
    EXPECT_EQ(read_integer_field(three), 5);

    char t[5];
    set_text_field(t, "ab");
    EXPECT_EQ(std::string(t, 5), std::string("ab\0\0\0", 5));
    set_text_field(t, "abcdefg");
    EXPECT_EQ(std::string(t, 5), "abcde");
    EXPECT_EQ(text_field(t), "abcde");
}

TEST(Fields, ARecordMemberIsWrittenWithinItsOwnWidth) {
    // The width comes from the member: a value too long for a field can
    // never reach the field after it.
    task_rec t;
    // The 'X' checks below look at the first byte of the member that follows each written field,
    // so they depend on the order of members in the record.
    std::memset(&t, 'X', sizeof t);
    set_text_field(t.label, "A LABEL LONGER THAN TEN");
    write_integer_field(t.priority, 12345);
    write_fixed_field(t.age, 123456);
    EXPECT_EQ(std::string(t.label, 10), "A LABEL LO");
    EXPECT_EQ(t.number[0], 'X');
    EXPECT_EQ(std::string(t.priority, 2), "99");
    EXPECT_EQ(t.act_working_hours[0], 'X');
    EXPECT_EQ(std::string(t.age, 3), "999");
    EXPECT_EQ(t.est_start[0], 'X');
    EXPECT_EQ(text_field(t.label), "A LABEL LO");
    EXPECT_EQ(read_integer_field(t.priority), 99);
}

TEST(Fields, FlagWordsAreLittleEndian) {
    char w[2];
    set_flag_word(w, -1);
    // Plain char may be signed, in which case 0xFF would compare as -1 without the cast.
    EXPECT_EQ(static_cast<uint8_t>(w[0]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(w[1]), 0xFF);
    set_flag_word(w, 0x0102);
    EXPECT_EQ(w[0], 0x02);
    EXPECT_EQ(w[1], 0x01);
    EXPECT_EQ(get_flag_word(w), 0x0102);
}

} // namespace
