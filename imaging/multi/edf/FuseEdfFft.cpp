// FuseEdfFft.cpp - focus-stacking method 2: focus-weighted mean of the registered images, sharpened.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "imaging/multi/edf/EdfFft.h"
#include "imaging/multi/edf/EdfFftRows.h"
#include "imaging/multi/edf/EdfPhaseMatch.h"
#include "imaging/multi/edf/EdfSpreadRows.h"

namespace {

constexpr int kSmoothingPasses = 5;
constexpr uint32_t kStepsPerImage = 300;
constexpr uint32_t kFixedSteps = 400;

using Measures = std::vector<int32_t, EdfAllocator<int32_t>>;

// One smoothing pass: interior by its 3 by 3 mean, then the borders from the values as they stand. The means
// go to `next`, which then takes the border cells and changes places with `m`.
void SmoothPass(const EdfFftRows& rows, Measures& m, Measures& next, int w, int h) {
    if (h > 2 && w > 2) {
        // The 3 by 3 sum as three column sums of the three rows added side by side: the same integers
        // with fewer additions.
        ForSpreadImageRows(h - 2, int64_t(w) * (h - 2), [&](SpreadRows& spread) {
            std::vector<int32_t> columns(static_cast<size_t>(w));
            spread.ForEachRun([&](int first, int last) {
                for (int row = first; row < last; ++row) {
                    const size_t y = size_t(row) + 1;
                    const int32_t* up = m.data() + (y - 1) * size_t(w);
                    rows.smooth(up, up + w, up + 2 * w, columns.data(), next.data() + y * size_t(w), w);
                }
            });
        });
        std::copy_n(m.data(), w, next.data());
        std::copy_n(m.data() + size_t(h - 1) * size_t(w), w, next.data() + size_t(h - 1) * size_t(w));
        m.swap(next);
    }
    auto at = [&](int y, int x) -> int32_t& { return m[size_t(y) * w + x]; };
    if (w < 2 || h < 2) return;
    auto corner = [&](int y, int x, int y2, int x2) {
        at(y, x) = (at(y, x) + at(y, x2) + at(y2, x) + at(y2, x2)) / 4;
    };
    corner(0, 0, 1, 1);
    corner(0, w - 1, 1, w - 2);
    for (int x = 1; x < w - 1; ++x) {
        at(0, x) = (at(0, x - 1) + at(0, x) + at(0, x + 1) + at(1, x - 1) + at(1, x) + at(1, x + 1)) / 6;
        at(h - 1, x) = (at(h - 1, x - 1) + at(h - 1, x) + at(h - 1, x + 1) + at(h - 2, x - 1) + at(h - 2, x) +
                        at(h - 2, x + 1)) /
                       6;
    }
    corner(h - 1, 0, h - 2, 1);
    corner(h - 1, w - 1, h - 2, w - 2);
    for (int y = 1; y < h - 1; ++y) {
        at(y, 0) = (at(y - 1, 0) + at(y, 0) + at(y + 1, 0) + at(y - 1, 1) + at(y, 1) + at(y + 1, 1)) / 6;
        at(y, w - 1) = (at(y - 1, w - 1) + at(y, w - 1) + at(y + 1, w - 1) + at(y - 1, w - 2) + at(y, w - 2) +
                        at(y + 1, w - 2)) /
                       6;
    }
}

struct FftJob {
    EdfCallback callback;
    uint64_t context;
    uint32_t span;
    uint32_t images;
    void Report(int32_t code) const { callback(0, 0, 0, context, code); }
    void Progress(uint32_t x) const {
        Report(int32_t(x * span / (kStepsPerImage * images + kFixedSteps) - span + kEdfDone));
    }
};

}  // namespace

bool FuseEdfFft(const uint8_t* const* images, int count, int width, int height, uint8_t* result,
                EdfCallback callback, uint64_t context, int span, const std::atomic<int32_t>& run) {
    const FftJob job{callback, context, uint32_t(span), uint32_t(count)};
    const EdfFftRows rows = EdfFftRowsForProcessor();
    auto fail = [&](int32_t code) {
        job.Report(code);
        return false;
    };
    const size_t rowLength = EdfRowLength(width);
    const size_t cells = size_t(width) * size_t(height);
    const size_t bytes = rowLength * size_t(height);
    // The measure and its smoothing partner are written whole before they are read; the sums start at 0.
    Measures measure, before, weightSum;
    EdfFloats sums[EdfFft::kChannels];
    try {
        measure.resize(cells);
        before.resize(cells);
        AssignEdfZeroed(weightSum, cells);
        for (auto& s : sums)
            AssignEdfZeroed(s, cells);
    } catch (const std::bad_alloc&) {
        return fail(kEdfNoMemory);
    }
    EdfFft fft(run);
    if (fft.Setup(width, height) != 0) return fail(kEdfNoMemory);
    job.Progress(kEdfDone);
    if (const int e = fft.BuildFilter(); e < 0) return fail(e);

    // Every image is registered to the first, whose spectrum the matcher keeps, into one buffer made once.
    EdfPhaseMatch matcher;
    const std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[bytes]);
    if (!copy || !matcher.Setup(images[0], width, height, rowLength)) return fail(kEdfNoMemory);
    bool registered = false;
    for (int k = 0; k < count; ++k) {
        if (run.load(std::memory_order_relaxed) == 0) return fail(kEdfCancelled);
        const uint8_t* image = images[k];
        if (k > 0) {
            if (matcher.Align(images[k], copy.get()) != 0) continue;
            registered = true;
            image = copy.get();
        }
        const uint32_t step = kStepsPerImage * uint32_t(k);
        if (const int e = fft.LoadImage(image, rowLength); e < 0) return fail(e);
        job.Progress(step + 200);
        if (const int e = fft.ApplyFilter(); e < 0) return fail(e);
        job.Progress(step + 300);
        const int e = fft.SharpenedRows([&](int y, const uint8_t* p) {
            rows.measure(image + size_t(y) * rowLength, p, measure.data() + size_t(y) * size_t(width), width);
        });
        if (e < 0) return fail(e);
        if (run.load(std::memory_order_relaxed) == 0) return fail(kEdfCancelled);
        for (int pass = 0; pass < kSmoothingPasses; ++pass)
            SmoothPass(rows, measure, before, width, height);
        EdfSpreadRows(width, height, [&](int y) {
            const size_t i = size_t(y) * size_t(width);
            rows.accumulate(image + size_t(y) * rowLength, measure.data() + i, weightSum.data() + i,
                            sums[0].data() + i, sums[1].data() + i, sums[2].data() + i, width);
        });
        job.Progress(step + 400);
    }
    if (!registered) return fail(kEdfNotFused);
    EdfSpreadRows(width, height, [&](int y) {
        for (size_t i = size_t(y) * width, end = i + size_t(width); i < end; ++i)
            for (auto& s : sums)
                s[i] /= float(weightSum[i]);
    });
    const float* planes[EdfFft::kChannels] = {sums[0].data(), sums[1].data(), sums[2].data()};
    int e = fft.TransformPlanes(planes);
    if (e == 0) e = fft.ApplyFilter();
    if (e == 0) e = fft.StoreImage(result, rowLength);
    if (e < 0) return fail(e);
    job.Report(kEdfDone);
    return true;
}
