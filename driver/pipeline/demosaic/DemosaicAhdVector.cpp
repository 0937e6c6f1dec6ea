// DemosaicAhdVector.cpp - the homogeneity-directed demosaic as vector row loops: each piece of rows in one
// pass over rings of rows (green, both candidates, their Y, Cb, Cr and homogeneity counts).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "driver/core/CpuFeatures.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/demosaic/DemosaicAhdByteRows.h"
#include "driver/pipeline/demosaic/DemosaicMethods.h"
#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/demosaic/PlaneFrame.h"
#include "driver/pipeline/kernels/TargetRegion.h"
#include "driver/pipeline/tone/ToneColour.h"

// The baseline builds of the row loops, for processors without AVX2.
ZV_VECTORIZE_BEGIN

#include "driver/pipeline/demosaic/AhdRows.h"

namespace {

template <typename T>
void AhdGreenRowBaseline(const T* const raw[5], int width, int max, int greenParity, T* across, T* along) {
    zv::AhdGreenRowBody(raw, width, max, greenParity, across, along);
}

template <typename T>
void AhdDifferencesRowBaseline(const T* raw, const T* green, int width, zv::AhdCalc<T>* difference) {
    zv::AhdDifferencesRowBody(raw, green, width, difference);
}

template <typename T>
void AhdColourRowBaseline(const T* row, const T* green, const zv::AhdCalc<T>* const difference[3], int width,
                          int max, int greenParity, T* own, T* mid, T* other) {
    zv::AhdColourRowBody(row, green, difference, width, max, greenParity, own, mid, other);
}

template <typename T>
void AhdYccRowBaseline(const T* red, const T* green, const T* blue, int width, int max, int scale,
                       zv::AhdYcc* y, zv::AhdYcc* cb, zv::AhdYcc* cr) {
    zv::AhdYccRowBody(red, green, blue, width, max, scale, y, cb, cr);
}

template <typename T>
void AhdVerticalStepsRowBaseline(const zv::AhdYcc* const upper[3], const zv::AhdYcc* const lower[3],
                                 int width, zv::AhdCalc<T>* luma, zv::AhdDistance<T>* chroma) {
    zv::AhdVerticalStepsRowBody<T>(upper, lower, width, luma, chroma);
}

template <typename T>
void AhdCountsRowBaseline(const zv::AhdYcc* const h[3], const zv::AhdYcc* const v[3],
                          const zv::AhdSteps<T> vertical[2][2], int width, zv::AhdCalc<T>* luma,
                          zv::AhdDistance<T>* chroma, uint8_t* hCounts, uint8_t* vCounts) {
    zv::AhdCountsRowBody<T>(h, v, vertical, width, luma, chroma, hCounts, vCounts);
}

template <typename T>
void AhdTakeRowBaseline(const uint8_t* const h[3], const uint8_t* const v[3], const T* const hPlanes[3],
                        const T* const vPlanes[3], int width, uint16_t* sums, uint8_t* choice,
                        T* const to[3]) {
    zv::AhdTakeRowBody(h, v, hPlanes, vPlanes, width, sums, choice, to);
}

template <typename T>
void AhdInterleave3Baseline(const T* first, const T* mid, const T* last, int width, T* out) {
    zv::InterleavePlanes3(first, mid, last, width, out);
}

}  // namespace

ZV_VECTORIZE_END

bool zv::demosaicRowsAvx512 = true;

// Outside the AVX-512 file, whose functions may hold its instructions: this one runs before anything knows
// the processor has them.
bool zv::DemosaicRowsAvx512Supported() {
    return cpuHasAvx512;
}

namespace {

// Whether the row loops below take their AVX-512 builds.
bool AhdWide() {
    return cpuHasAvx2 && zv::demosaicRowsAvx512 && zv::DemosaicRowsAvx512Supported();
}

// The row loops of the processor: AVX-512 or AVX2 builds when it has them, else the baseline builds of the
// same loops. The green row makes both candidates' colour differences of columns 2..width - 3 too where its
// build does that in the same pass (8-bit AVX2 rows wide enough), and says whether it did.
template <typename T>
bool AhdGreenRow(const T* const raw[5], int width, int max, int greenParity, T* across, T* along,
                 zv::AhdCalc<T>* const differences[2]) {
    if (AhdWide()) {
        zv::AhdGreenRowAvx512(raw, width, max, greenParity, across, along);
        return false;
    }
    if constexpr (sizeof(T) == 1) {
        if (cpuHasAvx2 && width >= zv::kAhdByteRowsWidthAvx2) {
            zv::AhdGreenRowAvx2Byte(raw, width, max, greenParity, across, along, differences[0],
                                    differences[1]);
            return true;
        }
    }
    if (cpuHasAvx2) {
        zv::AhdGreenRowAvx2(raw, width, max, greenParity, across, along);
    } else {
        AhdGreenRowBaseline(raw, width, max, greenParity, across, along);
    }
    return false;
}

template <typename T>
void AhdDifferencesRow(const T* raw, const T* green, int width, zv::AhdCalc<T>* difference) {
    if (AhdWide()) return zv::AhdDifferencesRowAvx512(raw, green, width, difference);
    if (cpuHasAvx2) return zv::AhdDifferencesRowAvx2(raw, green, width, difference);
    AhdDifferencesRowBaseline(raw, green, width, difference);
}

template <typename T>
void AhdColourRow(const T* row, const T* green, const zv::AhdCalc<T>* const difference[3], int width, int max,
                  int greenParity, T* own, T* mid, T* other) {
    if (AhdWide())
        return zv::AhdColourRowAvx512(row, green, difference, width, max, greenParity, own, mid, other);
    if (cpuHasAvx2)
        return zv::AhdColourRowAvx2(row, green, difference, width, max, greenParity, own, mid, other);
    AhdColourRowBaseline(row, green, difference, width, max, greenParity, own, mid, other);
}

template <typename T>
void AhdYccRow(const T* red, const T* green, const T* blue, int width, int max, int scale,
               zv::AhdYcc* const ycc[3]) {
    if (AhdWide()) return zv::AhdYccRowAvx512(red, green, blue, width, max, scale, ycc[0], ycc[1], ycc[2]);
    if constexpr (sizeof(T) == 1) {
        if (cpuHasAvx2 && width >= zv::kAhdYccWidthAvx2)
            return zv::AhdYccRowAvx2Byte(red, green, blue, width, max, scale, ycc[0], ycc[1], ycc[2]);
    }
    if (cpuHasAvx2) return zv::AhdYccRowAvx2(red, green, blue, width, max, scale, ycc[0], ycc[1], ycc[2]);
    AhdYccRowBaseline(red, green, blue, width, max, scale, ycc[0], ycc[1], ycc[2]);
}

template <typename T>
void AhdVerticalStepsRow(const zv::AhdYcc* const upper[3], const zv::AhdYcc* const lower[3], int width,
                         zv::AhdCalc<T>* luma, zv::AhdDistance<T>* chroma) {
    if (AhdWide()) return zv::AhdVerticalStepsRowAvx512<T>(upper, lower, width, luma, chroma);
    if (cpuHasAvx2) return zv::AhdVerticalStepsRowAvx2<T>(upper, lower, width, luma, chroma);
    AhdVerticalStepsRowBaseline<T>(upper, lower, width, luma, chroma);
}

template <typename T>
void AhdCountsRow(const zv::AhdYcc* const h[3], const zv::AhdYcc* const v[3],
                  const zv::AhdSteps<T> vertical[2][2], int width, zv::AhdCalc<T>* luma,
                  zv::AhdDistance<T>* chroma, uint8_t* hCounts, uint8_t* vCounts) {
    if (AhdWide()) return zv::AhdCountsRowAvx512(h, v, vertical, width, luma, chroma, hCounts, vCounts);
    if (cpuHasAvx2) return zv::AhdCountsRowAvx2(h, v, vertical, width, luma, chroma, hCounts, vCounts);
    AhdCountsRowBaseline(h, v, vertical, width, luma, chroma, hCounts, vCounts);
}

template <typename T>
void AhdTakeRow(const uint8_t* const h[3], const uint8_t* const v[3], const T* const hPlanes[3],
                const T* const vPlanes[3], int width, uint16_t* sums, uint8_t* choice, T* const to[3]) {
    if (AhdWide()) return zv::AhdTakeRowAvx512(h, v, hPlanes, vPlanes, width, sums, choice, to);
    if (cpuHasAvx2) return zv::AhdTakeRowAvx2(h, v, hPlanes, vPlanes, width, sums, choice, to);
    AhdTakeRowBaseline(h, v, hPlanes, vPlanes, width, sums, choice, to);
}

// Whether a row's colours with their Y, Cb and Cr, its counts and its choice come from the 8-bit AVX2 build,
// which makes Y, Cb and Cr in the colour rows' pass, finds the steps itself and keeps the counts as their
// sums (AhdCountSumsRowAvx2).
template <typename T>
bool AhdFusedRows(int width) {
    return sizeof(T) == 1 && width >= zv::kAhdByteRowsWidthAvx2 && cpuHasAvx2 && !AhdWide();
}

// AhdTakeRow with the chosen samples straight into the pixels at `out` (column 2) where a build does that for
// the row (8-bit 3-sample rows wide enough, AVX-512); whether it did.
template <typename T>
bool AhdTakePixels(const uint8_t* const h[3], const uint8_t* const v[3], const T* const hPlanes[3],
                   const T* const vPlanes[3], int width, int channels, uint8_t* choice, T* out) {
    if constexpr (sizeof(T) == 1) {
        if (channels == 3 && width >= zv::kAhdTakePixelsWidth && AhdWide()) {
            zv::AhdTakePixelsAvx512(h, v, hPlanes, vPlanes, width, choice, out);
            return true;
        }
    }
    return false;
}

template <typename T>
void AhdInterleave3(const T* first, const T* mid, const T* last, int width, T* out) {
    if (cpuHasAvx2) return zv::InterleavePlanes3Avx2(first, mid, last, width, out);
    AhdInterleave3Baseline(first, mid, last, width, out);
}

// Rows kept by the ring of one thread: each step reads rows up to two behind the one it writes.
constexpr int kAhdRing = 3;
constexpr int kAhdCandidates = 2;  // horizontal, vertical
// Rows ahead of the green row whose border pixels are fetched into the cache.
constexpr int kAhdBorderAhead = 16;

// The rings of one thread, a row of `width` each, kept for the thread's next frame: both candidates' green,
// samples in output order and Y, Cb, Cr planes, their steps from row to row, their homogeneity counts (or
// their sums, AhdCountSumsRowAvx2), the choice of a row when the frame's map is not kept, the chosen samples
// and scratch.
template <typename T>
struct AhdRing {
    std::vector<T> samples;
    std::vector<zv::AhdYcc> yccRows;
    std::vector<uint8_t> counts;
    std::vector<zv::AhdCalc<T>> luma;
    std::vector<zv::AhdDistance<T>> chroma;
    std::vector<uint16_t> sums;
    std::vector<zv::AhdCalc<T>> differences;
    std::vector<int32_t> keptSteps;
    std::vector<int8_t> countSumRows;
    T* green[kAhdCandidates][kAhdRing];
    // The colour differences on the green rows (AhdDifferencesRow).
    zv::AhdCalc<T>* difference[kAhdCandidates][kAhdRing];
    T* candidate[kAhdCandidates][kAhdRing][3];
    zv::AhdYcc* ycc[kAhdCandidates][kAhdRing][3];
    uint8_t* homogeneity[kAhdCandidates][kAhdRing];
    int8_t* countSums[kAhdRing];
    int8_t* countDifference;
    uint8_t* choice;
    // The steps from row r - 1 to row r in slot r, luma then chroma.
    zv::AhdCalc<T>* stepLuma[kAhdCandidates][kAhdRing];
    zv::AhdDistance<T>* stepChroma[kAhdCandidates][kAhdRing];
    T* chosen[3];

    void Size(int width) {
        const auto w = static_cast<size_t>(width);
        constexpr size_t kSampleRows = kAhdCandidates * kAhdRing * 4 + 3;
        if (samples.size() < kSampleRows * w) samples.resize(kSampleRows * w);
        constexpr size_t kYccRows = kAhdCandidates * kAhdRing * 3;
        if (yccRows.size() < kYccRows * w) yccRows.resize(kYccRows * w);
        constexpr size_t kCountRows = kAhdCandidates * kAhdRing + 1;
        if (counts.size() < kCountRows * w) counts.resize(kCountRows * w);
        // The scratch rows of the counts, then the vertical steps.
        constexpr size_t kScratch = zv::kAhdCountScratchRows;
        constexpr size_t kStepRows = kScratch + kAhdCandidates * kAhdRing;
        if (luma.size() < kStepRows * w) luma.resize(kStepRows * w);
        if (chroma.size() < kStepRows * w) chroma.resize(kStepRows * w);
        if (sums.size() < 2 * w) sums.resize(2 * w);
        if (differences.size() < kAhdCandidates * kAhdRing * w)
            differences.resize(kAhdCandidates * kAhdRing * w);
        if (keptSteps.size() < zv::AhdKeptWords(width)) keptSteps.resize(zv::AhdKeptWords(width));
        if (countSumRows.size() < (kAhdRing + 1) * w) countSumRows.resize((kAhdRing + 1) * w);
        for (int r = 0; r < kAhdRing; ++r)
            countSums[r] = countSumRows.data() + r * w;
        countDifference = countSumRows.data() + kAhdRing * w;
        T* next = samples.data();
        const auto take = [&next, w] { return std::exchange(next, next + w); };
        zv::AhdYcc* nextYcc = yccRows.data();
        for (int k = 0; k < kAhdCandidates; ++k)
            for (int r = 0; r < kAhdRing; ++r) {
                green[k][r] = take();
                for (int s = 0; s < 3; ++s) {
                    candidate[k][r][s] = take();
                    ycc[k][r][s] = std::exchange(nextYcc, nextYcc + w);
                }
                homogeneity[k][r] = counts.data() + (k * kAhdRing + r) * w;
                stepLuma[k][r] = luma.data() + (kScratch + k * kAhdRing + r) * w;
                stepChroma[k][r] = chroma.data() + (kScratch + k * kAhdRing + r) * w;
                difference[k][r] = differences.data() + (k * kAhdRing + r) * w;
            }
        choice = counts.data() + (kCountRows - 1) * w;
        for (T*& plane : chosen)
            plane = take();
    }
};

template <typename T>
AhdRing<T>& AhdThreadRing() {
    thread_local AhdRing<T> ring;
    return ring;
}

template <typename T>
int AhdGreenParity(const PlaneFrame<T>& f, int r) {
    return f.Code(r, 0) == 1 ? 0 : 1;
}

// One piece of the frame: interior rows [first, last). Row y of the candidates and their Y, Cb, Cr is made at
// step y, the counts of row y - 1 and the choice of row y - 2 after it, into the frame's `choice` when it is
// kept (else null); the rows around the piece are made again by the pieces beside it.
template <typename T>
void AhdPiece(const PlaneFrame<T>& f, int redIndex, int scale, uint8_t* choice, int first, int last) {
    AhdRing<T>& b = AhdThreadRing<T>();
    const int w = f.width;
    b.Size(w);
    const auto interior = [&f](int r) { return r >= 2 && r <= f.height - 3; };
    const auto fromPicture = [&f](int r, int c, int s) {
        return f.OutRow(r)[static_cast<size_t>(c) * f.channels + s];
    };
    const int edges[4] = {0, 1, w - 2, w - 1};
    // Green of both candidates on row r (1 <= r <= height - 2): the border pass's green on the border rows
    // and columns, the estimates in between; then each candidate's colour differences on the row.
    const auto fillGreen = [&](int r) {
        const int slot = r % kAhdRing;
        // The border pixels this reads of a row some rows on, which the border pass wrote long before.
        if (const int ahead = r + kAhdBorderAhead; ahead < f.height) {
            __builtin_prefetch(f.OutRow(ahead));
            __builtin_prefetch(f.OutRow(ahead) + static_cast<size_t>(w - 2) * f.channels);
        }
        T* across = b.green[0][slot];
        T* along = b.green[1][slot];
        if (!interior(r)) {
            for (int c = 1; c <= w - 2; ++c)
                across[c] = along[c] = fromPicture(r, c, 1);
        } else {
            const T* rows[5] = {f.RawRow(r - 2), f.RawRow(r - 1), f.RawRow(r), f.RawRow(r + 1),
                                f.RawRow(r + 2)};
            zv::AhdCalc<T>* const differences[kAhdCandidates] = {b.difference[0][slot],
                                                                 b.difference[1][slot]};
            const bool withDifferences =
                AhdGreenRow(rows, w, f.max, AhdGreenParity(f, r), across, along, differences);
            for (int c : {1, w - 2})
                across[c] = along[c] = fromPicture(r, c, 1);
            if (withDifferences) {
                // The differences at the row's ends, where the border pass's green is taken.
                using C = zv::AhdCalc<T>;
                for (int k = 0; k < kAhdCandidates; ++k)
                    for (int c : {1, w - 2})
                        differences[k][c] =
                            static_cast<C>(static_cast<C>(rows[2][c]) - static_cast<C>(b.green[k][slot][c]));
                return;
            }
        }
        for (int k = 0; k < kAhdCandidates; ++k)
            AhdDifferencesRow(f.RawRow(r), b.green[k][slot], w, b.difference[k][slot]);
    };
    const bool fused = AhdFusedRows<T>(w);
    int keptRow = -1;                            // the row whose steps down b.keptSteps holds
    int greenDone = std::max(first - 2, 2) - 2;  // the last row of green made
    for (int y = first - 2; y <= last + 1; ++y) {
        const int slot = y % kAhdRing;
        if (interior(y)) {
            while (greenDone < y + 1)
                fillGreen(++greenDone);
            const int parity = AhdGreenParity(f, y);
            const int q = f.Code(y, parity ^ 1);
            for (int k = 0; k < kAhdCandidates; ++k) {
                const int up = (y - 1) % kAhdRing, down = (y + 1) % kAhdRing;
                const zv::AhdCalc<T>* const difference[3] = {b.difference[k][up], b.difference[k][slot],
                                                             b.difference[k][down]};
                T* const* planes = b.candidate[k][slot];
                if (fused) {
                    if constexpr (sizeof(T) == 1) {
                        // The colours with their Y, Cb and Cr, then both at the row's ends from the border
                        // pass.
                        zv::AhdYcc* const* ycc = b.ycc[k][slot];
                        zv::AhdColourYccRowAvx2Byte(f.RawRow(y), b.green[k][slot], difference, w, f.max,
                                                    parity, scale, q == redIndex, planes[q], planes[1],
                                                    planes[2 - q], ycc);
                        for (int c : edges) {
                            for (int s = 0; s < 3; ++s)
                                planes[s][c] = fromPicture(y, c, s);
                            for (int s = 0; s < 3; ++s)
                                ycc[s][c] = zv::AhdYccValue<T>(s, planes[redIndex][c], planes[1][c],
                                                               planes[2 - redIndex][c], scale, f.max);
                        }
                    }
                } else {
                    AhdColourRow(f.RawRow(y), b.green[k][slot], difference, w, f.max, parity, planes[q],
                                 planes[1], planes[2 - q]);
                    for (int c : edges)
                        for (int s = 0; s < 3; ++s)
                            planes[s][c] = fromPicture(y, c, s);
                }
            }
        } else {
            for (int k = 0; k < kAhdCandidates; ++k)
                for (int c = 0; c < w; ++c)
                    for (int s = 0; s < 3; ++s)
                        b.candidate[k][slot][s][c] = fromPicture(y, c, s);
        }
        for (int k = 0; k < kAhdCandidates; ++k) {
            T* const* planes = b.candidate[k][slot];
            // The fused rows made Y, Cb and Cr of interior rows with their colours.
            if (!fused || !interior(y))
                AhdYccRow<T>(planes[redIndex], planes[1], planes[2 - redIndex], w, f.max, scale,
                             b.ycc[k][slot]);
            if (y >= first - 1 && !fused)
                AhdVerticalStepsRow<T>(b.ycc[k][(y - 1) % kAhdRing], b.ycc[k][slot], w, b.stepLuma[k][slot],
                                       b.stepChroma[k][slot]);
        }
        const int r = y - 1;
        if (r >= first - 1) {
            uint8_t* hCounts = b.homogeneity[0][r % kAhdRing];
            uint8_t* vCounts = b.homogeneity[1][r % kAhdRing];
            int8_t* sums = b.countSums[r % kAhdRing];
            if (fused && interior(r)) {
                if constexpr (sizeof(T) == 1) {
                    // Both candidates' Y, Cb and Cr on the rows r - 1 .. r + 1.
                    const zv::AhdYcc* planes[kAhdCandidates][3][3];
                    for (int k = 0; k < kAhdCandidates; ++k)
                        for (int i = 0; i < 3; ++i)
                            for (int s = 0; s < 3; ++s)
                                planes[k][i][s] = b.ycc[k][(r - 1 + i) % kAhdRing][s];
                    zv::AhdCountSumsRowAvx2(planes[0], planes[1], w, keptRow == r - 1, b.keptSteps.data(),
                                            b.countDifference, sums);
                    keptRow = r;
                }
                for (int c : edges)
                    sums[c] = 0;
            } else if (fused) {
                std::fill_n(sums, w, int8_t{0});
            } else if (interior(r)) {
                const auto steps = [&](int k, int row) {
                    return zv::AhdSteps<T>{b.stepLuma[k][row % kAhdRing], b.stepChroma[k][row % kAhdRing]};
                };
                const zv::AhdSteps<T> vertical[kAhdCandidates][2] = {{steps(0, r), steps(0, r + 1)},
                                                                     {steps(1, r), steps(1, r + 1)}};
                AhdCountsRow<T>(b.ycc[0][r % kAhdRing], b.ycc[1][r % kAhdRing], vertical, w, b.luma.data(),
                                b.chroma.data(), hCounts, vCounts);
                for (int c : edges)
                    hCounts[c] = vCounts[c] = 0;
            } else {
                std::fill_n(hCounts, w, uint8_t{0});
                std::fill_n(vCounts, w, uint8_t{0});
            }
        }
        const int t = y - 2;
        if (t < first) continue;
        uint8_t* chosenFrom = choice ? choice + static_cast<size_t>(t) * w : b.choice;
        T* out = f.OutRow(t) + 2 * f.channels;
        const T* const* hPlanes = b.candidate[0][t % kAhdRing];
        const T* const* vPlanes = b.candidate[1][t % kAhdRing];
        bool inPixels = false;
        if (fused) {
            if constexpr (sizeof(T) == 1) {
                const int8_t* const sums[3] = {b.countSums[(t - 1) % kAhdRing], b.countSums[t % kAhdRing],
                                               b.countSums[(t + 1) % kAhdRing]};
                inPixels = f.channels == 3;
                // The choice is written only where the frame's map is kept: nothing else reads it.
                zv::AhdTakeSumsAvx2(sums, hPlanes, vPlanes, w, choice ? chosenFrom : nullptr,
                                    inPixels ? out : nullptr, b.chosen);
            }
        } else {
            const auto counts = [&](int k, int i) { return b.homogeneity[k][(t - 1 + i) % kAhdRing]; };
            const uint8_t* const hCounts[3] = {counts(0, 0), counts(0, 1), counts(0, 2)};
            const uint8_t* const vCounts[3] = {counts(1, 0), counts(1, 1), counts(1, 2)};
            inPixels = AhdTakePixels(hCounts, vCounts, hPlanes, vPlanes, w, f.channels, chosenFrom, out);
            if (!inPixels)
                AhdTakeRow<T>(hCounts, vCounts, hPlanes, vPlanes, w, b.sums.data(), chosenFrom, b.chosen);
        }
        if (!inPixels) {
            if (f.channels == 3) {
                AhdInterleave3(b.chosen[0], b.chosen[1], b.chosen[2], w, out);
            } else {
                for (int c = 2; c <= w - 3; ++c, out += f.channels)
                    for (int s = 0; s < 3; ++s)
                        out[s] = b.chosen[s][c];
            }
        }
        for (int c : edges)
            chosenFrom[c] = 0;
    }
}

}  // namespace

namespace zv {

template <typename T>
void DemosaicAhdVector(AhdWork<T>& work, uint8_t pattern, const ColourCodeTable codes, int redIndex,
                       int width, int height, const T* raw, T* out, uint8_t bitDepth, uint8_t channels,
                       bool topDown, const RowSplit& split) {
    PlaneFrame<T> f{};
    if (!StartFrame(pattern, codes, width, height, raw, out, bitDepth, channels, topDown, f,
                    FrameBorder::kInPieces))
        return;
    // The pieces read the border pixels of the rows around them, so the border pass goes first, spread over
    // the threads too.
    const auto border = [&f](int from, int to) {
        DemosaicBorderRows<T>(0, f.codes, f.raw, f.out, f.width, f.height, f.bitDepth,
                              static_cast<uint8_t>(f.channels), f.topDown, from, to);
    };
    if (split) {
        split(height, border);
    } else {
        border(0, height);
    }
    uint8_t* choice = nullptr;
    if (work.keepChoice) {
        const size_t pixels = static_cast<size_t>(width) * height;
        if (work.choice.size() != pixels) work.choice.assign(pixels, 0);
        for (int r : {0, 1, height - 2, height - 1})
            std::fill_n(work.choice.data() + static_cast<size_t>(r) * width, width, uint8_t{0});
        choice = work.choice.data();
    }
    // The offsets of Y, Cb and Cr grow with the largest sample / 255, taken in integers.
    const int scale = f.max / 255;
    RunPieces(f, split, [redIndex, scale, choice](const PlaneFrame<T>& frame, int first, int last) {
        AhdPiece(frame, redIndex, scale, choice, first, last);
    });
}

#define INSTANTIATE_DEMOSAIC_AHD_VECTOR(T)                                                                   \
    template void DemosaicAhdVector<T>(AhdWork<T>&, uint8_t, const ColourCodeTable, int, int, int, const T*, \
                                       T*, uint8_t, uint8_t, bool, const RowSplit&);

INSTANTIATE_DEMOSAIC_AHD_VECTOR(uint8_t)
INSTANTIATE_DEMOSAIC_AHD_VECTOR(uint16_t)

#undef INSTANTIATE_DEMOSAIC_AHD_VECTOR

}  // namespace zv
