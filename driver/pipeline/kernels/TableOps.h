// Table application of the pipeline: plain per-sample kernels, and cached table operations that a
// stage keeps per band and rebuilds only when the table's generation or the region changes. A cached
// operation returns false when none could be prepared; the caller then runs the plain kernel.
#pragma once

#include <cstdint>

#include "driver/pipeline/Pipeline.h"

// Cached-operation groups (entry = group x 4 + band).
inline constexpr int kToneGroup = 0;
inline constexpr int kCurveGroup = 1;
inline constexpr int kLevelGroup = 2;

// One sample per pixel: every sample through the table. Three or four: the first sample through the
// table, written to the first three.
template <typename T>
void GreyTable(const T* table, uint8_t bitDepth, int width, int rows, T* frame, int comp);

// The first three samples of every pixel, each through the table of its colour (position by `bgr`).
template <typename T>
void ThreeTables(const T* red, const T* green, const T* blue, uint8_t bitDepth, int width, int rows, T* frame,
                 int comp, bool bgr);

template <typename T>
bool CachedToneTable(Pipeline<T>& pipeline, int width, int rows, T* frame, uint32_t band);
template <typename T>
bool CachedGreyLevels(Pipeline<T>& pipeline, int width, int rows, T* frame, uint32_t band);
template <typename T>
bool CachedLevels(Pipeline<T>& pipeline, int width, int rows, T* frame, uint32_t band);
// True without doing anything when there is no curve for the pipeline's depth.
template <typename T>
bool CachedCurve(Pipeline<T>& pipeline, int width, int rows, T* frame, uint32_t band);
// The caller's raw table over a raw frame (rows of exactly `width` samples).
template <typename T>
bool CachedRawTable(Pipeline<T>& pipeline, int width, int height, T* frame);

// Whether ApplyLevelRange changes the picture: its tables are built and a limit is away from 0 / 255.
template <typename T>
bool LevelRangeActive(const Pipeline<T>& pipeline, bool mono);

// The level-range tables as the frame paths apply them: the grey table for a grey picture when its
// limits are not 0 / 255, the three colour tables when any limit is not 0 / 255.
template <typename T>
void ApplyLevelRange(Pipeline<T>& pipeline, bool mono, int width, int rows, T* frame, uint32_t band);

// The tone table on every sample, cached with useIppLut, else (or failing that) through the grey or the
// one-table kernel.
template <typename T>
void ApplyToneTable(Pipeline<T>& pipeline, int width, int rows, T* frame, uint32_t band);
