// Avx2Region.h - marks the stretch of a file whose functions, lambdas included, are compiled for AVX2.
#pragma once

// Only what lies between the marks gets the instruction set: the inline functions of headers included
// before them stay at the baseline, so no copy of one that the linker may keep runs AVX2 code on a
// processor without it. Each compiler has its own pragma.
#if defined(__clang__)
#define EDF_AVX2_BEGIN _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define EDF_AVX2_END _Pragma("clang attribute pop")
#else
#define EDF_AVX2_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define EDF_AVX2_END _Pragma("GCC pop_options")
#endif
