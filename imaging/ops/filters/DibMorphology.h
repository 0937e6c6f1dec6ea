// DibMorphology.h - flat erosion, dilation, opening and closing and the morphology dispatcher.
#pragma once

#include <cstdint>

#include "imaging/ops/filters/KernelEntry.h"

// Flat morphology of 8- and 24-bit images (24 bits: each channel alone) with the element's taps,
// `passes` times; taps outside the picture are skipped. Erosion stores a minimum unless it is 255,
// dilation a maximum unless it is 0. False for other depths or a failed allocation.
bool DibErode(uint8_t* image, const KernelEntry& element, int passes);
bool DibDilate(uint8_t* image, const KernelEntry& element, int passes);
bool DibOpen(uint8_t* image, const KernelEntry& element, int passes);
bool DibClose(uint8_t* image, const KernelEntry& element, int passes);

enum MorphologyOperation {
    kMorphErode = 0,
    kMorphDilate = 1,
    kMorphOpen = 2,
    kMorphClose = 3,
    kMorphTophat = 4,
    kMorphWell = 5,
    kMorphGradient = 6,
    kMorphDistance = 7,
    kMorphThinning = 8,
    kMorphNothing = 9,
};
constexpr int kFirstGreyOnlyOperation = kMorphGradient;

// Runs the morphological page's operation; false for a bit count other than 8 and 24, codes
// outside the page's table, or a grey-only operation on a 24-bit image.
bool DibMorphology(uint8_t* image, int bitCount, int passes, int strength, int shape, int size, int operation,
                   int threshold);
