#include "sched/lanes.h"

#ifdef QUARN_WIDE_LANES
const bool wide_lanes_usable = [] {
    __builtin_cpu_init(); // this may run before the compiler's own start-up reading
    return __builtin_cpu_supports("avx") != 0;
}();
#endif
