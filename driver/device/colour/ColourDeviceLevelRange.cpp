// ColourDeviceLevelRange.cpp - the colour part's level range on a model whose image processor stretches
// levels itself: the mode and region asked for, the range the device reports, and the one report kept.
#include <algorithm>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/colour/ColourControl.h"
#include "driver/pipeline/ImageSetters.h"

namespace {

constexpr int16_t kAutomaticMode = 1;
// The report kept after automatic mode started; the first may still show the range before it.
constexpr int16_t kKeptReport = 1;

}  // namespace

void ColourControl::SetDeviceLevelRangeRegion(const int32_t rect[4]) {
    std::copy_n(rect, 4, deviceLevelRegion_);
}

// PL_SetLevelRange turns a pair with low >= high into the full range. Both pipelines take it, so that the
// range read back is the one applied whichever of them the frames go through.
void ColourControl::TakeDeviceLevelRange(uint8_t low, uint8_t high) {
    const uint8_t lows[4] = {low, low, low, low};
    const uint8_t highs[4] = {high, high, high, high};
    const bool rebuild = !(host_.Model().flag & ModelFlag::kLevelRangeHardware);
    const bool swap = LevelsSwapped();
    if (Pipeline8* p = host_.Pipe8()) PL_SetLevelRange(*p, lows, highs, rebuild, swap);
    if (Pipeline16* p = host_.Pipe16()) PL_SetLevelRange(*p, lows, highs, rebuild, swap);
}

void ColourControl::KeepDeviceLevelRange(uint8_t low, uint8_t high) {
    if (deviceLevelMode_ != kAutomaticMode || deviceLevelReports_ > kKeptReport) return;
    if (deviceLevelReports_++ != kKeptReport) return;
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: low = (%hu, %hu, %hu, %hu), high = (%hu, %hu, %hu, %hu)", "SaveLevelRange", low, low,
                  low, low, high, high, high, high);
    const uint16_t low16[4] = {low, low, low, low};
    const uint16_t high16[4] = {high, high, high, high};
    host_.Store().PutLevelRange(0, low16, high16);
}
