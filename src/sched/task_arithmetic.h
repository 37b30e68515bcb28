// A task's costs, remaining hours and working days, worked out from what
// its record and its resource hold: one task at a time, and on x86-64 four
// tasks at a time in the lanes of the vector registers, with the same
// single- and double-precision steps, so the same figures to the last bit.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "sched/dates.h"
#include "sched/figure_fields.h"
#include "sched/lanes.h"

// The hours of a working day and today's day number, taken once per pass.
struct day_figures {
    double hours;
    int32_t today;
};

// What the arithmetic takes from the task record and its resource: the
// task's figures as their fields read, in hundredths, and the resource's in
// single precision. Two halves of four, so that four tasks' inputs turn
// into one register per figure.
struct task_inputs {
    int32_t pct, est, act, ot; // hundredths (the percentage: hundredths of the whole)
    // The resource's efficiency divided by 100 (a percentage of at least
    // 0.01 or none at all, so 0 only for an efficiency of 0), and its rate.
    float efficiency, rate;
    int32_t adjust; // all bits set when the hours are adjusted for efficiency
    int32_t age;
};
static_assert(sizeof(task_inputs) == 32);

// What it gives: the figures written, in single precision, and the working
// days the remaining hours take.
struct task_amounts {
    float predicted, final_cost, incurred, remaining;
    double days;
    // The same four figures in hundredths, rounded as their fields show
    // them, or -1 when the field needs its general writer: a sign bit, or
    // more than the field holds (a NaN among them).
    int32_t shown[4];
};
static_assert(sizeof(task_amounts) == 40);

// The hundredths a field of W bytes shows for `figure`, or -1 as above.
template <size_t W> inline int32_t shown_hundredths(float figure) {
    return static_cast<int32_t>(usual_magnitude<W>(figure * 100));
}

// Hours, rates, percentages and costs are single precision and the day
// count double, exactly as the stored figures have always been computed:
// the precision shows in the stored files (13.16 hours at 8.00 hours a day
// are 1.64 days in single precision, 1.65 in double). False when the hours
// are to be adjusted by an efficiency of 0.
[[gnu::always_inline]] inline bool task_arithmetic(const task_inputs& in, const day_figures& day,
                                                   task_amounts& out) {
    const float rate = in.rate;
    const float pct = single_of_field_hundredths(in.pct);
    const float est = single_of_field_hundredths(in.est);
    const float worked = single_of_field_hundredths(in.act) + single_of_field_hundredths(in.ot);

    const float predicted = to_cents_single(rate * est);
    float remaining;
    float incurred;
    float final_cost;
    if (worked > 0 && pct > 0) {
        remaining = worked / pct - worked;
        incurred = to_cents_single(rate * worked);
        final_cost = rate * worked / pct;
    } else {
        remaining = est;
        incurred = 0;
        final_cost = predicted;
    }
    final_cost = to_cents_single(final_cost);

    if (in.adjust) {
        if (in.efficiency == 0) return false;
        remaining = remaining / in.efficiency;
    }
    remaining = to_cents_single(remaining);

    out.days = to_cents(remaining / day.hours);
    out.predicted = predicted;
    out.final_cost = final_cost;
    out.incurred = incurred;
    out.remaining = remaining;
    out.shown[0] = shown_hundredths<7>(predicted);
    out.shown[1] = shown_hundredths<7>(final_cost);
    out.shown[2] = shown_hundredths<7>(incurred);
    out.shown[3] = shown_hundredths<6>(remaining);
    return true;
}

#ifdef QUARN_LANES
namespace four_lanes {

// floor((x + 0.005) x 100) in both lanes, as dates_detail::hundredths_below;
// `in_range` is cleared when a lane lies outside what a 32-bit conversion
// holds (a NaN or an infinity among them), which the one-task path takes.
inline __m128d hundredths_below(__m128d x, bool& in_range) {
    const __m128d scaled = _mm_mul_pd(_mm_add_pd(x, _mm_set1_pd(0.005)), _mm_set1_pd(100.0));
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), scaled);
    // Below 2^31 - 1, so that the floor is above -2^31 and below 2^31.
    in_range &= _mm_movemask_pd(_mm_cmplt_pd(magnitude, _mm_set1_pd(2147483647.0))) == 3;
    const __m128d t = _mm_cvtepi32_pd(_mm_cvttpd_epi32(scaled));
    return _mm_sub_pd(t, _mm_and_pd(_mm_cmpgt_pd(t, scaled), _mm_set1_pd(1.0)));
}

// The double-precision steps of four tasks, in two registers of two lanes
// (SSE2, every x86-64 processor).
struct narrow_doubles {
    // The figures of four fields, in hundredths, in single precision.
    [[gnu::always_inline]] static __m128 figures(__m128i hundredths) {
        return single_of_hundredths(hundredths);
    }

    // to_cents_single of four single-precision figures, each widened to
    // double (every floor here is below 2^31 in magnitude).
    [[gnu::always_inline]] static __m128 cents_single(__m128 x, bool& in_range) {
        return single_of_hundredths(
            hundredths_below(_mm_cvtps_pd(x), in_range),
            hundredths_below(_mm_cvtps_pd(_mm_movehl_ps(x, x)), in_range));
    }

    // to_cents of four remaining hours, widened to double, by the hours of
    // a day: the first two tasks' days into `low`, the last two's into
    // `high`.
    [[gnu::always_inline]] static void days(__m128 remaining, double hours, bool& in_range,
                                            __m128d& low, __m128d& high) {
        const __m128d per_day = _mm_set1_pd(hours);
        const auto days_of = [&](__m128 two) {
            const __m128d whole =
                hundredths_below(_mm_div_pd(_mm_cvtps_pd(two), per_day), in_range);
            return _mm_div_pd(whole, _mm_set1_pd(100.0));
        };
        low = days_of(remaining);
        high = days_of(_mm_movehl_ps(remaining, remaining));
    }
};

#ifdef QUARN_WIDE_LANES
// The same steps in one register of four doubles (AVX), taken only where
// the processor has it: the same operations, so the same figures. Each
// compiled for AVX, and inlined only into code compiled for it.
struct wide_doubles {
    [[gnu::target("avx")]] static __m256d hundredths_below(__m256d x, bool& in_range) {
        const __m256d scaled =
            _mm256_mul_pd(_mm256_add_pd(x, _mm256_set1_pd(0.005)), _mm256_set1_pd(100.0));
        const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), scaled);
        in_range &= _mm256_movemask_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(2147483647.0),
                                                     _CMP_LT_OS)) == 0xF;
        // Below 2^31 in magnitude, the floor of the 32-bit conversion.
        return _mm256_floor_pd(scaled);
    }
    [[gnu::target("avx")]] static __m128 figures(__m128i hundredths) {
        return _mm256_cvtpd_ps(
            _mm256_mul_pd(_mm256_cvtepi32_pd(hundredths), _mm256_set1_pd(0.01)));
    }
    [[gnu::target("avx")]] static __m128 cents_single(__m128 x, bool& in_range) {
        return _mm256_cvtpd_ps(_mm256_mul_pd(hundredths_below(_mm256_cvtps_pd(x), in_range),
                                             _mm256_set1_pd(0.01)));
    }
    [[gnu::target("avx")]] static void days(__m128 remaining, double hours, bool& in_range,
                                            __m128d& low, __m128d& high) {
        const __m256d whole = hundredths_below(
            _mm256_div_pd(_mm256_cvtps_pd(remaining), _mm256_set1_pd(hours)), in_range);
        const __m256d four = _mm256_div_pd(whole, _mm256_set1_pd(100.0));
        low = _mm256_castpd256_pd128(four);
        high = _mm256_extractf128_pd(four, 1);
    }
};
#endif

// shown_hundredths of four figures in a field of W bytes: a product in
// single precision, which widens exactly to the double the one-task path
// rounds, and both round in the processor's mode, to nearest.
template <size_t W> inline __m128i shown_hundredths(__m128 figures) {
    constexpr auto most = static_cast<float>(figure_detail::powers_of_ten[W] - 1);
    const __m128 scaled = _mm_mul_ps(figures, _mm_set1_ps(100.0f));
    const __m128i no_sign = _mm_cmpgt_epi32(_mm_castps_si128(scaled), _mm_set1_epi32(-1));
    const __m128i usual =
        _mm_and_si128(no_sign, _mm_castps_si128(_mm_cmplt_ps(scaled, _mm_set1_ps(most))));
    return _mm_or_si128(_mm_and_si128(usual, _mm_cvtps_epi32(scaled)),
                        _mm_andnot_si128(usual, _mm_set1_epi32(-1)));
}

inline __m128 choose(__m128 mask, __m128 if_set, __m128 if_clear) {
    return _mm_or_ps(_mm_and_ps(mask, if_set), _mm_andnot_ps(mask, if_clear));
}

} // namespace four_lanes

// task_arithmetic for G groups of four tasks, in[0..4G-1] into
// out[0..4G-1]. ok[g] is false, with nothing of group g written, when one
// of its four needs the one-task path: a figure too large (or not a number)
// for a lane, or hours adjusted by an efficiency of 0. Every lane takes both
// branches of the one-task path, and the one its task takes is kept. Each
// step is taken for every group before the next, so that the groups' long
// chains of divisions and roundings run side by side.
template <class Doubles, int G>
inline void lanes_arithmetic(const task_inputs* in, const day_figures& day, task_amounts* out,
                             bool (&ok)[G]) {
    using namespace four_lanes;
    __m128 pct[G], est[G], worked[G], efficiency[G], rate[G], adjust[G];
    __m128 predicted[G], incurred[G], final_cost[G], remaining[G];
    __m128d days_01[G], days_23[G];
    const __m128 zero = _mm_setzero_ps();
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g) {
        // Four tasks' halves as one register per figure.
        const task_inputs* const four = in + 4 * g;
        __m128 p = _mm_loadu_ps(reinterpret_cast<const float*>(&four[0].pct));
        __m128 e = _mm_loadu_ps(reinterpret_cast<const float*>(&four[1].pct));
        __m128 a = _mm_loadu_ps(reinterpret_cast<const float*>(&four[2].pct));
        __m128 o = _mm_loadu_ps(reinterpret_cast<const float*>(&four[3].pct));
        _MM_TRANSPOSE4_PS(p, e, a, o);
        __m128 f = _mm_loadu_ps(&four[0].efficiency);
        __m128 r = _mm_loadu_ps(&four[1].efficiency);
        __m128 j = _mm_loadu_ps(&four[2].efficiency);
        __m128 age = _mm_loadu_ps(&four[3].efficiency);
        _MM_TRANSPOSE4_PS(f, r, j, age);
        pct[g] = Doubles::figures(_mm_castps_si128(p));
        est[g] = Doubles::figures(_mm_castps_si128(e));
        worked[g] = _mm_add_ps(Doubles::figures(_mm_castps_si128(a)),
                               Doubles::figures(_mm_castps_si128(o)));
        efficiency[g] = f;
        rate[g] = r;
        adjust[g] = j;
        ok[g] = _mm_movemask_ps(_mm_and_ps(j, _mm_cmpeq_ps(f, zero))) == 0;
    }
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g) {
        predicted[g] = Doubles::cents_single(_mm_mul_ps(rate[g], est[g]), ok[g]);
        const __m128 worked_so_far =
            _mm_and_ps(_mm_cmplt_ps(zero, worked[g]), _mm_cmplt_ps(zero, pct[g]));
        const __m128 rate_worked = _mm_mul_ps(rate[g], worked[g]);
        remaining[g] = choose(worked_so_far,
                              _mm_sub_ps(_mm_div_ps(worked[g], pct[g]), worked[g]), est[g]);
        incurred[g] = Doubles::cents_single(_mm_and_ps(worked_so_far, rate_worked), ok[g]);
        final_cost[g] = Doubles::cents_single(
            choose(worked_so_far, _mm_div_ps(rate_worked, pct[g]), predicted[g]), ok[g]);
    }
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g) {
        const __m128 adjusted = _mm_div_ps(remaining[g], efficiency[g]);
        remaining[g] = Doubles::cents_single(choose(adjust[g], adjusted, remaining[g]), ok[g]);
    }
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g)
        Doubles::days(remaining[g], day.hours, ok[g], days_01[g], days_23[g]);
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g) {
        if (!ok[g]) continue;
        // Back to one row of four figures per task.
        task_amounts* const four = out + 4 * g;
        __m128 row0 = predicted[g], row1 = final_cost[g], row2 = incurred[g],
               row3 = remaining[g];
        _MM_TRANSPOSE4_PS(row0, row1, row2, row3);
        _mm_storeu_ps(&four[0].predicted, row0);
        _mm_storeu_ps(&four[1].predicted, row1);
        _mm_storeu_ps(&four[2].predicted, row2);
        _mm_storeu_ps(&four[3].predicted, row3);
        __m128 shown0 = _mm_castsi128_ps(shown_hundredths<7>(predicted[g]));
        __m128 shown1 = _mm_castsi128_ps(shown_hundredths<7>(final_cost[g]));
        __m128 shown2 = _mm_castsi128_ps(shown_hundredths<7>(incurred[g]));
        __m128 shown3 = _mm_castsi128_ps(shown_hundredths<6>(remaining[g]));
        _MM_TRANSPOSE4_PS(shown0, shown1, shown2, shown3);
        _mm_storeu_ps(reinterpret_cast<float*>(four[0].shown), shown0);
        _mm_storeu_ps(reinterpret_cast<float*>(four[1].shown), shown1);
        _mm_storeu_ps(reinterpret_cast<float*>(four[2].shown), shown2);
        _mm_storeu_ps(reinterpret_cast<float*>(four[3].shown), shown3);
        _mm_storel_pd(&four[0].days, days_01[g]);
        _mm_storeh_pd(&four[1].days, days_01[g]);
        _mm_storel_pd(&four[2].days, days_23[g]);
        _mm_storeh_pd(&four[3].days, days_23[g]);
    }
}

// One group of four: false, with nothing written, when one of the four
// needs the one-task path.
template <class Doubles = four_lanes::narrow_doubles>
inline bool four_tasks_arithmetic(const task_inputs* in, const day_figures& day,
                                  task_amounts* out) {
    bool ok[1];
    lanes_arithmetic<Doubles, 1>(in, day, out, ok);
    return ok[0];
}
using usual_doubles = four_lanes::narrow_doubles;
#else
struct usual_doubles {};
#endif

// task_arithmetic for in[0..count-1], four at a time where the lanes can
// take them, their double-precision steps taken by `Doubles`. False when a
// task cannot be scheduled.
template <class Doubles>
inline bool every_task_arithmetic_by(const task_inputs* in, int count, const day_figures& day,
                                     task_amounts* out) {
    int i = 0;
#ifdef QUARN_LANES
    // Two groups of four at a time, then one.
    const auto one_by_one = [&](int first) {
        for (int k = first; k < first + 4; ++k)
            if (!task_arithmetic(in[k], day, out[k])) return false;
        return true;
    };
    for (; i + 8 <= count; i += 8) {
        bool ok[2];
        lanes_arithmetic<Doubles, 2>(in + i, day, out + i, ok);
        if ((!ok[0] && !one_by_one(i)) || (!ok[1] && !one_by_one(i + 4))) return false;
    }
    for (; i + 4 <= count; i += 4)
        if (!four_tasks_arithmetic<Doubles>(in + i, day, out + i) && !one_by_one(i))
            return false;
#endif
    for (; i < count; ++i)
        if (!task_arithmetic(in[i], day, out[i])) return false;
    return true;
}

#ifdef QUARN_WIDE_LANES
// The same in the wide lanes, and one group of four in them: only where
// wide_lanes_usable.
bool every_task_arithmetic_wide(const task_inputs* in, int count, const day_figures& day,
                                task_amounts* out);
bool four_tasks_arithmetic_wide(const task_inputs* in, const day_figures& day, task_amounts* out);
#endif

// every_task_arithmetic_by in the widest lanes the processor has.
inline bool every_task_arithmetic(const task_inputs* in, int count, const day_figures& day,
                                  task_amounts* out) {
#ifdef QUARN_WIDE_LANES
    if (wide_lanes_usable) return every_task_arithmetic_wide(in, count, day, out);
#endif
    return every_task_arithmetic_by<usual_doubles>(in, count, day, out);
}
