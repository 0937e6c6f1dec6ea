// EdfPlaneFft.cpp - row and column passes of the focus-stacking transforms, each shared out over the image
// bands: the rows in groups of kEdfFftLanes, turned into lanes and back, the columns a block at a time.
#include "imaging/multi/edf/EdfPlaneFft.h"

#include <fftw3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <numbers>

#include "imaging/ops/ImageBands.h"

namespace {

// Turns real image planes into spectra and back in separate passes over shared per-plane spectra.
// Setup must succeed first, as it makes the buffers and plans; ForwardRows then fills the spectra,
// ColumnPass works on them in place, and BackwardRows or BackwardRowsOf reads them out without
// changing them. Work is handed out in units, a group of rows or a block of columns, and a unit
// uses the row, lane and scratch buffers of the band it runs in. Bands therefore share no working
// memory, and they write to different parts of the spectra.
constexpr size_t kLineBytes = 64;
constexpr size_t kPageBytes = 4096;

// Rounds a count of cells up to whole 64-byte lines; cellBytes has to divide 64. With floats a
// line is 16 cells, so 1000 becomes 1008, while 1008 stays as it is.
size_t RoundToLine(size_t count, size_t cellBytes) {
    const size_t perLine = kLineBytes / cellBytes;
    return (count + perLine - 1) / perLine * perLine;
}

// The parts of a band's lane buffer: the rows in lanes, the scratch of their transform, their spectra.
enum LanePart { kLanes, kTurns, kHalf, kLaneParts };

}  // namespace

// Asks for one line more than needed and skips to the first line boundary inside the allocation:
// data starting 16 bytes past a boundary is moved on by 48 bytes, or 12 floats. The pointer
// returned belongs to `v` and goes stale when `v` is resized again.
float* EdfLineAlignedFloats(EdfFloats& v, size_t count) {
    constexpr size_t kSlack = kLineBytes / sizeof(float);
    try {
        v.resize(count + kSlack);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const auto at = reinterpret_cast<uintptr_t>(v.data());
    return v.data() + (RoundToLine(at, 1) - at) / sizeof(float);
}

EdfPlaneFft::~EdfPlaneFft() {
    for (auto* buffers : {&rows_, &lanes_, &scratch_})
        for (float* b : *buffers)
            fftwf_free(b);
}

// An object that was never set up has no bands, so the last test makes it not ready as well.
bool EdfPlaneFft::Ready() const {
    for (int p = 0; p < planes_; ++p)
        if (!spectra_[p]) return false;
    for (size_t band = 0; band < rows_.size(); ++band)
        if (!rows_[band] || !lanes_[band] || !scratch_[band]) return false;
    return !rows_.empty();
}

// A band's buffer holds the row group of plane 0, then that of plane 1 and so on, so the rows of
// all planes can be held at once for one load or store call.
float* EdfPlaneFft::Row(int band, int plane, int row) const {
    return rows_[size_t(band)] + size_t(plane * kRowGroup + row) * rowStride_;
}

float* EdfPlaneFft::Block(int plane, int block) const {
    return spectra_[plane] + size_t(block) * blockStride_;
}

bool EdfPlaneFft::Setup(int width, int height, int planes) {
    width_ = width;
    height_ = height;
    planes_ = std::clamp(planes, 1, kMaxPlanes);
    packed_ = width % 2 == 0;
    const int groups = (height + kRowGroup - 1) / kRowGroup;
    // Rows are counted in whole groups because the last group writes all its lanes: a height of
    // 1001 gives 126 groups of eight, so 1008 block rows.
    blockStride_ = size_t(groups) * kRowGroup * kEdfBlockRow;
    // Blocks a whole number of pages apart would put a row of every block on the same cache sets, and the
    // copies between lanes and blocks would evict their own lines: such blocks are a line further apart.
    if (blockStride_ * sizeof(float) % kPageBytes == 0) blockStride_ += kLineBytes / sizeof(float);
    rowStride_ = RoundToLine(size_t(width), sizeof(float));
    const int length = packed_ ? width / 2 : width;
    // The extra row makes room for frequency width / 2, one past the half-length transform. For a
    // width of 1000 the length is 500 and the 501 columns fill 63 blocks, or 504 lanes, which
    // gives 505 rows.
    laneFloats_ = size_t(std::max(length, Blocks() * kEdfFftLanes) + 1) * kEdfBlockRow;
    for (int p = 0; p < planes_; ++p)
        spectra_[p] = EdfLineAlignedFloats(spectrumStore_[p], size_t(Blocks()) * blockStride_);
    const int bands = ImageBandCount();
    for (int band = 0; band < bands; ++band) {
        rows_.push_back(fftwf_alloc_real(size_t(planes_ * kRowGroup) * rowStride_));
        lanes_.push_back(fftwf_alloc_real(kLaneParts * laneFloats_));
        scratch_.push_back(fftwf_alloc_real(size_t(height) * kEdfBlockRow));
        // The spectra's rows past the last frequency are the last block's empty lanes.
        if (lanes_.back()) std::fill_n(lanes_.back(), kLaneParts * laneFloats_, 0.0f);
    }
    // The plans below are made on these first buffers, so they must exist by now; the other planes
    // and bands are left to Ready() at the end.
    if (!spectra_[0] || !rows_[0] || !lanes_[0] || !scratch_[0]) return false;
    for (int k = 0; k <= width / 2; ++k) {
        const double angle = 2 * std::numbers::pi * double(k) / double(width);
        turns_.push_back(float(std::cos(angle)));
        turns_.push_back(float(std::sin(angle)));
    }
    return rowTransform_.Setup(length, lanes_[0]) && columns_.Setup(height, spectra_[0]) && Ready();
}

// The bands draw unit numbers from one atomic counter, so a unit runs exactly once and even a
// single band would get through them all. Units finish in no fixed order, and `work` may touch
// shared data only where units do not overlap.
void EdfPlaneFft::UnitsInBands(int units, const std::function<void(int band, int unit)>& work) const {
    std::atomic<int> next{0};
    ForImageBands(std::min(units, ImageBandCount()), int64_t(width_) * height_ * planes_,
                  [&](int band, int, int) {
                      for (int unit = next.fetch_add(1); unit < units; unit = next.fetch_add(1))
                          work(band, unit);
                  });
}

void EdfPlaneFft::RowsForward(const EdfFftRows& kernels, int band, int plane, int top) const {
    float* lanes = lanes_[size_t(band)];
    float* turns = lanes + kTurns * laneFloats_;
    float* half = lanes + kHalf * laneFloats_;
    if (packed_) {
        // Even values to the real parts, odd ones to the imaginary parts of a row half as long.
        kernels.rowsIntoLanes(Row(band, plane, 0), rowStride_, width_, lanes, kEdfFftLanes);
        rowTransform_.Run(lanes, turns, false);
        kernels.unpackIntoBlocks(lanes, width_ / 2, turns_.data(), spectra_[plane], blockStride_, top);
        return;
    }
    // An odd width cannot be packed, so the values go in as the real parts of a full-length
    // complex row. The lanes still hold an earlier group's results, and the imaginary parts have
    // to be zero.
    std::fill_n(lanes, size_t(width_) * kEdfBlockRow, 0.0f);
    kernels.rowsIntoLanes(Row(band, plane, 0), rowStride_, width_, lanes, kEdfBlockRow);
    rowTransform_.Run(lanes, turns, false);
    // Only frequencies 0 to width / 2 are kept. The copy goes through `half` because its rows past
    // the last frequency are zero: for a width of 1001 there are 501 frequencies, and the last
    // block takes three empty rows.
    std::memcpy(half, lanes, size_t(Columns()) * kEdfBlockRow * sizeof(float));
    kernels.lanesIntoBlocks(half, Columns(), spectra_[plane], blockStride_, top);
}

void EdfPlaneFft::RowsBackward(const EdfFftRows& kernels, int band, int plane, int top) const {
    float* lanes = lanes_[size_t(band)];
    float* turns = lanes + kTurns * laneFloats_;
    float* half = lanes + kHalf * laneFloats_;
    kernels.blocksIntoLanes(spectra_[plane], blockStride_, top, Columns(), half);
    if (packed_) {
        kernels.pack(half, width_ / 2, turns_.data(), lanes);
        rowTransform_.Run(lanes, turns, true);
        kernels.lanesIntoRows(lanes, kEdfFftLanes, width_, Row(band, plane, 0), rowStride_);
    } else {
        std::memcpy(lanes, half, size_t(Columns()) * kEdfBlockRow * sizeof(float));
        // The full-length transform back needs the frequencies above width / 2 too, and these
        // follow from the kept ones because the image rows are real.
        kernels.mirror(lanes, width_);
        rowTransform_.Run(lanes, turns, true);
        kernels.lanesIntoRows(lanes, kEdfBlockRow, width_, Row(band, plane, 0), rowStride_);
    }
    // The spectra past the last frequency stay empty for the next group.
    std::fill(half + size_t(Columns()) * kEdfBlockRow, half + laneFloats_, 0.0f);
}

void EdfPlaneFft::ForwardRows(const RowLoader& load) {
    const EdfFftRows kernels = EdfFftRowsForProcessor();
    UnitsInBands((height_ + kRowGroup - 1) / kRowGroup, [&](int band, int group) {
        const int top = group * kRowGroup;
        float* rows[kMaxPlanes] = {};
        for (int r = 0; r < kRowGroup; ++r) {
            for (int p = 0; p < planes_; ++p)
                rows[p] = Row(band, p, r);
            // Rows past the image's foot are loaded as zeros to fill the group. With a height of
            // 1001 the last group starts at 1000 and has one real row; the other seven land in
            // block rows the column transforms, made for `height`, leave out.
            if (top + r < height_)
                load(top + r, rows);
            else
                for (int p = 0; p < planes_; ++p)
                    std::fill_n(rows[p], width_, 0.0f);
        }
        for (int p = 0; p < planes_; ++p)
            RowsForward(kernels, band, p, top);
    });
}

void EdfPlaneFft::ColumnPass(const ColumnStep& step, bool back) {
    const int blocks = Blocks();
    UnitsInBands(planes_ * blocks, [&](int band, int unit) {
        // Units run through all blocks of plane 0 before those of plane 1: with 63 blocks a plane,
        // unit 130 is block 4 of plane 2. Steps for different blocks can run at the same time.
        const int plane = unit / blocks, block = unit % blocks;
        float* cells = Block(plane, block);
        columns_.Run(cells, scratch_[size_t(band)], false);
        step(plane, block, cells);
        if (back) columns_.Run(cells, scratch_[size_t(band)], true);
    });
}

void EdfPlaneFft::BackwardRows(const RowStore& store) {
    const EdfFftRows kernels = EdfFftRowsForProcessor();
    UnitsInBands((height_ + kRowGroup - 1) / kRowGroup, [&](int band, int group) {
        const int top = group * kRowGroup;
        // Every plane is transformed before the first store, since a store call receives the same
        // row of all planes together.
        for (int p = 0; p < planes_; ++p)
            RowsBackward(kernels, band, p, top);
        float* rows[kMaxPlanes] = {};
        for (int r = 0; r < kRowGroup && top + r < height_; ++r) {
            for (int p = 0; p < planes_; ++p)
                rows[p] = Row(band, p, r);
            store(band, top + r, rows);
        }
    });
}

void EdfPlaneFft::BackwardRowsOf(int first, int last, const RowStore& store) {
    const EdfFftRows kernels = EdfFftRowsForProcessor();
    // Starts at the group that contains `first`, as rows are only transformed in whole groups. For
    // rows 13 to 18 the groups at 8 and 16 are done, and just 13 to 15 and 16 to 18 are stored.
    // Band 0's buffers are used, so no other pass may run meanwhile.
    for (int top = first / kRowGroup * kRowGroup; top <= last; top += kRowGroup) {
        for (int p = 0; p < planes_; ++p)
            RowsBackward(kernels, 0, p, top);
        float* rows[kMaxPlanes] = {};
        for (int y = std::max(top, first); y < top + kRowGroup && y <= last; ++y) {
            for (int p = 0; p < planes_; ++p)
                rows[p] = Row(0, p, y - top);
            store(0, y, rows);
        }
    }
}
