// DibTone.h - tone and colour-channel operations of a packed image: grey, invert, black and white
// with its automatic threshold, channel histogram, automatic levels and contrast, colour filter
// and extraction. Channels: 1 red, 2 green, 3 blue, 4 luminance (histogram only).
#pragma once

#include <cstdint>

bool DibToGray(uint8_t** image);
bool DibInvert(uint8_t* image);
bool DibToBinary(uint8_t** image, int threshold);
int DibAutoThreshold(const uint8_t* image);
// Counts only: the image is never changed.
bool DibHistogram(const uint8_t* image, uint32_t counts[256], int channel);
bool DibAutoContrast(uint8_t* image, double lowFraction, double highFraction);
// A channel whose low and high levels coincide is left as it is.
bool DibAutoLevel(uint8_t* image, double lowFraction, double highFraction);
bool DibFilterColor(uint8_t* image, int channel);
bool DibExtractColor(uint8_t** image, int channel);
