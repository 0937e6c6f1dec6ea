// ImageBands.h - the rows of an image command shared out over the processors the process may use.
#pragma once

#include <algorithm>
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

// The rows of an image in runs of kRunRows rows dealt out in turn over `bands` bands: band b takes runs b,
// b + bands, b + 2 x bands, ..., so that each band has rows from all over the image.
struct SpreadRows {
    static constexpr int kRunRows = 8;
    int rows = 0, runs = 0, bands = 1;

    template <class F>
    void ForEachRun(int band, F&& run) const {
        for (int r = band; r < runs; r += bands)
            run(r * kRunRows, std::min(rows, (r + 1) * kRunRows));
    }
};

// Runs body(spread, band) once for each band of ForImageBands, the rows given out as SpreadRows: for work
// whose cost changes along the image (the white corners of a rotation), where bands of neighbouring rows
// would leave some threads idle while one finishes.
template <class F>
void ForSpreadImageRows(int rows, int64_t pixels, F&& body) {
    SpreadRows spread;
    spread.rows = rows;
    spread.runs = (rows + SpreadRows::kRunRows - 1) / SpreadRows::kRunRows;
    spread.bands = std::max(1, std::min(ImageBandCount(), spread.runs));
    ForImageBands(spread.bands, pixels, [&](int, int first, int last) {
        for (int band = first; band < last; ++band)
            body(spread, band);
    });
}
