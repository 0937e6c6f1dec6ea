// DemosaicEdgeByteAvx2.cpp - the edge-directed demosaic's rows for 8-bit samples with AVX2, 32 columns at a
// time (DemosaicEdgeByteRows.h), handing wide enough rows to the AVX-512 build where it runs. Gives the plain
// loop's bits.
#include <immintrin.h>

#include <cstdint>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"

ZV_TARGET_BEGIN("avx2")

#include "driver/pipeline/demosaic/DemosaicEdgeByteRows.h"
#include "driver/pipeline/demosaic/InterleaveBlocks.h"

namespace zv {
namespace {

// The operations of DemosaicEdgeByteRows.h on 256-bit vectors; comparisons give lane masks in vectors.
struct EdgeLanes256 {
    using V = __m256i;
    using M = __m256i;
    using Shuffles = PixelShuffles32;
    static constexpr bool kJoinSaturates = false;
    static constexpr bool kLoadsEveryOtherByte = false;
    static constexpr int kRun = 32;  // columns per step: one 32-byte load of each row

    [[gnu::always_inline]] static V Load(const uint8_t* at) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    }
    [[gnu::always_inline]] static void Store(uint8_t* at, V v) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v);
    }
    [[gnu::always_inline]] static V LowBytes(V v) { return _mm256_and_si256(v, _mm256_set1_epi16(0xFF)); }
    [[gnu::always_inline]] static V HighBytes(V v) { return _mm256_srli_epi16(v, 8); }
    // Samples in column order from the lanes of the even and of the odd columns.
    [[gnu::always_inline]] static V Join(V even, V odd) {
        return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
    }
    [[gnu::always_inline]] static V Set(int16_t x) { return _mm256_set1_epi16(x); }
    [[gnu::always_inline]] static V Zero() { return _mm256_setzero_si256(); }
    [[gnu::always_inline]] static V Add(V a, V b) { return _mm256_add_epi16(a, b); }
    [[gnu::always_inline]] static V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
    [[gnu::always_inline]] static V Abs(V v) { return _mm256_abs_epi16(v); }
    [[gnu::always_inline]] static V Min(V a, V b) { return _mm256_min_epi16(a, b); }
    [[gnu::always_inline]] static V Max(V a, V b) { return _mm256_max_epi16(a, b); }
    template <int N>
    [[gnu::always_inline]] static V ShiftRight(V v) {
        return _mm256_srli_epi16(v, N);
    }
    // x negated where `sign` is negative (and, which the callers never need, zeroed where it is zero).
    [[gnu::always_inline]] static V NegateWhereNegative(V x, V sign) { return _mm256_sign_epi16(x, sign); }
    [[gnu::always_inline]] static M Greater(V a, V b) { return _mm256_cmpgt_epi16(a, b); }
    // v + 1 where the mask is set.
    [[gnu::always_inline]] static V AddOneWhere(M mask, V v) { return _mm256_sub_epi16(v, mask); }
    // a where the mask is set, else b.
    [[gnu::always_inline]] static V Pick(M mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }
    // trunc(x y / d) per lane for |x| < |d| < 2^8 and |y| < 2^8, in float on the even and the odd lanes: the
    // 32-bit products and divisors are exact in float, and a quotient that is not an integer is at least
    // 1/255 from one, far beyond float's error, so the truncation gives the integer quotient.
    [[gnu::always_inline]] static V Quotient(V x, V y, V d) {
        const __m256i low = _mm256_set1_epi32(0xFFFF);
        // A capture default leaves GCC no function-pointer thunk, built outside the instruction set.
        const auto divide = [&](__m256i a, __m256i b) {
            return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(a), _mm256_cvtepi32_ps(b)));
        };
        // A lane's product as the pair sum of a multiply-add whose partner lane is zero.
        const __m256i even = divide(_mm256_madd_epi16(_mm256_and_si256(x, low), y),
                                    _mm256_madd_epi16(d, _mm256_set1_epi32(1)));
        const __m256i odd =
            divide(_mm256_madd_epi16(_mm256_andnot_si256(low, x), y), _mm256_srai_epi32(d, 16));
        return _mm256_blend_epi16(even, _mm256_slli_epi32(odd, 16), 0xAA);
    }
    [[gnu::always_inline]] static void StorePixels(const Shuffles& s, V first, V mid, V last, uint8_t* out) {
        StorePixels32(s, first, mid, last, out);
    }
};

// Where column c of a 16-column half of a step sits in a packed join: the even columns' eight lanes first,
// then the odd columns' eight.
constexpr int kHalfColumns = 16;
constexpr int kHalfLanes = 8;
constexpr int kPixelSamples = 3;
constexpr uint8_t PackedAt(int c) {
    return static_cast<uint8_t>(c % 2 * kHalfLanes + c / 2);
}

// Three 16-byte blocks of pixels from three packed planes, in each 128-bit half: the bytes of one plane fall
// on positions of different residues mod 3 in the three blocks, so one shuffle of each plane serves all of
// them, and two byte blends per block pick the planes.
struct PixelTables {
    uint8_t shuffle[kPixelSamples][kHalfColumns];               // [plane]
    uint8_t bytes[kPixelSamples][kPixelSamples][kHalfColumns];  // [plane][block]: the block's bytes from it
};
constexpr PixelTables kPixelTables = [] {
    PixelTables t{};
    for (int block = 0; block < kPixelSamples; ++block)
        for (int i = 0; i < kHalfColumns; ++i) {
            const int sample = block * kHalfColumns + i;
            t.shuffle[sample % kPixelSamples][i] = PackedAt(sample / kPixelSamples);
            t.bytes[sample % kPixelSamples][block][i] = 0xFF;
        }
    return t;
}();

struct PixelBlends32 {
    __m256i shuffle[kPixelSamples];   // [plane]
    __m256i fromMid[kPixelSamples];   // [block]
    __m256i fromLast[kPixelSamples];  // [block]

    PixelBlends32() {
        // A capture default leaves GCC no function-pointer thunk, built outside the instruction set.
        const auto broadcast = [&](const uint8_t* bytes) {
            return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
        };
        for (int i = 0; i < kPixelSamples; ++i) {
            shuffle[i] = broadcast(kPixelTables.shuffle[i]);
            fromMid[i] = broadcast(kPixelTables.bytes[1][i]);
            fromLast[i] = broadcast(kPixelTables.bytes[2][i]);
        }
    }
};

// The pixel rows' operations: Join packs with unsigned saturation, so that it limits the samples from below,
// in an order of its own that only StorePixels reads.
struct EdgePixelLanes256 : EdgeLanes256 {
    using Shuffles = PixelBlends32;
    static constexpr bool kJoinSaturates = true;

    [[gnu::always_inline]] static V Join(V even, V odd) { return _mm256_packus_epi16(even, odd); }
    [[gnu::always_inline]] static void StorePixels(const Shuffles& s, V first, V mid, V last, uint8_t* out) {
        const __m256i planes[kPixelSamples] = {_mm256_shuffle_epi8(first, s.shuffle[0]),
                                               _mm256_shuffle_epi8(mid, s.shuffle[1]),
                                               _mm256_shuffle_epi8(last, s.shuffle[2])};
        __m256i block[kPixelSamples];
        for (int b = 0; b < kPixelSamples; ++b)
            block[b] = _mm256_blendv_epi8(_mm256_blendv_epi8(planes[0], planes[1], s.fromMid[b]), planes[2],
                                          s.fromLast[b]);
        // Each block holds the first 16 pixels' bytes in its low half and the next 16 pixels' in its high.
        auto* to = reinterpret_cast<__m256i*>(out);
        _mm256_storeu_si256(to, _mm256_permute2x128_si256(block[0], block[1], 0x20));
        _mm256_storeu_si256(to + 1, _mm256_blend_epi32(block[2], block[0], 0xF0));
        _mm256_storeu_si256(to + 2, _mm256_permute2x128_si256(block[1], block[2], 0x31));
    }
};

// A step reads two columns either side of its run, so whole steps need rows this wide.
constexpr int kMinVectorWidth = EdgeLanes256::kRun + 4;
constexpr int kMinWideWidth = kEdgeWideRun + 4;

// Whether a row of `width` columns takes the AVX-512 build.
bool Wide(int width) {
    return width >= kMinWideWidth && demosaicRowsAvx512 && DemosaicRowsAvx512Supported();
}

}  // namespace

void EdgeGreenRowAvx2(const uint8_t* const raw[5], int width, int max, int colourParity, uint8_t* green) {
    if (Wide(width)) return EdgeGreenRowAvx512(raw, width, max, colourParity, green);
    if (width < kMinVectorWidth) return EdgeGreenRowBody(raw, 2, width, max, green);
    if (colourParity == 0) return EdgeByteGreenRow<EdgeLanes256, 0>(raw, width, max, green);
    EdgeByteGreenRow<EdgeLanes256, 1>(raw, width, max, green);
}

void EdgeOutputRowAvx2(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max,
                       int greenParity, uint8_t* own, uint8_t* mid, uint8_t* other) {
    if (width < kMinVectorWidth)
        return EdgeOutputRowBody(raw, green, 2, width, max, greenParity, own, mid, other);
    uint8_t* const planes[3] = {own, mid, other};
    EdgeByteOutput<EdgeLanes256, false>(raw, green, width, max, greenParity, true, planes, nullptr);
}

void EdgeShortPixelRowAvx2(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max,
                           int greenParity, bool ownFirst, uint8_t* const planes[3], uint8_t* out) {
    if (Wide(width)) {
        if (edgeRowsVbmi && EdgeRowsVbmiSupported())
            return EdgeShortPixelRowVbmi(raw, green, width, max, greenParity, ownFirst, planes, out);
        return EdgeShortPixelRowAvx512(raw, green, width, max, greenParity, ownFirst, planes, out);
    }
    if (width >= kMinVectorWidth)
        return EdgeByteOutput<EdgePixelLanes256, true>(raw, green, width, max, greenParity, ownFirst, planes,
                                                       out);
    EdgeOutputRowBody(raw, green, 2, width, max, greenParity, planes[0], planes[1], planes[2]);
    InterleavePlanes3(ownFirst ? planes[0] : planes[2], planes[1], ownFirst ? planes[2] : planes[0], width,
                      out);
}

}  // namespace zv

ZV_TARGET_END
