#include "data/fields.h"
#include "data/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct read_case {
    std::string bytes;
    int decimals;
    double expected;
};

TEST(Fields, ReadDecimalSkipsBlanksAndStopsAtNul) {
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

TEST(Fields, IntegerAndTextFields) {
    char f[4] = {'X', 'X', 'X', 'X'};
    const std::span<char> three(f, 3); // a 3-character field with a byte after it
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
    EXPECT_EQ(static_cast<uint8_t>(w[0]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(w[1]), 0xFF);
    set_flag_word(w, 0x0102);
    EXPECT_EQ(w[0], 0x02);
    EXPECT_EQ(w[1], 0x01);
    EXPECT_EQ(get_flag_word(w), 0x0102);
}

} // namespace
