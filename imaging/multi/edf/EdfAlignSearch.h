// EdfAlignSearch.h - the pieces the shift-and-scale and the rotation alignment of a focus stack share.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imaging/multi/edf/EdfAlignment.h"
#include "imaging/multi/edf/EdfPyramid.h"

// The cost of a shift or scale the search must never take.
constexpr int64_t kEdfOutOfReach = int64_t(1) << 60;
constexpr int32_t kEdfSquareDivisor = 16;  // each squared channel difference is divided by this
constexpr size_t kEdfMostWorkers = 4;      // slots for the workers' partial cost sums
constexpr int32_t kEdfGridPoints = 1000;   // a cost samples at most about this many rows and columns

inline int32_t EdfChannel(uint32_t cell, int c) {
    return int32_t(cell >> (8 * c) & 0xFF);
}

// A shift beyond 1/8 of the level, or a scale whose inverse lies outside 0.95 to 1.05, is out of reach.
inline bool EdfShiftScaleOutOfReach(int32_t width, int32_t height, int32_t dx, int32_t dy, float s) {
    constexpr int32_t kShiftReach = 8;
    constexpr float kLowestInverseScale = 0.95f;
    constexpr float kHighestInverseScale = 1.05f;
    return std::abs(dx) > width / kShiftReach || std::abs(dy) > height / kShiftReach ||
           1 / s < kLowestInverseScale || 1 / s > kHighestInverseScale;
}

// One level of a search pyramid: blue, green and red cells, marker bytes cleared above level 0. Level 0's
// cells are the image plane's own, which outlives the pyramid; the levels above keep theirs in `own`.
struct EdfLevel {
    const uint32_t* cells;
    int32_t w, h;
    EdfImagePlane own;
};

// Raises or lowers every image's brightness to that of the last image, keeping the hue where a
// channel would clip.
void EqualizeEdfBrightness(const EdfGeometry& g, std::vector<EdfImagePlane>& images, EdfWorkerPool& pool);

// Level 0 is the plane itself; each further level halves it while both sides exceed 32 cells.
std::vector<EdfLevel> BuildEdfSearchPyramid(const EdfGeometry& g, const EdfImagePlane& plane,
                                            EdfWorkerPool& pool);
// The same into `levels`, whose cells it reuses.
void BuildEdfSearchPyramid(const EdfGeometry& g, const EdfImagePlane& plane, EdfWorkerPool& pool,
                           std::vector<EdfLevel>& levels);

// The coarse-to-fine shift-and-scale search of `moving` against `reference`, from no shift and unit
// scale; fills the step's shift and scale. False when the run flag was cleared.
bool SearchEdfShiftScale(const std::vector<EdfLevel>& moving, const std::vector<EdfLevel>& reference,
                         EdfStep& step, EdfWorkerPool& pool, const std::atomic<int32_t>& run);
