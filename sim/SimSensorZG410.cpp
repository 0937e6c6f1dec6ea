// SimSensorZG410.cpp - the exposure, gain and black level the ZG410 sensor's registers mean.
#include "sim/SimSensorZG410.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

constexpr double kZg410ClocksPerMicrosecond = 24.0079;
constexpr double kGainStepsPerDecade = 66.6666666667;  // 0.3 dB steps
// The columns the sensor's window register counts beyond the ones it delivers.
constexpr uint32_t kZg410WidthPadding = 24;

}  // namespace

SimSensorZG410::SimSensorZG410(const SimIdentity& identity, const SimSensorOptions& options)
    : SimCmosSensor(identity, options, 3, 12) {}

double SimSensorZG410::exposureLocked() const {
    uint32_t v = frameLength();
    uint32_t s = sensor(0x3050) | uint32_t{sensor(0x3051)} << 8;
    uint32_t lines = v > s ? v - s : 0;
    return lines * lineMicrosLocked();
}

double SimSensorZG410::lineMicrosLocked() const {
    return fpga(0x0700) / kZg410ClocksPerMicrosecond;
}

double SimSensorZG410::gainLocked() const {
    uint32_t c = sensor(0x3090) | (uint32_t{sensor(0x3091)} & 1) << 8;
    return std::pow(10.0, c / kGainStepsPerDecade);
}

uint32_t SimSensorZG410::blackLocked() const {
    uint32_t v = sensor(0x30E2) | (uint32_t{sensor(0x30E3)} & 1) << 8;
    // At 8 bits the host writes four times the level it wants.
    return highBitDepth() ? v : v / 4;
}

SimCmosSensor::Window SimSensorZG410::windowLocked() const {
    if (fpga(0x0400) == 0) {
        uint32_t x = sensor(0x3040) | (uint32_t{sensor(0x3041)} & 0x1F) << 8;
        uint32_t y2 = sensor(0x3044) | (uint32_t{sensor(0x3045)} & 0x1F) << 8;
        // The sensor bins when it reads a window wider than the frame the FPGA delivers.
        const uint32_t sensorWidth = sensor(0x3042) | (uint32_t{sensor(0x3043)} & 0x1F) << 8;
        const uint32_t delivered = fpga(0x0800) * 4u;
        const uint32_t read = sensorWidth > kZg410WidthPadding ? sensorWidth - kZg410WidthPadding : 0;
        const uint32_t bin = delivered ? std::max(read / delivered, 1u) : 1;
        return {x, y2 / 2, bin};
    }
    // Binned readout: the FPGA crops, with offsets of 4 columns and 20 rows in binned pixels.
    uint32_t x = fpga(0x0A00) * 4u;
    uint32_t y = fpga(0x0B00);
    return {2 * (x >= 4 ? x - 4 : 0), 2 * (y >= 20 ? y - 20 : 0), 2};
}

}  // namespace sim
