// CpuFeatures.cpp - detects the processor count and vector instruction sets at start-up.
#include "driver/core/CpuFeatures.h"

#include <sched.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

bool cpuHasSsse3 = false;
bool cpuHasSse41 = false;
bool cpuHasAvx2 = false;
uint32_t processorCount = 0;

void DetectCpuFeatures() {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    processorCount = online > 0 ? static_cast<uint32_t>(online) : 1u;
#if defined(__x86_64__) || defined(__i386__)
    const unsigned highest = __get_cpuid_max(0, nullptr);
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (highest >= 1) {
        __cpuid_count(1, 0, a, b, c, d);
        cpuHasSsse3 = (c >> 9) & 1u;
        cpuHasSse41 = (c >> 19) & 1u;
    }
    // The compiler's check also asks whether the system saves the wide registers on a switch, which the
    // instruction-set bit alone does not tell.
    __builtin_cpu_init();
    cpuHasAvx2 = highest >= 7 && __builtin_cpu_supports("avx2");
#endif
}

uint32_t AllowedCpuCount() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
        const int allowed = CPU_COUNT(&mask);
        if (allowed > 0) return static_cast<uint32_t>(allowed);
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<uint32_t>(online) : 1u;
}

const char* CpuKernelLevel() {
    if (cpuHasAvx2) return "avx2";
    if (cpuHasSse41) return "sse4.1";
    if (cpuHasSsse3) return "ssee3";
#if defined(__x86_64__)
    return "sse2";  // part of every x86-64 processor
#else
    return nullptr;
#endif
}
