// EdfFft.h - the frequency-domain sharpening filter of focus-stacking method 2 and the method itself.
#pragma once

#include <fftw3.h>

#include <atomic>
#include <cstdint>
#include <functional>

#include "imaging/multi/EdfEngine.h"

// Three colour planes with their spectra and one radial filter that raises the high frequencies
// while keeping the mean. Every step returns 0, kEdfNotFused when a buffer or plan is missing, or
// kEdfCancelled when the run flag is clear.
class EdfFft {
  public:
    static constexpr int kChannels = 3;

    explicit EdfFft(const std::atomic<int32_t>& run) : run_(run) {}
    ~EdfFft();
    EdfFft(const EdfFft&) = delete;
    EdfFft& operator=(const EdfFft&) = delete;

    // Threads of each plan: the planes are transformed side by side, so each takes a third of the
    // processors allowed.
    static int PlanThreads();

    int Setup(int width, int height);
    int BuildFilter();
    int LoadImage(const uint8_t* pixels, size_t rowLength);
    int TransformPlanes(const float* const planes[kChannels]);  // red, green, blue
    int Forward();
    int ApplyFilter();
    int Inverse();
    // The real part of each input cell, scaled back and clamped to 0..255.
    int StoreImage(uint8_t* pixels, size_t rowLength) const;

  private:
    bool Ready() const;
    // Cells of a plane's spectrum: the non-negative column frequencies of each row.
    size_t SpectrumCells() const;
    // Runs `step` for each plane, the planes side by side; the first non-zero result, kEdfNotFused when
    // not ready, kEdfCancelled when the run flag is clear.
    int ForChannels(const std::function<int(int channel)>& step) const;
    // Runs `rows(first, last)` over rows [0, count) of every plane in bands on the processors allowed; 0,
    // kEdfNotFused when not ready, kEdfCancelled when the run flag is clear.
    int ForRows(int count, const std::function<void(int first, int last)>& rows) const;
    bool Cancelled() const { return run_.load(std::memory_order_relaxed) == 0; }

    const std::atomic<int32_t>& run_;
    int width_ = 0;
    int height_ = 0;
    float* filter_ = nullptr;  // over the spectrum's cells
    float* input_[kChannels] = {};
    fftwf_complex* spectrum_[kChannels] = {};
    fftwf_plan forward_ = nullptr;
    fftwf_plan backward_ = nullptr;
};

// Fuses `count` registered-to-image-0 images into `result` by focus-weighted averaging; progress
// covers 100 - span to 100. False when it failed, after reporting the error through the callback.
bool FuseEdfFft(const uint8_t* const* images, int count, int width, int height, uint8_t* result,
                EdfCallback callback, uint64_t context, int span, const std::atomic<int32_t>& run);

// Runs `plan` (FFTW planner calls) so that the plans it makes use `threads` threads each when FFTW's thread
// support is on (the engine turns it on at start-up for every processor); the engine's count is restored
// afterwards. Without thread support the plans stay on one thread.
void PlanOnThreads(int threads, const std::function<void()>& plan);

// Padded byte length of a 24-bit row.
inline size_t EdfRowLength(int width) {
    return (size_t(width) * 24 + 31) / 32 * 4;
}
