// DemosaicMethods.h - the gradient, edge-directed and homogeneity-directed demosaic kernels.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "driver/pipeline/RowSplit.h"
#include "driver/pipeline/demosaic/Demosaic.h"

// The gradient (method 1), edge-directed (method 2) and homogeneity-directed (method 3) demosaic kernels.
// Frames, pattern codes and the colour-code table as in Demosaic.h; each kernel runs the border pass first
// and writes the first three samples of the interior pixels (2 <= row <= height - 3, 2 <= column <=
// width - 3). The colour-code table decides the byte order, so one body serves BGR and RGB. Each step that
// reads only what earlier steps wrote goes to the row split when one is given.
namespace zv {

// Direction selection of the gradient kernel: T = min + (max >> 1); direction d is taken when g[d] <= T.
// Returns T and sets `taken`; the count of taken directions is the return of VngTakenCount.
int32_t VngThreshold(const int32_t gradients[8], bool taken[8]);
int VngTakenCount(const int32_t gradients[8]);

template <typename T>
void DemosaicVng(uint8_t pattern, const ColourCodeTable codes, int width, int height, const T* raw, T* out,
                 uint8_t bitDepth, uint8_t channels, bool topDown, const RowSplit& split = {});

template <typename T>
void DemosaicEdge(uint8_t pattern, const ColourCodeTable codes, int width, int height, const T* raw, T* out,
                  uint8_t bitDepth, uint8_t channels, bool topDown, const RowSplit& split = {});

// The gradient and edge-directed kernels as vector row loops (AVX2 builds when the processor has them), each
// piece of rows of the split in one pass: the same bits as DemosaicVng and DemosaicEdge, which stay the
// reference. Keep a few rows of work per thread between frames.
template <typename T>
void DemosaicVngVector(uint8_t pattern, const ColourCodeTable codes, int width, int height, const T* raw,
                       T* out, uint8_t bitDepth, uint8_t channels, bool topDown, const RowSplit& split = {});
template <typename T>
void DemosaicEdgeVector(uint8_t pattern, const ColourCodeTable codes, int width, int height, const T* raw,
                        T* out, uint8_t bitDepth, uint8_t channels, bool topDown, const RowSplit& split = {});

// The refinement of the homogeneity-directed kernel goes in place, each site reading its neighbours above and
// to the left as the refinement left them, in bands of this many interior rows: the first row of a band reads
// the row above it, and the last row the row below it, as the steps before left them. So bands run apart on
// any number of threads with the same bits.
constexpr int kAhdRefineBandRows = 32;

// Work areas of the homogeneity-directed kernel, kept between frames.
template <typename T>
struct AhdWork {
    std::vector<T> candidate[2];  // horizontal, vertical: three samples per pixel in output order, frame rows
    std::vector<T> ycc[2];        // Y, Cb, Cr of each candidate, samples of the frame's type
    std::vector<uint32_t> lumaLimit;
    std::vector<uint32_t> chromaLimit;
    std::vector<uint8_t> homogeneity[2];
    // Which candidate each interior site took in the last frame: 0 horizontal, 1 vertical (tests look). The
    // vector kernel fills it only when `keepChoice` is set: nothing else reads it, and a frame of it costs a
    // pass of stores to memory.
    std::vector<uint8_t> choice;
    bool keepChoice = false;
    // The rows around each refinement band as the steps before left them (vector kernel).
    std::vector<T> refineHalo;
};

// `redIndex` is the output sample index of red (2 for BGR, 0 for RGB).
template <typename T>
void DemosaicAhd(AhdWork<T>& work, uint8_t pattern, const ColourCodeTable codes, int redIndex, int width,
                 int height, const T* raw, T* out, uint8_t bitDepth, uint8_t channels, bool topDown,
                 const RowSplit& split = {});

// The same as vector row loops (AVX-512 or AVX2 builds when the processor has them): each piece of rows of
// the split in one pass over rings of rows, so that no step's frame leaves the cache, then the refinement in
// its bands over the split, thirty-two (AVX-512) or sixteen rows at a time as a diagonal wavefront with one
// row per vector lane; the bits of DemosaicAhd, which stays the reference. Of `work` it fills only
// `refineHalo`, and `choice` when `keepChoice` asks for it.
template <typename T>
void DemosaicAhdVector(AhdWork<T>& work, uint8_t pattern, const ColourCodeTable codes, int redIndex,
                       int width, int height, const T* raw, T* out, uint8_t bitDepth, uint8_t channels,
                       bool topDown, const RowSplit& split = {});

}  // namespace zv
