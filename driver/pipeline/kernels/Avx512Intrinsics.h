// Avx512Intrinsics.h - the compiler's vector intrinsics for the AVX-512 units, included with GCC 12's false
// alarms inside its own AVX-512 headers silenced.
#pragma once

// GCC 12's AVX-512 headers read their own undefined vectors, and GCC then warns inside them; the warning
// stays on for the code that includes this.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
