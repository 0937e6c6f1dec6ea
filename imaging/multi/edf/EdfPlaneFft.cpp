// EdfPlaneFft.cpp - row and column passes of the focus-stacking transforms, each shared out over the image
// bands with one-thread FFTW plans executed on every band's own arrays.
#include "imaging/multi/edf/EdfPlaneFft.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "imaging/multi/edf/EdfFft.h"
#include "imaging/multi/edf/EdfTranspose.h"
#include "imaging/ops/ImageBands.h"

namespace {

// Strides are whole cache lines, so that every row and column the plans run on is aligned as the arrays
// they were planned on.
constexpr size_t kLineBytes = 64;
constexpr size_t kPageBytes = 4096;

size_t RoundToLine(size_t count, size_t cellBytes) {
    const size_t perLine = kLineBytes / cellBytes;
    return (count + perLine - 1) / perLine * perLine;
}

}  // namespace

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
    for (fftwf_plan plan :
         {rowForward_, rowBackward_, columnForward_, columnBackward_, lastForward_, lastBackward_})
        if (plan) fftwf_destroy_plan(plan);
    for (fftwf_complex* tile : tiles_)
        fftwf_free(tile);
    for (float* row : rows_)
        fftwf_free(row);
}

bool EdfPlaneFft::Ready() const {
    if (!rowForward_ || !rowBackward_ || !columnForward_ || !columnBackward_) return false;
    if (Columns() > kColumnBlock && Columns() % kColumnBlock != 0 && (!lastForward_ || !lastBackward_))
        return false;
    for (int p = 0; p < planes_; ++p)
        if (!spectra_[p]) return false;
    for (size_t band = 0; band < tiles_.size(); ++band)
        if (!tiles_[band] || !rows_[band]) return false;
    return !tiles_.empty();
}

fftwf_complex* EdfPlaneFft::TileRow(int band, int plane, int row) const {
    return tiles_[size_t(band)] + size_t(plane * kRowGroup + row) * tileStride_;
}

float* EdfPlaneFft::ScratchRow(int band, int plane) const {
    return rows_[size_t(band)] + size_t(plane) * rowStride_;
}

bool EdfPlaneFft::Setup(int width, int height, int planes) {
    width_ = width;
    height_ = height;
    planes_ = std::clamp(planes, 1, kMaxPlanes);
    columnStride_ = RoundToLine(size_t(height), sizeof(fftwf_complex));
    // Columns a whole number of pages apart would all fall on the same cache sets, and the copies between
    // row tiles and columns would evict their own lines: such columns are a line further apart.
    if (columnStride_ * sizeof(fftwf_complex) % kPageBytes == 0)
        columnStride_ += kLineBytes / sizeof(fftwf_complex);
    tileStride_ = RoundToLine(size_t(Columns()), sizeof(fftwf_complex));
    rowStride_ = RoundToLine(size_t(width), sizeof(float));
    for (int p = 0; p < planes_; ++p)
        spectra_[p] = reinterpret_cast<fftwf_complex*>(
            EdfLineAlignedFloats(spectrumStore_[p], size_t(Columns()) * columnStride_ * 2));
    const int bands = ImageBandCount();
    for (int band = 0; band < bands; ++band) {
        tiles_.push_back(fftwf_alloc_complex(size_t(planes_ * kRowGroup) * tileStride_));
        rows_.push_back(fftwf_alloc_real(size_t(planes_) * rowStride_));
    }
    if (!spectra_[0] || !tiles_[0] || !rows_[0]) return false;
    // The bands run the plans side by side, so each plan keeps to one thread.
    PlanOnThreads(1, [&] {
        float* row = rows_[0];
        fftwf_complex* spectrumRow = tiles_[0];
        rowForward_ = fftwf_plan_dft_r2c_1d(width, row, spectrumRow, FFTW_ESTIMATE);
        rowBackward_ = fftwf_plan_dft_c2r_1d(width, spectrumRow, row, FFTW_ESTIMATE);
        const auto columns = [&](int count, int sign) {
            const int length = height;
            return fftwf_plan_many_dft(1, &length, count, spectra_[0], nullptr, 1, int(columnStride_),
                                       spectra_[0], nullptr, 1, int(columnStride_), sign, FFTW_ESTIMATE);
        };
        const int whole = std::min(kColumnBlock, Columns());
        columnForward_ = columns(whole, FFTW_FORWARD);
        columnBackward_ = columns(whole, FFTW_BACKWARD);
        if (const int last = Columns() % kColumnBlock; last != 0 && Columns() > kColumnBlock) {
            lastForward_ = columns(last, FFTW_FORWARD);
            lastBackward_ = columns(last, FFTW_BACKWARD);
        }
    });
    return Ready();
}

void EdfPlaneFft::RowGroupsInBands(const std::function<void(int band, int top, int count)>& group) const {
    const int groups = (height_ + kRowGroup - 1) / kRowGroup;
    ForImageBands(groups, int64_t(width_) * height_, [&](int band, int first, int last) {
        for (int g = first; g < last; ++g)
            group(band, g * kRowGroup, std::min(kRowGroup, height_ - g * kRowGroup));
    });
}

void EdfPlaneFft::ForwardRows(const RowLoader& load) {
    const int columns = Columns();
    RowGroupsInBands([&](int band, int top, int count) {
        float* rows[kMaxPlanes] = {};
        for (int p = 0; p < planes_; ++p)
            rows[p] = ScratchRow(band, p);
        for (int r = 0; r < count; ++r) {
            load(top + r, rows);
            for (int p = 0; p < planes_; ++p)
                fftwf_execute_dft_r2c(rowForward_, rows[p], TileRow(band, p, r));
        }
        for (int p = 0; p < planes_; ++p)
            RowsIntoColumns(TileRow(band, p, 0), tileStride_, count, columns, spectra_[p] + top,
                            columnStride_);
    });
}

void EdfPlaneFft::ColumnsInBands(const std::function<void(int plane, int x, int count)>& block) const {
    const int columns = Columns();
    const int blocks = (columns + kColumnBlock - 1) / kColumnBlock;
    ForImageBands(planes_ * blocks, int64_t(width_) * height_ * planes_, [&](int, int first, int last) {
        for (int unit = first; unit < last; ++unit) {
            const int x = unit % blocks * kColumnBlock;
            block(unit / blocks, x, std::min(kColumnBlock, columns - x));
        }
    });
}

void EdfPlaneFft::ColumnPass(const ColumnStep& step, bool back) {
    ColumnsInBands([&](int plane, int x, int count) {
        const bool whole = count == std::min(kColumnBlock, Columns());
        fftwf_complex* cells = spectra_[plane] + size_t(x) * columnStride_;
        fftwf_execute_dft(whole ? columnForward_ : lastForward_, cells, cells);
        step(plane, x, count, cells);
        if (back) fftwf_execute_dft(whole ? columnBackward_ : lastBackward_, cells, cells);
    });
}

void EdfPlaneFft::BackwardRows(const RowStore& store) {
    const int columns = Columns();
    RowGroupsInBands([&](int band, int top, int count) {
        float* rows[kMaxPlanes] = {};
        for (int p = 0; p < planes_; ++p) {
            rows[p] = ScratchRow(band, p);
            ColumnsIntoRows(spectra_[p] + top, columnStride_, count, columns, TileRow(band, p, 0),
                            tileStride_);
        }
        for (int r = 0; r < count; ++r) {
            for (int p = 0; p < planes_; ++p)
                fftwf_execute_dft_c2r(rowBackward_, TileRow(band, p, r), rows[p]);
            store(band, top + r, rows);
        }
    });
}
