// MatrixAvx2.cpp - AVX2 form of the colour matrix on 3-sample pixels: sixteen pixels at a time, pixels 0-7
// in the low 128-bit lane and 8-15 in the high one (the loop is in MatrixSimdBody.h). Gives the table
// kernel's bits whenever its tables are plain products.
#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")

#include "driver/pipeline/MatrixSimdBody.h"

namespace zv {
namespace {

struct MatrixOpsAvx2 {
    using V = __m256i;
    static constexpr int kPixels = 16;
    static V Zero() { return _mm256_setzero_si256(); }
    static V Set16(int16_t v) { return _mm256_set1_epi16(v); }
    static V Set32(int32_t v) { return _mm256_set1_epi32(v); }
    static V Broadcast16(const int8_t* bytes) {
        return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(bytes)));
    }
    static V Madd(V a, V b) { return _mm256_madd_epi16(a, b); }
    static V UnpackLo16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
    static V UnpackHi16(V a, V b) { return _mm256_unpackhi_epi16(a, b); }
    static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
    static V Sar32(V a, int n) { return _mm256_srai_epi32(a, n); }
    static V PackUs32(V a, V b) { return _mm256_packus_epi32(a, b); }
    static V MinU16(V a, V b) { return _mm256_min_epu16(a, b); }
    static V SubsU16(V a, V b) { return _mm256_subs_epu16(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V Shuffle8(V a, V mask) { return _mm256_shuffle_epi8(a, mask); }
    static bool AllZero(V a) { return _mm256_testz_si256(a, a) != 0; }

    // Two groups of eight pixels, one in each lane.
    static V Pair(__m128i low, __m128i high) {
        return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    }
    static void Load(const uint16_t* px, V v[3]) {
        for (int i = 0; i < 3; ++i)
            v[i] = Pair(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 8 * i)),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 24 + 8 * i)));
    }
    static void Load(const uint8_t* px, V v[3]) {
        // Each 8-pixel group is 24 bytes: its samples 0-15 and 16-23, widened to words.
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 24));
        v[0] = Pair(_mm_cvtepu8_epi16(a), _mm_cvtepu8_epi16(b));
        v[1] = Pair(_mm_cvtepu8_epi16(_mm_srli_si128(a, 8)), _mm_cvtepu8_epi16(_mm_srli_si128(b, 8)));
        v[2] = Pair(_mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(px + 16))),
                    _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(px + 40))));
    }
    static void StoreWords(uint16_t* px, const V v[3]) {
        for (int i = 0; i < 3; ++i) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(px + 8 * i), _mm256_castsi256_si128(v[i]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(px + 24 + 8 * i), _mm256_extracti128_si256(v[i], 1));
        }
    }
    static void Store(uint16_t* px, const V v[3]) { StoreWords(px, v); }
    static void Store(uint8_t* px, const V v[3]) {
        // Packing within lanes: v0|v1 gives samples 0-15 of both groups, v2|v2 samples 16-23 twice.
        const V head = _mm256_packus_epi16(v[0], v[1]);
        const V tail = _mm256_packus_epi16(v[2], v[2]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm256_castsi256_si128(head));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(px + 16), _mm256_castsi256_si128(tail));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px + 24), _mm256_extracti128_si256(head, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(px + 40), _mm256_extracti128_si256(tail, 1));
    }
};

}  // namespace

void MatrixAvx2(const MatrixSimdCoef& k, const uint8_t* tone, int width, int height, uint8_t* frame,
                uint32_t max, bool bgr, const MatrixPixelsFn<uint8_t>& rest) {
    MatrixFrameBody<MatrixOpsAvx2>(k, tone, width, height, frame, max, bgr, rest);
}

void MatrixAvx2(const MatrixSimdCoef& k, const uint16_t* tone, int width, int height, uint16_t* frame,
                uint32_t max, bool bgr, const MatrixPixelsFn<uint16_t>& rest) {
    MatrixFrameBody<MatrixOpsAvx2>(k, tone, width, height, frame, max, bgr, rest);
}

}  // namespace zv

#pragma GCC pop_options
