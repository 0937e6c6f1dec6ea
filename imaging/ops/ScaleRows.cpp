// ScaleRows.cpp - the row passes of resizing a grey picture, four outputs a step: every output's sum
// keeps its taps' order, so the result equals the plain loop's.
#include "imaging/ops/ScaleRows.h"

#include <emmintrin.h>

namespace {

// These passes widen 16-bit samples to floats, weigh them along a row, add weighted rows into a
// running total and round the totals back to 16 bits. Each handles whole vector blocks first and
// finishes the remaining outputs with a plain loop that follows the same arithmetic. They share no
// state, accept n = 0, and use unaligned loads and stores, so row pointers need no 16-byte
// alignment.
constexpr size_t kLanes = 4;
constexpr int kSignFlip = 0x8000;

}  // namespace

void WeighCubicRow(const float* samples, const CubicRowTaps& taps, float* out, size_t n) {
    size_t x = 0;
    for (; x + kLanes <= n; x += kLanes) {
        // The four neighbours of four outputs, turned so that each register holds one tap of all four.
        __m128 t0 = _mm_loadu_ps(samples + taps.first[x]);
        __m128 t1 = _mm_loadu_ps(samples + taps.first[x + 1]);
        __m128 t2 = _mm_loadu_ps(samples + taps.first[x + 2]);
        __m128 t3 = _mm_loadu_ps(samples + taps.first[x + 3]);
        _MM_TRANSPOSE4_PS(t0, t1, t2, t3);
        // Float sums depend on their order, so the taps are added from 0 to 3 exactly as in the
        // loop for the remainder.
        __m128 sum = _mm_mul_ps(t0, _mm_loadu_ps(taps.weight[0] + x));
        sum = _mm_add_ps(sum, _mm_mul_ps(t1, _mm_loadu_ps(taps.weight[1] + x)));
        sum = _mm_add_ps(sum, _mm_mul_ps(t2, _mm_loadu_ps(taps.weight[2] + x)));
        sum = _mm_add_ps(sum, _mm_mul_ps(t3, _mm_loadu_ps(taps.weight[3] + x)));
        _mm_storeu_ps(out + x, sum);
    }
    for (; x < n; ++x) {
        const float* s = samples + taps.first[x];
        float sum = 0;
        for (int i = 0; i < kCubicTaps; ++i)
            sum += s[i] * taps.weight[i][x];
        out[x] = sum;
    }
}

// Adds to what `value` already holds, so the caller must set the row before the first addition.
void AddWeighedRow(float* value, const float* row, float weight, size_t n) {
    const __m128 w = _mm_set1_ps(weight);
    size_t v = 0;
    for (; v + kLanes <= n; v += kLanes)
        _mm_storeu_ps(value + v, _mm_add_ps(_mm_loadu_ps(value + v), _mm_mul_ps(_mm_loadu_ps(row + v), w)));
    for (; v < n; ++v)
        value[v] += row[v] * weight;
}

void StoreGrey16Row(const float* value, uint16_t* out, size_t n, float maxValue) {
    const __m128 half = _mm_set1_ps(0.5f), top = _mm_set1_ps(maxValue), zero = _mm_setzero_ps();
    const __m128i flip32 = _mm_set1_epi32(kSignFlip), flip16 = _mm_set1_epi16(int16_t(kSignFlip));
    size_t x = 0;
    for (; x + 2 * kLanes <= n; x += 2 * kLanes) {
        const auto limited = [&](const float* at) {
            // Limiting comes before the conversion, which cannot represent floats outside the int
            // range. 12.5 becomes 13, and -0.7 becomes 0.
            const __m128 s = _mm_min_ps(_mm_max_ps(_mm_add_ps(_mm_loadu_ps(at), half), zero), top);
            // Shifted into the signed range, so the signed pack keeps all 16 bits.
            return _mm_sub_epi32(_mm_cvttps_epi32(s), flip32);
        };
        // For example 40000 becomes 7232, passes the pack unchanged, and the XOR restores 40000;
        // unshifted it would saturate at 32767.
        const __m128i packed = _mm_packs_epi32(limited(value + x), limited(value + x + kLanes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_xor_si128(packed, flip16));
    }
    for (; x < n; ++x) {
        float s = value[x] + 0.5f;
        s = s < 0 ? 0 : (s > maxValue ? maxValue : s);
        out[x] = uint16_t(s);
    }
}

void WidenGrey16Row(const uint16_t* in, float* out, size_t n) {
    size_t x = 0;
    for (; x + 2 * kLanes <= n; x += 2 * kLanes) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        // Interleaving with zeros extends without a sign, so samples from 32768 up stay positive.
        _mm_storeu_ps(out + x, _mm_cvtepi32_ps(_mm_unpacklo_epi16(s, _mm_setzero_si128())));
        _mm_storeu_ps(out + x + kLanes, _mm_cvtepi32_ps(_mm_unpackhi_epi16(s, _mm_setzero_si128())));
    }
    for (; x < n; ++x)
        out[x] = float(in[x]);
}
