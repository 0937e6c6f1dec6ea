// CpuLevel.h - the environment variable that caps the instruction sets of the driver's and the program's
// vector kernels, named once for both.
#pragma once

// "sse2", "ssse3", "sse4.1", "avx2" or "avx512"; unset or anything else: no cap.
inline constexpr const char* kCpuLevelVariable = "ZENVOYCAM_CPU_LEVEL";
