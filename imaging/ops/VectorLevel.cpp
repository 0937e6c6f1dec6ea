// VectorLevel.cpp - the program's kernels follow the processor and the same instruction-set cap as the
// driver.
#include "imaging/ops/VectorLevel.h"

#include <cstdlib>
#include <cstring>

#include "driver/include/CpuLevel.h"

namespace {

// The levels below AVX2 that the cap may name; any other value (or none) leaves AVX2 to the processor.
constexpr const char* kBelowAvx2[] = {"sse2", "ssse3", "sse4.1"};

bool CappedBelowAvx2() {
    const char* cap = std::getenv(kCpuLevelVariable);
    if (!cap) return false;
    for (const char* level : kBelowAvx2)
        if (std::strcmp(cap, level) == 0) return true;
    return false;
}

}  // namespace

bool ProgramUsesAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2") && !CappedBelowAvx2();
    return avx2;
}
