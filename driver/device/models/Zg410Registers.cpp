// Zg410Registers.cpp - exposure, gain, line length, window and black level as ZG410 register lists.
#include "driver/device/models/Zg410Registers.h"

#include <cmath>

namespace {

// Computes the ZG410's register writes from exposure, gain, speed, window and black level, and
// leaves sending them to the caller. The line length from the speed level feeds the exposure
// conversion, so a new speed calls for a new shutter. Sensor registers hold one byte each, which
// is why wider values are split, while FPGA registers take 16 bits.
constexpr double kZg410ClocksPerMicrosecond = 24.0079;
constexpr double kGainStepsPerDecade = 200.0 / 3.0;  // 0.3 dB steps
constexpr uint32_t kBinnedFrameLength = 2250;

uint16_t lo(uint32_t v) {
    return static_cast<uint16_t>(v & 0xFF);
}

}  // namespace

Zg410Shutter Zg410ShutterFor(uint32_t t, uint32_t lineLength, uint8_t res, uint32_t roiHeight) {
    double exact = lineLength ? t * kZg410ClocksPerMicrosecond / lineLength + 0.5 : 0.0;
    // The range is tested before the cast, because converting a double too large for the integer
    // type is undefined.
    uint64_t lines = exact < 4294967296.0 ? static_cast<uint64_t>(exact) : 0;
    if (lines < 1) lines = 1;
    Zg410Shutter s{static_cast<uint32_t>(lines), res != 0 ? kBinnedFrameLength : roiHeight + 90, 0};
    // 10000 us at line length 900 is 267 lines; with a window of 1000 rows the frame is 1090 and
    // the shutter 823.
    if (s.lines < s.frameLength - 4) {
        s.shutter = static_cast<uint16_t>(s.frameLength - s.lines);
        return s;
    }
    // Longer than one frame: stretch the frame around the exposure.
    s.frameLength = s.lines >= 0xFFFFFFF7u ? 0xFFFFFFFFu : s.lines + 4;
    // 2668 lines in that window stretch the frame to 2672, with the shutter fixed at 8.
    s.shutter = 8;
    return s;
}

std::vector<HwReg> Zg410ExposureList(const Zg410Shutter& s) {
    // The shutter bytes stay between the writes of 1 and 0 to register 0x3001; the order of the
    // list matters.
    return {{kTargetSensor, 0x3001, 0x01},
            {kTargetSensor, 0x3050, lo(s.shutter)},
            {kTargetSensor, 0x3051, static_cast<uint16_t>(s.shutter >> 8)},
            {kTargetSensor, 0x3052, 0x00},
            {kTargetSensor, 0x3001, 0x00},
            {kTargetFpga, 0x0500, static_cast<uint16_t>(s.frameLength >> 16)},
            {kTargetFpga, 0x0600, static_cast<uint16_t>(s.frameLength & 0xFFFF)}};
}

int32_t Zg410GainCode(uint16_t gainPercent) {
    // Truncates toward zero: 200 percent gives 20 and 1000 gives 66. The gain must be above 0,
    // since the logarithm of 0 is not finite.
    return static_cast<int32_t>(std::log10(gainPercent * 0.01) * kGainStepsPerDecade);
}

std::vector<HwReg> Zg410GainList(uint16_t gainPercent) {
    auto c = static_cast<uint32_t>(Zg410GainCode(gainPercent));
    return {{kTargetSensor, 0x3001, 0x01},
            {kTargetSensor, 0x3090, lo(c)},
            {kTargetSensor, 0x3091, static_cast<uint16_t>((c >> 8) & 1)},
            {kTargetSensor, 0x3001, 0x00}};
}

uint16_t Zg410LineLength(uint16_t level, uint8_t res, bool highBitDepth, bool usb2) {
    uint16_t l = 2000;
    switch (level) {
        case 0:
            l = res == 0 ? (highBitDepth ? 1800 : 900) : 600;
            break;
        case 1:
            l = res == 0 ? (highBitDepth ? 900 : 450) : 300;
            break;
        case 2:
            l = res == 0 ? (highBitDepth ? 450 : 235) : 150;
            break;
        default:
            break;
    }
    // Even the longest line, 2000, fits 16 bits after the factor: 18000.
    return usb2 ? static_cast<uint16_t>(9 * l) : l;
}

std::vector<HwReg> Zg410WindowList(uint8_t res, uint16_t w, uint16_t h, uint16_t x, uint16_t y, uint8_t bin) {
    if (res != 0) {
        return {{kTargetFpga, 0x0800, static_cast<uint16_t>(w >> 2)},
                {kTargetFpga, 0x0900, h},
                {kTargetFpga, 0x0A00, static_cast<uint16_t>((x + 4) >> 2)},
                {kTargetFpga, 0x0B00, static_cast<uint16_t>(y + 20)}};
    }
    // A bin of 0 counts as 1. Vertical sensor values are doubled once more than horizontal ones:
    // 1920 x 1080 in bin 2 reads a width of 3864 and a height of 4384, margins included.
    const uint32_t factor = bin > 1 ? bin : 1;
    const auto sensorX = static_cast<uint16_t>(factor * x);
    const auto width = static_cast<uint16_t>(factor * w + 24);
    const auto y2 = static_cast<uint16_t>(2 * factor * y);
    const auto height = static_cast<uint16_t>(2 * factor * h + 64);
    return {{kTargetSensor, 0x3040, lo(sensorX)},
            {kTargetSensor, 0x3041, static_cast<uint16_t>((sensorX >> 8) & 0x1F)},
            {kTargetSensor, 0x3042, lo(width)},
            {kTargetSensor, 0x3043, static_cast<uint16_t>((width >> 8) & 0x1F)},
            {kTargetSensor, 0x3044, lo(y2)},
            {kTargetSensor, 0x3045, static_cast<uint16_t>((y2 >> 8) & 0x1F)},
            {kTargetSensor, 0x3046, lo(height)},
            {kTargetSensor, 0x3047, static_cast<uint16_t>((height >> 8) & 0x1F)},
            {kTargetFpga, 0x0800, static_cast<uint16_t>(w >> 2)},
            {kTargetFpga, 0x0900, h},
            {kTargetFpga, 0x0A00, 4},
            {kTargetFpga, 0x0B00, 42}};
}

std::vector<HwReg> Zg410BlackLevelList(uint16_t level, bool highBitDepth) {
    // 50 at 8 bits is sent as 200. Nine bits reach the sensor, so the scaled value must not pass
    // 511.
    const auto v = static_cast<uint16_t>(highBitDepth ? level : 4 * level);
    return {{kTargetSensor, 0x30E2, lo(v)}, {kTargetSensor, 0x30E3, static_cast<uint16_t>((v >> 8) & 1)}};
}
