// DemosaicVector.cpp - the gradient and edge-directed demosaics as vector row loops: each piece of rows in
// one pass that computes a row's three output planes and interleaves them into the picture.
#include <algorithm>
#include <array>
#include <vector>

#include "driver/core/CpuFeatures.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/demosaic/DemosaicEdgeBorder.h"
#include "driver/pipeline/demosaic/DemosaicMethods.h"
#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/demosaic/PlaneFrame.h"
#include "driver/pipeline/kernels/TargetRegion.h"

// The baseline builds of the row loops, for processors without AVX2.
ZV_VECTORIZE_BEGIN

#include "driver/pipeline/demosaic/DemosaicEdgeRows.h"
#include "driver/pipeline/demosaic/VngRows.h"

namespace {

template <typename T>
void GreenRowBaseline(const T* const raw[5], int width, int max, T* green) {
    zv::EdgeGreenRowBody(raw, 2, width, max, green);
}

template <typename T>
void OutputRowBaseline(const T* const raw[5], const T* const green[3], int width, int max, int greenParity,
                       T* own, T* mid, T* other) {
    zv::EdgeOutputRowBody(raw, green, 2, width, max, greenParity, own, mid, other);
}

template <typename T>
void Interleave3Baseline(const T* first, const T* mid, const T* last, int width, T* out) {
    zv::InterleavePlanes3(first, mid, last, width, out);
}

}  // namespace

ZV_VECTORIZE_END

namespace {

// Row buffers of one thread: three rows of green estimates (a ring over rows r - 1 .. r + 1) and the three
// output planes of one row. Kept for the thread's next frame.
template <typename T>
struct RowBuffers {
    std::vector<T> storage;
    T* green[3];
    T* plane[3];

    void Size(int width) {
        const auto w = static_cast<size_t>(width);
        if (storage.size() < 6 * w) storage.resize(6 * w);
        for (int i = 0; i < 3; ++i) {
            green[i] = storage.data() + i * w;
            plane[i] = storage.data() + (3 + i) * w;
        }
    }
};

template <typename T>
RowBuffers<T>& ThreadBuffers() {
    thread_local RowBuffers<T> buffers;
    return buffers;
}

// The row loops of the processor: AVX2 builds when it has them, else the baseline builds of the same loops.
// `colourParity` is the column parity of the row's red or blue sites, the only ones whose estimates are read.
void GreenRow(const uint8_t* const raw[5], int width, int max, int colourParity, uint8_t* green) {
    if (cpuHasAvx2) return zv::EdgeGreenRowAvx2(raw, width, max, colourParity, green);
    GreenRowBaseline(raw, width, max, green);
}
void GreenRow(const uint16_t* const raw[5], int width, int max, int, uint16_t* green) {
    if (cpuHasAvx2) return zv::EdgeGreenRowAvx2(raw, width, max, green);
    GreenRowBaseline(raw, width, max, green);
}

template <typename T>
void OutputRow(const T* const raw[5], const T* const green[3], int width, int max, int greenParity, T* own,
               T* mid, T* other) {
    if (cpuHasAvx2) return zv::EdgeOutputRowAvx2(raw, green, width, max, greenParity, own, mid, other);
    OutputRowBaseline(raw, green, width, max, greenParity, own, mid, other);
}

template <typename T>
void Interleave3(const T* first, const T* mid, const T* last, int width, T* out) {
    if (cpuHasAvx2) return zv::InterleavePlanes3Avx2(first, mid, last, width, out);
    Interleave3Baseline(first, mid, last, width, out);
}

// Which frame rows may take the edge-directed rows in 16-bit lanes: each raw row is checked once as a piece's
// window of rows passes over it.
template <typename T>
class ShortRows {
  public:
    explicit ShortRows(const PlaneFrame<T>& f) : f_(f) { checked_.fill(-1); }

    // Whether raw rows r - 2 .. r + 2 all hold samples the 16-bit lanes take.
    bool Window(int r) {
        if (!cpuHasAvx2) return false;
        if constexpr (sizeof(T) == 1) {
            return true;
        } else {
            if (f_.max >= zv::kEdgeShortSampleLimit) return false;
            for (int i = r - 2; i <= r + 2; ++i)
                if (!Fits(i)) return false;
            return true;
        }
    }

  private:
    static constexpr int kSlots = 8;  // more than the six raw rows a step of a piece reads

    bool Fits(int r) {
        const int slot = r % kSlots;
        if (checked_[slot] != r) {
            checked_[slot] = r;
            fits_[slot] = zv::SamplesBelow12BitsAvx2(f_.RawRow(r), f_.width);
        }
        return fits_[slot];
    }

    const PlaneFrame<T>& f_;
    std::array<int, kSlots> checked_;
    std::array<bool, kSlots> fits_{};
};

// The border pass's green at column c of interior frame row r, from the raw frame: the pieces do the border
// of their own rows, so that of the rows just outside a piece may not be written yet. `f.codes` is the
// pattern's row of the table, that is pattern 0's.
template <typename T>
T BorderGreen(const PlaneFrame<T>& f, int r, int c) {
    return zv::DemosaicBorderGreen<T>(0, f.codes, f.raw, f.width, r, c, f.bitDepth);
}

// Green of frame row r (1 <= r <= height - 2) at columns 1..width - 2: the border pass's values in the
// border rows and columns, the estimates in between.
template <typename T>
void FillGreen(const PlaneFrame<T>& f, int r, ShortRows<T>& shortRows, T* green) {
    if (r == 1 || r == f.height - 2) {
        const T* px = f.OutRow(r);
        for (int c = 1; c <= f.width - 2; ++c)
            green[c] = px[static_cast<size_t>(c) * f.channels + 1];
        return;
    }
    green[1] = BorderGreen(f, r, 1);
    green[f.width - 2] = BorderGreen(f, r, f.width - 2);
    const T* rows[5] = {f.RawRow(r - 2), f.RawRow(r - 1), f.RawRow(r), f.RawRow(r + 1), f.RawRow(r + 2)};
    if constexpr (sizeof(T) == 2) {
        if (shortRows.Window(r)) return zv::EdgeShortGreenRowAvx2(rows, f.width, f.max, green);
    }
    GreenRow(rows, f.width, f.max, f.Code(r, 0) == 1 ? 1 : 0, green);
}

// Columns 2..width - 3 of frame row r from the planes of the row's red or blue colour q, green and the
// other colour: into the samples q, 1 and 2 - q of its pixels.
template <typename T>
void WritePlanes(const PlaneFrame<T>& f, int r, int q, T* const planes[3]) {
    const T* sample0 = q == 0 ? planes[0] : planes[2];
    const T* mid = planes[1];
    const T* sample2 = q == 0 ? planes[2] : planes[0];
    T* out = f.OutRow(r) + 2 * f.channels;
    if (f.channels == 3) {
        Interleave3(sample0, mid, sample2, f.width, out);
        return;
    }
    for (int c = 2; c <= f.width - 3; ++c, out += f.channels) {
        out[0] = sample0[c];
        out[1] = mid[c];
        out[2] = sample2[c];
    }
}

// Interior rows [first, last) of the frame with the edge-directed kernel, each with the border pixels at its
// ends, whose cache lines its own pixels share. The piece at the top or the bottom of the frame does the two
// full border rows there too, as only its green rows read them.
template <typename T>
void EdgePiece(const PlaneFrame<T>& f, int first, int last) {
    const auto border = [&f](int from, int to) {
        for (int r = from; r < to; ++r)
            EdgeBorderRow(f, r);
    };
    if (first == kBorderRows) border(0, kBorderRows);
    if (last == f.height - kBorderRows) border(last, f.height);
    RowBuffers<T>& b = ThreadBuffers<T>();
    b.Size(f.width);
    const auto slot = [&b](int r) { return b.green[r % 3]; };
    ShortRows<T> shortRows(f);
    FillGreen(f, first - 1, shortRows, slot(first - 1));
    FillGreen(f, first, shortRows, slot(first));
    // The border pixels' plans of the piece's rows, interior ones: one for each row parity.
    EdgeBorderPlan plans[2][2];
    for (int r = first; r < std::min(first + 2, last); ++r)
        EdgeBorderPlans(f, r, plans[r & 1]);
    for (int r = first; r < last; ++r) {
        FillGreen(f, r + 1, shortRows, slot(r + 1));
        const T* rows[5] = {f.RawRow(r - 2), f.RawRow(r - 1), f.RawRow(r), f.RawRow(r + 1), f.RawRow(r + 2)};
        const T* green[3] = {slot(r - 1), slot(r), slot(r + 1)};
        const int greenParity = f.Code(r, 0) == 1 ? 0 : 1;
        const int q = f.Code(r, greenParity ^ 1);
        if (f.channels == 3 && shortRows.Window(r)) {
            zv::EdgeShortPixelRowAvx2(rows, green, f.width, f.max, greenParity, q == 0, b.plane,
                                      f.OutRow(r) + 2 * f.channels);
        } else {
            OutputRow(rows, green, f.width, f.max, greenParity, b.plane[0], b.plane[1], b.plane[2]);
            WritePlanes(f, r, q, b.plane);
        }
        // After the interior, whose stores have brought the ends' cache lines in.
        EdgeBorderRow(f, r, plans[r & 1]);
    }
}

// Raw rows split by column parity for the AVX2 gradient rows: a ring over the five raw rows a row reads, each
// raw row split once as a piece passes over it. Kept for the thread's next frame.
template <typename T>
struct SplitRawRows {
    static constexpr int kRows = 5;
    std::vector<T> storage;
    T* halves[kRows][2];
    int held[kRows];

    // Holds no row yet (a new piece, maybe of a new frame).
    void Start(int width) {
        const auto w = static_cast<size_t>(width);
        if (storage.size() < kRows * w) storage.resize(kRows * w);
        for (int i = 0; i < kRows; ++i) {
            halves[i][0] = storage.data() + i * w;
            halves[i][1] = halves[i][0] + (w + 1) / 2;
            held[i] = -1;
        }
    }

    // Raw row r split, in the ring slot of the row five above it.
    const T* const* Row(const PlaneFrame<T>& f, int r) {
        const int slot = r % kRows;
        if (held[slot] != r) {
            zv::VngSplitColumnsAvx2(f.RawRow(r), f.width, halves[slot][0], halves[slot][1]);
            held[slot] = r;
        }
        return halves[slot];
    }
};

template <typename T>
SplitRawRows<T>& ThreadSplitRows() {
    thread_local SplitRawRows<T> rows;
    return rows;
}

// Interior rows [first, last) of the frame with the gradient kernel; its rows read raw samples only. The
// border pixels of its rows, and the full border rows above or below it at the frame's top or bottom, are
// the piece's too, so that the border pass is spread over the threads.
template <typename T>
void VngPiece(const PlaneFrame<T>& f, int first, int last) {
    const auto border = [&f](int from, int to) {
        zv::DemosaicBorderRows<T>(0, f.codes, f.raw, f.out, f.width, f.height, f.bitDepth,
                                  static_cast<uint8_t>(f.channels), f.topDown, from, to);
    };
    if (first == kBorderRows) border(0, kBorderRows);
    if (last == f.height - kBorderRows) border(last, f.height);
    border(first, last);
    RowBuffers<T>& b = ThreadBuffers<T>();
    b.Size(f.width);
    SplitRawRows<T>& split = ThreadSplitRows<T>();
    if (cpuHasAvx2) split.Start(f.width);
    for (int r = first; r < last; ++r) {
        const T* rows[5] = {f.RawRow(r - 2), f.RawRow(r - 1), f.RawRow(r), f.RawRow(r + 1), f.RawRow(r + 2)};
        const int greenParity = f.Code(r, 0) == 1 ? 0 : 1;
        if (cpuHasAvx2) {
            const T* halves[5][2];
            for (int i = 0; i < 5; ++i) {
                const T* const* row = split.Row(f, r - 2 + i);
                halves[i][0] = row[0];
                halves[i][1] = row[1];
            }
            if constexpr (sizeof(T) == 1) {
                if (f.channels == 3) {
                    zv::VngPixelRowAvx2(rows, halves, f.width, f.max, greenParity,
                                        f.Code(r, greenParity ^ 1) == 0, b.plane,
                                        f.OutRow(r) + 2 * f.channels);
                    continue;
                }
            }
            zv::VngRowAvx2(rows, halves, f.width, f.max, greenParity, b.plane[0], b.plane[1], b.plane[2]);
        } else {
            zv::VngScalarColumns(rows, 2, f.width, f.max, greenParity, b.plane[0], b.plane[1], b.plane[2]);
        }
        WritePlanes(f, r, f.Code(r, greenParity ^ 1), b.plane);
    }
}

}  // namespace

namespace zv {

template <typename T>
void DemosaicEdgeVector(uint8_t pattern, const ColourCodeTable codes, int width, int height, const T* raw,
                        T* out, uint8_t bitDepth, uint8_t channels, bool topDown, const RowSplit& split) {
    PlaneFrame<T> f{};
    if (StartFrame(pattern, codes, width, height, raw, out, bitDepth, channels, topDown, f,
                   FrameBorder::kInPieces))
        RunPieces(f, split, EdgePiece<T>);
}

template <typename T>
void DemosaicVngVector(uint8_t pattern, const ColourCodeTable codes, int width, int height, const T* raw,
                       T* out, uint8_t bitDepth, uint8_t channels, bool topDown, const RowSplit& split) {
    PlaneFrame<T> f{};
    if (StartFrame(pattern, codes, width, height, raw, out, bitDepth, channels, topDown, f,
                   FrameBorder::kInPieces))
        RunPieces(f, split, VngPiece<T>);
}

#define INSTANTIATE_DEMOSAIC_VECTOR(T)                                                                   \
    template void DemosaicEdgeVector<T>(uint8_t, const ColourCodeTable, int, int, const T*, T*, uint8_t, \
                                        uint8_t, bool, const RowSplit&);                                 \
    template void DemosaicVngVector<T>(uint8_t, const ColourCodeTable, int, int, const T*, T*, uint8_t,  \
                                       uint8_t, bool, const RowSplit&);

INSTANTIATE_DEMOSAIC_VECTOR(uint8_t)
INSTANTIATE_DEMOSAIC_VECTOR(uint16_t)

#undef INSTANTIATE_DEMOSAIC_VECTOR

}  // namespace zv
