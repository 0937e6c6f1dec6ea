// ToneCurveTest.cpp - tests of the tone table and the filmic curve on worked examples.
#include "driver/pipeline/tone/ToneCurve.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "driver/core/HResult.h"
#include "driver/core/Log.h"

namespace zv {
namespace {

// Checks the tone-table builders against values worked out by hand. CalcLut and CalcLogCurve write
// into a buffer the caller owns, one entry per input code, so a table of depth b needs room for
// 2^b entries. Lut8 wraps the 8-bit case and returns the table by value, which lets a test index
// one entry or compare whole tables. Contrast 0, brightness 0 and gamma 100 are the neutral
// settings, so each test moves one control away from them and the effect can be calculated in
// isolation.
std::vector<uint8_t> Lut8(int contrast, int brightness, int gamma, uint8_t alt = 0,
                          const uint8_t* curve = nullptr) {
    std::vector<uint8_t> t(256);
    CalcLut(t.data(), 8, alt, contrast, brightness, gamma, curve);
    return t;
}

TEST(CalcLut, NeutralSettingsGiveIdentityAtEveryDepth) {
    // Depth and element type are independent: 16-bit entries are used even for the 2-entry table
    // of depth 1.
    for (uint8_t b = 1; b <= 16; ++b) {
        std::vector<uint16_t> t(size_t{1} << b);
        CalcLut(t.data(), b, 0, 0, 0, 100, nullptr);
        for (size_t i = 0; i < t.size(); ++i)
            ASSERT_EQ(t[i], i) << "depth " << int(b);
    }
}

TEST(CalcLut, GammaExamples) {
    // Gamma is an exponent in hundredths on the normalised input: 255 x (128 / 255)^2 = 64.25,
    // truncated to 64.
    EXPECT_EQ(Lut8(0, 0, 200)[128], 64);
    // An exponent of 0.2 lifts the shadows: 255 x (1 / 255)^0.2 = 84.2.
    EXPECT_EQ(Lut8(0, 0, 20)[1], 84);
}

TEST(CalcLut, BrightnessExtremes) {
    const auto full = Lut8(0, 255, 100);
    // Brightness is not a plain offset: adding 255 would lift input 0 as well, yet it stays black
    // while input 1 already reaches 255.
    EXPECT_EQ(full[0], 0);
    for (int i = 1; i < 256; ++i)
        ASSERT_EQ(full[i], 255) << i;
    const auto dark = Lut8(0, -255, 100);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(dark[i], 0) << i;
    EXPECT_EQ(Lut8(0, -128, 100)[255], 127);
}

TEST(CalcLut, ContrastExamples) {
    const auto steep = Lut8(255, 0, 100);
    // Contrast pivots on 128: the steepest setting pushes 64 and 192 to the ends, the flattest
    // collapses every input onto the pivot.
    EXPECT_EQ(steep[64], 0);
    EXPECT_EQ(steep[128], 128);
    EXPECT_EQ(steep[192], 255);
    const auto flat = Lut8(-255, 0, 100);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(flat[i], 128) << i;
}

TEST(CalcLut, AlternateContrastFormulaShiftsTheCurve) {
    // i + (i - 128 x 10) / 255: 0 -> trunc(-5.02) clamped to 0, 255 -> 255 + (255 - 1280) / 255 = 250.98.
    const auto t = Lut8(10, 0, 100, 1);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[255], 250);
    EXPECT_NE(t, Lut8(10, 0, 100, 0));
}

TEST(CalcLut, CurveIsLookedUpAtTheGammaOutput) {
    std::vector<uint8_t> identity(256);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(Lut8(40, -20, 150, 0, identity.data()), Lut8(40, -20, 150));
    std::vector<uint8_t> inverse(256);
    for (int i = 0; i < 256; ++i)
        inverse[i] = static_cast<uint8_t>(255 - i);
    // Gamma maps 128 to 64 and the curve is read there, giving 191. Applying the curve first would
    // give inverse[128] = 127 and then 63.
    EXPECT_EQ(Lut8(0, 0, 200, 0, inverse.data())[128], 255 - 64);
}

TEST(CalcLut, LogLutDumpsTheTableInLinesOfSixteen) {
    const std::string path = std::string(TEST_BINARY_DIR) + "/calclut.log";
    if (LogOpenFile(path) != S_OK) GTEST_SKIP() << "a log file is already open in this process";
    const uint32_t saved = logFlags.exchange(LOG_LUT | LOG_VERBOSE);
    std::vector<uint16_t> t16(65536);
    CalcLut(t16.data(), 16, 0, 0, 0, 100, nullptr);
    uint8_t t2[4];
    CalcLut(t2, 2, 0, 0, 0, 100, nullptr);
    // Restored before the checks, since the flags are shared by the whole process and would make
    // later tests log too.
    logFlags.store(saved);

    std::ifstream log(path);
    std::string line, last;
    int lines = 0;
    while (std::getline(log, line)) {
        if (line.find("CalcLut: ") == std::string::npos) continue;
        ++lines;
        last = line;
    }
    // 65536 / 16 = 4096 lines for the 16-bit table, plus one for the 2-bit table.
    EXPECT_EQ(lines, 4096 + 1);
    // The four entries of a 2-bit table, padded with zeros to a full line.
    EXPECT_NE(last.find("CalcLut: 0, 1, 2, 3, 0, 0"), std::string::npos) << last;
}

TEST(CalcLogCurve, FilmicCurveExamples) {
    uint8_t t[256];
    CalcLogCurve(0.5, 1, 1, t);
    const uint8_t expected[] = {2, 4, 6, 9, 12, 15, 18};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(t[i + 1], expected[i]) << i + 1;
    EXPECT_EQ(t[255], 255);
    for (int i = 1; i < 256; ++i)
        ASSERT_GE(t[i], t[i - 1]);

    std::vector<uint16_t> t16(1 << 12);
    // The second overload takes a depth and 16-bit entries; its top entry must be 2^12 - 1 = 4095.
    CalcLogCurve(0.5, 1, 1, 12, t16.data());
    EXPECT_EQ(t16.back(), 4095);
    for (size_t i = 1; i < t16.size(); ++i)
        ASSERT_GE(t16[i], t16[i - 1]);
}

}  // namespace
}  // namespace zv
