// DibMorphGrey.h - the 8-bit morphology: grey dilation and erosion, gradient, distance map, thinning.
#pragma once

#include <cstdint>

#include "imaging/ops/filters/KernelEntry.h"

// Every sample becomes 255 above percent x 255 / 100 and 0 otherwise.
bool DibThresholdPercent(uint8_t* image, int percent);
bool DibInvertBytes(uint8_t* image);
// image - other per sample, 0 where negative; both 8-bit images of one size.
bool DibSubtractClamped(uint8_t* image, const uint8_t* other);
// Maximum of (sample at (x - dx, y - dy) + weight) / minimum of (sample at (x + dx, y + dy) - weight)
// over the taps inside the picture, limited to 0..255.
bool DibGreyDilate(uint8_t* image, const KernelEntry& element);
bool DibGreyErode(uint8_t* image, const KernelEntry& element);
// Grey dilation minus grey erosion.
bool DibMorphGradient(uint8_t* image, const KernelEntry& element);
// Euclidean distance of each bright pixel (above the threshold) to the nearest dark one, in tenths
// of a pixel rounded down to whole pixels, limited to 255.
bool DibDistanceMap(uint8_t* image, int percent);
// The skeleton of the bright areas above the threshold, 255 on 0.
bool DibThin(uint8_t* image, int percent);
