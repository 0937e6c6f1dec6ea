// DemosaicMethods.h - the gradient, edge-directed and homogeneity-directed demosaic kernels.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "driver/core/LargeBlock.h"
#include "driver/pipeline/RowSplit.h"
#include "driver/pipeline/demosaic/Demosaic.h"
#include "driver/pipeline/demosaic/DemosaicSimd.h"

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

// Work areas of the homogeneity-directed kernel, kept between frames.
template <typename T>
struct AhdWork {
    LargeVector<T> candidate[2];  // horizontal, vertical: three samples per pixel in output order, frame rows
    LargeVector<AhdYcc> ycc[2];   // Y, Cb, Cr of each candidate (AhdYccValue)
    LargeVector<uint32_t> lumaLimit;
    LargeVector<uint64_t> chromaLimit;  // the squared chroma distance a neighbour may have
    LargeVector<uint8_t> homogeneity[2];
    // What each interior site took in the last frame: kAhdHorizontal, kAhdVertical or kAhdBoth (tests
    // look). The vector kernel fills it only when `keepChoice` is set: nothing else reads it, and a frame of
    // it costs a pass of stores to memory.
    std::vector<uint8_t> choice;
    bool keepChoice = false;
};

// `redIndex` is the output sample index of red (2 for BGR, 0 for RGB).
template <typename T>
void DemosaicAhd(AhdWork<T>& work, uint8_t pattern, const ColourCodeTable codes, int redIndex, int width,
                 int height, const T* raw, T* out, uint8_t bitDepth, uint8_t channels, bool topDown,
                 const RowSplit& split = {});

// The same as vector row loops (AVX-512 or AVX2 builds when the processor has them): each piece of rows of
// the split in one pass over rings of rows, so that no step's frame leaves the cache; the bits of
// DemosaicAhd, which stays the reference. Of `work` it fills only `choice`, when `keepChoice` asks for it.
template <typename T>
void DemosaicAhdVector(AhdWork<T>& work, uint8_t pattern, const ColourCodeTable codes, int redIndex,
                       int width, int height, const T* raw, T* out, uint8_t bitDepth, uint8_t channels,
                       bool topDown, const RowSplit& split = {});

}  // namespace zv
