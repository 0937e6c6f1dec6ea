// EdfPlaneFft.cpp - row and column passes of the focus-stacking transforms, each shared out over the image
// bands: one-thread FFTW plans for the rows executed on every band's own arrays, the column transforms on
// whole blocks.
#include "imaging/multi/edf/EdfPlaneFft.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

#include "imaging/multi/edf/EdfFft.h"
#include "imaging/ops/ImageBands.h"

namespace {

// Strides are whole cache lines, so that every row the plans run on is aligned as the arrays they were
// planned on.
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
    for (fftwf_plan plan : {rowForward_, rowBackward_})
        if (plan) fftwf_destroy_plan(plan);
    for (fftwf_complex* row : spectrumRows_)
        fftwf_free(row);
    for (float* row : rows_)
        fftwf_free(row);
    for (float* block : scratch_)
        fftwf_free(block);
}

bool EdfPlaneFft::Ready() const {
    if (!rowForward_ || !rowBackward_) return false;
    for (int p = 0; p < planes_; ++p)
        if (!spectra_[p]) return false;
    for (size_t band = 0; band < rows_.size(); ++band)
        if (!spectrumRows_[band] || !rows_[band] || !scratch_[band]) return false;
    return !rows_.empty();
}

float* EdfPlaneFft::Spectrum(int band, int plane, int row) const {
    return reinterpret_cast<float*>(spectrumRows_[size_t(band)]) +
           size_t(plane * kRowGroup + row) * spectrumStride_;
}

float* EdfPlaneFft::ScratchRow(int band, int plane) const {
    return rows_[size_t(band)] + size_t(plane) * rowStride_;
}

float* EdfPlaneFft::Block(int plane, int block) const {
    return spectra_[plane] + size_t(block) * blockStride_;
}

bool EdfPlaneFft::Setup(int width, int height, int planes) {
    width_ = width;
    height_ = height;
    planes_ = std::clamp(planes, 1, kMaxPlanes);
    blockStride_ = size_t(height) * kEdfBlockRow;
    // Blocks a whole number of pages apart would put a row of every block on the same cache sets, and the
    // copies between row spectra and blocks would evict their own lines: such blocks are a line further
    // apart.
    if (blockStride_ * sizeof(float) % kPageBytes == 0) blockStride_ += kLineBytes / sizeof(float);
    spectrumStride_ = 2 * RoundToLine(size_t(Columns()), sizeof(fftwf_complex));
    rowStride_ = RoundToLine(size_t(width), sizeof(float));
    for (int p = 0; p < planes_; ++p)
        spectra_[p] = EdfLineAlignedFloats(spectrumStore_[p], size_t(Blocks()) * blockStride_);
    const int bands = ImageBandCount();
    for (int band = 0; band < bands; ++band) {
        spectrumRows_.push_back(fftwf_alloc_complex(size_t(planes_ * kRowGroup) * spectrumStride_ / 2));
        rows_.push_back(fftwf_alloc_real(size_t(planes_) * rowStride_));
        scratch_.push_back(fftwf_alloc_real(size_t(height) * kEdfBlockRow));
    }
    if (!spectra_[0] || !spectrumRows_[0] || !rows_[0] || !scratch_[0]) return false;
    if (!columns_.Setup(height, spectra_[0])) return false;
    // The bands run the plans side by side, so each plan keeps to one thread.
    PlanOnThreads(1, [&] {
        float* row = rows_[0];
        fftwf_complex* spectrumRow = spectrumRows_[0];
        rowForward_ = fftwf_plan_dft_r2c_1d(width, row, spectrumRow, FFTW_ESTIMATE);
        rowBackward_ = fftwf_plan_dft_c2r_1d(width, spectrumRow, row, FFTW_ESTIMATE);
    });
    return Ready();
}

void EdfPlaneFft::UnitsInBands(int units, const std::function<void(int band, int unit)>& work) const {
    std::atomic<int> next{0};
    ForImageBands(std::min(units, ImageBandCount()), int64_t(width_) * height_ * planes_,
                  [&](int band, int, int) {
                      for (int unit = next.fetch_add(1); unit < units; unit = next.fetch_add(1))
                          work(band, unit);
                  });
}

void EdfPlaneFft::RowGroupsInBands(const std::function<void(int band, int top, int count)>& group) const {
    UnitsInBands((height_ + kRowGroup - 1) / kRowGroup, [&](int band, int g) {
        group(band, g * kRowGroup, std::min(kRowGroup, height_ - g * kRowGroup));
    });
}

void EdfPlaneFft::ForwardRows(const RowLoader& load) {
    const EdfFftRows kernels = EdfFftRowsForProcessor();
    const int columns = Columns();
    RowGroupsInBands([&](int band, int top, int count) {
        float* rows[kMaxPlanes] = {};
        for (int p = 0; p < planes_; ++p)
            rows[p] = ScratchRow(band, p);
        for (int r = 0; r < count; ++r) {
            load(top + r, rows);
            for (int p = 0; p < planes_; ++p)
                fftwf_execute_dft_r2c(rowForward_, rows[p],
                                      reinterpret_cast<fftwf_complex*>(Spectrum(band, p, r)));
        }
        for (int p = 0; p < planes_; ++p)
            kernels.split(Spectrum(band, p, 0), spectrumStride_, count, columns, spectra_[p], blockStride_,
                          top);
    });
}

void EdfPlaneFft::ColumnPass(const ColumnStep& step, bool back) {
    const int blocks = Blocks();
    UnitsInBands(planes_ * blocks, [&](int band, int unit) {
        const int plane = unit / blocks, block = unit % blocks;
        float* cells = Block(plane, block);
        columns_.Run(cells, scratch_[size_t(band)], false);
        step(plane, block, cells);
        if (back) columns_.Run(cells, scratch_[size_t(band)], true);
    });
}

void EdfPlaneFft::BackwardRows(const RowStore& store) {
    const EdfFftRows kernels = EdfFftRowsForProcessor();
    const int columns = Columns();
    RowGroupsInBands([&](int band, int top, int count) {
        float* rows[kMaxPlanes] = {};
        for (int p = 0; p < planes_; ++p) {
            rows[p] = ScratchRow(band, p);
            kernels.join(spectra_[p], blockStride_, top, count, columns, Spectrum(band, p, 0),
                         spectrumStride_);
        }
        for (int r = 0; r < count; ++r) {
            for (int p = 0; p < planes_; ++p)
                fftwf_execute_dft_c2r(rowBackward_, reinterpret_cast<fftwf_complex*>(Spectrum(band, p, r)),
                                      rows[p]);
            store(band, top + r, rows);
        }
    });
}
