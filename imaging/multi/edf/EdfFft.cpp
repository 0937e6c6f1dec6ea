// EdfFft.cpp - colour planes, their FFTW transforms and the radial sharpening filter of method 2.
#include "imaging/multi/edf/EdfFft.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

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

int EdfFft::Setup(int width, int height) {
    width_ = width;
    height_ = height;
    const size_t cells = size_t(width) * size_t(height);
    fftwf_complex* a = fftwf_alloc_complex(cells);
    fftwf_complex* b = fftwf_alloc_complex(cells);
    if (a && b) {
        forward_ = fftwf_plan_dft_2d(height, width, a, b, FFTW_FORWARD, FFTW_ESTIMATE);
        backward_ = fftwf_plan_dft_2d(height, width, b, a, FFTW_BACKWARD, FFTW_ESTIMATE);
    }
    fftwf_free(a);
    fftwf_free(b);
    filter_ = fftwf_alloc_real(cells);
    if (filter_) std::memset(filter_, 0, cells * sizeof(float));
    for (int c = 0; c < kChannels; ++c) {
        input_[c] = fftwf_alloc_complex(cells);
        spectrum_[c] = fftwf_alloc_complex(cells);
        if (input_[c]) std::memset(input_[c], 0, cells * sizeof(fftwf_complex));
        if (spectrum_[c]) std::memset(spectrum_[c], 0, cells * sizeof(fftwf_complex));
    }
    return Ready() ? 0 : kEdfNotFused;
}

int EdfFft::BuildFilter() {
    if (!filter_) return kEdfNotFused;
    for (int y = 0; y < height_; ++y) {
        if (Cancelled()) return kEdfCancelled;
        const float v = 1.0f - 2.0f * float(y) / float(height_);
        for (int x = 0; x < width_; ++x) {
            const float u = 1.0f - 2.0f * float(x) / float(width_);
            const float r = std::clamp(float(std::sqrt(u * u + v * v) / kDiagonal) - kCutOff, 0.0f, 1.0f);
            float h =
                1.0f + std::sin(float(double(r) * (std::numbers::pi / 2) / kTransition - std::numbers::pi));
            if (h < 0 || r > kTransition) h = 0;
            filter_[size_t(y) * width_ + x] = h;
        }
    }
    return 0;
}

int EdfFft::LoadImage(const uint8_t* pixels, size_t rowLength) {
    if (!Ready()) return kEdfNotFused;
    for (int y = 0; y < height_; ++y) {
        if (Cancelled()) return kEdfCancelled;
        const uint8_t* row = pixels + y * rowLength;
        for (int x = 0; x < width_; ++x) {
            const size_t cell = size_t(y) * width_ + x;
            for (int c = 0; c < kChannels; ++c) {
                input_[c][cell][0] = row[x * 3 + kByteOfPlane[c]];
                input_[c][cell][1] = 0;
            }
        }
    }
    return 0;
}

int EdfFft::TransformPlanes(const float* const planes[kChannels]) {
    if (!Ready()) return kEdfNotFused;
    const size_t cells = size_t(width_) * size_t(height_);
    for (int c = 0; c < kChannels; ++c) {
        if (Cancelled()) return kEdfCancelled;
        for (size_t i = 0; i < cells; ++i) {
            input_[c][i][0] = planes[c][i];
            input_[c][i][1] = 0;
        }
    }
    return 0;
}

int EdfFft::Forward() {
    if (!Ready()) return kEdfNotFused;
    for (int c = 0; c < kChannels; ++c) {
        if (Cancelled()) return kEdfCancelled;
        fftwf_execute_dft(forward_, input_[c], spectrum_[c]);
    }
    return 0;
}

int EdfFft::Inverse() {
    if (!Ready()) return kEdfNotFused;
    for (int c = 0; c < kChannels; ++c) {
        if (Cancelled()) return kEdfCancelled;
        fftwf_execute_dft(backward_, spectrum_[c], input_[c]);
    }
    return 0;
}

int EdfFft::ApplyFilter() {
    if (!Ready()) return kEdfNotFused;
    const float gain = filter_[0] > kSmallestCentreGain ? 1.0f / filter_[0] : 1.0f;
    const size_t cells = size_t(width_) * size_t(height_);
    for (int c = 0; c < kChannels; ++c) {
        if (Cancelled()) return kEdfCancelled;
        for (size_t i = 0; i < cells; ++i) {
            const float f = gain * filter_[i];
            spectrum_[c][i][0] *= f;
            spectrum_[c][i][1] *= f;
        }
    }
    return 0;
}

int EdfFft::StoreImage(uint8_t* pixels, size_t rowLength) const {
    if (!Ready()) return kEdfNotFused;
    const float scale = 1.0f / (float(width_) * float(height_));
    for (int y = 0; y < height_; ++y) {
        if (Cancelled()) return kEdfCancelled;
        uint8_t* row = pixels + y * rowLength;
        for (int x = 0; x < width_; ++x) {
            const size_t cell = size_t(y) * width_ + x;
            for (int c = 0; c < kChannels; ++c) {
                // The real part: an undershoot next to an edge stays dark instead of turning into
                // a bright halo, as the magnitude would make it.
                const float value = std::clamp(input_[c][cell][0] * scale + 0.5f, 0.0f, kLargestByte);
                row[x * 3 + kByteOfPlane[c]] = uint8_t(value);
            }
        }
    }
    return 0;
}
