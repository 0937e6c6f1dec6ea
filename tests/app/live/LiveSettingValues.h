// LiveSettingValues.h - camera and window settings several live tests choose, named once.
#pragma once

#include <cstdint>

#include "platform/framehub/FramehubEngine.h"

// The binning choice's entries: none, 2 x 2.
constexpr int kNoBinEntry = 0, kTwoByTwoEntry = 1;
// The digital binning setting: no binning, or 4 x 4 averaged (the flag marks an averaged bin).
constexpr int kNoDigitalBin = 1;
constexpr int kDigitalBinAveragedFlag = 0x80;
constexpr int kDigitalBinAveraged = kDigitalBinAveragedFlag | 4;
// The status bar layout of an image window, and a whole in percent.
constexpr int kImageLayout = 1;
constexpr int kWhole = 100;

// A property of the engine's video device, or -1 when it cannot be read.
inline int32_t HisProperty(FramehubHandle handle, int32_t property) {
    int32_t value = -1;
    return framehub_get_his(handle, property, &value) >= 0 ? value : -1;
}
