#include "sched/task_arithmetic.h"

#ifdef QUARN_WIDE_LANES
// Compiled for AVX, every step inlined into these two, so that the wide
// steps are taken in AVX code; called only where the processor has it.
[[gnu::target("avx"), gnu::flatten]] bool every_task_arithmetic_wide(const task_inputs* in,
                                                                    int count,
                                                                    const day_figures& day,
                                                                    task_amounts* out) {
    return every_task_arithmetic_by<four_lanes::wide_doubles>(in, count, day, out);
}

[[gnu::target("avx"), gnu::flatten]] bool four_tasks_arithmetic_wide(const task_inputs* in,
                                                                    const day_figures& day,
                                                                    task_amounts* out) {
    return four_tasks_arithmetic<four_lanes::wide_doubles>(in, day, out);
}
#endif
