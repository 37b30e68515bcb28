// The arithmetic of a project roll-up: the sums over the costs the task
// pass hands over.
#pragma once

#include "sched/dates.h"
#include "sched/lanes.h"
#include "sched/task_pass.h"

// The three costs of linked tasks as the pass gives them, each taken to
// single precision as single_of_hundredths does and summed in link order.
// The pass's hundredths are 32-bit, below 2^31 in size, where the product
// with 0.01 is that function's own path. On x86-64 the three sums are
// lanes of one register: the same double products, the same roundings to
// single precision and the same single-precision additions, lane by lane.
class pass_cost_sums {
  public:
#ifdef QUARN_LANES
    void add(const task_pass::costs& c) {
        static_assert(sizeof c == 12);
        const __m128i first_two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&c));
        const __m128i third = _mm_cvtsi32_si128(c.final_cost);
        sums_ = _mm_add_ps(sums_,
                           four_lanes::single_of_hundredths(_mm_unpacklo_epi64(first_two, third)));
    }
    void take(float& predicted, float& incurred, float& final_cost) const {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, sums_);
        predicted = lanes[0];
        incurred = lanes[1];
        final_cost = lanes[2];
    }

  private:
    __m128 sums_ = _mm_setzero_ps();
#else
    void add(const task_pass::costs& c) {
        predicted_ += single_of_hundredths(c.predicted);
        incurred_ += single_of_hundredths(c.incurred);
        final_cost_ += single_of_hundredths(c.final_cost);
    }
    void take(float& predicted, float& incurred, float& final_cost) const {
        predicted = predicted_;
        incurred = incurred_;
        final_cost = final_cost_;
    }

  private:
    float predicted_ = 0, incurred_ = 0, final_cost_ = 0;
#endif
};
