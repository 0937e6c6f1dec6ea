// DemosaicAhdAvx2.cpp - the homogeneity-directed demosaic's row loops for AVX2: the loops of AhdRows.h as the
// compiler vectorizes them, the chroma limits' square roots with vector instructions. Gives the plain loop's
// bits.
#include <immintrin.h>

// Every outside header before the region, so that none of its inline functions is built for AVX2 here.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"
#include "driver/pipeline/tone/ToneColour.h"

ZV_TARGET_BEGIN("avx2")
ZV_VECTORIZE_BEGIN

#include "driver/pipeline/demosaic/AhdRows.h"
#include "driver/pipeline/demosaic/AhdTranspose.h"

namespace zv {
namespace {

constexpr int kRootLanes = 4;
constexpr int kFloatRootLanes = 8;

// AhdChromaSquaresScalar with correctly rounded square roots truncated, four columns at a time.
void ChromaSquares(double* chroma, int width) {
    int c = 2;
    for (; c + kRootLanes - 1 <= width - 3; c += kRootLanes) {
        const __m256d root = _mm256_round_pd(_mm256_sqrt_pd(_mm256_loadu_pd(chroma + c)),
                                             _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        _mm256_storeu_pd(chroma + c, _mm256_mul_pd(root, root));
    }
    AhdChromaSquaresScalar(chroma, c, width);
}

// The same for 8-bit samples, eight columns at a time in float: the distances, below 2^18, are exact in
// float, and the correctly rounded float square root of an integer below 2^24 never rounds up to the next
// integer, so it truncates as the double one does.
void ChromaSquares(int* chroma, int width) {
    int c = 2;
    for (; c + kFloatRootLanes - 1 <= width - 3; c += kFloatRootLanes) {
        const __m256 distance =
            _mm256_cvtepi32_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(chroma + c)));
        const __m256i root = _mm256_cvttps_epi32(_mm256_sqrt_ps(distance));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(chroma + c), _mm256_mullo_epi32(root, root));
    }
    AhdChromaSquaresScalar(chroma, c, width);
}

}  // namespace

template <typename T>
void AhdGreenRowAvx2(const T* const raw[5], int width, int max, int greenParity, T* across, T* along) {
    AhdGreenRowBody(raw, width, max, greenParity, across, along);
}

template <typename T>
void AhdDifferencesRowAvx2(const T* raw, const T* green, int width, AhdCalc<T>* half, AhdCalc<T>* quarter) {
    AhdDifferencesRowBody(raw, green, width, half, quarter);
}

template <typename T>
void AhdColourRowAvx2(const T* row, const T* green, const AhdCalc<T>* const half[3],
                      const AhdCalc<T>* const quarter[3], int width, int max, int greenParity, T* own, T* mid,
                      T* other) {
    AhdColourRowBody(row, green, half, quarter, width, max, greenParity, own, mid, other);
}

template <typename T>
void AhdYccRowAvx2(const T* red, const T* green, const T* blue, int width, int max, int scale, T* y, T* cb,
                   T* cr) {
    AhdYccRowBody(red, green, blue, width, max, scale, y, cb, cr);
}

template <typename T>
void AhdVerticalStepsRowAvx2(const T* const upper[3], const T* const lower[3], int width, AhdCalc<T>* luma,
                             AhdDistance<T>* chroma) {
    AhdVerticalStepsRowBody(upper, lower, width, luma, chroma);
}

template <typename T>
void AhdCountsRowAvx2(const T* const h[3], const T* const v[3], const AhdSteps<T> vertical[2][2], int width,
                      AhdCalc<T>* luma, AhdDistance<T>* chroma, uint8_t* hCounts, uint8_t* vCounts) {
    AhdCountsRowBody<T>(h, v, vertical, width, luma, chroma, hCounts, vCounts,
                        [](AhdDistance<T>* m, int w) { ChromaSquares(m, w); });
}

template <typename T>
void AhdTakeRowAvx2(const uint8_t* const h[3], const uint8_t* const v[3], const T* const hPlanes[3],
                    const T* const vPlanes[3], int width, uint16_t* sums, uint8_t* choice, T* const to[3]) {
    AhdTakeRowBody(h, v, hPlanes, vPlanes, width, sums, choice, to);
}

template <typename T>
void AhdRefineGroupAvx2(T* const lanes[kAhdWaveRows + 2], int count, int channels, int width, int max) {
    using L = AhdCalc<T>;
    constexpr int kRows = kAhdWaveRows;
    // Inlined, so that the compiler sees which rows and slots the pointers name.
    const auto transpose = [](const L* const* from, L* const* to) __attribute__((always_inline)) {
        if constexpr (sizeof(L) == 2) {
            AhdTranspose16(from, to);
        } else {
            AhdTransposeScalar<kRows>(from, to);
        }
    };
    if (channels == 3) return AhdRefineGroupBody<T, 3, kRows>(lanes, count, width, max, transpose);
    AhdRefineGroupBody<T, 4, kRows>(lanes, count, width, max, transpose);
}

#define INSTANTIATE_AHD_AVX2(T)                                                                           \
    template void AhdGreenRowAvx2<T>(const T* const[5], int, int, int, T*, T*);                           \
    template void AhdDifferencesRowAvx2<T>(const T*, const T*, int, AhdCalc<T>*, AhdCalc<T>*);            \
    template void AhdColourRowAvx2<T>(const T*, const T*, const AhdCalc<T>* const[3],                     \
                                      const AhdCalc<T>* const[3], int, int, int, T*, T*, T*);             \
    template void AhdYccRowAvx2<T>(const T*, const T*, const T*, int, int, int, T*, T*, T*);              \
    template void AhdVerticalStepsRowAvx2<T>(const T* const[3], const T* const[3], int, AhdCalc<T>*,      \
                                             AhdDistance<T>*);                                            \
    template void AhdCountsRowAvx2<T>(const T* const[3], const T* const[3], const AhdSteps<T>[2][2], int, \
                                      AhdCalc<T>*, AhdDistance<T>*, uint8_t*, uint8_t*);                  \
    template void AhdRefineGroupAvx2<T>(T* const[kAhdWaveRows + 2], int, int, int, int);                  \
    template void AhdTakeRowAvx2<T>(const uint8_t* const[3], const uint8_t* const[3], const T* const[3],  \
                                    const T* const[3], int, uint16_t*, uint8_t*, T* const[3]);

INSTANTIATE_AHD_AVX2(uint8_t)
INSTANTIATE_AHD_AVX2(uint16_t)

#undef INSTANTIATE_AHD_AVX2

}  // namespace zv

ZV_VECTORIZE_END
ZV_TARGET_END
