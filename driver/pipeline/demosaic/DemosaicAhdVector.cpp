// DemosaicAhdVector.cpp - the homogeneity-directed demosaic as vector row loops: each piece of rows in one
// pass over rings of rows (green, both candidates, their Y, Cb, Cr and homogeneity counts), refining each
// band of rows it has wholly made while the band is in cache; the other bands' refinement after.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "driver/core/CpuFeatures.h"
#include "driver/pipeline/BandWorkers.h"
#include "driver/pipeline/FrameLayout.h"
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
void AhdDifferencesRowBaseline(const T* raw, const T* green, int width, zv::AhdCalc<T>* half,
                               zv::AhdCalc<T>* quarter) {
    zv::AhdDifferencesRowBody(raw, green, width, half, quarter);
}

template <typename T>
void AhdColourRowBaseline(const T* row, const T* green, const zv::AhdCalc<T>* const half[3],
                          const zv::AhdCalc<T>* const quarter[3], int width, int max, int greenParity, T* own,
                          T* mid, T* other) {
    zv::AhdColourRowBody(row, green, half, quarter, width, max, greenParity, own, mid, other);
}

template <typename T>
void AhdYccRowBaseline(const T* red, const T* green, const T* blue, int width, int max, int scale, T* y,
                       T* cb, T* cr) {
    zv::AhdYccRowBody(red, green, blue, width, max, scale, y, cb, cr);
}

template <typename T>
void AhdVerticalStepsRowBaseline(const T* const upper[3], const T* const lower[3], int width,
                                 zv::AhdCalc<T>* luma, zv::AhdDistance<T>* chroma) {
    zv::AhdVerticalStepsRowBody(upper, lower, width, luma, chroma);
}

template <typename T>
void AhdCountsRowBaseline(const T* const h[3], const T* const v[3], const zv::AhdSteps<T> vertical[2][2],
                          int width, zv::AhdCalc<T>* luma, zv::AhdDistance<T>* chroma, uint8_t* hCounts,
                          uint8_t* vCounts) {
    zv::AhdCountsRowBody<T>(h, v, vertical, width, luma, chroma, hCounts, vCounts,
                            [](zv::AhdDistance<T>* m, int w) { zv::AhdChromaSquaresScalar(m, 2, w); });
}

template <typename T>
void AhdTakeRowBaseline(const uint8_t* const h[3], const uint8_t* const v[3], const T* const hPlanes[3],
                        const T* const vPlanes[3], int width, uint16_t* sums, uint8_t* choice,
                        T* const to[3]) {
    zv::AhdTakeRowBody(h, v, hPlanes, vPlanes, width, sums, choice, to);
}

template <typename T>
void AhdRefineGroupBaseline(T* const lanes[zv::kAhdWaveRows + 2], int count, int channels, int width,
                            int max) {
    using L = zv::AhdCalc<T>;
    constexpr int kRows = zv::kAhdWaveRows;
    const auto transpose = [](const L* const* from, L* const* to) {
        zv::AhdTransposeScalar<kRows>(from, to);
    };
    if (channels == 3) return zv::AhdRefineGroupBody<T, 3, kRows>(lanes, count, width, max, transpose);
    zv::AhdRefineGroupBody<T, 4, kRows>(lanes, count, width, max, transpose);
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
// same loops.
template <typename T>
void AhdGreenRow(const T* const raw[5], int width, int max, int greenParity, T* across, T* along) {
    if (AhdWide()) return zv::AhdGreenRowAvx512(raw, width, max, greenParity, across, along);
    if (cpuHasAvx2) return zv::AhdGreenRowAvx2(raw, width, max, greenParity, across, along);
    AhdGreenRowBaseline(raw, width, max, greenParity, across, along);
}

template <typename T>
void AhdDifferencesRow(const T* raw, const T* green, int width, zv::AhdCalc<T>* half,
                       zv::AhdCalc<T>* quarter) {
    if (AhdWide()) return zv::AhdDifferencesRowAvx512(raw, green, width, half, quarter);
    if (cpuHasAvx2) return zv::AhdDifferencesRowAvx2(raw, green, width, half, quarter);
    AhdDifferencesRowBaseline(raw, green, width, half, quarter);
}

template <typename T>
void AhdColourRow(const T* row, const T* green, const zv::AhdCalc<T>* const half[3],
                  const zv::AhdCalc<T>* const quarter[3], int width, int max, int greenParity, T* own, T* mid,
                  T* other) {
    if (AhdWide())
        return zv::AhdColourRowAvx512(row, green, half, quarter, width, max, greenParity, own, mid, other);
    if (cpuHasAvx2)
        return zv::AhdColourRowAvx2(row, green, half, quarter, width, max, greenParity, own, mid, other);
    AhdColourRowBaseline(row, green, half, quarter, width, max, greenParity, own, mid, other);
}

template <typename T>
void AhdYccRow(const T* red, const T* green, const T* blue, int width, int max, int scale, T* const ycc[3]) {
    if (AhdWide()) return zv::AhdYccRowAvx512(red, green, blue, width, max, scale, ycc[0], ycc[1], ycc[2]);
    if (cpuHasAvx2) return zv::AhdYccRowAvx2(red, green, blue, width, max, scale, ycc[0], ycc[1], ycc[2]);
    AhdYccRowBaseline(red, green, blue, width, max, scale, ycc[0], ycc[1], ycc[2]);
}

template <typename T>
void AhdVerticalStepsRow(const T* const upper[3], const T* const lower[3], int width, zv::AhdCalc<T>* luma,
                         zv::AhdDistance<T>* chroma) {
    if (AhdWide()) return zv::AhdVerticalStepsRowAvx512(upper, lower, width, luma, chroma);
    if (cpuHasAvx2) return zv::AhdVerticalStepsRowAvx2(upper, lower, width, luma, chroma);
    AhdVerticalStepsRowBaseline(upper, lower, width, luma, chroma);
}

template <typename T>
void AhdCountsRow(const T* const h[3], const T* const v[3], const zv::AhdSteps<T> vertical[2][2], int width,
                  zv::AhdCalc<T>* luma, zv::AhdDistance<T>* chroma, uint8_t* hCounts, uint8_t* vCounts) {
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

// The rows the refinement runs at once in the build AhdRefineGroup takes.
int AhdWaveRows() {
    return AhdWide() ? zv::kAhdWideWaveRows : zv::kAhdWaveRows;
}

// `lanes` holds AhdWaveRows() + 2 rows.
template <typename T>
void AhdRefineGroup(T* const lanes[zv::kAhdWideWaveRows + 2], int count, int channels, int width, int max) {
    if (AhdWide()) return zv::AhdRefineGroupAvx512(lanes, count, channels, width, max);
    if (cpuHasAvx2) return zv::AhdRefineGroupAvx2(lanes, count, channels, width, max);
    AhdRefineGroupBaseline(lanes, count, channels, width, max);
}

template <typename T>
void AhdInterleave3(const T* first, const T* mid, const T* last, int width, T* out) {
    if (cpuHasAvx2) return zv::InterleavePlanes3Avx2(first, mid, last, width, out);
    AhdInterleave3Baseline(first, mid, last, width, out);
}

// Rows kept by the ring of one thread: each step reads rows up to two behind the one it writes.
constexpr int kAhdRing = 3;
constexpr int kAhdCandidates = 2;  // horizontal, vertical

// The rings of one thread, a row of `width` each, kept for the thread's next frame: both candidates' green,
// samples in output order and Y, Cb, Cr planes, their steps from row to row, their homogeneity counts, the
// choice of a row when the frame's map is not kept, the chosen samples and scratch.
template <typename T>
struct AhdRing {
    std::vector<T> samples;
    std::vector<uint8_t> counts;
    std::vector<zv::AhdCalc<T>> luma;
    std::vector<zv::AhdDistance<T>> chroma;
    std::vector<uint16_t> sums;
    std::vector<zv::AhdCalc<T>> differences;
    T* green[kAhdCandidates][kAhdRing];
    // The halves and quarters of the colour differences on the green rows (AhdDifferencesRow).
    zv::AhdCalc<T>* half[kAhdCandidates][kAhdRing];
    zv::AhdCalc<T>* quarter[kAhdCandidates][kAhdRing];
    T* candidate[kAhdCandidates][kAhdRing][3];
    T* ycc[kAhdCandidates][kAhdRing][3];
    uint8_t* homogeneity[kAhdCandidates][kAhdRing];
    uint8_t* choice;
    // The steps from row r - 1 to row r in slot r, luma then chroma.
    zv::AhdCalc<T>* stepLuma[kAhdCandidates][kAhdRing];
    zv::AhdDistance<T>* stepChroma[kAhdCandidates][kAhdRing];
    T* chosen[3];

    void Size(int width) {
        const auto w = static_cast<size_t>(width);
        constexpr size_t kSampleRows = kAhdCandidates * kAhdRing * 7 + 3;
        if (samples.size() < kSampleRows * w) samples.resize(kSampleRows * w);
        constexpr size_t kCountRows = kAhdCandidates * kAhdRing + 1;
        if (counts.size() < kCountRows * w) counts.resize(kCountRows * w);
        // The scratch rows of the counts, then the vertical steps.
        constexpr size_t kScratch = zv::kAhdCountScratchRows;
        constexpr size_t kStepRows = kScratch + kAhdCandidates * kAhdRing;
        if (luma.size() < kStepRows * w) luma.resize(kStepRows * w);
        if (chroma.size() < kStepRows * w) chroma.resize(kStepRows * w);
        if (sums.size() < 2 * w) sums.resize(2 * w);
        if (differences.size() < 2 * kAhdCandidates * kAhdRing * w)
            differences.resize(2 * kAhdCandidates * kAhdRing * w);
        T* next = samples.data();
        const auto take = [&next, w] { return std::exchange(next, next + w); };
        for (int k = 0; k < kAhdCandidates; ++k)
            for (int r = 0; r < kAhdRing; ++r) {
                green[k][r] = take();
                for (int s = 0; s < 3; ++s) {
                    candidate[k][r][s] = take();
                    ycc[k][r][s] = take();
                }
                homogeneity[k][r] = counts.data() + (k * kAhdRing + r) * w;
                stepLuma[k][r] = luma.data() + (kScratch + k * kAhdRing + r) * w;
                stepChroma[k][r] = chroma.data() + (kScratch + k * kAhdRing + r) * w;
                half[k][r] = differences.data() + (2 * (k * kAhdRing + r)) * w;
                quarter[k][r] = half[k][r] + w;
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

// The refinement's bands: kAhdRefineBandRows interior rows each from row 2, refined in place. A band reads
// the row above its first row and the row below its last row as the steps before left them, so each band
// keeps an unrefined copy of its first and of its last row (`halo`, two rows per band) for the bands beside
// it, taken before it is refined. Bands run apart: a piece of the first pass refines each band whose rows
// and the rows around it it made itself as soon as it has made them, while they are still in cache; the
// bands the pieces left (`done` clear) are refined after all pieces.
template <typename T>
struct AhdBands {
    const PlaneFrame<T>& f;
    int count;
    size_t rowSamples;
    T* halo;
    uint8_t* done;

    int Top(int b) const { return 2 + b * zv::kAhdRefineBandRows; }
    int Bottom(int b) const { return std::min(Top(b) + zv::kAhdRefineBandRows, f.height - 2); }
    T* Halo(int b, bool last) const { return halo + rowSamples * static_cast<size_t>(2 * b + last); }
    void KeepEdges(int b) const {
        std::copy_n(f.OutRow(Top(b)), rowSamples, Halo(b, false));
        std::copy_n(f.OutRow(Bottom(b) - 1), rowSamples, Halo(b, true));
    }
    // The band refined in groups of AhdWaveRows() rows in order, each group as one wavefront, between the
    // rows `above` and `below`.
    void Refine(int b, T* above, T* below) const;
};

// One piece of the frame: interior rows [first, last). Row y of the candidates and their Y, Cb, Cr is made at
// step y, the counts of row y - 1 and the choice of row y - 2 after it, into the frame's `choice` when it is
// kept (else null); the rows around the piece are made again by the pieces beside it.
template <typename T>
void AhdPiece(const PlaneFrame<T>& f, int redIndex, int scale, uint8_t* choice, const AhdBands<T>& bands,
              int first, int last) {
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
        T* across = b.green[0][slot];
        T* along = b.green[1][slot];
        if (!interior(r)) {
            for (int c = 1; c <= w - 2; ++c)
                across[c] = along[c] = fromPicture(r, c, 1);
        } else {
            const T* rows[5] = {f.RawRow(r - 2), f.RawRow(r - 1), f.RawRow(r), f.RawRow(r + 1),
                                f.RawRow(r + 2)};
            AhdGreenRow(rows, w, f.max, AhdGreenParity(f, r), across, along);
            for (int c : {1, w - 2})
                across[c] = along[c] = fromPicture(r, c, 1);
        }
        for (int k = 0; k < kAhdCandidates; ++k)
            AhdDifferencesRow(f.RawRow(r), b.green[k][slot], w, b.half[k][slot], b.quarter[k][slot]);
    };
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
                const zv::AhdCalc<T>* const half[3] = {b.half[k][up], b.half[k][slot], b.half[k][down]};
                const zv::AhdCalc<T>* const quarter[3] = {b.quarter[k][up], b.quarter[k][slot],
                                                          b.quarter[k][down]};
                T* const* planes = b.candidate[k][slot];
                AhdColourRow(f.RawRow(y), b.green[k][slot], half, quarter, w, f.max, parity, planes[q],
                             planes[1], planes[2 - q]);
                for (int c : edges)
                    for (int s = 0; s < 3; ++s)
                        planes[s][c] = fromPicture(y, c, s);
            }
        } else {
            for (int k = 0; k < kAhdCandidates; ++k)
                for (int c = 0; c < w; ++c)
                    for (int s = 0; s < 3; ++s)
                        b.candidate[k][slot][s][c] = fromPicture(y, c, s);
        }
        for (int k = 0; k < kAhdCandidates; ++k) {
            T* const* planes = b.candidate[k][slot];
            AhdYccRow<T>(planes[redIndex], planes[1], planes[2 - redIndex], w, f.max, scale, b.ycc[k][slot]);
            if (y >= first - 1)
                AhdVerticalStepsRow<T>(b.ycc[k][(y - 1) % kAhdRing], b.ycc[k][slot], w, b.stepLuma[k][slot],
                                       b.stepChroma[k][slot]);
        }
        const int r = y - 1;
        if (r >= first - 1) {
            uint8_t* hCounts = b.homogeneity[0][r % kAhdRing];
            uint8_t* vCounts = b.homogeneity[1][r % kAhdRing];
            if (interior(r)) {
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
        const auto counts = [&](int k, int i) { return b.homogeneity[k][(t - 1 + i) % kAhdRing]; };
        const uint8_t* const hCounts[3] = {counts(0, 0), counts(0, 1), counts(0, 2)};
        const uint8_t* const vCounts[3] = {counts(1, 0), counts(1, 1), counts(1, 2)};
        uint8_t* chosenFrom = choice ? choice + static_cast<size_t>(t) * w : b.choice;
        T* out = f.OutRow(t) + 2 * f.channels;
        const T* const* hPlanes = b.candidate[0][t % kAhdRing];
        const T* const* vPlanes = b.candidate[1][t % kAhdRing];
        if (!AhdTakePixels(hCounts, vCounts, hPlanes, vPlanes, w, f.channels, chosenFrom, out)) {
            AhdTakeRow<T>(hCounts, vCounts, hPlanes, vPlanes, w, b.sums.data(), chosenFrom, b.chosen);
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
        // The bands whose rows and the rows around them this piece has now all made.
        const int band = (t - 2) / zv::kAhdRefineBandRows;
        for (int k : {band - 1, band}) {
            if (k < 0 || t != (k == bands.count - 1 ? bands.Bottom(k) - 1 : bands.Bottom(k))) continue;
            if (bands.Top(k) - (k > 0 ? 1 : 0) < first) continue;
            // The band above, when this piece refined it, is refined already: its copy holds its last row.
            const bool aboveDone = k > 0 && bands.done[k - 1];
            T* above = k == 0      ? f.OutRow(1)
                       : aboveDone ? bands.Halo(k - 1, true)
                                   : f.OutRow(bands.Top(k) - 1);
            bands.KeepEdges(k);
            bands.Refine(k, above, f.OutRow(bands.Bottom(k)));
            bands.done[k] = 1;
        }
    }
}

template <typename T>
void AhdBands<T>::Refine(int b, T* above, T* below) const {
    const int waveRows = AhdWaveRows();
    const int top = Top(b), bottom = Bottom(b);
    for (int r = top; r < bottom; r += waveRows) {
        const int rows = std::min(waveRows, bottom - r);
        T* lanes[zv::kAhdWideWaveRows + 2];
        lanes[0] = r == top ? above : f.OutRow(r - 1);
        for (int j = 1; j <= rows; ++j)
            lanes[j] = f.OutRow(r + j - 1);
        lanes[rows + 1] = r + rows == bottom ? below : f.OutRow(r + rows);
        AhdRefineGroup(lanes, rows, f.channels, f.width, f.max);
    }
}

// The bands no piece refined, each between the copies of the rows around it (the border rows at the ends):
// whichever thread the split runs takes the next band from one counter and never waits.
template <typename T>
void AhdRefineRest(const AhdBands<T>& bands, const zv::RowSplit& split) {
    for (int b = 0; b < bands.count; ++b)
        if (!bands.done[b]) bands.KeepEdges(b);
    const auto band = [&bands](int b) {
        if (bands.done[b]) return;
        const PlaneFrame<T>& f = bands.f;
        bands.Refine(b, b == 0 ? f.OutRow(1) : bands.Halo(b - 1, true),
                     b == bands.count - 1 ? f.OutRow(f.height - 2) : bands.Halo(b + 1, false));
    };
    if (!split) {
        for (int b = 0; b < bands.count; ++b)
            band(b);
        return;
    }
    // One piece for each thread the split may run; a piece that finds no bands left returns at once.
    std::atomic<int> next{0};
    split(static_cast<int>(BandWorkers::kMaxWorkers) + 1, [&](int, int) {
        for (int b = next.fetch_add(1); b < bands.count; b = next.fetch_add(1))
            band(b);
    });
}

}  // namespace

namespace zv {

template <typename T>
void DemosaicAhdVector(AhdWork<T>& work, uint8_t pattern, const ColourCodeTable codes, int redIndex,
                       int width, int height, const T* raw, T* out, uint8_t bitDepth, uint8_t channels,
                       bool topDown, const RowSplit& split) {
    PlaneFrame<T> f{};
    if (!StartFrame(pattern, codes, width, height, raw, out, bitDepth, channels, topDown, f)) return;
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
    const int bandCount = (height - 5 + kAhdRefineBandRows) / kAhdRefineBandRows;
    const size_t rowSamples = static_cast<size_t>(width) * channels;
    if (work.refineHalo.size() < 2 * rowSamples * static_cast<size_t>(bandCount))
        work.refineHalo.resize(2 * rowSamples * static_cast<size_t>(bandCount));
    std::vector<uint8_t> done(static_cast<size_t>(bandCount), 0);
    const AhdBands<T> bands{f, bandCount, rowSamples, work.refineHalo.data(), done.data()};
    RunPieces(f, split, [redIndex, scale, choice, &bands](const PlaneFrame<T>& frame, int first, int last) {
        AhdPiece(frame, redIndex, scale, choice, bands, first, last);
    });
    AhdRefineRest(bands, split);
}

#define INSTANTIATE_DEMOSAIC_AHD_VECTOR(T)                                                                   \
    template void DemosaicAhdVector<T>(AhdWork<T>&, uint8_t, const ColourCodeTable, int, int, int, const T*, \
                                       T*, uint8_t, uint8_t, bool, const RowSplit&);

INSTANTIATE_DEMOSAIC_AHD_VECTOR(uint8_t)
INSTANTIATE_DEMOSAIC_AHD_VECTOR(uint16_t)

#undef INSTANTIATE_DEMOSAIC_AHD_VECTOR

}  // namespace zv
