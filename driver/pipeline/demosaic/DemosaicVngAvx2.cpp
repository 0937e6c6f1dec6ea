// DemosaicVngAvx2.cpp - the gradient demosaic's rows for AVX2: eight columns at a time in 32-bit lanes (the
// formulas are in VngRows.h), the division by the count of taken directions done in float, which truncates as
// the integer division does for sums below 2^24 and counts of 1 to 8. Gives the plain loop's bits.
#include <immintrin.h>

#include <cstdint>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"

ZV_TARGET_BEGIN("avx2")

#include "driver/pipeline/demosaic/VngRows.h"

namespace zv {
namespace {

constexpr int kVngLanes = 8;

struct VngAvx2Lanes {
    using V = __m256i;
    static V Zero() { return _mm256_setzero_si256(); }
    static V Load(const uint8_t* p) {
        return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    }
    static V Load(const uint16_t* p) {
        return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static __m128i Narrow16(V v) {
        return _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    }
    static void Store(uint8_t* p, V v) {
        const __m128i w = Narrow16(v);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(w, w));
    }
    static void Store(uint16_t* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), Narrow16(v)); }
    static V Add(V a, V b) { return _mm256_add_epi32(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_epi32(a, b); }
    static V Abs(V a) { return _mm256_abs_epi32(a); }
    static V Shr(V a, int n) { return _mm256_srai_epi32(a, n); }
    static V Min(V a, V b) { return _mm256_min_epi32(a, b); }
    static V Max(V a, V b) { return _mm256_max_epi32(a, b); }
    static V LessEq(V a, V b) { return _mm256_xor_si256(_mm256_cmpgt_epi32(a, b), _mm256_set1_epi32(-1)); }
    static V And(V mask, V a) { return _mm256_and_si256(mask, a); }
    static V Pick(V mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }
    static V Div(V a, V b) {
        return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(a), _mm256_cvtepi32_ps(b)));
    }
    static V Limit(V v, V max) { return _mm256_max_epi32(_mm256_setzero_si256(), _mm256_min_epi32(v, max)); }
};

template <typename T>
void VngRow(const T* const raw[5], int width, int max, int greenParity, T* own, T* mid, T* other) {
    const __m256i limit = _mm256_set1_epi32(max);
    // Runs start at column 2 and step by 8, so lane i has the parity of i.
    const __m256i greenSite =
        _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(1)),
                           _mm256_set1_epi32(greenParity));
    int c = 2;
    for (; c + kVngLanes - 1 <= width - 3; c += kVngLanes)
        VngLaneRun<VngAvx2Lanes>(raw, c, greenSite, limit, own, mid, other);
    VngScalarColumns(raw, c, width, max, greenParity, own, mid, other);
}

}  // namespace

void VngRowAvx2(const uint8_t* const raw[5], int width, int max, int greenParity, uint8_t* own, uint8_t* mid,
                uint8_t* other) {
    VngRow(raw, width, max, greenParity, own, mid, other);
}

void VngRowAvx2(const uint16_t* const raw[5], int width, int max, int greenParity, uint16_t* own,
                uint16_t* mid, uint16_t* other) {
    VngRow(raw, width, max, greenParity, own, mid, other);
}

}  // namespace zv

ZV_TARGET_END
