// RowExtremes.cpp - the row loops of the flat morphology on vector registers: 32 bytes at a time where the
// processor has AVX2, else 16.
#include "imaging/ops/filters/RowExtremes.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>

#include "imaging/ops/VectorLevel.h"

namespace {

// Combines rows of bytes in up to three stages: 32-byte steps if ProgramUsesAvx2 allows them, then
// 16-byte steps, then single bytes. WideSteps reports how far it got and Combine continues from
// there, so 55 bytes split into 32 + 16 + 7. The stages must agree on the result for each byte,
// because the row length and the processor decide which of them handles it.
constexpr size_t kVector = 16;

// out[i] = op(a[i], b[i]); `out` may be `a`.
template <typename Vector, typename Scalar>
void Combine(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n, Vector vector, Scalar scalar) {
    size_t i = 0;
    for (; i + kVector <= n; i += kVector) {
        // Both inputs are loaded before the store, which is what lets `out` be `a`. The unaligned
        // forms allow rows to start at any address.
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), vector(x, y));
    }
    for (; i < n; ++i)
        out[i] = scalar(a[i], b[i]);
}

enum class RowOp { Min, Max, Unless };

constexpr size_t kWideVector = 32;

// The whole 32-byte steps of a row; returns how many bytes they took.
template <RowOp kOp>
[[gnu::target("avx2")]] size_t CombineWide(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n,
                                           uint8_t neutral) {
    // Only the Unless case uses this; the comparison is by bit pattern, so the cast to char does
    // no harm to values above 127.
    const __m256i level = _mm256_set1_epi8(char(neutral));
    size_t i = 0;
    for (; i + kWideVector <= n; i += kWideVector) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        // For Unless, the mask is set where y equals the neutral value; the blend takes x there
        // and y elsewhere.
        __m256i r;
        if constexpr (kOp == RowOp::Min)
            r = _mm256_min_epu8(x, y);
        else if constexpr (kOp == RowOp::Max)
            r = _mm256_max_epu8(x, y);
        else
            r = _mm256_blendv_epi8(y, x, _mm256_cmpeq_epi8(y, level));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), r);
    }
    // A multiple of 32, 0 for shorter rows: 70 bytes give 64.
    return i;
}

// The bytes the 32-byte steps took, when the processor has them (0 otherwise).
template <RowOp kOp>
size_t WideSteps(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n, uint8_t neutral = 0) {
    // Asked once per operation, then remembered.
    static const bool wide = ProgramUsesAvx2();
    return wide ? CombineWide<kOp>(out, a, b, n, neutral) : 0;
}

}  // namespace

void MinOf(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n) {
    const size_t done = WideSteps<RowOp::Min>(out, a, b, n);
    Combine(
        out + done, a + done, b + done, n - done, [](__m128i x, __m128i y) { return _mm_min_epu8(x, y); },
        [](uint8_t x, uint8_t y) { return std::min(x, y); });
}

void MaxOf(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n) {
    const size_t done = WideSteps<RowOp::Max>(out, a, b, n);
    Combine(
        out + done, a + done, b + done, n - done, [](__m128i x, __m128i y) { return _mm_max_epu8(x, y); },
        [](uint8_t x, uint8_t y) { return std::max(x, y); });
}

void MinInto(uint8_t* acc, const uint8_t* in, size_t n) {
    MinOf(acc, acc, in, n);
}

void MaxInto(uint8_t* acc, const uint8_t* in, size_t n) {
    MaxOf(acc, acc, in, n);
}

// The present content of `out` goes in as the first operand and `in` as the second; the order
// matters, since only the second is compared with `neutral`.
void CopyUnless(uint8_t* out, const uint8_t* in, uint8_t neutral, size_t n) {
    const size_t done = WideSteps<RowOp::Unless>(out, out, in, n, neutral);
    const __m128i level = _mm_set1_epi8(char(neutral));
    Combine(
        out + done, out + done, in + done, n - done,
        [level](__m128i o, __m128i b) {
            // The mask selects the old byte where `in` is neutral. With neutral 0 and an old byte
            // of 7, an input of 0 leaves 7 and an input of 9 gives 9.
            const __m128i keep = _mm_cmpeq_epi8(b, level);
            return _mm_or_si128(_mm_and_si128(keep, o), _mm_andnot_si128(keep, b));
        },
        [neutral](uint8_t o, uint8_t b) { return b != neutral ? b : o; });
}
