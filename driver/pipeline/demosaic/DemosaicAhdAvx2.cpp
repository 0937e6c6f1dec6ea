// DemosaicAhdAvx2.cpp - the homogeneity-directed demosaic's row loops for AVX2: the loops of AhdRows.h as the
// compiler vectorizes them. Gives the plain loop's bits.
#include <immintrin.h>

// Every outside header before the region, so that none of its inline functions is built for AVX2 here.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"
#include "driver/pipeline/tone/ToneColour.h"

// AhdRows.h is included inside the region because its loop bodies must be built here to use AVX2.
// Any other header included below this line would have its inline functions built for AVX2 too,
// and the linker may keep that copy for the whole program.
ZV_TARGET_BEGIN("avx2")
ZV_VECTORIZE_BEGIN

#include "driver/pipeline/demosaic/AhdRows.h"

namespace zv {

// raw holds rows r - 2 to r + 2, with raw[2] the row itself. A column is green where its parity
// equals greenParity: with 1, columns 1, 3, 5.
template <typename T>
void AhdGreenRowAvx2(const T* const raw[5], int width, int max, int greenParity, T* across, T* along) {
    AhdGreenRowBody(raw, width, max, greenParity, across, along);
}

// Sample less green, so negative values occur: sample 90 and green 100 give -10.
template <typename T>
void AhdDifferencesRowAvx2(const T* raw, const T* green, int width, AhdCalc<T>* difference) {
    AhdDifferencesRowBody(raw, green, width, difference);
}

// Differences of the rows above, here and below are averaged and added to green: at a green site
// of 100 with -10 and -7 left and right, the mean rounds to -8 and own gets 92.
template <typename T>
void AhdColourRowAvx2(const T* row, const T* green, const AhdCalc<T>* const difference[3], int width, int max,
                      int greenParity, T* own, T* mid, T* other) {
    AhdColourRowBody(row, green, difference, width, max, greenParity, own, mid, other);
}

template <typename T>
void AhdYccRowAvx2(const T* red, const T* green, const T* blue, int width, int max, int scale, AhdYcc* y,
                   AhdYcc* cb, AhdYcc* cr) {
    AhdYccRowBody(red, green, blue, width, max, scale, y, cb, cr);
}

// Steps are sizes without direction, so one result fits as steps down of the upper row and steps
// up of the lower.
template <typename T>
void AhdVerticalStepsRowAvx2(const AhdYcc* const upper[3], const AhdYcc* const lower[3], int width,
                             AhdCalc<T>* luma, AhdDistance<T>* chroma) {
    // T is named because no argument is a plain sample pointer to deduce it from.
    AhdVerticalStepsRowBody<T>(upper, lower, width, luma, chroma);
}

// vertical[k][i] is candidate k (0 horizontal, 1 vertical), up (0) or down (1). Don't read luma
// and chroma afterwards: the 8-bit AVX-512 counterpart can leave them unwritten.
template <typename T>
void AhdCountsRowAvx2(const AhdYcc* const h[3], const AhdYcc* const v[3], const AhdSteps<T> vertical[2][2],
                      int width, AhdCalc<T>* luma, AhdDistance<T>* chroma, uint8_t* hCounts,
                      uint8_t* vCounts) {
    AhdCountsRowBody<T>(h, v, vertical, width, luma, chroma, hCounts, vCounts);
}

// Nine counts of at most 5 sum to 45 at most per candidate; sums within the margin take the
// rounded mean, 10 and 13 giving 12.
template <typename T>
void AhdTakeRowAvx2(const uint8_t* const h[3], const uint8_t* const v[3], const T* const hPlanes[3],
                    const T* const vPlanes[3], int width, uint16_t* sums, uint8_t* choice, T* const to[3]) {
    AhdTakeRowBody(h, v, hPlanes, vPlanes, width, sums, choice, to);
}

// The template definitions are visible only in this source, so callers link against these
// instantiations; a changed signature must be repeated here.
#define INSTANTIATE_AHD_AVX2(T)                                                                              \
    template void AhdGreenRowAvx2<T>(const T* const[5], int, int, int, T*, T*);                              \
    template void AhdDifferencesRowAvx2<T>(const T*, const T*, int, AhdCalc<T>*);                            \
    template void AhdColourRowAvx2<T>(const T*, const T*, const AhdCalc<T>* const[3], int, int, int, T*, T*, \
                                      T*);                                                                   \
    template void AhdYccRowAvx2<T>(const T*, const T*, const T*, int, int, int, AhdYcc*, AhdYcc*, AhdYcc*);  \
    template void AhdVerticalStepsRowAvx2<T>(const AhdYcc* const[3], const AhdYcc* const[3], int,            \
                                             AhdCalc<T>*, AhdDistance<T>*);                                  \
    template void AhdCountsRowAvx2<T>(const AhdYcc* const[3], const AhdYcc* const[3],                        \
                                      const AhdSteps<T>[2][2], int, AhdCalc<T>*, AhdDistance<T>*, uint8_t*,  \
                                      uint8_t*);                                                             \
    template void AhdTakeRowAvx2<T>(const uint8_t* const[3], const uint8_t* const[3], const T* const[3],     \
                                    const T* const[3], int, uint16_t*, uint8_t*, T* const[3]);

INSTANTIATE_AHD_AVX2(uint8_t)
INSTANTIATE_AHD_AVX2(uint16_t)

#undef INSTANTIATE_AHD_AVX2

}  // namespace zv

ZV_VECTORIZE_END
ZV_TARGET_END
