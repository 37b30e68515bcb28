// Four tasks' arithmetic in the vector lanes against one task's at a time:
// the same figures to the last bit, or the four handed back to the one-task
// path (which alone says whether a task can be scheduled).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "sched/task_arithmetic.h"

namespace {

bool same_bits(const task_amounts& a, const task_amounts& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// pct, est, act and ot in hundredths, as their fields read.
task_inputs input(int32_t pct, int32_t est, int32_t act, int32_t ot, float rate, float eff,
                  bool adjust) {
    return {pct, est, act, ot, eff / 100, rate, adjust ? -1 : 0, 0};
}

// Figures as the fields give them (hundredths of up to 7 digits), with
// zeros, negatives and the largest often.
int32_t field_figure(std::mt19937& random) {
    switch (random() % 8) {
    case 0: return 0;
    case 1: return 9999999;
    case 2: return -static_cast<int32_t>(random() % 1000000);
    default: return static_cast<int32_t>(random() % 100000);
    }
}

float resource_figure(std::mt19937& random) {
    return single_of_field_hundredths(field_figure(random) % 100000);
}

// Each way the lanes can be taken on this processor: a group of four, and
// a whole table (lanes and hand-back alike).
struct lanes_path {
    const char* name;
    bool (*four)(const task_inputs*, const day_figures&, task_amounts*);
    bool (*every)(const task_inputs*, int, const day_figures&, task_amounts*);
};
std::vector<lanes_path> lanes_paths() {
    std::vector<lanes_path> paths;
#ifdef QUARN_LANES
    paths.push_back({"two-lane doubles", four_tasks_arithmetic<four_lanes::narrow_doubles>,
                     every_task_arithmetic_by<four_lanes::narrow_doubles>});
#endif
#ifdef QUARN_WIDE_LANES
    if (wide_lanes_usable)
        paths.push_back(
            {"four-lane doubles", four_tasks_arithmetic_wide, every_task_arithmetic_wide});
#endif
    return paths;
}

TEST(task_arithmetic, four_lanes_give_the_figures_of_one_task_at_a_time) {
    std::mt19937 random(5);
    const day_figures days[] = {{8.0, 0}, {7.5, 0}, {0.25, 0}, {24.0, 0}};
    std::vector<task_inputs> in;
    // Hand-picked: no hours worked, nothing complete, a percentage over
    // 100, an efficiency of 0 not applied, the largest figures.
    in.push_back(input(20, 50000, 3000, 1000, 45.0f, 85.0f, true));
    in.push_back(input(0, 1316, 0, 0, 45.0f, 100.0f, false));
    in.push_back(input(150, 1000, 2000, 0, 0.0f, 0.0f, false));
    in.push_back(input(1, 9999999, 9999999, 9999999, 999.99f, 0.01f, true));
    for (int i = 0; i < 40000; ++i) {
        const int32_t pct = field_figure(random) % 1000;
        const int32_t est = field_figure(random), act = field_figure(random);
        const int32_t ot = random() % 3 == 0 ? field_figure(random) : 0;
        in.push_back(input(pct, est, act, ot, resource_figure(random), resource_figure(random),
                           random() % 2 == 0));
    }
    for (const lanes_path& path : lanes_paths()) {
        SCOPED_TRACE(path.name);
        long vector_taken = 0;
        for (const day_figures& day : days) {
            for (size_t i = 0; i + 4 <= in.size(); i += 4) {
                task_amounts one[4]{};
                bool each_ok[4];
                for (int k = 0; k < 4; ++k)
                    each_ok[k] = task_arithmetic(in[i + k], day, one[k]);
                const bool all = each_ok[0] && each_ok[1] && each_ok[2] && each_ok[3];
                task_amounts four[4]{};
                if (path.four(&in[i], day, four)) {
                    ++vector_taken;
                    ASSERT_TRUE(all) << "the lanes took a task that cannot be scheduled, at " << i;
                    for (int k = 0; k < 4; ++k)
                        ASSERT_TRUE(same_bits(four[k], one[k])) << "task " << i + k;
                }
                task_amounts every[4]{};
                ASSERT_EQ(path.every(&in[i], 4, day, every), all);
                if (all) {
                    for (int k = 0; k < 4; ++k)
                        ASSERT_TRUE(same_bits(every[k], one[k])) << "task " << i + k;
                }
            }
        }
        // Most groups of four fit the lanes; the rest were handed back.
        EXPECT_GT(vector_taken, static_cast<long>(in.size() / 4));
    }
    // And the table as the pass takes it, in the widest lanes there are.
    for (size_t i = 0; i + 4 <= in.size(); i += 4) {
        task_amounts one[4]{}, every[4]{};
        bool all = true;
        for (int k = 0; k < 4; ++k)
            all = task_arithmetic(in[i + k], days[0], one[k]) && all;
        ASSERT_EQ(every_task_arithmetic(&in[i], 4, days[0], every), all);
        if (all) {
            for (int k = 0; k < 4; ++k)
                ASSERT_TRUE(same_bits(every[k], one[k])) << "task " << i + k;
        }
    }
}

TEST(task_arithmetic, lanes_hand_back_what_they_cannot_hold) {
    const day_figures day{8.0, 0};
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case: one unusual task among three plain ones.
    const task_inputs unusual[] = {
        input(0, 9999999, 0, 0, 1e7f, 100.0f, false),   // a cost past 2^31 hundredths
        input(0, 100, 0, 0, inf, 100.0f, false),
        input(50, 100, 1000, 0, nan, 100.0f, false),
        input(0, 1000, 0, 0, 45.0f, 0.0f, true),        // adjusted by an efficiency of 0
        input(0, 9999999, 0, 0, 0.0f, 0.0001f, true),   // days past 2^31 hundredths
    };
    const task_inputs plain = input(25, 10000, 2000, 0, 45.0f, 85.0f, true);
    for (const task_inputs& odd : unusual) {
        const task_inputs four[4] = {plain, odd, plain, plain};
        task_amounts one[4]{};
        bool all = true;
        for (int k = 0; k < 4; ++k)
            all = task_arithmetic(four[k], day, one[k]) && all;
        for (const lanes_path& path : lanes_paths()) {
            SCOPED_TRACE(path.name);
            task_amounts out[4]{};
            EXPECT_FALSE(path.four(four, day, out));
            ASSERT_EQ(path.every(four, 4, day, out), all);
            if (all) {
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(std::memcmp(&out[k], &one[k], sizeof out[k]), 0) << k;
            }
        }
        // And as the pass takes them.
        task_amounts out[4]{};
        ASSERT_EQ(every_task_arithmetic(four, 4, day, out), all);
        if (all) {
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(std::memcmp(&out[k], &one[k], sizeof out[k]), 0) << k;
        }
    }
}

} // namespace
