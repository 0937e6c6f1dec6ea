// EdfFft.cpp - colour planes, their transforms and the radial sharpening filter of method 2, every pass in
// row or column bands.
#include "imaging/multi/edf/EdfFft.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "imaging/multi/edf/EdfFftRows.h"
#include "imaging/ops/ImageBands.h"

namespace {

// Sharpens three colour planes by weighting their spectra with one radial filter. Setup must
// succeed before BuildFilter, and the filter then serves any number of images of that size. An
// image enters through LoadImage or TransformPlanes, passes through ApplyFilter, and leaves
// through StoreImage or SharpenedMeasures. These steps all work on the same planes, so one object
// carries one image at a time.
constexpr float kCutOff = 0.65f;
constexpr float kTransition = 1.0f;
// The square root of 2: distances divided by it run from 0 at the middle to 1 at a corner.
constexpr double kDiagonal = 1.4142135;
constexpr float kSmallestCentreGain = 1.0f / 1024;
}  // namespace

// A missing filter or plane buffer is reported ahead of a cancelled run.
int EdfFft::Check() const {
    if (!filter_ || !planes_.Ready()) return kEdfNotFused;
    return Cancelled() ? kEdfCancelled : 0;
}

// FFTW's planner thread count is shared by the whole process, so it is changed only around the
// call. A count of 1 is left alone, whatever `threads` asks for.
void PlanOnThreads(int threads, const std::function<void()>& plan) {
    const int engine = fftwf_planner_nthreads();
    if (engine > 1) fftwf_plan_with_nthreads(threads);
    plan();
    if (engine > 1) fftwf_plan_with_nthreads(engine);
}

int EdfFft::Setup(int width, int height) {
    width_ = width;
    height_ = height;
    if (!planes_.Setup(width, height, kChannels)) return kEdfNotFused;
    // The planes come first because the filter's size depends on their block count.
    filter_ = EdfLineAlignedFloats(filterStore_, size_t(planes_.Blocks()) * size_t(height) * kEdfFftLanes);
    return filter_ ? 0 : kEdfNotFused;
}

int EdfFft::BuildFilter() {
    if (const int e = Check(); e != 0) return e;
    const int columns = planes_.Columns();
    const int lanes = planes_.Blocks() * kEdfFftLanes;
    const auto emphasis = [](float r) {
        return 1.0f + std::sin(float(double(r) * (std::numbers::pi / 2) / kTransition - std::numbers::pi));
    };
    // About two thirds of the cells lie inside the cut-off, where r is 0: their value is worked out once.
    const float inside = emphasis(0.0f);
    ForImageBands(lanes, int64_t(lanes) * height_, [&](int, int first, int last) {
        for (int x = first; x < last; ++x) {
            // Neighbouring rows of a column lie kEdfFftLanes floats apart. Bands may share a block
            // but write different lanes.
            float* lane =
                filter_ + size_t(x / kEdfFftLanes) * size_t(height_) * kEdfFftLanes + x % kEdfFftLanes;
            const float u = 1.0f - 2.0f * float(x) / float(width_);
            for (int y = 0; y < height_; ++y) {
                const float v = 1.0f - 2.0f * float(y) / float(height_);
                // The mean sits at x = 0, y = 0, where u = v = 1: r is 1 - 0.65 = 0.35 and the
                // gain about 0.48. Towards the middle, the highest frequencies, r is 0 and the
                // gain about 1.
                const float r = std::clamp(float(std::sqrt(u * u + v * v) / kDiagonal) - kCutOff, 0.0f, 1.0f);
                float h = r == 0 ? inside : emphasis(r);
                // Lanes past the last column hold no frequency.
                if (h < 0 || r > kTransition || x >= columns) h = 0;
                lane[size_t(y) * kEdfFftLanes] = h;
            }
        }
    });
    return 0;
}

int EdfFft::LoadImage(const uint8_t* pixels, size_t rowLength) {
    if (const int e = Check(); e != 0) return e;
    const auto split = EdfFftRowsForProcessor().splitPixels;
    planes_.ForwardRows([&](int y, float* const* rows) {
        split(pixels + size_t(y) * rowLength, rows[0], rows[1], rows[2], width_);
    });
    return 0;
}

int EdfFft::TransformPlanes(const EdfPlaneFft::RowLoader& load) {
    if (const int e = Check(); e != 0) return e;
    planes_.ForwardRows(load);
    return 0;
}

int EdfFft::ApplyFilter() {
    if (const int e = Check(); e != 0) return e;
    // Dividing by the mean's own factor keeps brightness: 0.48 becomes 1, and the high frequencies
    // rise to about 2.1. The threshold avoids dividing by a factor near zero.
    const float gain = filter_[0] > kSmallestCentreGain ? 1.0f / filter_[0] : 1.0f;
    const auto filter = EdfFftRowsForProcessor().filter;
    const size_t blockFilter = size_t(height_) * kEdfFftLanes;
    planes_.ColumnPass(
        [&](int, int block, float* cells) {
            filter(filter_ + size_t(block) * blockFilter, gain, cells, height_);
        },
        true);
    return 0;
}

void EdfFft::StoreRow(const float* const* rows, uint8_t* row) const {
    // A forward and backward transform multiply values by width times height: on a 4 by 2 plane 10
    // returns as 80, and 1/8 restores it.
    EdfFftRowsForProcessor().joinPixels(rows[0], rows[1], rows[2], 1.0f / (float(width_) * float(height_)),
                                        row, width_);
}

int EdfFft::StoreImage(uint8_t* pixels, size_t rowLength) {
    if (const int e = Check(); e != 0) return e;
    planes_.BackwardRows(
        [&](int, int y, const float* const* rows) { StoreRow(rows, pixels + size_t(y) * rowLength); });
    return 0;
}

int EdfFft::SharpenedMeasures(const uint8_t* original, size_t rowLength, int32_t* measures) {
    if (const int e = Check(); e != 0) return e;
    const auto measure = EdfFftRowsForProcessor().measure;
    const float scale = 1.0f / (float(width_) * float(height_));
    planes_.BackwardRows([&](int, int y, const float* const* rows) {
        // `measures` rows are packed at width_ values, while `original` advances by its padded row
        // length.
        measure(original + size_t(y) * rowLength, rows[0], rows[1], rows[2], scale,
                measures + size_t(y) * size_t(width_), width_);
    });
    return 0;
}
