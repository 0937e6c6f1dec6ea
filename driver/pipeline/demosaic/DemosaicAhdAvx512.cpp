// DemosaicAhdAvx512.cpp - the homogeneity-directed demosaic's row loops for AVX-512: the loops of AhdRows.h
// as the compiler vectorizes them with twice the AVX2 width, the chroma limits' square roots with vector
// instructions. Gives the plain loop's bits.
#include <immintrin.h>

// Every outside header before the region, so that none of its inline functions is built for AVX-512 here.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"
#include "driver/pipeline/tone/ToneColour.h"

ZV_TARGET_BEGIN("avx2,avx512f,avx512bw,avx512vl,avx512dq")
ZV_VECTORIZE_BEGIN

#include "driver/pipeline/demosaic/AhdRows.h"
#include "driver/pipeline/demosaic/AhdTranspose.h"

namespace zv {
namespace {

constexpr int kRootLanes = 8;
constexpr int kFloatRootLanes = 16;
// Every lane, for the masked forms of the conversions, square roots and rounding: GCC's unmasked ones start
// from an undefined vector that its warnings take for an uninitialized one.
constexpr __mmask8 kAllDoubleLanes = 0xFF;
constexpr __mmask16 kAllFloatLanes = 0xFFFF;

// AhdChromaSquaresScalar with correctly rounded square roots truncated, eight columns at a time.
void ChromaSquares(double* chroma, int width) {
    int c = 2;
    for (; c + kRootLanes - 1 <= width - 3; c += kRootLanes) {
        const __m512d distance = _mm512_loadu_pd(chroma + c);
        const __m512d root =
            _mm512_maskz_roundscale_pd(kAllDoubleLanes, _mm512_maskz_sqrt_pd(kAllDoubleLanes, distance),
                                       _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        _mm512_storeu_pd(chroma + c, _mm512_mul_pd(root, root));
    }
    AhdChromaSquaresScalar(chroma, c, width);
}

// The same for 8-bit samples, sixteen columns at a time in float: exact as in the AVX2 build (the distances
// are below 2^18, and a correctly rounded float square root of an integer below 2^24 truncates as the
// double one does).
void ChromaSquares(int* chroma, int width) {
    int c = 2;
    for (; c + kFloatRootLanes - 1 <= width - 3; c += kFloatRootLanes) {
        const __m512 distance = _mm512_maskz_cvtepi32_ps(kAllFloatLanes, _mm512_loadu_si512(chroma + c));
        const __m512i root =
            _mm512_maskz_cvttps_epi32(kAllFloatLanes, _mm512_maskz_sqrt_ps(kAllFloatLanes, distance));
        _mm512_storeu_si512(chroma + c, _mm512_mullo_epi32(root, root));
    }
    AhdChromaSquaresScalar(chroma, c, width);
}

}  // namespace

template <typename T>
void AhdGreenRowAvx512(const T* const raw[5], int width, int max, int greenParity, T* across, T* along) {
    AhdGreenRowBody(raw, width, max, greenParity, across, along);
}

template <typename T>
void AhdDifferencesRowAvx512(const T* raw, const T* green, int width, AhdCalc<T>* half, AhdCalc<T>* quarter) {
    AhdDifferencesRowBody(raw, green, width, half, quarter);
}

template <typename T>
void AhdColourRowAvx512(const T* row, const T* green, const AhdCalc<T>* const half[3],
                        const AhdCalc<T>* const quarter[3], int width, int max, int greenParity, T* own,
                        T* mid, T* other) {
    AhdColourRowBody(row, green, half, quarter, width, max, greenParity, own, mid, other);
}

template <typename T>
void AhdYccRowAvx512(const T* red, const T* green, const T* blue, int width, int max, int scale, T* y, T* cb,
                     T* cr) {
    AhdYccRowBody(red, green, blue, width, max, scale, y, cb, cr);
}

template <typename T>
void AhdVerticalStepsRowAvx512(const T* const upper[3], const T* const lower[3], int width, AhdCalc<T>* luma,
                               AhdDistance<T>* chroma) {
    AhdVerticalStepsRowBody(upper, lower, width, luma, chroma);
}

template <typename T>
void AhdCountsRowAvx512(const T* const h[3], const T* const v[3], const AhdSteps<T> vertical[2][2], int width,
                        AhdCalc<T>* luma, AhdDistance<T>* chroma, uint8_t* hCounts, uint8_t* vCounts) {
    AhdCountsRowBody<T>(h, v, vertical, width, luma, chroma, hCounts, vCounts,
                        [](AhdDistance<T>* m, int w) { ChromaSquares(m, w); });
}

template <typename T>
void AhdTakeRowAvx512(const uint8_t* const h[3], const uint8_t* const v[3], const T* const hPlanes[3],
                      const T* const vPlanes[3], int width, uint16_t* sums, uint8_t* choice, T* const to[3]) {
    AhdTakeRowBody(h, v, hPlanes, vPlanes, width, sums, choice, to);
}

template <typename T>
void AhdRefineGroupAvx512(T* const lanes[kAhdWideWaveRows + 2], int count, int channels, int width, int max) {
    using L = AhdCalc<T>;
    constexpr int kRows = kAhdWideWaveRows;
    const auto transpose = [](const L* const* from, L* const* to) {
        if constexpr (sizeof(L) == 2) {
            AhdTranspose32(from, to);
        } else {
            AhdTransposeScalar<kRows>(from, to);
        }
    };
    if (channels == 3) return AhdRefineGroupBody<T, 3, kRows>(lanes, count, width, max, transpose);
    AhdRefineGroupBody<T, 4, kRows>(lanes, count, width, max, transpose);
}

#define INSTANTIATE_AHD_AVX512(T)                                                                           \
    template void AhdGreenRowAvx512<T>(const T* const[5], int, int, int, T*, T*);                           \
    template void AhdDifferencesRowAvx512<T>(const T*, const T*, int, AhdCalc<T>*, AhdCalc<T>*);            \
    template void AhdColourRowAvx512<T>(const T*, const T*, const AhdCalc<T>* const[3],                     \
                                        const AhdCalc<T>* const[3], int, int, int, T*, T*, T*);             \
    template void AhdYccRowAvx512<T>(const T*, const T*, const T*, int, int, int, T*, T*, T*);              \
    template void AhdVerticalStepsRowAvx512<T>(const T* const[3], const T* const[3], int, AhdCalc<T>*,      \
                                               AhdDistance<T>*);                                            \
    template void AhdCountsRowAvx512<T>(const T* const[3], const T* const[3], const AhdSteps<T>[2][2], int, \
                                        AhdCalc<T>*, AhdDistance<T>*, uint8_t*, uint8_t*);                  \
    template void AhdTakeRowAvx512<T>(const uint8_t* const[3], const uint8_t* const[3], const T* const[3],  \
                                      const T* const[3], int, uint16_t*, uint8_t*, T* const[3]);            \
    template void AhdRefineGroupAvx512<T>(T* const[kAhdWideWaveRows + 2], int, int, int, int);

INSTANTIATE_AHD_AVX512(uint8_t)
INSTANTIATE_AHD_AVX512(uint16_t)

#undef INSTANTIATE_AHD_AVX512

}  // namespace zv

ZV_VECTORIZE_END
ZV_TARGET_END
