// The level range reported by a camera whose image processor stretches levels itself: read from the
// frame's trailer and handed to the colour part, which applies and keeps it, and announced.
#include "driver/device/PlBase.h"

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
    colour.TakeDeviceLevelRange(low, high);
    DeliverEvent(kEventLevelRange);
    colour.KeepDeviceLevelRange(low, high);
}
