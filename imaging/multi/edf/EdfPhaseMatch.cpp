// EdfPhaseMatch.cpp - phase correlation of focus-stack images against the first one with real transforms
// made ready once, the first image's spectrum kept and the cross-power formed between the column transforms.
#include "imaging/multi/edf/EdfPhaseMatch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "imaging/multi/edf/EdfFftRows.h"
#include "imaging/multi/edf/EdfTranslate.h"

namespace {

// Half the side of the square of cells whose centroid places the correlation peak.
constexpr int kPeakReach = 2;

}  // namespace

bool EdfPhaseMatch::Setup(const uint8_t* reference, int width, int height, size_t rowLength) {
    width_ = width;
    height_ = height;
    rowLength_ = rowLength;
    if (!transform_.Setup(width, height, 1)) return false;
    const size_t stride = transform_.BlockStride();
    reference_ = EdfLineAlignedFloats(referenceStore_, size_t(transform_.Blocks()) * stride);
    if (!reference_) return false;
    // The square root of a Hann window along each axis, multiplied: the factors of each axis.
    const double columnStep = 2 * std::numbers::pi / double(width - 1);
    const double rowStep = 2 * std::numbers::pi / double(height - 1);
    across_.assign(size_t(width), 1.0);
    down_.assign(size_t(height), 1.0);
    for (int x = 0; width > 1 && x < width; ++x)
        across_[size_t(x)] = 0.5 * (1.0 - std::cos(columnStep * x));
    for (int y = 0; height > 1 && y < height; ++y)
        down_[size_t(y)] = 0.5 * (1.0 - std::cos(rowStep * y));
    // The reference's spectrum is kept with every cell of unit magnitude, as the cross-power wants it.
    LoadLuminance(reference);
    transform_.ColumnPass(
        [&](int, int block, float* cells) {
            float* to = reference_ + size_t(block) * stride;
            for (int y = 0; y < height; ++y)
                for (int l = 0; l < kEdfFftLanes; ++l) {
                    const size_t re = size_t(y) * kEdfBlockRow + size_t(l), im = re + kEdfFftLanes;
                    const double scale =
                        1.0 / (std::sqrt(double(cells[re]) * cells[re] + double(cells[im]) * cells[im]) +
                               DBL_EPSILON);
                    to[re] = float(cells[re] * scale);
                    to[im] = float(cells[im] * scale);
                }
        },
        false);
    return true;
}

void EdfPhaseMatch::LoadLuminance(const uint8_t* pixels) {
    const auto luminance = EdfFftRowsForProcessor().luminance;
    transform_.ForwardRows([&](int y, float* const* rows) {
        luminance(pixels + size_t(y) * rowLength_, across_.data(), down_[size_t(y)], rows[0], width_);
    });
}

const uint8_t* EdfPhaseMatch::Align(const uint8_t* moving, uint8_t* registered) {
    if (!reference_ || !transform_.Ready() || width_ < 2 || height_ < 2) return nullptr;
    LoadLuminance(moving);
    // The cross-power spectrum, reference times the conjugate of the image, over its magnitude.
    const size_t stride = transform_.BlockStride();
    const EdfFftRows rows = EdfFftRowsForProcessor();
    transform_.ColumnPass(
        [&](int, int block, float* cells) {
            rows.crossPower(reference_ + size_t(block) * stride, cells, height_);
        },
        true);
    // Only the rows' largest values are kept; the rows around the peak are transformed back again once it
    // is known, giving the same values.
    rowPeaks_.resize(size_t(height_));
    transform_.BackwardRows([&](int, int y, const float* const* planes) {
        rowPeaks_[size_t(y)] = rows.rowMax(planes[0], width_);
    });
    // The correlation with its zero shift moved to the centre cell (cx, cy): centred cell x is cell (x - cx)
    // mod width, and so for rows.
    const int cx = width_ / 2, cy = height_ / 2;
    const auto rowOf = [&](int y) { return (y + height_ - cy) % height_; };
    // The peak is the first largest cell in centred row order: in the first row holding the largest value,
    // its first cell of that value.
    int peakY = 0;
    for (int y = 1; y < height_; ++y)
        if (rowPeaks_[size_t(rowOf(y))] > rowPeaks_[size_t(rowOf(peakY))]) peakY = y;
    const float largest = rowPeaks_[size_t(rowOf(peakY))];
    // Centred rows top to bottom, in at most two runs of rows of the correlation (split where they wrap).
    const int top = std::max(peakY - kPeakReach, 0), bottom = std::min(peakY + kPeakReach, height_ - 1);
    peakRows_.resize(size_t(bottom - top + 1) * size_t(width_));
    const auto keep = [&](int, int y, const float* const* planes) {
        const int centred = (y + cy) % height_;
        std::memcpy(peakRows_.data() + size_t(centred - top) * size_t(width_), planes[0],
                    size_t(width_) * sizeof(float));
    };
    for (int y = top; y <= bottom;) {
        const int first = rowOf(y), run = std::min(bottom - y + 1, height_ - first);
        transform_.BackwardRowsOf(first, first + run - 1, keep);
        y += run;
    }
    const auto at = [&](int x, int y) {
        return peakRows_[size_t(y - top) * size_t(width_) + size_t((x + width_ - cx) % width_)];
    };
    int peakX = 0;
    while (peakX < width_ - 1 && !(at(peakX, peakY) == largest))
        ++peakX;
    double sum = 0, sumX = 0, sumY = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = std::max(peakX - kPeakReach, 0); x <= std::min(peakX + kPeakReach, width_ - 1); ++x) {
            const double v = at(x, y);
            sum += v;
            sumX += x * v;
            sumY += y * v;
        }
    sum += DBL_EPSILON;
    const double dx = cx - sumX / sum, dy = cy - sumY / sum;
    if (EdfTranslationKeepsImage(width_, height_, dx, dy)) return moving;
    return TranslateEdfImage(moving, registered, width_, height_, rowLength_, dx, dy) ? registered : nullptr;
}
