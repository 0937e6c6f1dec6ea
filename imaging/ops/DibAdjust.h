// DibAdjust.h - the adjustments behind the adjustment dialogs: brightness, contrast, colour offsets
// in the RGB, CMYK, HSI and HLS models, highlight/midtone/shadow and gamma. None changes the
// image's size or depth.
#pragma once

#include <cstdint>

void DibAdjustBrightness(uint8_t* image, int amount);
void DibAdjustContrast(uint8_t* image, int amount);
// model 0 RGB, 1 CMYK, 2 HSI, 3 HLS.
bool DibAdjustColor(uint8_t* image, int model, int first, int second, double third);
bool DibAdjustHms(uint8_t* image, int highlight, int midtone, int shadow);
void DibAdjustHighlights(uint8_t* image, int amount);
void DibAdjustShadows(uint8_t* image, int amount);
bool DibGamma(uint8_t* image, double gamma);
