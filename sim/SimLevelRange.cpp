// The level range an image processor finds in each frame and reports in the frame's long trailer.
#include <array>
#include <cstdint>

#include "sim/SimDevice.h"

namespace sim {
namespace {

// Offsets count from the start of the trailer, behind the last sample, so the buffer needs at
// least 2130 bytes there.
constexpr uint32_t kLevelLowAt = 2112;
constexpr uint32_t kLevelHighAt = 2120;
constexpr uint32_t kLevelValidAt = 2129;
constexpr double kLevelClipShare = 0.006;

}  // namespace

// Figures set here replace the measurement, even while the range is fixed.
void SimDevice::setLevelRangeReport(uint8_t low, uint8_t high, bool valid) {
    std::lock_guard lock(mutex_);
    levelReportSet_ = true;
    levelReport_[0] = low;
    levelReport_[1] = high;
    levelReport_[2] = valid ? 1 : 0;
}

void SimDevice::writeLevelTrailer(uint8_t* frame, uint32_t samples, bool high) const {
    const size_t trailer = size_t{samples} * (high ? 2 : 1);
    if (levelReportSet_) {
        frame[trailer + kLevelLowAt] = levelReport_[0];
        frame[trailer + kLevelHighAt] = levelReport_[1];
        frame[trailer + kLevelValidAt] = levelReport_[2];
        return;
    }
    // With fixed limits the trailer keeps the bytes the caller left there.
    if (levelRangeFixed_) return;
    std::array<uint32_t, 256> counts{};
    // 12-bit samples shift by 4, so 4095 lands in bin 255; sampleBits must be at least 8.
    const int shift = high ? identity_.sampleBits - 8 : 0;
    for (uint32_t i = 0; i < samples; ++i) {
        const uint32_t v = high ? (frame[2 * i] | frame[2 * i + 1] << 8) >> shift : frame[i];
        ++counts[v > 255 ? 255 : v];
    }
    // Each limit may leave 0.6 % of the samples beyond it: with 1000 samples clip is 6, and low
    // stops at the first level where the running count reaches 7.
    const auto clip = static_cast<uint64_t>(samples * kLevelClipShare);
    uint64_t sum = 0;
    int low = 0;
    while (low < 255 && (sum += counts[low]) <= clip)
        ++low;
    sum = 0;
    int top = 255;
    while (top > 0 && (sum += counts[top]) <= clip)
        --top;
    frame[trailer + kLevelLowAt] = static_cast<uint8_t>(low);
    frame[trailer + kLevelHighAt] = static_cast<uint8_t>(top);
    frame[trailer + kLevelValidAt] = 1;
}

}  // namespace sim
