// DemosaicEdgeVector.cpp - the edge-directed demosaic as vector row loops, each piece of rows in one fused
// pass with its own three rows of green estimates.
#include <algorithm>
#include <vector>

#include "driver/core/CpuFeatures.h"
#include "driver/pipeline/DemosaicMethods.h"
#include "driver/pipeline/DemosaicSimd.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/TargetRegion.h"

// The baseline builds of the row loops, for processors without AVX2.
ZV_VECTORIZE_BEGIN

#include "driver/pipeline/DemosaicEdgeRows.h"

namespace {

template <typename T>
void GreenRowBaseline(const T* const raw[5], int width, int max, T* green) {
    zv::EdgeGreenRowBody(raw, width, max, green);
}

template <typename T>
void OutputRowBaseline(const T* const raw[5], const T* const green[3], int width, int max, int greenParity,
                       T* own, T* mid, T* other) {
    zv::EdgeOutputRowBody(raw, green, 2, width, max, greenParity, own, mid, other);
}

template <typename T>
void Interleave3Baseline(const T* first, const T* mid, const T* last, int width, T* out) {
    zv::EdgeInterleave3(first, mid, last, width, out);
}

}  // namespace

ZV_VECTORIZE_END

namespace {

// Row buffers of one thread: three rows of green estimates (a ring over rows r - 1 .. r + 1) and the three
// output planes of one row. Kept for the thread's next frame.
template <typename T>
struct EdgeRowBuffers {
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
EdgeRowBuffers<T>& ThreadBuffers() {
    thread_local EdgeRowBuffers<T> buffers;
    return buffers;
}

// The row loops of the processor: AVX2 builds when it has them, else the baseline builds of the same loops.
void GreenRow(const uint8_t* const raw[5], int width, int max, uint8_t* green) {
    if (cpuHasAvx2) return zv::EdgeGreenRowAvx2(raw, width, max, green);
    GreenRowBaseline(raw, width, max, green);
}
void GreenRow(const uint16_t* const raw[5], int width, int max, uint16_t* green) {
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
    if (cpuHasAvx2) return zv::EdgeInterleave3Avx2(first, mid, last, width, out);
    Interleave3Baseline(first, mid, last, width, out);
}

// One frame's geometry as the pieces see it.
template <typename T>
struct EdgeFrame {
    const T* raw;
    T* out;
    int width;
    int height;
    int channels;
    size_t pitch;
    bool topDown;
    const uint8_t* codes;  // the pattern's four entries
    int max;

    const T* RawRow(int r) const { return raw + static_cast<size_t>(r) * width; }
    T* OutRow(int r) const { return out + pitch * static_cast<size_t>(topDown ? r : height - 1 - r); }
    int Code(int r, int c) const { return codes[(c & 1) * 2 + (r & 1)]; }
};

// Green of frame row r (1 <= r <= height - 2) at columns 1..width - 2: the border pass's values in the
// border rows and columns, the estimates in between.
template <typename T>
void FillGreen(const EdgeFrame<T>& f, int r, T* green) {
    const T* px = f.OutRow(r);
    if (r == 1 || r == f.height - 2) {
        for (int c = 1; c <= f.width - 2; ++c)
            green[c] = px[static_cast<size_t>(c) * f.channels + 1];
        return;
    }
    green[1] = px[f.channels + 1];
    green[f.width - 2] = px[static_cast<size_t>(f.width - 2) * f.channels + 1];
    const T* rows[5] = {f.RawRow(r - 2), f.RawRow(r - 1), f.RawRow(r), f.RawRow(r + 1), f.RawRow(r + 2)};
    GreenRow(rows, f.width, f.max, green);
}

// Interior rows [first, last) of the frame.
template <typename T>
void EdgePiece(const EdgeFrame<T>& f, int first, int last) {
    EdgeRowBuffers<T>& b = ThreadBuffers<T>();
    b.Size(f.width);
    const auto slot = [&b](int r) { return b.green[r % 3]; };
    FillGreen(f, first - 1, slot(first - 1));
    FillGreen(f, first, slot(first));
    for (int r = first; r < last; ++r) {
        FillGreen(f, r + 1, slot(r + 1));
        const T* rows[5] = {f.RawRow(r - 2), f.RawRow(r - 1), f.RawRow(r), f.RawRow(r + 1), f.RawRow(r + 2)};
        const T* green[3] = {slot(r - 1), slot(r), slot(r + 1)};
        const int greenParity = f.Code(r, 0) == 1 ? 0 : 1;
        const int q = f.Code(r, greenParity ^ 1);
        T* own = b.plane[0];
        T* mid = b.plane[1];
        T* other = b.plane[2];
        OutputRow(rows, green, f.width, f.max, greenParity, own, mid, other);
        const T* sample0 = q == 0 ? own : other;
        const T* sample2 = q == 0 ? other : own;
        T* out = f.OutRow(r) + 2 * f.channels;
        if (f.channels == 3) {
            Interleave3(sample0, mid, sample2, f.width, out);
            continue;
        }
        for (int c = 2; c <= f.width - 3; ++c, out += f.channels) {
            out[0] = sample0[c];
            out[1] = mid[c];
            out[2] = sample2[c];
        }
    }
}

// Every interior row, in the split's pieces when there is a split.
template <typename T>
void RunPieces(const EdgeFrame<T>& f, const zv::RowSplit& split) {
    const auto piece = [&f](int first, int last) { EdgePiece(f, 2 + first, 2 + last); };
    if (split) {
        split(f.height - 4, piece);
    } else {
        piece(0, f.height - 4);
    }
}

}  // namespace

namespace zv {

template <typename T>
void DemosaicEdgeVector(uint8_t pattern, const ColourCodeTable codes, int width, int height, const T* raw,
                        T* out, uint8_t bitDepth, uint8_t channels, bool topDown, const RowSplit& split) {
    if constexpr (sizeof(T) == 1) {
        DemosaicBorder8(pattern, codes, raw, out, width, height, 0, bitDepth, channels, topDown);
    } else {
        DemosaicBorder16(pattern, codes, raw, out, width, height, 0, bitDepth, channels, topDown);
    }
    if (width <= 4 || height <= 4 || channels < 3) return;
    const EdgeFrame<T> f{raw,
                         out,
                         width,
                         height,
                         channels,
                         RowPitch<T>(width, channels),
                         topDown,
                         codes + (pattern & 3) * 4,
                         static_cast<int>(MaxSample<T>(bitDepth))};
    RunPieces(f, split);
}

template void DemosaicEdgeVector<uint8_t>(uint8_t, const ColourCodeTable, int, int, const uint8_t*, uint8_t*,
                                          uint8_t, uint8_t, bool, const RowSplit&);
template void DemosaicEdgeVector<uint16_t>(uint8_t, const ColourCodeTable, int, int, const uint16_t*,
                                           uint16_t*, uint8_t, uint8_t, bool, const RowSplit&);

}  // namespace zv
