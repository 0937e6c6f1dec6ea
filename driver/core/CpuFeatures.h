// CpuFeatures.h - the processor features the vector kernels choose from.
#pragma once

#include <cstdint>

#include "driver/include/CpuLevel.h"

// Processor features the vector kernels choose from; filled once by DetectCpuFeatures at start-up.
// AVX-512 stands for its F, BW, VL and DQ parts together; VBMI comes only with them.
extern bool cpuHasSsse3;
extern bool cpuHasSse41;
extern bool cpuHasAvx2;
extern bool cpuHasAvx512;
extern bool cpuHasAvx512Vbmi;
extern uint32_t processorCount;

// kCpuLevelVariable caps the instruction sets the kernels use, so that one processor runs and measures
// each path.

// Detects the features, then clears those above the cap that kCpuLevelVariable names.
void DetectCpuFeatures();

// Processors the calling thread may run on (its affinity mask, which `taskset` and cgroup cpusets narrow and
// new threads inherit); the online count when the mask cannot be read. At least 1.
uint32_t AllowedCpuCount();

// The best instruction set the driver's own vector kernels use on this processor, as the start-up
// report names it ("avx512", "avx2", "sse4.1", "ssee3", "sse2"), or nullptr when none applies.
const char* CpuKernelLevel();
