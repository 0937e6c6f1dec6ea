// EdfFft.h - the frequency-domain sharpening filter of focus-stacking method 2 and the method itself.
#pragma once

#include <fftw3.h>

#include <atomic>
#include <cstdint>
#include <functional>

#include "imaging/multi/EdfEngine.h"
#include "imaging/multi/edf/EdfPlaneFft.h"

// Three colour planes with their spectra and one radial filter that raises the high frequencies while
// keeping the mean. The rows are transformed as they are loaded and transformed back as they are stored; the
// filter runs between the column transforms. Every step returns 0, kEdfNotFused when a buffer or plan is
// missing, or kEdfCancelled when the run flag is clear.
class EdfFft {
  public:
    static constexpr int kChannels = 3;

    explicit EdfFft(const std::atomic<int32_t>& run) : run_(run) {}
    ~EdfFft() = default;
    EdfFft(const EdfFft&) = delete;
    EdfFft& operator=(const EdfFft&) = delete;

    int Setup(int width, int height);
    int BuildFilter();
    // Each colour of the 24-bit rows as a plane, its rows transformed.
    int LoadImage(const uint8_t* pixels, size_t rowLength);
    // Three float planes (red, green, blue), each row made by load(y, rows) into rows[0] to rows[2].
    int TransformPlanes(const EdfPlaneFft::RowLoader& load);
    // Transforms the columns, multiplies every cell by the filter and transforms the columns back.
    int ApplyFilter();
    // Transforms the rows back and writes each plane's values, scaled back and clamped to 0..255.
    int StoreImage(uint8_t* pixels, size_t rowLength);
    // Transforms the rows back and writes the focus measures of the 24-bit rows of `original` against them
    // (as StoreImage would make them) into `measures`, width a row.
    int SharpenedMeasures(const uint8_t* original, size_t rowLength, int32_t* measures);

  private:
    // kEdfNotFused when not ready, kEdfCancelled when the run flag is clear, else 0.
    int Check() const;
    // One 24-bit row from the planes' rows.
    void StoreRow(const float* const* rows, uint8_t* row) const;
    bool Cancelled() const { return run_.load(std::memory_order_relaxed) == 0; }

    const std::atomic<int32_t>& run_;
    int width_ = 0;
    int height_ = 0;
    EdfPlaneFft planes_;
    EdfFloats filterStore_;
    float* filter_ = nullptr;  // block by block as the spectra, a value for each lane of a row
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
