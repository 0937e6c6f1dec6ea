// DefectCorrection.h - stored defects turned into a correction list and repaired.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "driver/pipeline/Pipeline.h"
#include "driver/pipeline/calibration/DefectCache.h"

// Stored defects: the camera's table of one resolution turned into a correction list for the frame in
// use, and the list applied to raw frames. Hot pixels: found on an averaged dark frame and repaired while
// dark-field correction is on.

// Prepares `cache` from the table's 14-byte entries for a full frame of width x height, or for the region
// (left, top, right, bottom) when given; `d` is the distance of the same-colour neighbour (2 for colour
// sensors, 1 for monochrome ones). The cache is rebuilt only when it is empty or its geometry changed.
void CalDefect(DefectCacheEntry& cache, const DefectSource& source, int width, int height, const int32_t* roi,
               int d);

// Applies the list to a raw frame of exactly width samples per row.
template <typename T>
void CorrectDefectList(const DefectCacheEntry& list, int width, int height, T* frame, int d);

// Scans the averaged dark frame (dfcTable) for samples well above its mean and installs them as the
// hot-pixel list; a frame too bright to be dark keeps the old list.
template <typename T>
void PL_FindHotPixels(Pipeline<T>& pipeline, int width, int height, uint8_t pattern);

// Swaps a new hot-pixel list in under the pipeline's spin flag.
template <typename T>
void PL_InstallHotPixels(Pipeline<T>& pipeline, std::shared_ptr<std::vector<uint16_t>> list);

// Every listed sample becomes the mean of its four neighbours at distance 1 (mono) or 2 (colour).
template <typename T>
void PL_FixHotPixels(Pipeline<T>& pipeline, int width, T* frame);
// The same on an 8-bit RGB picture, each colour from the neighbouring pixels.
void PL_FixHotPixelsRgb(Pipeline<uint8_t>& pipeline, int width, uint8_t* picture);
