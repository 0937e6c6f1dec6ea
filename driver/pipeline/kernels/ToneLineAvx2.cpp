// ToneLineAvx2.cpp - AVX2 forms of samples through tone lines into 8-bit results, 32 at a time: 16-bit
// samples through one line, and 8-bit Bayer rows through the lines of their two colours.
#include <immintrin.h>

#include "driver/pipeline/kernels/TargetRegion.h"
#include "driver/pipeline/kernels/ToneLineSimd.h"

ZV_TARGET_BEGIN("avx2")

namespace zv {
namespace {

constexpr size_t kStep = 32;

// A line's constants in 32-bit lanes; lanes of even and odd samples may hold different lines.
struct LineLanes {
    __m256i low, high, slope, offset, top;

    LineLanes(const ToneLine& even, const ToneLine& odd)
        : low(Pair(even.low, odd.low)),
          high(Pair(even.high, odd.high)),
          slope(Pair(even.slope, odd.slope)),
          offset(Pair(even.offset, odd.offset)),
          top(Pair(even.top, odd.top)) {}

    static __m256i Pair(uint32_t even, uint32_t odd) {
        const auto e = static_cast<int32_t>(even), o = static_cast<int32_t>(odd);
        return _mm256_setr_epi32(e, o, e, o, e, o, e, o);
    }

    // Eight samples in 32-bit lanes through the line.
    __m256i Eight(__m256i v) const {
        const __m256i limited = _mm256_min_epi32(_mm256_max_epi32(v, low), high);
        const __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(limited, slope), offset);
        return _mm256_min_epi32(_mm256_srli_epi32(sum, ToneLine::kShift), top);
    }

    // 32 results of 32-bit lanes, eight to a vector in sample order, as bytes in sample order (packing works
    // within 128-bit lanes; the permutation puts the four-result pieces back).
    static __m256i Bytes(__m256i a, __m256i b, __m256i c, __m256i d) {
        const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
        const __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(a, b), _mm256_packus_epi32(c, d));
        return _mm256_permutevar8x32_epi32(packed, order);
    }
};

}  // namespace

size_t ToneLineRunAvx2(const ToneLine& line, const uint16_t* in, uint8_t* out, size_t count) {
    const LineLanes lanes(line, line);
    const auto eight = [&](const uint16_t* at) {
        return lanes.Eight(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))));
    };
    size_t i = 0;
    for (; i + kStep <= count; i += kStep) {
        const __m256i bytes =
            LineLanes::Bytes(eight(in + i), eight(in + i + 8), eight(in + i + 16), eight(in + i + 24));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
    }
    return i;
}

size_t TableRowLinesAvx2(const ToneLine& even, const ToneLine& odd, uint8_t* row, size_t count) {
    const LineLanes lanes(even, odd);
    const auto eight = [&](const uint8_t* at) {
        return lanes.Eight(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at))));
    };
    size_t i = 0;
    for (; i + kStep <= count; i += kStep) {
        const __m256i bytes =
            LineLanes::Bytes(eight(row + i), eight(row + i + 8), eight(row + i + 16), eight(row + i + 24));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), bytes);
    }
    return i;
}

}  // namespace zv

ZV_TARGET_END
