// MatrixSse41.cpp - SSE4.1 form of the colour matrix on 3-sample pixels, eight pixels at a time (the loop
// is in MatrixSimdBody.h). Gives the table kernel's bits whenever its tables are plain products.
#include <immintrin.h>

#include "driver/pipeline/kernels/TargetRegion.h"

// Applies a 3x3 colour matrix to three-sample pixels, eight at a time, with SSE4.1 instructions.
// The operations struct wraps single intrinsics, and the exported functions pass it to the shared
// frame loops, which build the constants once and then load, shuffle, multiply and store group by
// group. Row tails and groups with a sample above max go to the caller's `rest` function. No CPU
// check is made here, so a caller must know that SSE4.1 is present.
ZV_TARGET_BEGIN("sse4.1")

#include "driver/pipeline/kernels/MatrixSimdBody.h"

namespace zv {
namespace {

struct MatrixOpsSse41 {
    using V = __m128i;
    static constexpr int kPixels = 8;
    template <typename T>
    static void Tone(const T* tone, T* run, size_t count) {
        MatrixToneRun(tone, run, count);
    }
    static V Set16(int16_t v) { return _mm_set1_epi16(v); }
    // An aligned load: the source must sit on a 16-byte boundary, which is why MatrixConsts
    // declares its arrays alignas(16).
    static V Broadcast16(const int8_t* bytes) { return _mm_load_si128(reinterpret_cast<const V*>(bytes)); }
    static V Madd(V a, V b) { return _mm_madd_epi16(a, b); }
    static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
    static V Sar32(V a, int n) { return _mm_srai_epi32(a, n); }
    // Reads the sums as signed: -5 packs to 0 and 70000 to 65535, so the unsigned minimum after it
    // completes the limiting.
    static V PackUs32(V a, V b) { return _mm_packus_epi32(a, b); }
    static V MinU16(V a, V b) { return _mm_min_epu16(a, b); }
    static V Shuffle8(V a, V mask) { return _mm_shuffle_epi8(a, mask); }
    static V Set32(int32_t v) { return _mm_set1_epi32(v); }
    static V Min32(V a, V b) { return _mm_min_epi32(a, b); }
    static V Max32(V a, V b) { return _mm_max_epi32(a, b); }
    static V Mul32(V a, V b) { return _mm_mullo_epi32(a, b); }
    // Shifts in zeros, unlike Sar32, so the sum is taken as an unsigned 32-bit value.
    static V Srl32(V a, int n) { return _mm_srli_epi32(a, n); }

    static V At(const uint16_t* px) { return _mm_loadu_si128(reinterpret_cast<const V*>(px)); }
    static V At(const uint8_t* px) { return _mm_loadu_si128(reinterpret_cast<const V*>(px)); }

    // Whether any of the 24 samples from px passes max.
    static bool AnyAbove(const uint16_t* px, V max) {
        // A saturating subtraction leaves a non-zero word just where a sample exceeds max: with
        // max 1023, 1023 gives 0 and 1024 gives 1.
        const V over =
            _mm_or_si128(_mm_or_si128(_mm_subs_epu16(At(px), max), _mm_subs_epu16(At(px + 8), max)),
                         _mm_subs_epu16(At(px + 16), max));
        return _mm_testz_si128(over, over) == 0;
    }
    static bool AnyAbove(const uint8_t* px, V max) {
        // max is held in 16-bit words and is narrowed to bytes to match the samples.
        const V bytes = _mm_packus_epi16(max, max);
        // The two loads overlap in bytes 8 to 15, so together they cover 24 bytes without reading
        // past the group.
        const V over = _mm_or_si128(_mm_subs_epu8(At(px), bytes), _mm_subs_epu8(At(px + 8), bytes));
        return _mm_testz_si128(over, over) == 0;
    }

    // The source vector of four G (kMatrixQuadBase8/16).
    template <int G, typename T>
    static V Source(const T* px) {
        // The largest bases, 8 for bytes and 16 for words, end the 16-byte load exactly at sample
        // 23.
        return At(px + (sizeof(T) == 1 ? kMatrixQuadBase8[G] : kMatrixQuadBase16[G]));
    }
    static void Store(uint16_t* px, const V v[3]) {
        for (int i = 0; i < 3; ++i)
            _mm_storeu_si128(reinterpret_cast<V*>(px + 8 * i), v[i]);
    }
    static void Store(uint8_t* px, const V v[3]) {
        _mm_storeu_si128(reinterpret_cast<V*>(px), _mm_packus_epi16(v[0], v[1]));
        // Writes just the low eight bytes, so the group's 24 bytes are filled and the next pixel
        // stays untouched.
        _mm_storel_epi64(reinterpret_cast<V*>(px + 16), _mm_packus_epi16(v[2], v[2]));
    }
};

}  // namespace

void MatrixSse41(const MatrixSimdCoef& k, const uint8_t* tone, int width, int height, uint8_t* frame,
                 uint32_t max, bool bgr, const MatrixPixelsFn<uint8_t>& rest) {
    MatrixFrameBody<MatrixOpsSse41>(k, tone, width, height, frame, max, bgr, rest);
}

void MatrixSse41(const MatrixSimdCoef& k, const uint16_t* tone, int width, int height, uint16_t* frame,
                 uint32_t max, bool bgr, const MatrixPixelsFn<uint16_t>& rest) {
    MatrixFrameBody<MatrixOpsSse41>(k, tone, width, height, frame, max, bgr, rest);
}

// The vector loop reads the 16-bit frame and writes 8-bit results to `out`, each with its own row
// pitch, so `frame` is not changed by it.
void MatrixLineSse41(const MatrixSimdCoef& k, const ToneLine& line, int width, int height, uint16_t* frame,
                     uint8_t* out, uint32_t max, bool bgr, const MatrixLinePixelsFn& rest) {
    MatrixLineFrameBody<MatrixOpsSse41>(k, line, width, height, frame, out, max, bgr, rest);
}

}  // namespace zv

ZV_TARGET_END
