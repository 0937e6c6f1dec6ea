// DemosaicAhdAvx512.cpp - the homogeneity-directed demosaic's row loops for AVX-512: the loops of AhdRows.h
// as the compiler vectorizes them with twice the AVX2 width, and for 8-bit samples Y, Cb and Cr in 16-bit
// multiplies, the homogeneity counts in one pass and the choice straight into pixels. Gives the plain loop's
// bits.

#include "driver/pipeline/kernels/Avx512Intrinsics.h"

// Every outside header before the region, so that none of its inline functions is built for AVX-512 here.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"
#include "driver/pipeline/tone/ToneColour.h"

ZV_TARGET_BEGIN("avx2,avx512f,avx512bw,avx512vl,avx512dq")
ZV_VECTORIZE_BEGIN

#include "driver/pipeline/demosaic/AhdRows.h"
#include "driver/pipeline/demosaic/InterleaveBlocks.h"

namespace zv {
namespace {

// Y, Cb and Cr of 8-bit samples as AhdYccValue gives them, 32 columns a step, with 16-bit multiplies: each
// sum is two pair products (red, green) and (blue, green), green's coefficient split in halves so that every
// factor fits 16 bits; the offsets are whole multiples of the shift's unit, so they join after the shift.
// The unpacks into pairs and the packs back keep the columns' order within each 128-bit lane. Returns the
// first column not done.
int YccBytes(const uint8_t* red, const uint8_t* green, const uint8_t* blue, int width, int max, int scale,
             AhdYcc* const out[3]) {
    using F = YCbCrFixed<uint8_t>;
    constexpr int kRun = 32;
    constexpr int kShift = F::kShift - kAhdYccFraction<uint8_t>;
    constexpr int kUnit = 1 << kShift;
    constexpr int kPairShift = 16;  // the second factor of a pair in the high half of its 32-bit lane
    const __m512i zero = _mm512_setzero_si512();
    const __m512i top = _mm512_set1_epi16(static_cast<int16_t>(max << kAhdYccFraction<uint8_t>));
    __m512i withGreen[3], withBlue[3], offset[3];
    for (int s = 0; s < 3; ++s) {
        const auto half = static_cast<int16_t>(F::kRows[s][1] / 2);
        const auto rest = static_cast<int16_t>(F::kRows[s][1] - half);
        // Pairs (red, green) and (blue, green): red or blue in the low half of each 32-bit lane.
        withGreen[s] = _mm512_set1_epi32(
            static_cast<int32_t>(static_cast<uint16_t>(F::kRows[s][0])) |
            static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(half)) << kPairShift));
        withBlue[s] = _mm512_set1_epi32(
            static_cast<int32_t>(static_cast<uint16_t>(F::kRows[s][2])) |
            static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(rest)) << kPairShift));
        static_assert(F::kRows[0][3] % kUnit == 0 && F::kRows[1][3] % kUnit == 0 &&
                      F::kRows[2][3] % kUnit == 0);
        offset[s] = _mm512_set1_epi16(static_cast<int16_t>(F::kRows[s][3] / kUnit * scale));
    }
    // A capture default leaves GCC no function-pointer thunk, built outside the instruction set.
    const auto load = [&](const uint8_t* at) {
        return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)));
    };
    int c = 0;
    for (; c + kRun <= width; c += kRun) {
        const __m512i r = load(red + c);
        const __m512i g = load(green + c);
        const __m512i b = load(blue + c);
        const __m512i redGreen[2] = {_mm512_unpacklo_epi16(r, g), _mm512_unpackhi_epi16(r, g)};
        const __m512i blueGreen[2] = {_mm512_unpacklo_epi16(b, g), _mm512_unpackhi_epi16(b, g)};
        for (int s = 0; s < 3; ++s) {
            __m512i sum[2];
            for (int i = 0; i < 2; ++i)
                sum[i] = _mm512_srai_epi32(_mm512_add_epi32(_mm512_madd_epi16(redGreen[i], withGreen[s]),
                                                            _mm512_madd_epi16(blueGreen[i], withBlue[s])),
                                           kShift);
            const __m512i v = _mm512_add_epi16(_mm512_packs_epi32(sum[0], sum[1]), offset[s]);
            _mm512_storeu_si512(out[s] + c, _mm512_min_epi16(_mm512_max_epi16(v, zero), top));
        }
    }
    return c;
}

// Columns a step of CountsBytes holds: one per 32-bit lane.
constexpr int kCountLanes = 16;

// 16 Y, Cb or Cr values from `at` on as 32-bit lanes.
[[gnu::always_inline]] inline __m512i CountLoad(const AhdYcc* at) {
    return _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)));
}

// A candidate's luma and chroma steps from each of 16 columns to the next one, from its Y, Cb, Cr planes.
struct CountSteps {
    __m512i luma, chroma;
};

[[gnu::always_inline]] inline CountSteps StepsFrom(const AhdYcc* const k[3], int c) {
    const __m512i y = CountLoad(k[0] + c);
    const __m512i db = _mm512_sub_epi32(CountLoad(k[1] + c + 1), CountLoad(k[1] + c));
    const __m512i dr = _mm512_sub_epi32(CountLoad(k[2] + c + 1), CountLoad(k[2] + c));
    return {_mm512_abs_epi32(_mm512_sub_epi32(CountLoad(k[0] + c + 1), y)),
            _mm512_add_epi32(_mm512_mullo_epi32(db, db), _mm512_mullo_epi32(dr, dr))};
}

// Both candidates' homogeneity counts of an interior row of 8-bit samples as AhdCountsRowBody gives them, in
// one pass of kCountLanes columns a step with every step, limit and count in registers: each candidate's
// steps to the right are made once and, moved one lane on, serve as the next columns' steps to the left.
// Columns 2..width - 3 of a row at least kCountLanes + 4 wide.
void CountsBytes(const AhdYcc* const h[3], const AhdYcc* const v[3], const AhdSteps<uint8_t> vertical[2][2],
                 int width, uint8_t* hCounts, uint8_t* vCounts) {
    const AhdYcc* const* planes[2] = {h, v};
    uint8_t* counts[2] = {hCounts, vCounts};
    const __m128i one = _mm_set1_epi8(1);
    // Candidate k's steps up (i 0) or down (i 1) at columns c..
    const auto verticalLuma = [&](int k, int i, int c) {
        return _mm512_cvtepi16_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(vertical[k][i].luma + c)));
    };
    const auto verticalChroma = [&](int k, int i, int c) {
        return _mm512_loadu_si512(vertical[k][i].chroma + c);
    };
    // Columns c..c + 15 from each candidate's steps to the left and to the right of them.
    const auto step = [&](int c, const CountSteps(&left)[2], const CountSteps(&right)[2]) {
        __m512i up[2][2], down[2][2];
        for (int k = 0; k < 2; ++k) {
            up[k][0] = verticalLuma(k, 0, c);
            up[k][1] = verticalChroma(k, 0, c);
            down[k][0] = verticalLuma(k, 1, c);
            down[k][1] = verticalChroma(k, 1, c);
        }
        // The limits: the smaller of the vertical candidate's steps up and down and the horizontal one's
        // steps left and right, each the larger of its pair.
        const __m512i luma = _mm512_min_epi32(_mm512_max_epi32(up[1][0], down[1][0]),
                                              _mm512_max_epi32(left[0].luma, right[0].luma));
        const __m512i chroma = _mm512_min_epi32(_mm512_max_epi32(up[1][1], down[1][1]),
                                                _mm512_max_epi32(left[0].chroma, right[0].chroma));
        for (int k = 0; k < 2; ++k) {
            const auto within = [&](__m512i l, __m512i d) {
                return _mm512_mask_cmple_epi32_mask(_mm512_cmple_epi32_mask(l, luma), d, chroma);
            };
            // Each neighbour within both limits adds 1 to its column's byte: its mask as bytes of -1,
            // subtracted.
            __m128i n = one;
            n = _mm_sub_epi8(n, _mm_movm_epi8(within(up[k][0], up[k][1])));
            n = _mm_sub_epi8(n, _mm_movm_epi8(within(down[k][0], down[k][1])));
            n = _mm_sub_epi8(n, _mm_movm_epi8(within(left[k].luma, left[k].chroma)));
            n = _mm_sub_epi8(n, _mm_movm_epi8(within(right[k].luma, right[k].chroma)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(counts[k] + c), n);
        }
    };
    const auto stepsAt = [&](int c, CountSteps(&to)[2]) {
        for (int k = 0; k < 2; ++k)
            to[k] = StepsFrom(planes[k], c);
    };
    const int last = width - 2 - kCountLanes;  // the last step's first column
    CountSteps left[2], right[2];
    stepsAt(1, left);
    stepsAt(2, right);
    for (int c = 2;;) {
        step(c, left, right);
        c += kCountLanes;
        if (c >= last) break;
        // The steps to the left of columns c.. are the steps to the right of c - 1..: one lane on.
        CountSteps next[2];
        stepsAt(c, next);
        for (int k = 0; k < 2; ++k) {
            left[k].luma = _mm512_alignr_epi32(next[k].luma, right[k].luma, kCountLanes - 1);
            left[k].chroma = _mm512_alignr_epi32(next[k].chroma, right[k].chroma, kCountLanes - 1);
            right[k] = next[k];
        }
    }
    // The last step moved back to end at width - 3, its steps made afresh.
    stepsAt(last - 1, left);
    stepsAt(last, right);
    step(last, left, right);
}

}  // namespace

void AhdTakePixelsAvx512(const uint8_t* const h[3], const uint8_t* const v[3],
                         const uint8_t* const hPlanes[3], const uint8_t* const vPlanes[3], int width,
                         uint8_t* choice, uint8_t* out) {
    constexpr int kRun = 64;
    static_assert(kAhdTakePixelsWidth == kRun + 4);
    const PixelShuffles32 shuffles;
    const __m512i verticalChoice = _mm512_set1_epi8(kAhdVertical);
    const __m512i bothChoice = _mm512_set1_epi8(kAhdBoth);
    const __m512i margin = _mm512_set1_epi8(kAhdBlendMargin);
    // The row pointers held here, so that the stores into the pixels do not make them read again.
    const uint8_t* const counts[2][3] = {{h[0], h[1], h[2]}, {v[0], v[1], v[2]}};
    const uint8_t* const planes[2][3] = {{hPlanes[0], hPlanes[1], hPlanes[2]},
                                         {vPlanes[0], vPlanes[1], vPlanes[2]}};
    // The 3 x 3 sum of one candidate's counts around columns c..c + 63: each count is at most 5, so the sum
    // of nine fits a byte, and so does the sum with the margin.
    // A capture default leaves GCC no function-pointer thunk, built outside the instruction set.
    const auto sum = [&](const uint8_t* const k[3], int c) {
        __m512i total = _mm512_setzero_si512();
        for (int i = 0; i < 3; ++i)
            for (int d = -1; d <= 1; ++d)
                total = _mm512_add_epi8(total, _mm512_loadu_si512(k[i] + c + d));
        return total;
    };
    const auto step = [&](int c) {
        const __m512i horizontalSum = sum(counts[0], c);
        const __m512i verticalSum = sum(counts[1], c);
        // AhdChoiceOf: a candidate whose sum is larger by more than the margin, else the mean of both.
        const __mmask64 horizontal =
            _mm512_cmpgt_epu8_mask(horizontalSum, _mm512_add_epi8(verticalSum, margin));
        const __mmask64 vertical =
            _mm512_cmpgt_epu8_mask(verticalSum, _mm512_add_epi8(horizontalSum, margin));
        _mm512_storeu_si512(choice + c, _mm512_mask_mov_epi8(_mm512_maskz_mov_epi8(~horizontal, bothChoice),
                                                             vertical, verticalChoice));
        __m512i chosen[3];
        for (int s = 0; s < 3; ++s) {
            const __m512i fromH = _mm512_loadu_si512(planes[0][s] + c);
            const __m512i fromV = _mm512_loadu_si512(planes[1][s] + c);
            // The rounded mean, (h + v + 1) / 2, as AhdRoundedHalf takes it.
            const __m512i mean = _mm512_avg_epu8(fromH, fromV);
            chosen[s] =
                _mm512_mask_blend_epi8(vertical, _mm512_mask_blend_epi8(horizontal, mean, fromH), fromV);
        }
        uint8_t* px = out + 3 * (c - 2);
        StorePixels32(shuffles, _mm512_castsi512_si256(chosen[0]), _mm512_castsi512_si256(chosen[1]),
                      _mm512_castsi512_si256(chosen[2]), px);
        StorePixels32(shuffles, _mm512_extracti64x4_epi64(chosen[0], 1),
                      _mm512_extracti64x4_epi64(chosen[1], 1), _mm512_extracti64x4_epi64(chosen[2], 1),
                      px + 3 * kRun / 2);
    };
    // Runs from column 2, the last moved back to end at width - 3 (writing a few columns again alike).
    const int last = width - 2 - kRun;
    for (int c = 2; c < last; c += kRun)
        step(c);
    step(last);
}

template <typename T>
void AhdGreenRowAvx512(const T* const raw[5], int width, int max, int greenParity, T* across, T* along) {
    AhdGreenRowBody(raw, width, max, greenParity, across, along);
}

template <typename T>
void AhdDifferencesRowAvx512(const T* raw, const T* green, int width, AhdCalc<T>* difference) {
    AhdDifferencesRowBody(raw, green, width, difference);
}

template <typename T>
void AhdColourRowAvx512(const T* row, const T* green, const AhdCalc<T>* const difference[3], int width,
                        int max, int greenParity, T* own, T* mid, T* other) {
    AhdColourRowBody(row, green, difference, width, max, greenParity, own, mid, other);
}

template <typename T>
void AhdYccRowAvx512(const T* red, const T* green, const T* blue, int width, int max, int scale, AhdYcc* y,
                     AhdYcc* cb, AhdYcc* cr) {
    int c = 0;
    if constexpr (sizeof(T) == 1) {
        AhdYcc* const out[3] = {y, cb, cr};
        c = YccBytes(red, green, blue, width, max, scale, out);
    }
    AhdYccRowBody(red + c, green + c, blue + c, width - c, max, scale, y + c, cb + c, cr + c);
}

template <typename T>
void AhdVerticalStepsRowAvx512(const AhdYcc* const upper[3], const AhdYcc* const lower[3], int width,
                               AhdCalc<T>* luma, AhdDistance<T>* chroma) {
    AhdVerticalStepsRowBody<T>(upper, lower, width, luma, chroma);
}

template <typename T>
void AhdCountsRowAvx512(const AhdYcc* const h[3], const AhdYcc* const v[3], const AhdSteps<T> vertical[2][2],
                        int width, AhdCalc<T>* luma, AhdDistance<T>* chroma, uint8_t* hCounts,
                        uint8_t* vCounts) {
    if constexpr (sizeof(T) == 1) {
        if (width >= kCountLanes + 4) return CountsBytes(h, v, vertical, width, hCounts, vCounts);
    }
    AhdCountsRowBody<T>(h, v, vertical, width, luma, chroma, hCounts, vCounts);
}

template <typename T>
void AhdTakeRowAvx512(const uint8_t* const h[3], const uint8_t* const v[3], const T* const hPlanes[3],
                      const T* const vPlanes[3], int width, uint16_t* sums, uint8_t* choice, T* const to[3]) {
    AhdTakeRowBody(h, v, hPlanes, vPlanes, width, sums, choice, to);
}

#define INSTANTIATE_AHD_AVX512(T)                                                                          \
    template void AhdGreenRowAvx512<T>(const T* const[5], int, int, int, T*, T*);                          \
    template void AhdDifferencesRowAvx512<T>(const T*, const T*, int, AhdCalc<T>*);                        \
    template void AhdColourRowAvx512<T>(const T*, const T*, const AhdCalc<T>* const[3], int, int, int, T*, \
                                        T*, T*);                                                           \
    template void AhdYccRowAvx512<T>(const T*, const T*, const T*, int, int, int, AhdYcc*, AhdYcc*,        \
                                     AhdYcc*);                                                             \
    template void AhdVerticalStepsRowAvx512<T>(const AhdYcc* const[3], const AhdYcc* const[3], int,        \
                                               AhdCalc<T>*, AhdDistance<T>*);                              \
    template void AhdCountsRowAvx512<T>(const AhdYcc* const[3], const AhdYcc* const[3],                    \
                                        const AhdSteps<T>[2][2], int, AhdCalc<T>*, AhdDistance<T>*,        \
                                        uint8_t*, uint8_t*);                                               \
    template void AhdTakeRowAvx512<T>(const uint8_t* const[3], const uint8_t* const[3], const T* const[3], \
                                      const T* const[3], int, uint16_t*, uint8_t*, T* const[3]);

INSTANTIATE_AHD_AVX512(uint8_t)
INSTANTIATE_AHD_AVX512(uint16_t)

#undef INSTANTIATE_AHD_AVX512

}  // namespace zv

ZV_VECTORIZE_END
ZV_TARGET_END
