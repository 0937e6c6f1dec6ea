// ConvolveRow.cpp - the weighted sums of a convolution on 16 bytes at a time, pairs of taps per step.
#include "imaging/ops/filters/ConvolveRow.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kFullStrength = 10;
constexpr int64_t kExactFloat = int64_t(1) << 24;  // integers below this divide exactly as floats
constexpr size_t kLanes = 4;                       // 32-bit sums per register
constexpr int64_t kLargestSample = 255;

// The samples of a block at one tap, widened to 16 bits: low and high eight.
void Widen(const uint8_t* at, __m128i& low, __m128i& high) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    low = _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
    high = _mm_unpackhi_epi8(bytes, _mm_setzero_si128());
}

}  // namespace

bool FitsConvolveRow(const ConvolveTaps& taps) {
    int64_t reach = 0;
    for (const int32_t w : taps.weights) {
        if (w < std::numeric_limits<int16_t>::min() || w > std::numeric_limits<int16_t>::max()) return false;
        reach += std::abs(int64_t(w)) * kLargestSample;
    }
    return reach < kExactFloat && std::abs(int64_t(taps.bias)) < kExactFloat;
}

void ConvolveRow(const ConvolveTaps& taps, const uint8_t* const* at, const uint8_t* in, uint8_t* out,
                 size_t n, int strength) {
    const size_t count = taps.weights.size();
    // Pairs of weights as the multiply-add takes them: first tap in the low half. Kept as integers, as a
    // vector of __m128i would drop the type's aliasing attribute.
    std::vector<int32_t> pairs;
    for (size_t t = 0; t < count; t += 2) {
        const int32_t second = t + 1 < count ? taps.weights[t + 1] : 0;
        pairs.push_back(int32_t(uint32_t(uint16_t(taps.weights[t])) | uint32_t(second) << 16));
    }
    const __m128 divisor = _mm_set1_ps(float(taps.weightSum));
    const __m128i bias = _mm_set1_epi32(taps.bias);
    for (size_t block = 0; block < n; block += kConvolveRowBytes) {
        // The last block is moved back to end at n; it recomputes a few samples.
        const size_t i = block + kConvolveRowBytes <= n ? block : n - kConvolveRowBytes;
        __m128i sum[kLanes] = {};
        for (size_t t = 0; t < count; t += 2) {
            __m128i aLow, aHigh, bLow = _mm_setzero_si128(), bHigh = _mm_setzero_si128();
            Widen(at[t] + i, aLow, aHigh);
            if (t + 1 < count) Widen(at[t + 1] + i, bLow, bHigh);
            const __m128i w = _mm_set1_epi32(pairs[t / 2]);
            sum[0] = _mm_add_epi32(sum[0], _mm_madd_epi16(_mm_unpacklo_epi16(aLow, bLow), w));
            sum[1] = _mm_add_epi32(sum[1], _mm_madd_epi16(_mm_unpackhi_epi16(aLow, bLow), w));
            sum[2] = _mm_add_epi32(sum[2], _mm_madd_epi16(_mm_unpacklo_epi16(aHigh, bHigh), w));
            sum[3] = _mm_add_epi32(sum[3], _mm_madd_epi16(_mm_unpackhi_epi16(aHigh, bHigh), w));
        }
        if (taps.weightSum != 0)
            for (__m128i& s : sum)
                s = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(s), divisor));
        if (strength == kFullStrength) {
            for (__m128i& s : sum)
                s = _mm_add_epi32(s, bias);
            const __m128i words = _mm_packs_epi32(sum[0], sum[1]);
            const __m128i high = _mm_packs_epi32(sum[2], sum[3]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(words, high));
            continue;
        }
        alignas(16) int32_t quotient[kConvolveRowBytes];
        for (size_t k = 0; k < kLanes; ++k)
            _mm_store_si128(reinterpret_cast<__m128i*>(quotient + k * kLanes), sum[k]);
        for (size_t k = 0; k < kConvolveRowBytes; ++k) {
            const int64_t input = in[i + k];
            const int64_t blended = input + strength * (quotient[k] - input) / kFullStrength;
            out[i + k] = uint8_t(std::clamp<int64_t>(blended + taps.bias, 0, 255));
        }
    }
}
