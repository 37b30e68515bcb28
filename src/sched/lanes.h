// The vector lanes some loops of a Calc use on x86-64: SSE2, which every
// x86-64 processor has, so nothing is checked at run time; and for the
// task arithmetic's double-precision steps, where the processor has AVX,
// registers of four doubles. Elsewhere those loops take one figure at a
// time, the path the lanes are tested against.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QUARN_LANES 1
#define QUARN_WIDE_LANES 1

// Whether the processor (and the system, which saves the wide registers)
// has AVX, read once at start-up.
extern const bool wide_lanes_usable;

namespace four_lanes {

// Whole hundredths in two pairs of doubles divided by 100 and taken to
// single precision as one register of four, as single_of_hundredths takes
// them below 2^31: the product with 0.01.
inline __m128 single_of_hundredths(__m128d low, __m128d high) {
    const __m128d hundredth = _mm_set1_pd(0.01);
    return _mm_movelh_ps(_mm_cvtpd_ps(_mm_mul_pd(low, hundredth)),
                         _mm_cvtpd_ps(_mm_mul_pd(high, hundredth)));
}

// The same for four 32-bit figures.
inline __m128 single_of_hundredths(__m128i figures) {
    return single_of_hundredths(_mm_cvtepi32_pd(figures),
                                _mm_cvtepi32_pd(_mm_unpackhi_epi64(figures, figures)));
}

} // namespace four_lanes
#endif
