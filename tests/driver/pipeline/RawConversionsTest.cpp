// RawConversionsTest.cpp - tests of raw unpacking, dark subtraction and YUV and RGB defect repair.
#include "driver/pipeline/kernels/RawConversions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PipelineFixture.h"

namespace {

// Runs the raw conversions on small hand-made buffers and compares exact samples. The unpackers
// widen packed 10-bit and 12-bit data in place, so a buffer must be sized for the 16-bit result,
// and bytes trailing the packed data have to move behind it. Samples reads such a byte buffer back
// as 16-bit values by memcpy, which needs no alignment, and the buffer must hold at least 2 *
// count bytes. The other tests cover dark subtraction and defect repair from neighbouring pixels.
std::vector<uint16_t> Samples(const std::vector<uint8_t>& bytes, size_t count) {
    std::vector<uint16_t> out(count);
    std::memcpy(out.data(), bytes.data(), 2 * count);
    return out;
}

TEST(RawConversions, UnpackRaw10GroupsOfFive) {
    struct Case {
        uint8_t in[5];
        uint16_t out[4];
    };
    // Five bytes form one 40-bit string read from its end: sample 0 is the last ten bits (0x03,
    // 0xFF gives 1023) and sample 3 the first ten.
    const Case cases[] = {{{0x00, 0x00, 0x00, 0x03, 0xFF}, {1023, 0, 0, 0}},
                          {{0xFF, 0xC0, 0x00, 0x00, 0x00}, {0, 0, 0, 1023}}};
    for (const Case& c : cases) {
        // Two groups so the backward walk is exercised across groups.
        std::vector<uint8_t> buffer(16, 0);
        std::memcpy(buffer.data(), c.in, 5);
        std::memcpy(buffer.data() + 5, c.in, 5);
        // Ten packed bytes grow to sixteen in the same buffer. Walking forwards, the first group's
        // 8 output bytes would overwrite the second group's input at bytes 5 to 9.
        UnpackRaw10(buffer.data(), 0, 8, 1);
        const auto s = Samples(buffer, 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(s[i], c.out[i % 4]) << i;
    }
}

TEST(RawConversions, UnpackRaw12PairsAndTrailingBytes) {
    for (bool simd : {false, true}) {
        // 32 samples: 48 packed bytes, then a 4-byte stamp at the 16-byte boundary (48).
        std::vector<uint8_t> buffer(2 * 32 + 4, 0);
        for (int k = 0; k < 16; ++k) {
            // The middle byte is shared: its low half tops the first sample (0x3 and 0x21 give
            // 0x321), its high half ends the second (0x65 and 0x4 give 0x654).
            buffer[3 * k] = 0x21;
            buffer[3 * k + 1] = 0x43;
            buffer[3 * k + 2] = 0x65;
        }
        const uint8_t stamp[4] = {1, 2, 3, 4};
        std::memcpy(buffer.data() + 48, stamp, 4);
        UnpackRaw12(buffer.data(), 4, 32, 1, simd);
        const auto s = Samples(buffer, 32);
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(s[i], i % 2 == 0 ? 0x321 : 0x654) << i;
        // The 32 samples fill bytes 0 to 63 and so cover the stamp's old place at 48; it has to be
        // moved before they are written.
        EXPECT_EQ(std::memcmp(buffer.data() + 64, stamp, 4), 0);
    }
}

TEST(RawConversions, UnpackRaw10MovesTrailingBytesBehindSamples) {
    // 16 samples: 20 packed bytes, the stamp at 32 (20 rounded up to 16s), moved to 32 (2n) as well;
    // 64 samples: 80 packed bytes, stamp at 80 moved to 128.
    std::vector<uint8_t> buffer(2 * 64 + 3, 0);
    const uint8_t stamp[3] = {9, 8, 7};
    std::memcpy(buffer.data() + 80, stamp, 3);
    // The stamp's source at 80 lies inside the 128 bytes of output, so the order of move and
    // unpack matters here too.
    UnpackRaw10(buffer.data(), 3, 8, 8);
    EXPECT_EQ(std::memcmp(buffer.data() + 128, stamp, 3), 0);
}

TEST(RawConversions, DarkSubtractionLimits) {
    uint16_t s16[2] = {100, 100};
    // The dark values are signed. 100 + 5000 is held at 4095, the 12-bit maximum, and 100 - 200 at
    // 0 instead of wrapping round.
    const int32_t t[2] = {-5000, 200};
    SubtractDark16(2, 1, s16, t, 12);
    EXPECT_EQ(s16[0], 4095);
    EXPECT_EQ(s16[1], 0);
    uint8_t s8[3] = {100, 100, 100};
    const int32_t t8[3] = {-500, 200, 40};
    SubtractDark8(3, 1, s8, t8);
    EXPECT_EQ(s8[0], 255);
    EXPECT_EQ(s8[1], 0);
    EXPECT_EQ(s8[2], 60);
}

TEST(RawConversions, YuvDefectsUseColumnOrFourNeighbours) {
    const uint32_t width = 4;
    std::vector<uint8_t> frame(2 * width * 3, 0);
    // Pixels take two bytes, and only the first byte of each is looked at here.
    auto at = [&](int x, int y) -> uint8_t& { return frame[2 * x + 2 * width * y]; };
    at(1, 0) = 10, at(1, 2) = 30, at(1, 1) = 255;               // odd x: above and below
    at(2, 0) = 8, at(2, 2) = 16, at(1, 1) = 255, at(3, 1) = 4;  // even x: four neighbours
    DefectCacheEntry list;
    // Repairs run in list order and later ones see earlier results: (1, 1) becomes 20 first, then
    // (2, 1) averages 8, 16, 20 and 4 to 12. With the unrepaired 255 it would get 70.
    list.items = {{1, 1, {}, {}, 5}, {2, 1, {}, {}, 5}, {3, 1, {}, {}, 2}};
    list.count = 3;
    at(3, 1) = 4;
    PL_FixDefectsByTable(list, width, frame.data(), nullptr);
    EXPECT_EQ(at(1, 1), 20);
    EXPECT_EQ(at(2, 1), (8 + 16 + 20 + 4) / 4);
    EXPECT_EQ(at(3, 1), 4);  // other neighbour counts are skipped
}

TEST(RawConversions, Rgb888DefectsPerChannelWithRegionWidth) {
    // Row length comes from the region, 13 - 10 = 3 pixels or 9 bytes, not from the width of 100
    // passed to the call.
    const int32_t region[4] = {10, 0, 13, 3};  // addressing width 3
    std::vector<uint8_t> frame(3 * 3 * 3, 0);
    auto px = [&](int x, int y) { return frame.data() + 3 * x + 9 * y; };
    const uint8_t up[3] = {10, 20, 30}, down[3] = {30, 40, 50}, left[3] = {0, 0, 0}, right[3] = {40, 40, 40};
    std::memcpy(px(1, 0), up, 3);
    std::memcpy(px(1, 2), down, 3);
    std::memcpy(px(0, 1), left, 3);
    std::memcpy(px(2, 1), right, 3);
    DefectCacheEntry list;
    list.items = {{1, 1, {}, {}, 5}};
    list.count = 1;
    PL_FixDefectsRgb888(list, 100, frame.data(), region);
    // Averages of four neighbours per channel: (10 + 30 + 0 + 40) / 4 = 20 for the first, 100 / 4
    // = 25 for the second.
    EXPECT_EQ(px(1, 1)[0], 20);
    EXPECT_EQ(px(1, 1)[1], 25);
    EXPECT_EQ(px(1, 1)[2], 30);
    // Two listed neighbours: above and below.
    list.items = {{1, 1, {0, 0}, {-1, 1}, 2}};
    PL_FixDefectsRgb888(list, 100, frame.data(), region);
    EXPECT_EQ(px(1, 1)[0], 20);
    EXPECT_EQ(px(1, 1)[1], 30);
    EXPECT_EQ(px(1, 1)[2], 40);
}

}  // namespace
