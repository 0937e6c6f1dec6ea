// ToneLineAvx2.cpp - AVX2 form of 16-bit samples through a tone line into 8-bit results, 32 at a time.
#include <immintrin.h>

#include "driver/pipeline/kernels/TargetRegion.h"
#include "driver/pipeline/kernels/ToneLineSimd.h"

ZV_TARGET_BEGIN("avx2")

namespace zv {

size_t ToneLineRunAvx2(const ToneLine& line, const uint16_t* in, uint8_t* out, size_t count) {
    constexpr size_t kStep = 32;
    const __m256i low = _mm256_set1_epi32(static_cast<int32_t>(line.low));
    const __m256i high = _mm256_set1_epi32(static_cast<int32_t>(line.high));
    const __m256i slope = _mm256_set1_epi32(static_cast<int32_t>(line.slope));
    const __m256i offset = _mm256_set1_epi32(static_cast<int32_t>(line.offset));
    // Packing works within 128-bit lanes; this puts the four-result pieces back in sample order.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const auto eight = [&](const uint16_t* at) {
        const __m256i v = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
        const __m256i limited = _mm256_min_epi32(_mm256_max_epi32(v, low), high);
        return _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(limited, slope), offset),
                                 ToneLine::kShift);
    };
    size_t i = 0;
    for (; i + kStep <= count; i += kStep) {
        const __m256i a = _mm256_packus_epi32(eight(in + i), eight(in + i + 8));
        const __m256i b = _mm256_packus_epi32(eight(in + i + 16), eight(in + i + 24));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(a, b), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
    }
    return i;
}

}  // namespace zv

ZV_TARGET_END
