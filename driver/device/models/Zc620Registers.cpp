// Zc620Registers.cpp - exposure, gain, line length, window, black level and heater as ZC620 registers.
#include "driver/device/models/Zc620Registers.h"

namespace {

// Converts camera settings into ordered register writes for the ZC620, without touching the
// device. Exposure takes two steps: Zc620ShutterFor works out lines, frame length and shutter from
// the line length, and Zc620ExposureList packs them. Gain likewise passes through a code, whose
// range then picks further register words. Sensor registers are written through port values with
// the register number in the high byte, while FPGA registers are addressed directly.
constexpr uint64_t kZc620ClocksPerMicrosecond = 72;
constexpr uint32_t kFrameLengthCap = 0xFFFFFFFD;

HwReg port0(uint16_t value) {
    return {kTargetFpga, usb::kZc620Port0, value};
}

}  // namespace

Zc620Shutter Zc620ShutterFor(uint32_t t, uint32_t lineLength, uint8_t res, uint32_t roiHeight) {
    // Rounds to the nearest line, in 64 bits because the product can exceed 32. 10000 us at line
    // length 1200 gives 600 lines.
    uint64_t lines = lineLength ? (t * kZc620ClocksPerMicrosecond + lineLength / 2) / lineLength : 0;
    if (lines > 0xFFFFFFFFu) lines = 0;
    // In bin 2 the shutter counts single lines, elsewhere pairs, and keeps one or two lines in reserve.
    const uint32_t reserve = res == 1 ? 1 : 2;
    if (lines < reserve) lines = reserve;
    Zc620Shutter s{static_cast<uint32_t>(lines), roiHeight + 56, 1};
    // The shutter counts back from the frame's end. With 600 lines in a frame of 4056, 3456 lines
    // are left, so the shutter is 3456 in bin 2 and 1728 pairs elsewhere.
    if (s.lines < s.frameLength - reserve) {
        uint32_t open = s.frameLength - s.lines;
        s.shutter = static_cast<uint16_t>(res == 1 ? open : open / 2);
        return s;
    }
    // An exposure too long for the window's frame stretches the frame and leaves the shutter at 1:
    // 6000 lines outside bin 2 give a frame of 6002. The cap keeps the addition from wrapping to a
    // tiny frame.
    s.frameLength = s.lines >= kFrameLengthCap ? kFrameLengthCap : s.lines + reserve;
    return s;
}

std::vector<HwReg> Zc620ExposureList(const Zc620Shutter& s) {
    // The shutter has 15 bits over two sensor registers, so 1728 (0x06C0) goes out as 0x18C0 and
    // 0x1906.
    return {port0(static_cast<uint16_t>(0x1800 + (s.shutter & 0xFF))),
            port0(static_cast<uint16_t>(0x1900 + ((s.shutter >> 8) & 0x7F))),
            {kTargetFpga, 0x0500, static_cast<uint16_t>(s.frameLength >> 16)},
            {kTargetFpga, 0x0600, static_cast<uint16_t>(s.frameLength & 0xFFFF)}};
}

uint16_t Zc620GainCode(uint16_t gainPercent) {
    if (gainPercent == 0) return 0;
    // The division drops its fraction: 100 gives 0, 200 gives 2048 and 1000 gives 3686. Gains need
    // to be at least 100, as smaller ones make the difference negative.
    return static_cast<uint16_t>(4095 - 409500 / gainPercent);
}

Zc620GainRange Zc620RangeOf(uint16_t gainCode) {
    // In percent, High starts at 794 (code 3580) and Middle at 200 (code 2048).
    if (gainCode >= 3580) return Zc620GainRange::High;
    return gainCode >= 2043 ? Zc620GainRange::Middle : Zc620GainRange::Low;
}

uint16_t Zc620ConversionGainWord(uint16_t gainCode, uint16_t flag) {
    // The flag is merged in unchanged, so it must fit the low bits; Zc620GainList reduces its
    // state to 0 or 1 first.
    return static_cast<uint16_t>((Zc620RangeOf(gainCode) == Zc620GainRange::High ? 0x2F10 : 0x2F00) | flag);
}

std::vector<HwReg> Zc620GainList(uint16_t gainPercent, uint16_t conversionGain) {
    const uint16_t g = Zc620GainCode(gainPercent);
    const uint16_t c = conversionGain ? 1 : 0;
    uint16_t range = 0x4F00;
    if (Zc620RangeOf(g) == Zc620GainRange::High) range = 0x4F04;
    if (Zc620RangeOf(g) == Zc620GainRange::Middle) range = 0x4F02;
    const auto low = static_cast<uint16_t>(g & 0xFF);
    const auto high = static_cast<uint16_t>((g >> 8) & 0x0F);
    // The same 12-bit code goes to two register pairs, 0x30/0x31 and 0x32/0x33; keep them equal.
    return {port0(0x3000 + low),
            port0(0x3100 + high),
            port0(0x3200 + low),
            port0(0x3300 + high),
            port0(Zc620ConversionGainWord(g, c)),
            port0(range)};
}

uint16_t Zc620LineLength(uint16_t level, uint8_t res, bool highBitDepth, bool usb2) {
    // Base values by link and resolution, at 8 bits and above.
    static constexpr uint32_t kUsb2[3][2] = {{14400, 28800}, {4712, 9424}, {2952, 5904}};
    static constexpr uint32_t kUsb3[3][2] = {{1200, 2500}, {906, 1200}, {454, 790}};
    const uint32_t row = res < 3 ? res : 0;
    const uint32_t base = (usb2 ? kUsb2 : kUsb3)[row][highBitDepth ? 1 : 0];
    // Level 9 gives the base value itself and level 0 four times it, so a base of 1200 runs from
    // 4800 down to 1200.
    return static_cast<uint16_t>(12 * base / (level + 3u));
}

std::vector<HwReg> Zc620WindowList(uint8_t res, uint16_t w, uint16_t h, uint16_t x, uint16_t y) {
    // The start row is scaled from delivered rows to sensor rows: y = 50 gives 75, 125 or 177 for
    // resolutions 0, 1 and 2.
    uint32_t v = y + 25;
    if (res == 1) v = 2u * y + 25;
    if (res == 2) v = 3u * y + 27;
    const uint32_t e = h + 40u;
    std::vector<HwReg> list = {
        port0(static_cast<uint16_t>(0xA700 | (res == 0 ? 1 : 0))),
        {kTargetFpga, usb::kZc620Port1, static_cast<uint16_t>(0xD800 | (res == 0 ? 4 : 0))},
        port0(static_cast<uint16_t>(0x0800 + (v & 0xFF))),
        port0(static_cast<uint16_t>(0x0900 + ((v >> 8) & 0x3F))),
        port0(static_cast<uint16_t>(0x0A00 + (e & 0xFF))),
        port0(static_cast<uint16_t>(0x0B00 + ((e >> 8) & 0x3F))),
    };
    // At these resolutions x goes only to the FPGA, in units of four columns.
    if (res != 0) {
        const uint16_t offset = res == 1 ? 32 : 24;
        list.push_back({kTargetFpga, 0x0800, static_cast<uint16_t>(w >> 2)});
        list.push_back({kTargetFpga, 0x0900, h});
        list.push_back({kTargetFpga, 0x0A00, static_cast<uint16_t>((x + offset) >> 2)});
        list.push_back({kTargetFpga, 0x0B00, static_cast<uint16_t>(res == 1 ? 23 : 21)});
        return list;
    }
    const uint32_t width = w + 40u;
    // At full resolution the sensor itself takes x in steps of 16 columns and the low four bits
    // are dropped, so x should already be aligned. x = 4112 sends 0xA801 and 0xA901.
    list.push_back(port0(static_cast<uint16_t>(0xA800 + ((x >> 4) & 0xFF))));
    list.push_back(port0(static_cast<uint16_t>(0xA900 + ((x >> 12) & 1))));
    list.push_back({kTargetFpga, usb::kZc620Port1, static_cast<uint16_t>(0xDD00 + (width & 0xFF))});
    list.push_back({kTargetFpga, usb::kZc620Port1, static_cast<uint16_t>(0xDE00 + ((width >> 8) & 0x7F))});
    list.push_back({kTargetFpga, 0x0800, static_cast<uint16_t>(w >> 2)});
    list.push_back({kTargetFpga, 0x0900, h});
    list.push_back({kTargetFpga, 0x0A00, 6});
    list.push_back({kTargetFpga, 0x0B00, 45});
    return list;
}

std::vector<HwReg> Zc620BlackLevelList(uint16_t level, bool highBitDepth) {
    const auto low = static_cast<uint16_t>(level & 0xFF);
    // At 8 bits the level takes the upper register of each pair and a fixed 0x80 the lower; only
    // its low byte is sent, so it must not exceed 255.
    if (!highBitDepth) return {port0(0x4280), port0(0x4300 + low), port0(0x4480), port0(0x4500 + low)};
    const auto high = static_cast<uint16_t>(level >> 8);
    return {port0(0x4200 + low), port0(0x4300 + high), port0(0x4400 + low), port0(0x4500 + high)};
}

uint16_t Zc620HeaterValue(uint16_t level) {
    // The value falls as the level rises. Level 0 yields 350 just as level 1 does, so this number
    // alone can't tell them apart.
    switch (level) {
        case 2:
            return 250;
        case 3:
            return 150;
        case 4:
            return 50;
        default:
            return 350;
    }
}
