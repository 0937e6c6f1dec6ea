// EdfPlaneFft.h - two-dimensional real transforms of image-sized planes done as row transforms and column
// transforms of the row spectra kept in blocks of columns, so that the work between a forward and a backward
// column transform (a filter, a cross-power) runs on a block still in cache and every pass runs in bands.
// Both run kEdfFftLanes transforms at once, one in each lane of a vector: the rows eight image rows at a
// time, a real row of even width as a complex row of half its width.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "imaging/multi/edf/EdfAllocator.h"
#include "imaging/multi/edf/EdfColumnFft.h"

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

    // Spectra for `planes` (1 to kMaxPlanes) planes of width x height, the scratch of every image band and
    // the one-thread plans; false when memory or a plan is missing.
    bool Setup(int width, int height, int planes);
    bool Ready() const;

    // Column frequencies kept (0 to width / 2: the planes are real, so the rest mirror them), the blocks of
    // kEdfFftLanes of them and the floats from one block to the next.
    int Columns() const { return width_ / 2 + 1; }
    int Blocks() const { return (Columns() + kEdfFftLanes - 1) / kEdfFftLanes; }
    size_t BlockStride() const { return blockStride_; }

    // load(y, rows) fills rows[p], width floats, with row y of plane p.
    using RowLoader = std::function<void(int y, float* const* rows)>;
    // store(band, y, rows) takes row y of every plane, not scaled (width * height times the plane's values),
    // in image band `band` (below ImageBandCount()).
    using RowStore = std::function<void(int band, int y, const float* const* rows)>;
    // step(plane, block, cells) works a block of a plane's spectrum: row y (row frequency y) holds at
    // cells + y * kEdfBlockRow the real parts of columns kEdfFftLanes * block onwards, then their imaginary
    // parts; lanes past the last column are zero.
    using ColumnStep = std::function<void(int plane, int block, float* cells)>;

    // Loads every row and transforms it.
    void ForwardRows(const RowLoader& load);
    // Transforms every column forward, runs `step` on its block and, when `back` is set, transforms it back.
    void ColumnPass(const ColumnStep& step, bool back);
    // Transforms every row back and stores it.
    void BackwardRows(const RowStore& store);
    // Transforms rows first to last (within the planes) back again, as BackwardRows does, on the calling
    // thread, storing them as band 0; the spectra stay as they are.
    void BackwardRowsOf(int first, int last, const RowStore& store);

  private:
    // Image rows transformed together, one in each lane.
    static constexpr int kRowGroup = kEdfFftLanes;

    float* Row(int band, int plane, int row) const;
    float* Block(int plane, int block) const;
    // Runs work(band, unit) for units 0 to units - 1 on the image bands, each band taking the next unit as
    // soon as it finishes one, so that a band held up on a busy machine leaves its share to the others.
    void UnitsInBands(int units, const std::function<void(int band, int unit)>& work) const;
    // The spectra of plane p's kRowGroup rows of band `band` into block rows top onwards, and back.
    void RowsForward(const EdfFftRows& kernels, int band, int plane, int top) const;
    void RowsBackward(const EdfFftRows& kernels, int band, int plane, int top) const;

    int width_ = 0;
    int height_ = 0;
    int planes_ = 0;
    bool packed_ = false;     // even width: a row is transformed as a complex row of half its width
    size_t blockStride_ = 0;  // rows of a block (whole row groups), never a whole number of pages
    size_t rowStride_ = 0;    // width rounded up to whole lines
    size_t laneFloats_ = 0;  // a band's rows in lanes: the row transform's length, or more for the last block
    EdfFloats spectrumStore_[kMaxPlanes];
    float* spectra_[kMaxPlanes] = {};
    std::vector<float> turns_;     // cos and sin of 2 pi k / width, k to width / 2
    std::vector<float*> rows_;     // per band: kRowGroup rows of every plane
    std::vector<float*> lanes_;    // per band: the rows in lanes, their transform's scratch and their spectra
    std::vector<float*> scratch_;  // per band: a column block's transform scratch
    EdfColumnFft rowTransform_;
    EdfColumnFft columns_;
};
