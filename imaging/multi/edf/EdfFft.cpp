// EdfFft.cpp - colour planes, their FFTW transforms and the radial sharpening filter of method 2: the pixel
// loops in row bands, the three planes' transforms side by side, each on its share of the processors.
#include "imaging/multi/edf/EdfFft.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "imaging/ops/ImageBands.h"

namespace {

constexpr float kCutOff = 0.65f;
constexpr float kTransition = 1.0f;
constexpr double kDiagonal = 1.4142135;
constexpr float kSmallestCentreGain = 1.0f / 1024;
constexpr float kLargestByte = 255.0f;
// Colour order of the planes (red, green, blue) against the byte order of a pixel (blue, green, red).
constexpr int kByteOfPlane[EdfFft::kChannels] = {2, 1, 0};

}  // namespace

EdfFft::~EdfFft() {
    fftwf_free(filter_);
    for (int c = 0; c < kChannels; ++c) {
        fftwf_free(input_[c]);
        fftwf_free(spectrum_[c]);
    }
    if (forward_) fftwf_destroy_plan(forward_);
    if (backward_) fftwf_destroy_plan(backward_);
}

bool EdfFft::Ready() const {
    if (!filter_ || !forward_ || !backward_) return false;
    for (int c = 0; c < kChannels; ++c)
        if (!input_[c] || !spectrum_[c]) return false;
    return true;
}

size_t EdfFft::SpectrumCells() const {
    return size_t(height_) * size_t(width_ / 2 + 1);
}

int EdfFft::ForChannels(const std::function<int(int channel)>& step) const {
    if (!Ready()) return kEdfNotFused;
    int results[kChannels] = {};
    ForImageBands(kChannels, int64_t(width_) * height_ * kChannels, [&](int, int first, int last) {
        for (int c = first; c < last; ++c)
            results[c] = Cancelled() ? kEdfCancelled : step(c);
    });
    for (int result : results)
        if (result != 0) return result;
    return 0;
}

int EdfFft::ForRows(int count, const std::function<void(int first, int last)>& rows) const {
    if (!Ready()) return kEdfNotFused;
    if (Cancelled()) return kEdfCancelled;
    ForImageBands(count, int64_t(width_) * height_ * kChannels,
                  [&](int, int first, int last) { rows(first, last); });
    return 0;
}

void PlanOnThreads(int threads, const std::function<void()>& plan) {
    const int engine = fftwf_planner_nthreads();
    if (engine > 1) fftwf_plan_with_nthreads(threads);
    plan();
    if (engine > 1) fftwf_plan_with_nthreads(engine);
}

int EdfFft::PlanThreads() {
    return std::max(ImageBandCount() / kChannels, 1);
}

int EdfFft::Setup(int width, int height) {
    width_ = width;
    height_ = height;
    const size_t cells = size_t(width) * size_t(height);
    // The planes are real, so their spectra are symmetric: only the non-negative column frequencies are
    // kept. The plans are made once, for the first plane, and run on each plane with its own arrays; every
    // array is written before it is read.
    for (int c = 0; c < kChannels; ++c) {
        input_[c] = fftwf_alloc_real(cells);
        spectrum_[c] = fftwf_alloc_complex(SpectrumCells());
    }
    if (input_[0] && spectrum_[0])
        PlanOnThreads(PlanThreads(), [&] {
            forward_ = fftwf_plan_dft_r2c_2d(height, width, input_[0], spectrum_[0], FFTW_ESTIMATE);
            backward_ = fftwf_plan_dft_c2r_2d(height, width, spectrum_[0], input_[0], FFTW_ESTIMATE);
        });
    filter_ = fftwf_alloc_real(SpectrumCells());
    return Ready() ? 0 : kEdfNotFused;
}

int EdfFft::BuildFilter() {
    if (!filter_) return kEdfNotFused;
    const int columns = width_ / 2 + 1;
    return ForRows(height_, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const float v = 1.0f - 2.0f * float(y) / float(height_);
            for (int x = 0; x < columns; ++x) {
                const float u = 1.0f - 2.0f * float(x) / float(width_);
                const float r = std::clamp(float(std::sqrt(u * u + v * v) / kDiagonal) - kCutOff, 0.0f, 1.0f);
                float h =
                    1.0f +
                    std::sin(float(double(r) * (std::numbers::pi / 2) / kTransition - std::numbers::pi));
                if (h < 0 || r > kTransition) h = 0;
                filter_[size_t(y) * size_t(columns) + size_t(x)] = h;
            }
        }
    });
}

int EdfFft::LoadImage(const uint8_t* pixels, size_t rowLength) {
    return ForRows(height_, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const uint8_t* row = pixels + y * rowLength;
            const size_t at = size_t(y) * size_t(width_);
            for (int c = 0; c < kChannels; ++c) {
                const int byte = kByteOfPlane[c];
                float* to = input_[c] + at;
                for (int x = 0; x < width_; ++x)
                    to[x] = row[x * 3 + byte];
            }
        }
    });
}

int EdfFft::TransformPlanes(const float* const planes[kChannels]) {
    return ForChannels([&](int c) {
        std::memcpy(input_[c], planes[c], size_t(width_) * size_t(height_) * sizeof(float));
        return 0;
    });
}

int EdfFft::Forward() {
    return ForChannels([&](int c) {
        fftwf_execute_dft_r2c(forward_, input_[c], spectrum_[c]);
        return 0;
    });
}

int EdfFft::Inverse() {
    return ForChannels([&](int c) {
        fftwf_execute_dft_c2r(backward_, spectrum_[c], input_[c]);
        return 0;
    });
}

int EdfFft::ApplyFilter() {
    if (!Ready()) return kEdfNotFused;
    const float gain = filter_[0] > kSmallestCentreGain ? 1.0f / filter_[0] : 1.0f;
    const size_t columns = size_t(width_ / 2 + 1);
    return ForRows(height_, [&](int first, int last) {
        for (size_t i = size_t(first) * columns, n = size_t(last) * columns; i < n; ++i) {
            const float f = gain * filter_[i];
            for (fftwf_complex* spectrum : spectrum_) {
                spectrum[i][0] *= f;
                spectrum[i][1] *= f;
            }
        }
    });
}

int EdfFft::StoreImage(uint8_t* pixels, size_t rowLength) const {
    const float scale = 1.0f / (float(width_) * float(height_));
    return ForRows(height_, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            uint8_t* row = pixels + y * rowLength;
            const size_t at = size_t(y) * size_t(width_);
            for (int c = 0; c < kChannels; ++c) {
                const int byte = kByteOfPlane[c];
                const float* from = input_[c] + at;
                for (int x = 0; x < width_; ++x) {
                    // The plane is real: an undershoot next to an edge stays dark instead of turning into a
                    // bright halo, as the magnitude would make it.
                    const float value = std::clamp(from[x] * scale + 0.5f, 0.0f, kLargestByte);
                    row[x * 3 + byte] = uint8_t(value);
                }
            }
        }
    });
}
