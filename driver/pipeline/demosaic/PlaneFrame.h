// PlaneFrame.h - one frame as the vector demosaic kernels see it, and the hand-out of its interior rows.
#pragma once

// Included by the vector demosaic kernels' files (DemosaicVector.cpp, DemosaicAhdVector.cpp).

#include <cstddef>
#include <cstdint>

#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/RowSplit.h"
#include "driver/pipeline/demosaic/Demosaic.h"

namespace {

// One frame's geometry as the pieces of the vector kernels see it.
template <typename T>
struct PlaneFrame {
    const T* raw;
    T* out;
    int width;
    int height;
    int channels;
    size_t pitch;
    bool topDown;
    const uint8_t* codes;  // the pattern's four entries
    int max;
    uint8_t bitDepth;

    const T* RawRow(int r) const { return raw + static_cast<size_t>(r) * width; }
    T* OutRow(int r) const { return out + pitch * static_cast<size_t>(topDown ? r : height - 1 - r); }
    int Code(int r, int c) const { return codes[(c & 1) * 2 + (r & 1)]; }
};

// Rows of the border pass at the top and at the bottom of a frame; the interior rows lie between.
constexpr int kBorderRows = 2;

// Every interior row through `run(f, first, last)` (a kernel's piece of frame rows), in the split's pieces
// when there is a split.
template <typename T, typename Piece>
void RunPieces(const PlaneFrame<T>& f, const zv::RowSplit& split, Piece run) {
    const auto piece = [&f, run](int first, int last) { run(f, kBorderRows + first, kBorderRows + last); };
    const int rows = f.height - 2 * kBorderRows;
    if (split) {
        split(rows, piece);
    } else {
        piece(0, rows);
    }
}

// Whether StartFrame does the border pass, or leaves it to the kernel's pieces (DemosaicBorderRows), which do
// the border pixels of their own rows while those are in the cache.
enum class FrameBorder { kWhole, kInPieces };

// The border pass, then the frame as the kernels see it, or nothing when it has no interior (which takes the
// whole border pass).
template <typename T>
bool StartFrame(uint8_t pattern, const zv::ColourCodeTable codes, int width, int height, const T* raw, T* out,
                uint8_t bitDepth, uint8_t channels, bool topDown, PlaneFrame<T>& f,
                FrameBorder border = FrameBorder::kWhole) {
    const bool interior = width > 4 && height > 4 && channels >= 3;
    if (!interior || border == FrameBorder::kWhole) {
        if constexpr (sizeof(T) == 1) {
            zv::DemosaicBorder8(pattern, codes, raw, out, width, height, 0, bitDepth, channels, topDown);
        } else {
            zv::DemosaicBorder16(pattern, codes, raw, out, width, height, 0, bitDepth, channels, topDown);
        }
    }
    if (!interior) return false;
    f = PlaneFrame<T>{raw,
                      out,
                      width,
                      height,
                      channels,
                      zv::RowPitch<T>(width, channels),
                      topDown,
                      codes + (pattern & 3) * 4,
                      static_cast<int>(zv::MaxSample<T>(bitDepth)),
                      bitDepth};
    return true;
}

}  // namespace
