// LutSpecTest.cpp - tests of the prepared table lookups: results, sample order, reuse, refusals.
#include "driver/pipeline/tone/LutSpec.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/tone/ToneColour.h"

namespace {

// The seed comes from the frame size, so each size repeats its own content. Row padding is filled
// with random values too, which lets a comparison of whole buffers notice a change there. The
// maximum must stay below the largest uint32_t, or max + 1 would wrap to a zero divisor.
template <typename T>
std::vector<T> RandomFrame(int width, int height, int comp, uint32_t max) {
    std::vector<T> frame(zv::RowPitch<T>(width, comp) * height);
    std::mt19937 rng(width * 7 + height);
    for (auto& v : frame)
        v = static_cast<T>(rng() % (max + 1));
    return frame;
}

TEST(LutSpec, SharedTableGivesTheOwnLoopsResult) {
    std::vector<uint8_t> tone(256);
    // Since 7 is odd, the 256 results are all different, and a lookup of the wrong entry cannot
    // pass by chance.
    for (int v = 0; v < 256; ++v)
        tone[v] = static_cast<uint8_t>((v * 7 + 3) & 255);
    // 13 pixels of three samples take 39 bytes, so each row ends in a padding byte and the row
    // step matters.
    auto prepared = RandomFrame<uint8_t>(13, 5, 3, 255);
    auto own = prepared;
    const auto spec = MakeLutSpec8Shared(tone.data(), 3, 1, 13, 5);
    // The assertion has to come first, because a refused request gives an empty result that must
    // not be dereferenced.
    ASSERT_TRUE(spec);
    ApplyLutSpec8(*spec, prepared.data(), zv::RowPitch8(13, 3));
    zv::ToneOnly(tone.data(), 13, 5, own.data(), 8, 3);
    EXPECT_EQ(prepared, own);

    std::vector<uint16_t> tone16(4096);
    for (int v = 0; v < 4096; ++v)
        tone16[v] = static_cast<uint16_t>(4095 - v);
    auto deep = RandomFrame<uint16_t>(9, 4, 3, 4095);
    auto deepOwn = deep;
    const auto spec16 = MakeLutSpec16Shared(tone16.data(), 4096, 3, 1, 9, 4);
    ASSERT_TRUE(spec16);
    ApplyLutSpec16(*spec16, deep.data(), zv::RowPitch16(9, 3));
    zv::ToneOnly(tone16.data(), 9, 4, deepOwn.data(), 12, 3);
    EXPECT_EQ(deep, deepOwn);
}

TEST(LutSpec, ThreeTablesInSampleOrderAndTheFourthSampleKept) {
    std::vector<uint16_t> a(1024), b(1024), c(1024);
    for (int v = 0; v < 1024; ++v) {
        a[v] = static_cast<uint16_t>(v / 2);
        b[v] = static_cast<uint16_t>(1023 - v);
        c[v] = 7;
    }
    // Two pixels of four samples: 100 / 2 = 50, 1023 - 200 = 823, and the third table always gives
    // 7. 1000 and 555 sit in the fourth place and stay as they are.
    std::vector<uint16_t> frame = {100, 200, 300, 1000, 1024, 0, 0, 555};
    const auto spec = MakeLutSpec16Rgb(a.data(), b.data(), c.data(), 1024, 4, 3, 2, 1);
    ASSERT_TRUE(spec);
    ApplyLutSpec16(*spec, frame.data(), 8);
    // A sample at or above the level count keeps its value.
    EXPECT_EQ(frame, (std::vector<uint16_t>{50, 823, 7, 1000, 1024, 1023, 7, 555}));
}

TEST(LutSpec, KeyAndRowWidthDecideReuse) {
    std::vector<uint8_t> table(256, 1);
    const auto spec = MakeLutSpec8C1(table.data(), 5, 640, 480);
    ASSERT_TRUE(spec);
    // A prepared lookup fits only while both the key and the row width match; the height is not
    // asked for.
    EXPECT_TRUE(spec->Serves(5, 640));
    EXPECT_FALSE(spec->Serves(6, 640));
    EXPECT_FALSE(spec->Serves(5, 320));
}

TEST(LutSpec, UnpreparableRequestsGiveNothing) {
    std::vector<uint8_t> table(256);
    std::vector<uint16_t> table16(16);
    // The three refusals come from two samples a pixel, a width of zero and a level count of zero.
    EXPECT_FALSE(MakeLutSpec8Shared(table.data(), 2, 0, 10, 10));
    EXPECT_FALSE(MakeLutSpec8Rgb(table.data(), table.data(), table.data(), 3, 0, 0, 10));
    EXPECT_FALSE(MakeLutSpec16C1(table16.data(), 0, 0, 10, 10));
}

}  // namespace
