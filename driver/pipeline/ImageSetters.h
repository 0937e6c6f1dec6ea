// ImageSetters.h - setters of a running pipeline's colour, tone, balance and level settings.
#pragma once

#include <cstdint>

#include "driver/core/HResult.h"
#include "driver/pipeline/Pipeline.h"

// Setters of a running pipeline's colour, tone, balance and level settings; each rebuilds the tables
// its values feed so the next frame uses them.

// Hue, saturation and brightness, each clamped to its range; nothing on a monochrome model. Returns 0.
template <typename T>
HRESULT PL_SetHSB(Pipeline<T>& pipeline, const int32_t hsb[3]);

// Contrast (clamped) and gamma (20 to the maximum gamma); S_FALSE when both were already set.
template <typename T>
HRESULT PL_SetContrastGamma(Pipeline<T>& pipeline, int32_t contrast, int32_t gamma);

// White-balance gains -127..127 per channel (clamped in place), kept as gain + 128.
template <typename T>
void PL_SetWhiteBalanceGain(Pipeline<T>& pipeline, int32_t gains[3]);

// White balance as temperature and tint, converted to channel gains.
template <typename T>
void PL_SetTempTint(Pipeline<T>& pipeline, int32_t temperature, int32_t tint);

// The current white balance of the settings: temperature and tint, or the three gains - 128.
template <typename T>
void PL_WhiteBalanceGains(const Pipeline<T>& pipeline, int32_t gains[3]);

// Reports the current white balance through hook slot 2 (temperature and tint) or 3 (gains - 128).
template <typename T>
void PL_NotifyWhiteBalance(Pipeline<T>& pipeline);

// Level-range limits in 8-bit units (red, green, blue, grey); a channel whose low is not below its
// high gets 0 and 255. `swapRedBlue` exchanges the red and blue tables.
template <typename T>
void PL_SetLevelRange(Pipeline<T>& pipeline, const uint8_t low[4], const uint8_t high[4], bool rebuild,
                      bool swapRedBlue);
