// What the ZC620 camera's registers take for the settings of its device class. The sensor is
// reached only through the FPGA's sensor ports (value = sensor register << 8 | data byte).
#pragma once

#include <cstdint>
#include <vector>

#include "driver/device/HwReg.h"
#include "platform/usb/CoolerRegisters.h"

struct Zc620Shutter {
    uint32_t lines;
    uint32_t frameLength;
    uint16_t shutter;
};

// t in us at line length `lineLength`; V = window height + 56. Outside bin 2 the shutter counts
// pairs of lines.
Zc620Shutter Zc620ShutterFor(uint32_t t, uint32_t lineLength, uint8_t res, uint32_t roiHeight);
std::vector<HwReg> Zc620ExposureList(const Zc620Shutter& s);

// Gain code G = 4095 - 409500 / g for a gain in percent; 0 for a gain of 0.
uint16_t Zc620GainCode(uint16_t gainPercent);
enum class Zc620GainRange { Low, Middle, High };
Zc620GainRange Zc620RangeOf(uint16_t gainCode);
// The port writes of a gain; `highConversionGain` is the conversion-gain state (0 to 3).
std::vector<HwReg> Zc620GainList(uint16_t gainPercent, uint16_t conversionGain);
// The conversion-gain word alone, for the range of the current gain.
uint16_t Zc620ConversionGainWord(uint16_t gainCode, uint16_t flag);

// Line length of a speed level at the resolution, bit depth and link.
uint16_t Zc620LineLength(uint16_t level, uint8_t res, bool highBitDepth, bool usb2);

// Readout window of w x h at (x, y) for the resolution.
std::vector<HwReg> Zc620WindowList(uint8_t res, uint16_t w, uint16_t h, uint16_t x, uint16_t y);

// Black level in delivered units.
std::vector<HwReg> Zc620BlackLevelList(uint16_t level, bool highBitDepth);

// Heater drive of a level 1..4 (other levels as 1).
uint16_t Zc620HeaterValue(uint16_t level);

const std::vector<HwReg>& Zc620PreInitList();
const std::vector<HwReg>& Zc620ModeTable(uint8_t res, bool highBitDepth);
