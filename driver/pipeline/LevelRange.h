// LevelRange.h - the level-range limits and their tables per colour position.
#pragma once

#include <cstdint>

namespace zv {

// Limits are in 8-bit units whatever the bit depth, indexed red, green, blue, grey.
struct LevelLimits {
    uint8_t low[4];
    uint8_t high[4];
};

// Level-range tables of 2^bitDepth entries: positions 0, 1, 2 of an output pixel and the grey table.
// With bgr set position 0 takes the blue limits and position 2 the red ones; clear, the reverse.
template <typename T>
struct LevelLuts {
    T* position[3];
    T* mono;
};

// One channel: stretches [low, high] (scaled to the bit depth) onto the full sample range.
template <typename T>
void BuildLevelRangeTable(uint8_t low, uint8_t high, uint8_t bitDepth, T* out);

// The four tables at once; the caller raises its generation counter afterwards.
template <typename T>
void BuildLevelRangeLuts(const LevelLimits& limits, bool bgr, uint8_t bitDepth, const LevelLuts<T>& out);

// Automatic level range from four histograms normalised to sum 1: each channel's low point is where the
// running sum from the bottom comes nearest 0.6 % of the samples, its high point the same from the top.
// The smallest low and the largest high are written to all four channels; a channel whose walk never
// qualifies keeps the caller's initial levels in the comparison.
void CalcLevelRangeAuto(const float hist[4][256], uint8_t low[4], uint8_t high[4]);

// White-balance gain tables: each channel scaled by its gain over the smallest gain, clipped at max.
template <typename T>
void BuildWbTables(int32_t g0, int32_t g1, int32_t g2, T* t0, T* t1, T* t2, uint8_t bitDepth);

}  // namespace zv
