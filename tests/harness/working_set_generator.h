// A seeded source of the odd field contents a task file can hold: numbers
// that are now and then blank, signed or cut by a NUL, dates that are now
// and then empty or impossible, labels from small pools so that they
// repeat. The engine's reference test fills whole working sets with it;
// the key fuzzer and the fuzz seeds make random task files with it.
#pragma once

#include <algorithm>
#include <cstring>
#include <random>
#include <span>
#include <string>

#include "data/fields.h"

// A seeded source of the odd field contents a file can hold.
class working_set_generator {
  public:
    explicit working_set_generator(unsigned seed) : random_(seed) {}

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    // A right-justified number of the field's width, now and then blanks,
    // NULs, a sign, a letter or digits after a NUL.
    void number(std::span<char> field, long low, long high) {
        const int kind = chance(odd_numbers) ? pick(0, 4) : 5;
        if (kind == 0) {
            std::memset(field.data(), 0, field.size());
        } else if (kind == 1) {
            std::memset(field.data(), ' ', field.size());
        } else if (kind == 2) {
            std::memset(field.data(), 0, field.size());
            field[field.size() - 1] = static_cast<char>('0' + pick(0, 9)); // digits after a NUL
        } else if (kind == 3 && field.size() > 1) {
            write_integer_field(field, -pick(0, 99));
        } else if (kind == 4) {
            write_integer_field(field, pick(0, 99));
            field[field.size() - 1] = 'x';
        } else {
            write_integer_field(
                field, std::uniform_int_distribution<long>(low, high)(random_));
        }
    }

    // A date of the years around `year`, or now and then an impossible,
    // empty, blank or unwindowed one.
    void date(char* field, int year, int years_later = 3) {
        const int kind = chance(odd_dates) ? pick(0, 3) : 4;
        if (kind == 0) {
            std::memset(field, 0, 6);
        } else if (kind == 1) {
            std::memset(field, ' ', 6);
        } else if (kind == 2) {
            write(field, pick(0, 99), pick(0, 99), pick(0, 99));
        } else if (kind == 3) {
            write(field, pick(1, 12), pick(1, 31), pick(70, 79)); // 2070s
        } else {
            const int y = std::clamp(year + pick(-1, years_later), 1980, 2079);
            write(field, pick(1, 12), pick(1, 28), y % 100);
        }
    }

    // A label of a small pool, so that labels repeat; now and then with
    // bytes after its end that a comparison up to the end must pass over.
    void label(std::span<char> field, char prefix, int pool) {
        std::string text(1, prefix);
        text += std::to_string(pick(0, pool - 1));
        set_text_field(field, text.c_str());
        if (chance(10)) field[field.size() - 1] = static_cast<char>('a' + pick(0, 25));
    }

    static void write(char* field, int mm, int dd, int yy) {
        const int parts[3] = {mm, dd, yy};
        for (int i = 0; i < 3; ++i) {
            field[2 * i] = static_cast<char>('0' + parts[i] / 10);
            field[2 * i + 1] = static_cast<char>('0' + parts[i] % 10);
        }
    }

    int odd_dates = 4;   // percent of the dates that are empty, blank or odd
    int odd_numbers = 4; // percent of the numbers that are blank, signed or odd

  private:
    std::mt19937 random_;
};
