// AllowedCpus.h - the processors a benchmark may run on, printed beside each of its ratios.
#pragma once

#include <sched.h>
#include <unistd.h>

// Processors the calling thread may run on (its affinity mask, which `taskset` and cpusets narrow); the
// online count when the mask cannot be read.
inline long AllowedCpus() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    return sched_getaffinity(0, sizeof mask, &mask) == 0 ? CPU_COUNT(&mask) : sysconf(_SC_NPROCESSORS_ONLN);
}
