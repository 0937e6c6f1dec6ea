// EdfPyramid.h - the padded planes and integer Laplacian pyramids of focus-stacking methods 0 and 1.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "imaging/multi/edf/EdfAllocator.h"

class EdfWorkerPool;

// Geometry of the padded image planes and of their pyramid levels. Level 0 is the padded image with
// a two-sample border; each further level halves the interior and keeps the border. Levels 1 to
// last + 1 are packed one after another in a pyramid plane, which holds three regions of `total`
// samples: coefficients, Gaussian copies and (method 1) weight sums.
struct EdfGeometry {
    static constexpr int kMaxLevels = 27;
    int32_t width = 0, height = 0;              // the images
    int32_t paddedWidth = 0, paddedHeight = 0;  // the planes
    int32_t border = 0;                         // where the image starts in a plane (column and row)
    int last = 0;                               // the last level made
    int32_t w[kMaxLevels] = {}, h[kMaxLevels] = {};
    int64_t offset[kMaxLevels] = {};
    int64_t total = 0;

    static EdfGeometry For(int32_t width, int32_t height);
    int64_t LevelSize(int l) const { return int64_t(w[l]) * h[l]; }
    int64_t PlaneCells() const { return int64_t(paddedWidth) * paddedHeight; }
};

using EdfSamples = std::vector<int32_t, EdfAllocator<int32_t>>;

// An image plane: padded width by padded height cells of blue, green, red and a marker byte.
using EdfImagePlane = std::vector<uint32_t, EdfAllocator<uint32_t>>;

constexpr uint32_t kEdfMarkerImage = 1;
constexpr uint32_t kEdfMarkerMirrored = 16;

// Puts a 24-bit image (rows padded to four bytes) into a plane and mirrors it into the border, the rows
// shared among the pool's workers (or all on the calling thread).
void StoreEdfImagePlane(const EdfGeometry& g, const uint8_t* pixels, EdfImagePlane& plane,
                        EdfWorkerPool& pool);
void StoreEdfImagePlane(const EdfGeometry& g, const uint8_t* pixels, EdfImagePlane& plane);

// Fills the plane around the image by mirroring the image's edge rows and columns.
void MirrorEdfBorder(const EdfGeometry& g, EdfImagePlane& plane);

// What the pyramids read of one image: its blue, green and red samples and their mean (truncated), each a
// plane of padded width by padded height bytes with the border mirrored, the mean first. A byte a sample
// is a quarter of what reading the image plane's cells would move through memory.
constexpr int kEdfPlaneColours = 3;
constexpr int kEdfPlaneCount = kEdfPlaneColours + 1;
struct EdfChannelPlanes {
    std::vector<uint8_t, EdfAllocator<uint8_t>> bytes;
    // Channel 0 blue, 1 green, 2 red, -1 the mean.
    const uint8_t* Plane(const EdfGeometry& g, int channel) const;
};

// The planes of a 24-bit image (rows padded to four bytes), as StoreEdfImagePlane and then
// SplitEdfImagePlane would make them.
void StoreEdfChannelPlanes(const EdfGeometry& g, const uint8_t* pixels, EdfChannelPlanes& planes,
                           EdfWorkerPool& pool);
// The planes of an image plane (its border included).
void SplitEdfImagePlane(const EdfGeometry& g, const EdfImagePlane& plane, EdfChannelPlanes& planes,
                        EdfWorkerPool& pool);

// Takes level 0's residual row by row in place of a level-0 array: row r (0 to the last) with all its
// samples, the border ones repeating their neighbours as in the array. Called from the pool's workers,
// each row once.
using EdfRowSink = std::function<void(int32_t r, const int32_t* row)>;

// Whether the residual of row r of level l is read at all; rows it is not wanted for may be left as they
// were (at level 0, not go to the sink).
using EdfRowWanted = std::function<bool(int l, int32_t r)>;

// The Laplacian pyramid of one channel of an image's planes (0 blue, 1 green, 2 red, times 16): level 0's
// residual into `level0` (or `sink`), residuals of levels 1 to last, the Gaussian base at last + 1 and a
// copy of the Gaussian of the last level in the copy region into `pyramid`; residual rows only where
// `wanted` says (every row without it). The rows of every step are shared among the pool's workers.
void BuildEdfChannelPyramid(const EdfGeometry& g, const EdfChannelPlanes& image, int channel, int32_t* level0,
                            int32_t* pyramid, EdfWorkerPool& pool, const EdfRowSink* sink = nullptr,
                            const EdfRowWanted* wanted = nullptr);

// The focus energy (squared detail of the mean plane) of levels 0 (into `level0` or `sink`) to last (into
// `pyramid`).
void BuildEdfFocusPyramid(const EdfGeometry& g, const EdfChannelPlanes& image, int32_t* level0,
                          int32_t* pyramid, EdfWorkerPool& pool, const EdfRowSink* sink = nullptr);

// Expands level a into the size of level a - 1 with the binomial kernel, each row of level a - 1 to
// `sink` once (from the pool's workers). `rounded` rounds the kernel's division where samples are in
// 8-bit units, as truncating there would darken every level of the collapse.
void ExpandEdfLevel(const EdfGeometry& g, const int32_t* level, int a, bool rounded, EdfWorkerPool& pool,
                    const EdfRowSink& sink);

// Fills the two-sample (three on a raised side) border of a level from its interior.
void FillEdfLevelBorder(const EdfGeometry& g, int32_t* level, int l);
