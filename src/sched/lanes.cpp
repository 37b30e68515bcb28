#include "sched/lanes.h"

#ifdef QUARN_WIDE_LANES
#include <cpuid.h>

namespace {

// AVX as the processor reports it, and the system saving the wide
// registers (XCR0 holds both the SSE and the AVX state) when it switches
// programs. Asked of the processor directly: the compiler's own reading
// of the processor's features lies at the far end of the program's code,
// a block of pages start-up would otherwise touch for this alone.
bool processor_has_avx() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
    if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) return false;
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (low & 0x6) == 0x6;
}

} // namespace

const bool wide_lanes_usable = processor_has_avx();
#endif
