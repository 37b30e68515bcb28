/*
 * Checks that pass_cost_sums adds up task_pass costs to exactly the single-precision totals of a
 * plain loop. Both accumulators get the same costs in the same order, and their three totals are
 * then compared bit by bit. Hand-picked lists cover the edges; 2000 generated ones vary the length
 * and the size of the costs.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "sched/project_sums.h"

namespace {

// The roll-up's own arithmetic, one cost after another.
struct scalar_sums {
    // Each addition rounds to single precision, so the order of the costs is part of the result,
    // and wider totals here could differ in the last bits.
    float predicted = 0, incurred = 0, final_cost = 0;
    void add(const task_pass::costs& c) {
        predicted += single_of_hundredths(c.predicted);
        incurred += single_of_hundredths(c.incurred);
        final_cost += single_of_hundredths(c.final_cost);
    }
};

void expect_same_bits(const std::vector<task_pass::costs>& costs) {
    scalar_sums want;
    pass_cost_sums got;
    for (const auto& c : costs) {
        want.add(c);
        got.add(c);
    }
    // An empty list must give 0, so the -1 exposes a total that take() leaves unwritten.
    float predicted = -1, incurred = -1, final_cost = -1;
    got.take(predicted, incurred, final_cost);
    // Bits, not values: -0 against 0 and the last bit of a long sum count.
    EXPECT_EQ(std::bit_cast<uint32_t>(predicted), std::bit_cast<uint32_t>(want.predicted));
    EXPECT_EQ(std::bit_cast<uint32_t>(incurred), std::bit_cast<uint32_t>(want.incurred));
    EXPECT_EQ(std::bit_cast<uint32_t>(final_cost), std::bit_cast<uint32_t>(want.final_cost));
}

} // namespace

TEST(project_sums, lanes_sum_as_the_one_cost_at_a_time_path) {
    constexpr int32_t lo = std::numeric_limits<int32_t>::min();
    constexpr int32_t hi = std::numeric_limits<int32_t>::max();
    // Nothing linked, the extremes of the pass's hundredths, signs that
    // cancel to zero, and sums whose single-precision rounding drops cents.
    const std::vector<std::vector<task_pass::costs>> cases = {
        {},
        {{0, 0, 0}},
        {{lo, hi, -1}, {hi, lo, 1}},
        {{-5, 5, -5}, {5, -5, 5}},
        {{1, 1, 1}, {999999999, 16777217, 333}, {1, 1, 1}},
        {{hi, hi, hi}, {hi, hi, hi}, {hi, hi, hi}},
    };
    for (const auto& c : cases)
        expect_same_bits(c);

    std::mt19937 random(12);
    std::uniform_int_distribution<int32_t> any(lo, hi);
    std::uniform_int_distribution<int32_t> usual(-100000, 5000000);
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 22. As 23 is odd, each length meets both kinds of round: 5 costs
        // come up in round 5 (full range) and round 28 (usual range).
        std::vector<task_pass::costs> costs(static_cast<size_t>(round % 23));
        for (auto& c : costs)
            c = round % 2 ? task_pass::costs{any(random), any(random), any(random)}
                          : task_pass::costs{usual(random), usual(random), usual(random)};
        expect_same_bits(costs);
    }
}
