// EdfPlaneFft.h - two-dimensional real transforms of image-sized planes done as row transforms and column
// transforms of the row spectra kept column by column, so that the work between a forward and a backward
// column transform (a filter, a cross-power) runs on columns still in cache and every pass runs in bands.
#pragma once

#include <fftw3.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "imaging/multi/edf/EdfAllocator.h"

// Floats on huge pages where large, unset until written.
using EdfFloats = std::vector<float, EdfAllocator<float>>;

// Makes `v` room for `count` floats starting on a cache line, as FFTW's plans want their arrays aligned
// alike, and returns the first; nullptr when memory ran out.
float* EdfLineAlignedFloats(EdfFloats& v, size_t count);

class EdfPlaneFft {
  public:
    static constexpr int kMaxPlanes = 3;

    EdfPlaneFft() = default;
    ~EdfPlaneFft();
    EdfPlaneFft(const EdfPlaneFft&) = delete;
    EdfPlaneFft& operator=(const EdfPlaneFft&) = delete;

    // Spectra for `planes` (1 to kMaxPlanes) planes of width x height, the scratch rows of every image band
    // and the one-thread plans; false when memory or a plan is missing.
    bool Setup(int width, int height, int planes);
    bool Ready() const;

    // Column frequencies kept (0 to width / 2: the planes are real, so the rest mirror them) and the cells
    // from one column of a spectrum to the next.
    int Columns() const { return width_ / 2 + 1; }
    size_t ColumnStride() const { return columnStride_; }

    // load(y, rows) fills rows[p], width floats, with row y of plane p.
    using RowLoader = std::function<void(int y, float* const* rows)>;
    // store(band, y, rows) takes row y of every plane, not scaled (width * height times the plane's values),
    // in image band `band` (below ImageBandCount()).
    using RowStore = std::function<void(int band, int y, const float* const* rows)>;
    // step(plane, x, count, cells) works columns x to x + count - 1 of a plane's spectrum: column j's cells
    // (row frequencies 0 to height - 1) start at cells + j * ColumnStride().
    using ColumnStep = std::function<void(int plane, int x, int count, fftwf_complex* cells)>;

    // Loads every row and transforms it.
    void ForwardRows(const RowLoader& load);
    // Transforms every column forward, runs `step` on it and, when `back` is set, transforms it back.
    void ColumnPass(const ColumnStep& step, bool back);
    // Transforms every row back and stores it.
    void BackwardRows(const RowStore& store);

  private:
    // Rows transformed together, so that each column's cells of them are written and read as runs of four
    // cache lines, which the processor fetches together.
    static constexpr int kRowGroup = 32;
    // Columns transformed by one plan execution.
    static constexpr int kColumnBlock = 16;

    fftwf_complex* TileRow(int band, int plane, int row) const;
    float* ScratchRow(int band, int plane) const;
    // Runs group(band, top, count) on every group of kRowGroup rows (fewer at the bottom), the groups in
    // bands.
    void RowGroupsInBands(const std::function<void(int band, int top, int count)>& group) const;
    void ColumnsInBands(const std::function<void(int plane, int x, int count)>& block) const;

    int width_ = 0;
    int height_ = 0;
    int planes_ = 0;
    size_t columnStride_ = 0;  // height rounded up to whole lines, never a whole number of pages
    size_t tileStride_ = 0;    // Columns() rounded up to whole vectors
    size_t rowStride_ = 0;     // width rounded up to whole vectors
    EdfFloats spectrumStore_[kMaxPlanes];
    fftwf_complex* spectra_[kMaxPlanes] = {};
    std::vector<fftwf_complex*> tiles_;  // per band: kRowGroup rows of every plane's row spectra
    std::vector<float*> rows_;           // per band: one row of every plane
    fftwf_plan rowForward_ = nullptr;
    fftwf_plan rowBackward_ = nullptr;
    fftwf_plan columnForward_ = nullptr;
    fftwf_plan columnBackward_ = nullptr;
    fftwf_plan lastForward_ = nullptr;  // the columns after the last whole block
    fftwf_plan lastBackward_ = nullptr;
};
