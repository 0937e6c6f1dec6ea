// FuseEdfFft.cpp - focus-stacking method 2: focus-weighted mean of the registered images, sharpened.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "imaging/multi/edf/EdfFft.h"
#include "imaging/multi/edf/EdfFftRows.h"
#include "imaging/multi/edf/EdfPhaseMatch.h"
#include "imaging/multi/edf/EdfSmoothing.h"

namespace {

constexpr uint32_t kStepsPerImage = 300;
constexpr uint32_t kFixedSteps = 400;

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
    // The measures and their smoothing partners are written whole before they are read; the sums start at 0.
    EdfMeasures measure, before, frame, heldMeasure, weightSum;
    EdfFloats sums[EdfFft::kChannels];
    try {
        for (EdfMeasures* m : {&measure, &before, &frame, &heldMeasure})
            m->resize(cells);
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

    // Every image is registered to the first, whose spectrum the matcher keeps, into two buffers made once:
    // an image waits in one, with its measures, until the next is ready in the other, and the two are added
    // to the sums in one pass over them.
    EdfPhaseMatch matcher;
    const std::unique_ptr<uint8_t[]> copies[2] = {
        std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]),
        std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes])};
    if (!copies[0] || !copies[1] || !matcher.Setup(images[0], width, height, rowLength))
        return fail(kEdfNoMemory);
    const uint8_t* held = nullptr;
    int registeredCount = 0;
    bool registered = false;
    for (int k = 0; k < count; ++k) {
        if (run.load(std::memory_order_relaxed) == 0) return fail(kEdfCancelled);
        const uint8_t* image = images[k];
        if (k > 0) {
            // An image the shift leaves as it is stands for its copy.
            image = matcher.Align(images[k], copies[registeredCount % 2].get());
            if (!image) continue;
            registered = true;
            ++registeredCount;
        }
        const uint32_t step = kStepsPerImage * uint32_t(k);
        if (const int e = fft.LoadImage(image, rowLength); e < 0) return fail(e);
        job.Progress(step + 200);
        if (const int e = fft.ApplyFilter(); e < 0) return fail(e);
        job.Progress(step + 300);
        const int e = fft.SharpenedMeasures(image, rowLength, measure.data());
        if (e < 0) return fail(e);
        if (run.load(std::memory_order_relaxed) == 0) return fail(kEdfCancelled);
        if (held) {
            // The pair goes to the sums as the smoothing finishes each run of cells.
            SmoothEdfMeasuresInto(
                rows, measure, before, frame, width, height,
                [&](int y, const int32_t* smoothedRow, int first, int last) {
                    const size_t i = size_t(y) * size_t(width) + size_t(first);
                    const size_t p = size_t(y) * rowLength + size_t(first) * EdfFft::kChannels;
                    rows.accumulateTwo(held + p, heldMeasure.data() + i, image + p, smoothedRow + first,
                                       weightSum.data() + i, sums[0].data() + i, sums[1].data() + i,
                                       sums[2].data() + i, last - first);
                });
            held = nullptr;
        } else {
            // No image is waiting, so its measure plane takes the smoothed one.
            SmoothEdfMeasures(rows, measure, before, heldMeasure, frame, width, height);
            held = image;
            heldMeasure.swap(measure);
        }
        job.Progress(step + 400);
    }
    if (!registered) return fail(kEdfNotFused);
    // The last image left waiting is added as the means are taken, row by row as the transform loads them.
    int e = fft.TransformPlanes([&](int y, float* const* means) {
        const size_t i = size_t(y) * size_t(width);
        rows.mean(held ? held + size_t(y) * rowLength : nullptr, heldMeasure.data() + i, sums[0].data() + i,
                  sums[1].data() + i, sums[2].data() + i, weightSum.data() + i, means[0], means[1], means[2],
                  width);
    });
    if (e == 0) e = fft.ApplyFilter();
    if (e == 0) e = fft.StoreImage(result, rowLength);
    if (e < 0) return fail(e);
    job.Report(kEdfDone);
    return true;
}
