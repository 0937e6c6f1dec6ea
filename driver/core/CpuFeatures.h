// CpuFeatures.h - the processor features the vector kernels choose from.
#pragma once

#include <cstdint>

// Processor features the vector kernels choose from; filled once by DetectCpuFeatures at start-up.
extern bool cpuHasSsse3;
extern bool cpuHasSse41;
extern bool cpuHasAvx2;
extern uint32_t processorCount;

void DetectCpuFeatures();

// Processors the calling thread may run on (its affinity mask, which `taskset` and cgroup cpusets narrow and
// new threads inherit); the online count when the mask cannot be read. At least 1.
uint32_t AllowedCpuCount();

// The best instruction set the driver's own vector kernels use on this processor, as the start-up
// report names it ("avx2", "sse4.1", "ssee3", "sse2"), or nullptr when none applies.
const char* CpuKernelLevel();
