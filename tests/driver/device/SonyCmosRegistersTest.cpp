// SonyCmosRegistersTest.cpp - tests of the ZG410 and ZC620 register conversions and frame memory.
#include <gtest/gtest.h>

#include "driver/device/models/SonyCmosGeometry.h"
#include "driver/device/models/Zc620Registers.h"
#include "driver/device/models/Zg410Registers.h"

namespace {

uint16_t valueOf(const std::vector<HwReg>& list, uint16_t target, uint16_t reg) {
    for (const HwReg& e : list) {
        if (e.target == target && e.reg == reg) return e.value;
    }
    ADD_FAILURE() << "register 0x" << std::hex << reg << " not in the list";
    return 0;
}

TEST(Zg410Registers, ExposureLinesShutterAndFrameLength) {
    struct Case {
        uint32_t t;
        uint32_t lines, frameLength;
        uint16_t shutter;
    };
    // Resolution 0, window height 2160 (V = 2250), line length 900.
    const Case cases[] = {{10000, 267, 2250, 1983}, {100000, 2668, 2672, 8}, {0, 1, 2250, 2249}};
    for (const Case& c : cases) {
        Zg410Shutter s = Zg410ShutterFor(c.t, 900, 0, 2160);
        EXPECT_EQ(s.lines, c.lines) << c.t;
        EXPECT_EQ(s.frameLength, c.frameLength) << c.t;
        EXPECT_EQ(s.shutter, c.shutter) << c.t;
    }
    EXPECT_EQ(Zg410ShutterFor(10000, 900, 1, 500).frameLength, 2250u);  // binned: fixed frame length
    EXPECT_EQ(Zg410ShutterFor(10000, 0, 0, 2160).lines, 1u);            // no line length yet

    auto list = Zg410ExposureList(Zg410ShutterFor(100000, 900, 0, 2160));
    EXPECT_EQ(valueOf(list, kTargetSensor, 0x3050), 8);
    EXPECT_EQ(valueOf(list, kTargetFpga, 0x0600), 2672);
    EXPECT_EQ(list.front().reg, 0x3001);  // the hold brackets the shutter
    EXPECT_EQ(list.front().value, 1);
}

TEST(Zg410Registers, GainSpeedAndBlackLevel) {
    EXPECT_EQ(Zg410GainCode(100), 0);
    EXPECT_EQ(Zg410GainCode(200), 20);
    EXPECT_EQ(Zg410GainCode(1000), 66);
    auto gain = Zg410GainList(15000);  // 43.5 dB: code 145, bit 8 clear
    EXPECT_EQ(valueOf(gain, kTargetSensor, 0x3090), 145);
    EXPECT_EQ(valueOf(gain, kTargetSensor, 0x3091), 0);

    EXPECT_EQ(Zg410LineLength(0, 0, false, false), 900);
    EXPECT_EQ(Zg410LineLength(0, 0, true, false), 1800);
    EXPECT_EQ(Zg410LineLength(2, 0, false, false), 235);
    EXPECT_EQ(Zg410LineLength(1, 1, true, false), 300);
    EXPECT_EQ(Zg410LineLength(5, 0, false, false), 2000);
    EXPECT_EQ(Zg410LineLength(5, 0, false, true), 18000);

    auto black = Zg410BlackLevelList(10, false);
    EXPECT_EQ(valueOf(black, kTargetSensor, 0x30E2), 40);
    black = Zg410BlackLevelList(496, true);
    EXPECT_EQ(valueOf(black, kTargetSensor, 0x30E2), 0xF0);
    EXPECT_EQ(valueOf(black, kTargetSensor, 0x30E3), 1);
}

TEST(Zg410Registers, WindowPerResolution) {
    auto full = Zg410WindowList(0, 3840, 2160, 0, 0, 1);
    ASSERT_EQ(full.size(), 12u);
    EXPECT_EQ(valueOf(full, kTargetSensor, 0x3042), (3840 + 24) & 0xFF);
    EXPECT_EQ(valueOf(full, kTargetSensor, 0x3043), (3840 + 24) >> 8);
    EXPECT_EQ(valueOf(full, kTargetSensor, 0x3046), (2 * 2160 + 64) & 0xFF);
    EXPECT_EQ(valueOf(full, kTargetFpga, 0x0800), 960);
    EXPECT_EQ(valueOf(full, kTargetFpga, 0x0B00), 42);
    auto binned = Zg410WindowList(1, 640, 480, 16, 8, 1);
    ASSERT_EQ(binned.size(), 4u);
    EXPECT_EQ(valueOf(binned, kTargetFpga, 0x0A00), 5);
    EXPECT_EQ(valueOf(binned, kTargetFpga, 0x0B00), 28);
    EXPECT_EQ(Zg410StartListC().size(), 117u);
    EXPECT_EQ(Zg410ReadoutList(1).front().value, 1);
}

TEST(Zc620Registers, ExposureLinesShutterAndFrameLength) {
    // Resolution 0, window height 4168 (V = 4224), line length 1200.
    Zc620Shutter s = Zc620ShutterFor(1000, 1200, 0, 4168);
    EXPECT_EQ(s.lines, 60u);
    EXPECT_EQ(s.shutter, 2082);
    s = Zc620ShutterFor(100000, 1200, 0, 4168);
    EXPECT_EQ(s.lines, 6000u);
    EXPECT_EQ(s.frameLength, 6002u);
    EXPECT_EQ(s.shutter, 1);
    // Bin 2 counts single lines: 100 lines in V = 2140.
    s = Zc620ShutterFor(100 * 1200 / 72, 1200, 1, 2084);
    EXPECT_EQ(s.lines, 100u);
    EXPECT_EQ(s.shutter, 2040);
    EXPECT_EQ(Zc620ShutterFor(5, 0, 0, 4168).lines, 2u);
    auto list = Zc620ExposureList(Zc620ShutterFor(1000, 1200, 0, 4168));
    EXPECT_EQ(list[0].value, 0x1800 + (2082 & 0xFF));
    EXPECT_EQ(list[1].value, 0x1900 + (2082 >> 8));
}

TEST(Zc620Registers, GainRangesAndConversionGain) {
    EXPECT_EQ(Zc620GainCode(100), 0);
    EXPECT_EQ(Zc620GainCode(1000), 3686);
    EXPECT_EQ(Zc620GainCode(0), 0);
    auto low = Zc620GainList(100, 0);
    EXPECT_EQ(low[5].value, 0x4F00);
    EXPECT_EQ(low[4].value, 0x2F00);
    auto high = Zc620GainList(1000, 0);
    EXPECT_EQ(high[0].value, 0x3000 + (3686 & 0xFF));
    EXPECT_EQ(high[1].value, 0x3100 + (3686 >> 8));
    EXPECT_EQ(high[4].value, 0x2F10);
    EXPECT_EQ(high[5].value, 0x4F04);
    EXPECT_EQ(Zc620GainList(300, 2)[5].value, 0x4F02);  // G = 2730: middle range
    EXPECT_EQ(Zc620GainList(300, 2)[4].value, 0x2F01);
    EXPECT_EQ(Zc620ConversionGainWord(3686, 1), 0x2F11);
}

TEST(Zc620Registers, SpeedWindowBlackLevelAndTables) {
    EXPECT_EQ(Zc620LineLength(0, 0, false, false), 4800);
    EXPECT_EQ(Zc620LineLength(1, 0, false, false), 3600);
    EXPECT_EQ(Zc620LineLength(0, 2, true, true), 12 * 5904 / 3);
    auto full = Zc620WindowList(0, 6224, 4168, 0, 0);
    ASSERT_EQ(full.size(), 14u);
    EXPECT_EQ(full[2].value, 0x0800 + 25);
    EXPECT_EQ(full[4].value, 0x0A00 + ((4168 + 40) & 0xFF));
    EXPECT_EQ(valueOf(full, kTargetFpga, 0x0B00), 45);
    auto binned = Zc620WindowList(2, 2064, 1386, 0, 10);
    ASSERT_EQ(binned.size(), 10u);
    EXPECT_EQ(binned[2].value, 0x0800 + 3 * 10 + 27);
    EXPECT_EQ(valueOf(binned, kTargetFpga, 0x0A00), 6);
    EXPECT_EQ(Zc620BlackLevelList(12, false)[1].value, 0x4300 + 12);
    EXPECT_EQ(Zc620BlackLevelList(0x1F0, true)[1].value, 0x4301);
    EXPECT_EQ(Zc620ModeTable(0, false).size(), 125u);
    EXPECT_EQ(Zc620ModeTable(0, true)[1].value, 0x0280);
    EXPECT_EQ(Zc620ModeTable(1, false)[0].value, 0x0105);
    EXPECT_EQ(Zc620ModeTable(2, false)[5].value, 0x2A04);
    EXPECT_EQ(Zc620ModeTable(2, false)[6].value, Zc620ModeTable(0, false)[6].value);
    EXPECT_EQ(Zc620HeaterValue(3), 150);
    EXPECT_EQ(Zc620HeaterValue(9), 350);
}

TEST(SonyCmosGeometry, FrameMemoryLayout) {
    uint16_t slots = 0;
    auto list = FrameMemoryLayout(CmosModel::Zg410, 3840, 2160, false, false, slots);
    EXPECT_EQ(slots, 60);
    EXPECT_EQ(valueOf(list, kTargetFpga, 0xB600), 60);
    EXPECT_EQ(valueOf(list, kTargetFpga, 0xB800), 0xA000);
    EXPECT_EQ(valueOf(list, kTargetFpga, 0xBA00), 0x7E);
    EXPECT_EQ(valueOf(list, kTargetFpga, 0x5A00), ((8294400 / 16 + 4) % 64) << 8);
    list = FrameMemoryLayout(CmosModel::Zg410, 3840, 2160, false, true, slots);
    EXPECT_EQ(valueOf(list, kTargetFpga, 0xB600), 0);
    list = FrameMemoryLayout(CmosModel::Zc620, 6224, 4168, true, false, slots);
    const uint32_t b = 2 * 6224 * 4168 + 64;
    EXPECT_EQ(valueOf(list, kTargetFpga, 0x5A00), (b % 1024) / 16);
    EXPECT_EQ(valueOf(list, kTargetFpga, 0x5C00), (b / 1024) & 0xFFFF);
}

TEST(SonyCmosGeometry, AlignRoi) {
    EXPECT_EQ(AlignCmosRoi({1, 2, 17, 19}, 96, 6224, 4168), (CmosRect{0, 0, 96, 32}));
    EXPECT_EQ(AlignCmosRoi({0, 0, 0, 0}, 304, 3840, 2160), (CmosRect{0, 0, 3840, 2160}));
    // Near the right and bottom edges the window grows the other way.
    EXPECT_EQ(AlignCmosRoi({3830, 2150, 3840, 2160}, 304, 3840, 2160), (CmosRect{3536, 2128, 3840, 2160}));
    EXPECT_EQ(AlignCmosRoi({100, 100, 1000, 500}, 304, 3840, 2160), (CmosRect{96, 100, 1008, 500}));
    EXPECT_EQ(RoundCmosRoi({17, 3, 20, 5}), (CmosRect{16, 0, 32, 8}));  // rounding alone keeps small windows
}

}  // namespace
