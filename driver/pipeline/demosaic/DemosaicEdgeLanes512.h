// DemosaicEdgeLanes512.h - the operations of the 8-bit edge-directed rows (DemosaicEdgeByteRows.h) on
// 512-bit vectors, 64 columns at a time; comparisons give mask registers.
#pragma once

// Included by DemosaicEdgeByteAvx512.cpp and DemosaicEdgeByteVbmi.cpp inside their AVX-512 target regions.

#include <immintrin.h>

#include <cstdint>

#include "driver/pipeline/demosaic/DemosaicEdgeByteRows.h"
#include "driver/pipeline/demosaic/InterleaveBlocks.h"

namespace zv {
namespace {

// Every lane, for the masked forms of the conversions and the division: GCC's unmasked ones start from an
// undefined vector that its warnings take for an uninitialized one.
constexpr __mmask16 kAllFloatLanes = 0xFFFF;
constexpr __mmask32 kOddLanes = 0xAAAAAAAA;
constexpr __mmask64 kEvenBytes = 0x5555555555555555;

// The operations of DemosaicEdgeByteRows.h on 512-bit vectors.
struct EdgeLanes512 {
    using V = __m512i;
    using M = __mmask32;
    using Shuffles = PixelShuffles32;
    static constexpr bool kJoinSaturates = false;
    static constexpr bool kLoadsEveryOtherByte = true;
    static constexpr int kRun = kEdgeWideRun;

    [[gnu::always_inline]] static void Store(uint8_t* at, V v) { _mm512_storeu_si512(at, v); }
    // The bytes at, at + 2, ... at + 62 as the low bytes of the lanes: a masked load, which takes no vector
    // operation and reads nothing past at + 62.
    [[gnu::always_inline]] static V LoadEveryOtherByte(const uint8_t* at) {
        return _mm512_maskz_loadu_epi8(kEvenBytes, at);
    }
    [[gnu::always_inline]] static V Join(V even, V odd) {
        return _mm512_or_si512(even, _mm512_slli_epi16(odd, 8));
    }
    [[gnu::always_inline]] static V Set(int16_t x) { return _mm512_set1_epi16(x); }
    [[gnu::always_inline]] static V Zero() { return _mm512_setzero_si512(); }
    [[gnu::always_inline]] static V Add(V a, V b) { return _mm512_add_epi16(a, b); }
    [[gnu::always_inline]] static V Sub(V a, V b) { return _mm512_sub_epi16(a, b); }
    [[gnu::always_inline]] static V Abs(V v) { return _mm512_abs_epi16(v); }
    [[gnu::always_inline]] static V Min(V a, V b) { return _mm512_min_epi16(a, b); }
    [[gnu::always_inline]] static V Max(V a, V b) { return _mm512_max_epi16(a, b); }
    template <int N>
    [[gnu::always_inline]] static V ShiftRight(V v) {
        return _mm512_srli_epi16(v, N);
    }
    [[gnu::always_inline]] static V NegateWhereNegative(V x, V sign) {
        return _mm512_mask_sub_epi16(x, _mm512_movepi16_mask(sign), _mm512_setzero_si512(), x);
    }
    [[gnu::always_inline]] static M Greater(V a, V b) { return _mm512_cmpgt_epi16_mask(a, b); }
    // v + 1 where the mask is set.
    [[gnu::always_inline]] static V AddOneWhere(M mask, V v) {
        return _mm512_mask_add_epi16(v, mask, v, _mm512_set1_epi16(1));
    }
    [[gnu::always_inline]] static V Pick(M mask, V a, V b) { return _mm512_mask_blend_epi16(mask, b, a); }
    // As in the AVX2 build: exact float division on the even and the odd lanes.
    [[gnu::always_inline]] static V Quotient(V x, V y, V d) {
        const __m512i low = _mm512_set1_epi32(0xFFFF);
        // A capture default leaves GCC no function-pointer thunk, built outside the instruction set.
        const auto divide = [&](__m512i a, __m512i b) {
            const __m512 quotient =
                _mm512_maskz_div_ps(kAllFloatLanes, _mm512_maskz_cvtepi32_ps(kAllFloatLanes, a),
                                    _mm512_maskz_cvtepi32_ps(kAllFloatLanes, b));
            return _mm512_maskz_cvttps_epi32(kAllFloatLanes, quotient);
        };
        const __m512i even = divide(_mm512_madd_epi16(_mm512_and_si512(x, low), y),
                                    _mm512_madd_epi16(d, _mm512_set1_epi32(1)));
        const __m512i odd =
            divide(_mm512_madd_epi16(_mm512_andnot_si512(low, x), y), _mm512_srai_epi32(d, 16));
        return _mm512_mask_blend_epi16(kOddLanes, even, _mm512_slli_epi32(odd, 16));
    }
    // 64 pixels as two runs of 32, the low half's first.
    [[gnu::always_inline]] static void StorePixels(const Shuffles& s, V first, V mid, V last, uint8_t* out) {
        constexpr int kHalf = kRun / 2;
        StorePixels32(s, _mm512_castsi512_si256(first), _mm512_castsi512_si256(mid),
                      _mm512_castsi512_si256(last), out);
        StorePixels32(s, _mm512_extracti64x4_epi64(first, 1), _mm512_extracti64x4_epi64(mid, 1),
                      _mm512_extracti64x4_epi64(last, 1), out + 3 * kHalf);
    }
};

}  // namespace
}  // namespace zv
