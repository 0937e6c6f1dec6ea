// The level range reported by a camera whose image processor stretches levels itself: read from the
// frame's trailer into the pipeline, announced, and kept once as the fixed range of the next open.
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/ImageSetters.h"

namespace {

constexpr uint32_t kTrailerLevelLow = 2112;
constexpr uint32_t kTrailerLevelHigh = 2120;
constexpr uint32_t kTrailerLevelValid = 2129;
constexpr uint32_t kEventLevelRange = 12;

}  // namespace

void PlBase::ApplyDeviceLevelRange(const uint8_t* frame, const int32_t* rect, uint32_t width, uint32_t height,
                                   uint32_t sampleBytes) {
    if (!frame) return;
    if (rect) {
        width = static_cast<uint32_t>(rect[2] - rect[0]);
        height = static_cast<uint32_t>(rect[3] - rect[1]);
    }
    const uint8_t* trailer = frame + size_t{width} * height * sampleBytes;
    if (!(trailer[kTrailerLevelValid] & 1)) return;
    const uint8_t low = trailer[kTrailerLevelLow];
    const uint8_t high = trailer[kTrailerLevelHigh];
    const uint8_t lows[4] = {low, low, low, low};
    const uint8_t highs[4] = {high, high, high, high};
    const bool rebuild = !(model->flag & ModelFlag::kLevelRangeHardware);
    const bool swap = byteOrder == 0;
    // PL_SetLevelRange turns a pair with low >= high into the full range. Both pipelines take it, so that
    // the range read back is the one applied whichever of them the frames go through.
    if (pipe8) PL_SetLevelRange(*pipe8, lows, highs, rebuild, swap);
    if (pipe16) PL_SetLevelRange(*pipe16, lows, highs, rebuild, swap);
    DeliverEvent(kEventLevelRange);
    SaveLevelRange(lows, highs);
}

void PlBase::SaveLevelRange(const uint8_t low[4], const uint8_t high[4]) {
    if (levelRangeMode != 1 || levelRangeAutoCount > 1) return;
    if (levelRangeAutoCount++ != 1) return;
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: low = (%hu, %hu, %hu, %hu), high = (%hu, %hu, %hu, %hu)", "SaveLevelRange", low[0],
                  low[1], low[2], low[3], high[0], high[1], high[2], high[3]);
    if (!store) return;
    const uint16_t low16[4] = {low[0], low[1], low[2], low[3]};
    const uint16_t high16[4] = {high[0], high[1], high[2], high[3]};
    store->PutLevelRange(0, low16, high16);
}
