// ToneLineSse41.cpp - SSE4.1 form of 16-bit samples through a tone line into 8-bit results, 16 at a time.
#include <immintrin.h>

#include "driver/pipeline/kernels/TargetRegion.h"
#include "driver/pipeline/kernels/ToneLineSimd.h"

// Clamps 16-bit samples to the line's range, then multiplies, adds, shifts and caps them, 16 per
// loop step. The code between the target macros needs SSE4.1, so callers must check the processor
// first.
ZV_TARGET_BEGIN("sse4.1")

namespace zv {

size_t ToneLineRunSse41(const ToneLine& line, const uint16_t* in, uint8_t* out, size_t count) {
    constexpr size_t kStep = 16;
    const __m128i low = _mm_set1_epi32(static_cast<int32_t>(line.low));
    const __m128i high = _mm_set1_epi32(static_cast<int32_t>(line.high));
    const __m128i slope = _mm_set1_epi32(static_cast<int32_t>(line.slope));
    const __m128i offset = _mm_set1_epi32(static_cast<int32_t>(line.offset));
    const __m128i top = _mm_set1_epi32(static_cast<int32_t>(line.top));
    const auto four = [&](__m128i v) {
        const __m128i limited = _mm_min_epi32(_mm_max_epi32(v, low), high);
        const __m128i sum = _mm_add_epi32(_mm_mullo_epi32(limited, slope), offset);
        // The shift is logical, so the sum counts as unsigned even with its top bit set.
        return _mm_min_epi32(_mm_srli_epi32(sum, ToneLine::kShift), top);
    };
    const auto eight = [&](const uint16_t* at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // Widening takes only the low four samples; the 8-byte shift brings down the other four.
        return _mm_packus_epi32(four(_mm_cvtepu16_epi32(v)), four(_mm_cvtepu16_epi32(_mm_srli_si128(v, 8))));
    };
    size_t i = 0;
    for (; i + kStep <= count; i += kStep)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(eight(in + i), eight(in + i + 8)));
    // For a count of 40 this returns 32, and the caller does the last 8.
    return i;
}

}  // namespace zv

ZV_TARGET_END
