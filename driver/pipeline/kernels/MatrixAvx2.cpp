// MatrixAvx2.cpp - AVX2 form of the colour matrix on 3-sample pixels: sixteen pixels at a time, pixels 0-7
// in the low 128-bit lane and 8-15 in the high one (the loop is in MatrixSimdBody.h). Gives the table
// kernel's bits whenever its tables are plain products.
#include <immintrin.h>

#include "driver/pipeline/kernels/TargetRegion.h"

ZV_TARGET_BEGIN("avx2")

#include "driver/pipeline/kernels/MatrixSimdBody.h"

namespace zv {

namespace {

struct MatrixOpsAvx2 {
    using V = __m256i;
    static constexpr int kPixels = 16;
    static V Set16(int16_t v) { return _mm256_set1_epi16(v); }
    static V Broadcast16(const int8_t* bytes) {
        return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(bytes)));
    }
    static V Madd(V a, V b) { return _mm256_madd_epi16(a, b); }
    static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
    static V Sar32(V a, int n) { return _mm256_srai_epi32(a, n); }
    static V PackUs32(V a, V b) { return _mm256_packus_epi32(a, b); }
    static V MinU16(V a, V b) { return _mm256_min_epu16(a, b); }
    static V Shuffle8(V a, V mask) { return _mm256_shuffle_epi8(a, mask); }
    static V Set32(int32_t v) { return _mm256_set1_epi32(v); }
    static V Min32(V a, V b) { return _mm256_min_epi32(a, b); }
    static V Max32(V a, V b) { return _mm256_max_epi32(a, b); }
    static V Mul32(V a, V b) { return _mm256_mullo_epi32(a, b); }
    static V Srl32(V a, int n) { return _mm256_srli_epi32(a, n); }

    static void Tone(const uint8_t* tone, uint8_t* run, size_t count) { MatrixToneRun(tone, run, count); }
    // Plain lookups: a table of 12-bit levels stays in the first-level cache, and on processors whose gathers
    // are microcoded (AMD's) they take a quarter less time than gathers of the same entries.
    static void Tone(const uint16_t* tone, uint16_t* run, size_t count) { MatrixToneRun(tone, run, count); }

    // 16 bytes from `low` in the low lane and from `low` + 24 samples (the second group) in the high one.
    template <typename T>
    static V Pair(const T* low) {
        return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(low + 24),
                                   reinterpret_cast<const __m128i*>(low));
    }
    static V At(const uint16_t* px) { return _mm256_loadu_si256(reinterpret_cast<const V*>(px)); }

    // Whether any of the 48 samples from px passes max.
    static bool AnyAbove(const uint16_t* px, V max) {
        const V over = _mm256_or_si256(
            _mm256_or_si256(_mm256_subs_epu16(At(px), max), _mm256_subs_epu16(At(px + 16), max)),
            _mm256_subs_epu16(At(px + 32), max));
        return _mm256_testz_si256(over, over) == 0;
    }
    static bool AnyAbove(const uint8_t* px, V max) {
        const V bytes = _mm256_packus_epi16(max, max);
        const V head = _mm256_loadu_si256(reinterpret_cast<const V*>(px));
        const V tail = _mm256_loadu_si256(reinterpret_cast<const V*>(px + 16));
        const V over = _mm256_or_si256(_mm256_subs_epu8(head, bytes), _mm256_subs_epu8(tail, bytes));
        return _mm256_testz_si256(over, over) == 0;
    }

    // The source vectors of four G (kMatrixQuadBase8/16) of both groups.
    template <int G, typename T>
    static V Source(const T* px) {
        return Pair(px + (sizeof(T) == 1 ? kMatrixQuadBase8[G] : kMatrixQuadBase16[G]));
    }
    static void Store(uint16_t* px, const V v[3]) {
        for (int i = 0; i < 3; ++i) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(px + 8 * i), _mm256_castsi256_si128(v[i]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(px + 24 + 8 * i), _mm256_extracti128_si256(v[i], 1));
        }
    }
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

void MatrixLineAvx2(const MatrixSimdCoef& k, const ToneLine& line, int width, int height, uint16_t* frame,
                    uint8_t* out, uint32_t max, bool bgr, const MatrixLinePixelsFn& rest) {
    MatrixLineFrameBody<MatrixOpsAvx2>(k, line, width, height, frame, out, max, bgr, rest);
}

}  // namespace zv

ZV_TARGET_END
