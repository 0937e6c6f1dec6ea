// RowExtremes.cpp - the row loops of the flat morphology on vector registers.
#include "imaging/ops/filters/RowExtremes.h"

#include <emmintrin.h>

#include <algorithm>

namespace {

constexpr size_t kVector = 16;

template <typename Vector, typename Scalar>
void Combine(uint8_t* acc, const uint8_t* in, size_t n, Vector vector, Scalar scalar) {
    size_t i = 0;
    for (; i + kVector <= n; i += kVector) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + i), vector(a, b));
    }
    for (; i < n; ++i)
        acc[i] = scalar(acc[i], in[i]);
}

}  // namespace

void MinInto(uint8_t* acc, const uint8_t* in, size_t n) {
    Combine(
        acc, in, n, [](__m128i a, __m128i b) { return _mm_min_epu8(a, b); },
        [](uint8_t a, uint8_t b) { return std::min(a, b); });
}

void MaxInto(uint8_t* acc, const uint8_t* in, size_t n) {
    Combine(
        acc, in, n, [](__m128i a, __m128i b) { return _mm_max_epu8(a, b); },
        [](uint8_t a, uint8_t b) { return std::max(a, b); });
}

void CopyUnless(uint8_t* out, const uint8_t* in, uint8_t neutral, size_t n) {
    const __m128i level = _mm_set1_epi8(char(neutral));
    Combine(
        out, in, n,
        [level](__m128i o, __m128i b) {
            const __m128i keep = _mm_cmpeq_epi8(b, level);
            return _mm_or_si128(_mm_and_si128(keep, o), _mm_andnot_si128(keep, b));
        },
        [neutral](uint8_t o, uint8_t b) { return b != neutral ? b : o; });
}
