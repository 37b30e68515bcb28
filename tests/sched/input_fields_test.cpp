// A task's input fields read sixteen bytes at a time against each field
// through its own reader: the same figures and entry date for every text,
// the ones the fast reading takes and the ones it leaves to the readers.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "sched/input_fields.h"

namespace {

template <size_t W> void put(char (&field)[W], const std::string& text) {
    std::memset(field, 0, W);
    std::memcpy(field, text.data(), std::min(W, text.size()));
}

void expect_as_one_by_one(const task_rec& task, const std::string& what) {
    task_field_values fast{}, one{};
    read_task_fields(task, fast);
    read_fields_one_by_one(task, one);
    EXPECT_EQ(fast.act, one.act) << what;
    EXPECT_EQ(fast.ot, one.ot) << what;
    EXPECT_EQ(fast.pct, one.pct) << what;
    EXPECT_EQ(fast.est, one.est) << what;
    ASSERT_EQ(fast.entered_known, one.entered_known) << what;
    if (one.entered_known) {
        EXPECT_EQ(fast.entered, one.entered) << what;
    }
}

// Texts a figure field meets: empty, blanks, right-justified digits, and
// every kind the fast reading must leave alone (a NUL after a digit or a
// blank, digits after a NUL, a blank among digits, signs, tabs, letters).
const std::string figure_texts[] = {
    std::string(6, '\0'), "      ", "  4000", "999999", "000000", "     0", "12    ",
    " 12 34", "-12", "  -1.5", "12", std::string(" \0  12", 6), std::string("\0 4000", 6),
    std::string("  12\0\0", 6), "\t  123", "  12a4", "+   12", "1",
};

// Entry dates: real days, days a month does not have, and texts only the
// piece reader takes (blanks, single digits, NULs, signs).
const std::string date_texts[] = {
    "120189", "022992", "022993", "022900", "123179", "010180", "133189", "003189", "120089",
    "043189", "      ", std::string(6, '\0'), "1 1 90", " 11590", "12-189", "12018",
    std::string("1201\089", 6), "999999", "000000",
};

TEST(input_fields, every_text_reads_as_its_own_reader_reads_it) {
    task_rec task{};
    // Each text in each field, the others plain.
    put(task.act_working_hours, "  4000");
    put(task.ot_working_hours, "   100");
    put(task.percent_complete, " 20");
    put(task.est_working_hours, " 50000");
    put(task.date_entered, "120189");
    for (const std::string& text : figure_texts) {
        for (auto field : {&task_rec::act_working_hours, &task_rec::ot_working_hours,
                           &task_rec::est_working_hours}) {
            task_rec t = task;
            put(t.*field, text);
            expect_as_one_by_one(t, "six-byte field: '" + text + "'");
        }
        task_rec t = task;
        put(t.percent_complete, text);
        expect_as_one_by_one(t, "percentage: '" + text + "'");
    }
    for (const std::string& text : date_texts) {
        task_rec t = task;
        put(t.date_entered, text);
        expect_as_one_by_one(t, "entry date: '" + text + "'");
    }
}

// The bytes beside the runs (the commit date after the percentage, the
// results after the estimate, the completion date before the entry date)
// are no part of any field: a digit, a blank or a NUL there changes nothing.
TEST(input_fields, the_bytes_beside_the_fields_are_no_part_of_them) {
    for (const char beside : {'\0', ' ', '7', '-'}) {
        task_rec task{};
        put(task.act_working_hours, "   300");
        put(task.ot_working_hours, "      ");
        put(task.percent_complete, "  5");
        put(task.est_working_hours, " 1200");
        put(task.date_entered, "070490");
        std::memset(task.commit_date, beside, sizeof task.commit_date);
        std::memset(task.actual_completion, beside, sizeof task.actual_completion);
        std::memset(task.adj_hrs_remaining, beside, sizeof task.adj_hrs_remaining);
        expect_as_one_by_one(task, std::string("beside: ") + beside);
    }
}

// Random bytes from the characters that matter, in every field at once.
TEST(input_fields, random_texts_read_as_their_own_readers_read_them) {
    std::mt19937 random(12);
    const char alphabet[] = {'0', '1', '5', '9', ' ', ' ', '\0', '-', '+', 'a', '\t', '.'};
    const auto fill = [&](char* bytes, size_t n) {
        // Mostly plain texts, so that both ways are taken often.
        const int kind = static_cast<int>(random() % 4);
        for (size_t i = 0; i < n; ++i) {
            char c = alphabet[random() % sizeof alphabet];
            if (kind == 0) c = static_cast<char>('0' + random() % 10);
            if (kind == 1) c = i < random() % (n + 1) ? ' ' : static_cast<char>('0' + random() % 10);
            bytes[i] = c;
        }
    };
    for (int round = 0; round < 200000; ++round) {
        task_rec task{};
        fill(task.act_working_hours, 6);
        fill(task.ot_working_hours, 6);
        fill(task.percent_complete, 3);
        fill(task.est_working_hours, 6);
        fill(task.date_entered, 6);
        fill(task.commit_date, 6);
        fill(task.adj_hrs_remaining, 6);
        expect_as_one_by_one(task, "round " + std::to_string(round));
        if (testing::Test::HasFailure()) break;
    }
}

} // namespace
