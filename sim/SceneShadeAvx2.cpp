// SceneShadeAvx2.cpp - the scene's samples shaded 32 at a time with 256-bit vectors, for AVX2 processors.
#include <immintrin.h>

#include "driver/pipeline/kernels/TargetRegion.h"
#include "sim/SceneRenderer.h"

ZV_TARGET_BEGIN("avx2")

namespace sim {
namespace {

// Sixteen samples at once; each step matches one step of SceneRenderer::ShadeSample, as the 128-bit loop.
inline __m256i ShadeSixteen(__m256i level, __m256i noise, __m256i blackQ, __m256i one, __m256i half,
                            __m128i shift, __m256i maxValue) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i share = _mm256_set1_epi16(static_cast<int16_t>(SceneRenderer::kShotNoiseShare));
    __m256i amp = _mm256_add_epi16(one, _mm256_mulhi_epu16(_mm256_subs_epu16(level, blackQ), share));
    amp = _mm256_andnot_si256(_mm256_cmpeq_epi16(level, _mm256_set1_epi16(-1)), amp);
    const __m256i n = _mm256_mulhi_epi16(noise, _mm256_add_epi16(amp, amp));
    const __m256i up = _mm256_max_epi16(n, zero);
    const __m256i down = _mm256_max_epi16(_mm256_sub_epi16(zero, n), zero);
    __m256i v = _mm256_subs_epu16(_mm256_adds_epu16(level, up), down);
    v = _mm256_srl_epi16(_mm256_adds_epu16(v, half), shift);
    return _mm256_sub_epi16(v, _mm256_subs_epu16(v, maxValue));
}

}  // namespace

size_t SceneRenderer::ShadeBlocksAvx2(const uint16_t* levels, const int16_t* noise, size_t count,
                                      const SampleMath& m, uint8_t* out, bool twoBytes) {
    const __m256i blackQ = _mm256_set1_epi16(static_cast<int16_t>(m.blackQ));
    const __m256i one = _mm256_set1_epi16(static_cast<int16_t>(m.one));
    const __m256i half = _mm256_set1_epi16(static_cast<int16_t>(m.half));
    const __m128i shift = _mm_cvtsi32_si128(m.fraction);
    const __m256i maxValue = _mm256_set1_epi16(static_cast<int16_t>(m.maxValue));
    // A capture default leaves GCC no function-pointer thunk, built outside the instruction set.
    const auto load = [&](const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); };
    const auto store = [&](uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); };
    size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i a = ShadeSixteen(load(levels + i), load(noise + i), blackQ, one, half, shift, maxValue);
        const __m256i b =
            ShadeSixteen(load(levels + i + 16), load(noise + i + 16), blackQ, one, half, shift, maxValue);
        if (twoBytes) {
            store(out + 2 * i, a);
            store(out + 2 * i + 32, b);
        } else {
            // The pack works within 128-bit halves; the quarter swap puts the bytes back in order.
            store(out + i, _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8));
        }
    }
    return i;
}

}  // namespace sim

ZV_TARGET_END
