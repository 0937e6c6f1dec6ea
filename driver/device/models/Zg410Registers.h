// What the ZG410 camera's registers take for the settings of its device class: pure conversions of
// exposure, gain, speed, window and black level into register lists, and the sensor's start lists.
#pragma once

#include <cstdint>
#include <vector>

#include "driver/device/HwReg.h"

// Exposure in lines of the sensor and the frame length V and shutter S that give it.
struct Zg410Shutter {
    uint32_t lines;
    uint32_t frameLength;
    uint16_t shutter;
};

// t in us at line length `lineLength`; V follows the window height at resolution 0, else 2250.
Zg410Shutter Zg410ShutterFor(uint32_t t, uint32_t lineLength, uint8_t res, uint32_t roiHeight);
std::vector<HwReg> Zg410ExposureList(const Zg410Shutter& s);

// Gain code c in 0.3 dB steps for a gain in percent (100 = 1x).
int32_t Zg410GainCode(uint16_t gainPercent);
std::vector<HwReg> Zg410GainList(uint16_t gainPercent);

// Line length of a speed level; ninefold on a USB 2 link.
uint16_t Zg410LineLength(uint16_t level, uint8_t res, bool highBitDepth, bool usb2);

// Readout window of w x h at (x, y) for the resolution, in delivered pixels; at resolution 0 the sensor
// reads `bin` times the window in each direction and bins it down to w x h.
std::vector<HwReg> Zg410WindowList(uint8_t res, uint16_t w, uint16_t h, uint16_t x, uint16_t y, uint8_t bin);

// Black level in delivered units; at 8 bits the sensor takes four times the value.
std::vector<HwReg> Zg410BlackLevelList(uint16_t level, bool highBitDepth);

const std::vector<HwReg>& Zg410StartListA();
const std::vector<HwReg>& Zg410StartListB();
const std::vector<HwReg>& Zg410StartListC();
const std::vector<HwReg>& Zg410ReadoutList(uint8_t res);
