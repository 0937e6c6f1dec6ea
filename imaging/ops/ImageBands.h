// ImageBands.h - the rows of an image command shared out over the processors the process may use.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>

// Images of fewer pixels than this are worked on the calling thread: handing out bands costs more than
// it saves on them.
constexpr int64_t kImageBandMinPixels = int64_t(1) << 20;

// The processors this process may run on (its CPU affinity), at least 1: what every pool of worker
// threads of the program is sized from.
int AllowedProcessorCount();

// The bands a large image is cut into: one per processor the process may use (its CPU affinity).
int ImageBandCount();

// Runs body(band, first, last) over rows [0, rows) cut into bands of about equal height, on a pool of
// threads started once and the calling thread, and returns when every band is done. An image of fewer than
// kImageBandMinPixels pixels, a call from inside a band, or a call while another command holds the pool runs
// as one band on the calling thread. Returns the number of bands (band < that); bodies of different bands
// run at the same time and must write apart.
int ForImageBands(int rows, int64_t pixels, const std::function<void(int band, int first, int last)>& body);

// Runs row(y) for each row y of an image of `width` x `height` pixels, the rows in bands as above; rows of
// different bands run at the same time and must write apart.
template <class F>
void ForEachImageRow(int width, uint32_t height, F&& row) {
    ForImageBands(int(height), int64_t(width) * int64_t(height), [&row](int, int first, int last) {
        for (int y = first; y < last; ++y)
            row(uint32_t(y));
    });
}

// The rows of an image in runs of kRunRows rows that the bands take one at a time, each band its next run as
// soon as it finishes one, so that every band works to the end of the image.
class SpreadRows {
  public:
    static constexpr int kRunRows = 8;

    explicit SpreadRows(int rows) : rows_(rows), runs_((rows + kRunRows - 1) / kRunRows) {}
    int runs() const { return runs_; }

    // Calls run(first, last) for each run this band takes, until none is left.
    template <class F>
    void ForEachRun(F&& run) {
        for (int r = next_.fetch_add(1); r < runs_; r = next_.fetch_add(1))
            run(r * kRunRows, std::min(rows_, (r + 1) * kRunRows));
    }

  private:
    int rows_, runs_;
    std::atomic<int> next_{0};
};

// Runs body(spread) once on each thread of ForImageBands, the rows given out as SpreadRows: for work whose
// cost changes along the image (the white corners of a rotation), where bands of neighbouring rows would
// leave some threads idle while one finishes.
template <class F>
void ForSpreadImageRows(int rows, int64_t pixels, F&& body) {
    SpreadRows spread(rows);
    const int bands = std::max(1, std::min(ImageBandCount(), spread.runs()));
    ForImageBands(bands, pixels, [&](int, int, int) { body(spread); });
}
