#include "data/fields.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

int width_of(std::span<const char> field) {
    return static_cast<int>(field.size());
}

} // namespace

void set_text_field(std::span<char> field, const char* text) {
    size_t n = 0;
    while (n < field.size() && text[n] != '\0') {
        field[n] = text[n];
        ++n;
    }
    std::memset(field.data() + n, 0, field.size() - n);
}

int text_field_length(std::span<const char> field) {
    size_t n = 0;
    while (n < field.size() && field[n] != '\0')
        ++n;
    return static_cast<int>(n);
}

std::string text_field(std::span<const char> field) {
    return std::string(field.data(), static_cast<size_t>(text_field_length(field)));
}

long read_integer_field(std::span<const char> field) {
    int n = text_field_length(field);
    int i = 0;
    while (i < n && (field[i] == ' ' || field[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < n && (field[i] == '-' || field[i] == '+')) {
        negative = field[i] == '-';
        ++i;
    }
    long value = 0;
    while (i < n && field[i] >= '0' && field[i] <= '9') {
        value = value * 10 + (field[i] - '0');
        ++i;
    }
    return negative ? -value : value;
}

namespace {

// 10^n for the small n of field widths and implied decimals.
long ten_to(int n) {
    long m = 1;
    for (int i = 0; i < n; ++i)
        m *= 10;
    return m;
}

} // namespace

double read_decimal_field(std::span<const char> field, int decimals) {
    return static_cast<double>(read_integer_field(field)) /
           static_cast<double>(ten_to(decimals));
}

long field_max_digits(int width) {
    return ten_to(width) - 1;
}

long field_min_digits(int width) {
    // One position goes to the minus sign.
    return width <= 1 ? 0 : -field_max_digits(width - 1);
}

void write_decimal_field(std::span<char> field, int decimals, double value) {
    write_fixed_field(field, value * static_cast<double>(ten_to(decimals)));
}

void write_fixed_field(std::span<char> field, double scaled) {
    const int width = width_of(field);
    double hi = static_cast<double>(field_max_digits(width));
    double lo = static_cast<double>(field_min_digits(width));
    if (std::isnan(scaled)) scaled = 0.0;
    if (scaled > hi) scaled = hi;
    if (scaled < lo) scaled = lo;
    // Rounded as "%.0f" rounds; a negative value that rounds to zero keeps
    // its sign ("-0"). Done here rather than by the library's general float
    // formatter, whose tables would be a large part of the program's pages.
    const bool negative = std::signbit(scaled);
    const auto magnitude = static_cast<long>(nearest_whole_magnitude(std::fabs(scaled)));
    if (negative && magnitude == 0 && width >= 2) {
        std::memset(field.data(), ' ', static_cast<size_t>(width - 2));
        std::memcpy(field.data() + width - 2, "-0", 2);
        return;
    }
    // Rounding can still add a digit at the edge (999999.6 in 6 places): the
    // integer writer clamps it to the field.
    write_integer_field(field, negative ? -magnitude : magnitude);
}

void write_integer_field(std::span<char> field, long value) {
    const int width = width_of(field);
    if (value > field_max_digits(width)) value = field_max_digits(width);
    if (value < field_min_digits(width)) value = field_min_digits(width);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*ld", width, value);
    std::memcpy(field.data(), buf, field.size());
}

int16_t get_flag_word(const char* word) {
    auto lo = static_cast<uint8_t>(word[0]);
    auto hi = static_cast<uint8_t>(word[1]);
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

void set_flag_word(char* word, int16_t value) {
    auto v = static_cast<uint16_t>(value);
    word[0] = static_cast<char>(v & 0xFF);
    word[1] = static_cast<char>(v >> 8);
}
