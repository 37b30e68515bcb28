// The engine's field writers against the data layer's: the same bytes for
// every width the records use, on halves, negative zeros, values at and past
// a field's limits, and many random values in single precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "data/fields.h"
#include "sched/figure_fields.h"

namespace {

std::string fixed_by(void (*write)(std::span<char>, double), int width, double value) {
    char field[9] = "########";
    write(std::span(field, static_cast<size_t>(width)), value);
    return field;
}

std::string integer_by(void (*write)(std::span<char>, long), int width, long value) {
    char field[9] = "########";
    write(std::span(field, static_cast<size_t>(width)), value);
    return field;
}

TEST(figure_fields, fixed_figures_are_written_as_the_data_layer_writes_them) {
    const double cases[] = {0.0,     -0.0,   0.5,      1.5,     2.5,      -0.4,   -0.5,
                            -1.5,    99.5,   99.6,     999.5,   -9.4,     -9.6,   -99.5,
                            1e7,     -1e7,   123456.5, 1e300,   -1e300,   0.49999999999999994,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (int width = 1; width <= 8; ++width)
        for (double v : cases)
            EXPECT_EQ(fixed_by(put_fixed_field, width, v), fixed_by(write_fixed_field, width, v))
                << "width " << width << ", value " << v;

    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        const int width = 2 + i % 6;
        const float hours = std::uniform_real_distribution<float>(-2e5f, 2e5f)(random);
        const double scaled = i % 3 ? static_cast<double>(hours * 100) : std::round(hours) / 2;
        ASSERT_EQ(fixed_by(put_fixed_field, width, scaled), fixed_by(write_fixed_field, width, scaled))
            << "width " << width << ", value " << scaled;
    }
}

// The writers for a field of a width known when compiling, at every such
// width, against the data layer's on the same values as above.
template <size_t W> void expect_fixed_width_writers_match(const std::vector<double>& values) {
    for (double v : values) {
        char field[W];
        put_fixed_field(field, v);
        char expected[W];
        write_fixed_field(std::span(expected, W), v);
        ASSERT_EQ(std::string(field, W), std::string(expected, W)) << "width " << W << ", value " << v;
        char expected_fixed[W];
        std::memcpy(expected_fixed, expected, W);
        const auto whole = static_cast<long>(std::fmax(std::fmin(v, 1e9), -1e9));
        put_integer_field(field, whole);
        write_integer_field(std::span(expected, W), whole);
        ASSERT_EQ(std::string(field, W), std::string(expected, W)) << "width " << W << ", value " << whole;
        ASSERT_EQ(read_figure(field), read_integer_field(std::span<const char>(field, W)));

        // The word writers, stored one after another from the last field
        // to the first as a schedule does: each field holds its own text
        // and the stores before it leave the field after it alone.
        char record[8 + 3 * W];
        std::memset(record, '#', sizeof record);
        long reads_back = 0;
        store_text_ending_field<W>(record + 8 + 2 * W, integer_field_text<W>(whole));
        store_text_ending_field<W>(record + 8 + W, fixed_field_text<W>(v, reads_back));
        store_text_ending_field<W>(record + 8, integer_field_text<W>(-whole));
        ASSERT_EQ(std::string(record + 8 + W, W), std::string(expected_fixed, W))
            << "width " << W << ", value " << v;
        ASSERT_EQ(reads_back, read_integer_field(std::span<const char>(expected_fixed, W)));
        ASSERT_EQ(std::string(record + 8 + 2 * W, W), std::string(field, W)) << whole;
        write_integer_field(std::span(expected, W), -whole);
        ASSERT_EQ(std::string(record + 8, W), std::string(expected, W)) << -whole;
    }
}

TEST(figure_fields, fixed_width_writers_match_the_data_layer) {
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -0.4, -0.5, -1.5, 99.5, 99.6, 999.5,
                                  -9.4, -9.6, -99.5, 10.0, -10.0, 42.0, -42.0, 99.4, -99.4,
                                  1e7, -1e7, 123456.5, 1e300, -1e300,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    std::mt19937 random(11);
    for (int i = 0; i < 20000; ++i)
        values.push_back(static_cast<double>(std::uniform_real_distribution<float>(-2e5f, 2e5f)(random) * 100));
    expect_fixed_width_writers_match<2>(values);
    expect_fixed_width_writers_match<3>(values);
    expect_fixed_width_writers_match<5>(values);
    expect_fixed_width_writers_match<6>(values);
    expect_fixed_width_writers_match<7>(values);
}

// Every figure below 10^5 and a stride through the rest of each width, the
// digits laid out from the texts of four digits and of blanked thousands.
template <size_t W> void expect_every_integer_text_matches() {
    constexpr long limit = figure_detail::powers_of_ten[W];
    for (long v = 0; v < limit; v += v < 100000 ? 1 : 101) {
        char mine[W];
        char theirs[W];
        figure_detail::put_text_word(mine, integer_field_text<W>(v));
        write_integer_field(std::span<char>(theirs, W), v);
        ASSERT_EQ(std::string(mine, W), std::string(theirs, W)) << "width " << W << ", " << v;
    }
}

TEST(figure_fields, every_width_lays_out_the_digits_of_every_figure) {
    expect_every_integer_text_matches<3>();
    expect_every_integer_text_matches<4>();
    expect_every_integer_text_matches<5>();
    expect_every_integer_text_matches<6>();
    expect_every_integer_text_matches<7>();
}

TEST(figure_fields, integers_and_short_fields_read_and_write_as_the_data_layer_does) {
    const long cases[] = {0, 1, -1, 9, 10, -9, -10, 99, 100, 999, 1000, -99, -100, 123456789,
                          -123456789};
    for (int width = 1; width <= 8; ++width)
        for (long v : cases)
            EXPECT_EQ(integer_by(put_integer_field, width, v), integer_by(write_integer_field, width, v))
                << "width " << width << ", value " << v;

    const char* pieces[] = {"00", "07", "99", " 7", "7 ", "-1", "+3", "\0" "5", "5\0", "x1", "1x", "  "};
    for (const char* p : pieces) {
        const auto piece = std::span(p, 2);
        EXPECT_EQ(read_short_field(piece), read_integer_field(piece)) << std::string(p, 2);
    }
}

// The word-at-a-time reader against the data layer's on field texts built
// from the bytes that change how a figure reads: blanks before, between and
// after digits, signs, tabs, NULs and letters.
template <size_t W> void expect_fixed_width_reader_matches(std::mt19937& random) {
    const char alphabet[] = {' ', ' ', ' ', '0', '1', '5', '9', '9', '-', '+', '\t', '\0', 'x', '/', ':'};
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 1);
    for (int i = 0; i < 20000; ++i) {
        char field[W];
        for (char& c : field)
            c = alphabet[pick(random)];
        if (i % 2) // mostly the usual text: blanks, then digits
            for (size_t k = static_cast<size_t>(i) % W; k < W; ++k)
                field[k] = static_cast<char>('0' + (i + k) % 10);
        if (i % 4 == 1) // the usual text cut short by a NUL, anything after it
            field[static_cast<size_t>(i / 4) % W] = '\0';
        if (i % 8 == 3) // an empty field
            std::memset(field, 0, W);
        if (i % 16 == 5) // blanks only
            std::memset(field, ' ', W);
        ASSERT_EQ(read_figure(field), read_integer_field(std::span<const char>(field, W)))
            << "width " << W << ", text [" << std::string(field, W) << "]";
        // The same field read as one word from a record with bytes of
        // every kind after it.
        char record[W + 8];
        std::memcpy(record, field, W);
        for (size_t k = W; k < sizeof record; ++k)
            record[k] = alphabet[pick(random)];
        ASSERT_EQ(read_figure_in_record<W>(record), read_integer_field(std::span<const char>(field, W)))
            << "width " << W << ", text [" << std::string(field, W) << "]";
    }
}

TEST(figure_fields, fixed_width_reader_matches_the_data_layer_on_odd_texts) {
    std::mt19937 random(5);
    expect_fixed_width_reader_matches<2>(random);
    expect_fixed_width_reader_matches<3>(random);
    expect_fixed_width_reader_matches<5>(random);
    expect_fixed_width_reader_matches<6>(random);
    expect_fixed_width_reader_matches<7>(random);
}

// The writer that reports what it wrote: the value its field reads back.
TEST(figure_fields, written_cost_is_what_the_field_reads_back) {
    const double cases[] = {0.0, -0.0, -0.4, 2.5, -99.5, 1e7, -1e7, 1e300, 123456.5,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (double v : cases) {
        char field[7];
        const long got = put_fixed_field_read(field, v);
        EXPECT_EQ(got, read_integer_field(std::span<const char>(field, 7))) << v;
    }
}

TEST(figure_fields, a_figure_beyond_the_field_is_written_as_the_general_writer_writes_it) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double most = 9999999;
    // A summed cost often lies beyond its field. Around the largest figure
    // the field holds, far beyond it, the infinities and NaN, and the usual
    // figures on either side of 0.
    const double figures[] = {most - 0.5, most - 0.49, most,     most + 0.5,
                              most + 1,   1e15,        1e300,    std::numeric_limits<double>::max(),
                              inf,        -inf,        std::nan(""), -most - 1,
                              -0.0,       0.0,         1234.5,   -99.5};
    for (const double scaled : figures) {
        char want[7], got[7];
        std::memset(want, 'x', sizeof want);
        std::memset(got, 'x', sizeof got);
        put_fixed_field(std::span<char>(want, sizeof want), scaled);
        put_fixed_field(got, scaled);
        EXPECT_EQ(std::string(got, 7), std::string(want, 7)) << scaled;
    }
}

#ifdef QUARN_LANES
// Four figures' texts laid out at once in the vector lanes, against the
// data layer's writer at the widths they are stored in (7 for the costs,
// 6 for the hours remaining): every figure below 10^5 and a stride through
// the rest, each lane given a different figure, so that a lane that took
// another's digits or a quotient off by one shows.
TEST(figure_fields, four_figures_in_the_lanes_are_laid_out_as_the_general_writer_does) {
    constexpr long limit = 10000000;
    const auto expect_lane = [](uint64_t text, long v) {
        char word[8];
        std::memcpy(word, &text, 8);
        char want[7];
        write_integer_field(std::span<char>(want, 7), v);
        ASSERT_EQ(std::string(word + 1, 7), std::string(want, 7)) << v;
        EXPECT_EQ(word[0], ' ') << v;
        if (v < 1000000) {
            write_integer_field(std::span<char>(want, 6), v);
            ASSERT_EQ(std::string(word + 2, 6), std::string(want, 6)) << v;
        }
    };
    const auto check = [&](long v) {
        const long lanes[4] = {v, limit - 1 - v, v / 7, (v * 13 + 5) % limit};
        const __m128i magnitudes =
            _mm_setr_epi32(static_cast<int>(lanes[0]), static_cast<int>(lanes[1]),
                           static_cast<int>(lanes[2]), static_cast<int>(lanes[3]));
        const four_lanes::figure_texts texts = four_lanes::unsigned_texts(magnitudes);
        uint64_t words[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(words), texts.first_two);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(words + 2), texts.last_two);
        for (int k = 0; k < 4; ++k)
            expect_lane(words[k], lanes[k]);
    };
    for (long v = 0; v < limit; v += v < 100000 ? 1 : 97)
        check(v);
    // Each power of ten and the figure before it, where a digit is gained.
    for (long p = 1; p < limit; p *= 10) {
        check(p);
        check(p - 1);
        check(p * 9999 % limit);
    }
    check(limit - 1);
}
#endif

} // namespace
