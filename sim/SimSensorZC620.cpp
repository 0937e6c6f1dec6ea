// SimSensorZC620.cpp - the ZC620 sensor ports, exposure, gain, window and the drifting cooler temperature.
#include "sim/SimSensorZC620.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/usb/CoolerRegisters.h"
#include "sim/SimRegisters.h"

namespace sim {
namespace {

constexpr double kZc620ClocksPerMicrosecond = 72.0;

bool isSensorPort(uint16_t reg) {
    return std::find(std::begin(usb::kZc620SensorPorts), std::end(usb::kZc620SensorPorts), reg) !=
           std::end(usb::kZc620SensorPorts);
}

}  // namespace

SimSensorZC620::SimSensorZC620(const SimIdentity& identity, const SimSensorOptions& options)
    : SimCmosSensor(identity, options, 1, 16) {}

uint8_t SimSensorZC620::portRegister(uint8_t page, uint8_t reg) const {
    std::lock_guard lock(mutex_);
    return static_cast<uint8_t>(sensor(static_cast<uint16_t>(page << 8 | reg)));
}

int16_t SimSensorZC620::temperature() const {
    std::lock_guard lock(mutex_);
    return temperature_;
}

void SimSensorZC620::onFpgaWrite(uint16_t reg, uint16_t value) {
    if (!isSensorPort(reg)) return;
    // The sensor register file is keyed by page << 8 | register.
    sensor_[static_cast<uint16_t>((reg & 0xFF) << 8 | value >> 8)] = value & 0xFF;
}

uint16_t SimSensorZC620::answerRead(uint16_t reg, uint16_t stored) {
    switch (reg) {
        case usb::kRegTemperature: {
            // Each reading moves a quarter of the way to where the cooler (or the room) pulls.
            int target = fpga(usb::kRegCooler) ? static_cast<int16_t>(fpga(usb::kRegCoolerTarget)) : kAmbient;
            int diff = target - temperature_;
            int move = diff / 4;
            if (move == 0 && diff != 0) move = diff > 0 ? 1 : -1;
            temperature_ = static_cast<int16_t>(temperature_ + move);
            return static_cast<uint16_t>(temperature_);
        }
        case usb::kRegCoolerDrive:
        case usb::kRegCoolerDriveLegacy:
            return fpga(usb::kRegCooler)
                       ? static_cast<uint16_t>(std::min(1000, std::abs(temperature_ - kAmbient) * 4))
                       : 0;
        default:
            return stored;
    }
}

double SimSensorZC620::exposureLocked() const {
    uint32_t v = frameLength();
    uint32_t s = page0(0x18) | (uint32_t{page0(0x19)} & 0x7F) << 8;
    // Outside bin 2 the shutter counts pairs of lines.
    uint32_t shutterLines = fpga(0x0400) == 1 ? s : 2 * s;
    uint32_t lines = v > shutterLines ? v - shutterLines : 0;
    return lines * lineMicrosLocked();
}

double SimSensorZC620::lineMicrosLocked() const {
    return fpga(0x0700) / kZc620ClocksPerMicrosecond;
}

double SimSensorZC620::gainLocked() const {
    uint32_t g = page0(0x30) | (uint32_t{page0(0x31)} & 0x0F) << 8;
    return 4095.0 / (4095.0 - std::min(g, 4094u));
}

uint32_t SimSensorZC620::blackLocked() const {
    // At 8 bits register 0x42 carries a marker and 0x43 the level.
    if (!highBitDepth()) return page0(0x43);
    return page0(0x42) | uint32_t{page0(0x43)} << 8;
}

SimCmosSensor::Window SimSensorZC620::windowLocked() const {
    uint32_t res = fpga(0x0400);
    uint32_t vStart = page0(0x08) | (uint32_t{page0(0x09)} & 0x3F) << 8;
    if (res == 0) {
        uint32_t x = (page0(0xA8) | (uint32_t{page0(0xA9)} & 1) << 8) << 4;
        return {x, vStart >= 25 ? vStart - 25 : 0, 1};
    }
    // Binned readouts: the FPGA crops with a column offset; the sensor's start row holds the rest.
    uint32_t step = res == 1 ? 2 : 3;
    uint32_t columnOffset = res == 1 ? 32 : 24;
    uint32_t rowOffset = res == 1 ? 25 : 27;
    uint32_t x = fpga(0x0A00) * 4u;
    uint32_t y = vStart >= rowOffset ? (vStart - rowOffset) / step : 0;
    return {step * (x >= columnOffset ? x - columnOffset : 0), step * y, step};
}

}  // namespace sim
