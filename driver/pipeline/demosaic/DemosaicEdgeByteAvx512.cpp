// DemosaicEdgeByteAvx512.cpp - the edge-directed demosaic's rows for 8-bit samples with AVX-512, 64 columns
// at a time (DemosaicEdgeByteRows.h); comparisons give mask registers. Gives the plain loop's bits.
#include <immintrin.h>

// Every outside header before the region, so that none of its inline functions is built for AVX-512 here.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"

ZV_TARGET_BEGIN("avx2,avx512f,avx512bw,avx512vl,avx512dq")

#include "driver/pipeline/demosaic/DemosaicEdgeByteRows.h"
#include "driver/pipeline/demosaic/InterleaveBlocks.h"

namespace zv {
namespace {

// Every lane, for the masked forms of the conversions and the division: GCC's unmasked ones start from an
// undefined vector that its warnings take for an uninitialized one.
constexpr __mmask16 kAllFloatLanes = 0xFFFF;
constexpr __mmask32 kOddLanes = 0xAAAAAAAA;

// The operations of DemosaicEdgeByteRows.h on 512-bit vectors.
struct EdgeLanes512 {
    using V = __m512i;
    using M = __mmask32;
    using Shuffles = PixelShuffles32;
    static constexpr int kRun = kEdgeWideRun;

    [[gnu::always_inline]] static V Load(const uint8_t* at) { return _mm512_loadu_si512(at); }
    [[gnu::always_inline]] static void Store(uint8_t* at, V v) { _mm512_storeu_si512(at, v); }
    [[gnu::always_inline]] static V LowBytes(V v) { return _mm512_and_si512(v, _mm512_set1_epi16(0xFF)); }
    [[gnu::always_inline]] static V HighBytes(V v) { return _mm512_srli_epi16(v, 8); }
    [[gnu::always_inline]] static V Join(V even, V odd) {
        return _mm512_or_si512(even, _mm512_slli_epi16(odd, 8));
    }
    [[gnu::always_inline]] static V Set(int16_t x) { return _mm512_set1_epi16(x); }
    [[gnu::always_inline]] static V Zero() { return _mm512_setzero_si512(); }
    [[gnu::always_inline]] static V Add(V a, V b) { return _mm512_add_epi16(a, b); }
    [[gnu::always_inline]] static V Sub(V a, V b) { return _mm512_sub_epi16(a, b); }
    [[gnu::always_inline]] static V Multiply(V a, V b) { return _mm512_mullo_epi16(a, b); }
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
    [[gnu::always_inline]] static M And(M a, M b) { return a & b; }
    [[gnu::always_inline]] static M Or(M a, M b) { return a | b; }
    [[gnu::always_inline]] static M AndNot(M a, M b) { return ~a & b; }
    [[gnu::always_inline]] static V Pick(M mask, V a, V b) { return _mm512_mask_blend_epi16(mask, b, a); }
    // As in the AVX2 build: exact float division on the even and the odd lanes.
    [[gnu::always_inline]] static V Divide(V n, V d) {
        const __m512i low = _mm512_set1_epi32(0xFFFF);
        const auto divide = [](__m512i a, __m512i b) {
            const __m512 quotient =
                _mm512_maskz_div_ps(kAllFloatLanes, _mm512_maskz_cvtepi32_ps(kAllFloatLanes, a),
                                    _mm512_maskz_cvtepi32_ps(kAllFloatLanes, b));
            return _mm512_maskz_cvttps_epi32(kAllFloatLanes, quotient);
        };
        const __m512i even = divide(_mm512_and_si512(n, low), _mm512_and_si512(d, low));
        const __m512i odd = divide(_mm512_srli_epi32(n, 16), _mm512_srli_epi32(d, 16));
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

void EdgeGreenRowAvx512(const uint8_t* const raw[5], int width, int max, int colourParity, uint8_t* green) {
    if (colourParity == 0) return EdgeByteGreenRow<EdgeLanes512, 0>(raw, width, max, green);
    EdgeByteGreenRow<EdgeLanes512, 1>(raw, width, max, green);
}

void EdgeShortPixelRowAvx512(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max,
                             int greenParity, bool ownFirst, uint8_t* const planes[3], uint8_t* out) {
    EdgeByteOutput<EdgeLanes512, true>(raw, green, width, max, greenParity, ownFirst, planes, out);
}

}  // namespace zv

ZV_TARGET_END
