// CpuFeatures.cpp - detects the processor count and vector instruction sets at start-up.
#include "driver/core/CpuFeatures.h"

#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

// Fills global feature flags and answers questions from them. DetectCpuFeatures has to run before
// the flags or CpuKernelLevel are used; until then every flag is false. It takes the processor's
// own report first and applies the cap from the environment last, and the cap can only clear
// flags. AllowedCpuCount stands apart: it asks the system afresh on each call.
bool cpuHasSsse3 = false;
bool cpuHasSse41 = false;
bool cpuHasAvx2 = false;
bool cpuHasAvx512 = false;
bool cpuHasAvx512Vbmi = false;
uint32_t processorCount = 0;

namespace {

// The instruction-set levels a cap names, lowest first.
enum CpuLevel { kLevelSse2, kLevelSsse3, kLevelSse41, kLevelAvx2, kLevelAvx512 };

void ApplyCpuLevelCap() {
    const char* cap = std::getenv(kCpuLevelVariable);
    if (!cap) return;
    static const char* const kNames[] = {"sse2", "ssse3", "sse4.1", "avx2", "avx512"};
    int level = -1;
    for (int i = 0; i <= kLevelAvx512; ++i)
        if (std::strcmp(cap, kNames[i]) == 0) level = i;
    // An unknown name leaves the detected flags alone.
    if (level < 0) return;
    // A cap clears each level above it: "sse4.1" turns off AVX-512 and AVX2 and keeps the rest.
    if (level < kLevelAvx512) cpuHasAvx512 = cpuHasAvx512Vbmi = false;
    if (level < kLevelAvx2) cpuHasAvx2 = false;
    if (level < kLevelSse41) cpuHasSse41 = false;
    if (level < kLevelSsse3) cpuHasSsse3 = false;
}

}  // namespace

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
    // Requiring AVX2 as well keeps the levels nested, as the cap and CpuKernelLevel expect.
    cpuHasAvx512 = cpuHasAvx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
    cpuHasAvx512Vbmi = cpuHasAvx512 && __builtin_cpu_supports("avx512vbmi");
#endif
    ApplyCpuLevelCap();
}

uint32_t AllowedCpuCount() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    // This fails when the system has more processors than cpu_set_t can hold, hence the fallback
    // below.
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
        const int allowed = CPU_COUNT(&mask);
        if (allowed > 0) return static_cast<uint32_t>(allowed);
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<uint32_t>(online) : 1u;
}

// Tests from the highest level down, so the first flag set gives the answer, with any cap already
// applied.
const char* CpuKernelLevel() {
    if (cpuHasAvx512) return "avx512";
    if (cpuHasAvx2) return "avx2";
    if (cpuHasSse41) return "sse4.1";
    if (cpuHasSsse3) return "ssee3";
#if defined(__x86_64__)
    return "sse2";  // part of every x86-64 processor
#else
    return nullptr;
#endif
}
