// MatrixAvx2.cpp - AVX2 form of the colour matrix on 3-sample pixels: sixteen pixels at a time, pixels 0-7
// in the low 128-bit lane and 8-15 in the high one (the loop is in MatrixSimdBody.h). Gives the table
// kernel's bits whenever its tables are plain products.
#include <immintrin.h>

#include <algorithm>

#include "driver/pipeline/kernels/TargetRegion.h"

ZV_TARGET_BEGIN("avx2")

#include "driver/pipeline/kernels/MatrixSimdBody.h"

namespace zv {

// Sixteen samples at a time, each limited to max, by gathers of the 32-bit word that ends with its entry
// (entries e - 1 and e), so no byte past the table is read; lanes of entry 0 take it from a register and read
// nothing, so no byte before it is read either.
void ToneRun16Avx2(const uint16_t* tone, uint16_t* run, size_t count, uint32_t max) {
    using V = __m256i;
    const auto* words = reinterpret_cast<const int*>(tone);
    const V entryZero = _mm256_set1_epi32(static_cast<int>(uint32_t{tone[0]} << 16));
    const V one = _mm256_set1_epi32(1);
    const V last = _mm256_set1_epi16(static_cast<int16_t>(std::min<uint32_t>(max, 0xFFFF)));
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const V samples = _mm256_min_epu16(_mm256_loadu_si256(reinterpret_cast<const V*>(run + i)), last);
        V toned[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i half =
                h == 0 ? _mm256_castsi256_si128(samples) : _mm256_extracti128_si256(samples, 1);
            const V entry = _mm256_cvtepu16_epi32(half);
            const V read = _mm256_cmpgt_epi32(entry, _mm256_setzero_si256());
            toned[h] = _mm256_srli_epi32(
                _mm256_mask_i32gather_epi32(entryZero, words, _mm256_sub_epi32(entry, one), read, 2), 16);
        }
        // The pack works within 128-bit lanes: samples 0-3, 8-11, 4-7, 12-15 in 64-bit steps.
        const V packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(toned[0], toned[1]), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<V*>(run + i), packed);
    }
    for (; i < count; ++i)
        run[i] = tone[std::min<uint32_t>(run[i], max)];
}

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

    static void Tone(const uint8_t* tone, uint8_t* run, size_t count) { MatrixToneRun(tone, run, count); }
    // The matrix limits every sample to the table's last entry.
    static void Tone(const uint16_t* tone, uint16_t* run, size_t count) {
        ToneRun16Avx2(tone, run, count, 0xFFFF);
    }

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

}  // namespace zv

ZV_TARGET_END
