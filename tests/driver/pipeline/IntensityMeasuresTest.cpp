// Brightness measures of the automatic exposure on small frames.
#include "driver/pipeline/IntensityMeasures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zv {
namespace {

TEST(IntensityMeasures, RectanglesAreClippedAndCountedFromTheBottomRow) {
    // 640 x 480 frame, zero except the 20 x 20 top-left corner, which lies in the last memory rows.
    std::vector<uint8_t> frame(640 * 480, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            frame[(479 - y) * 640 + x] = 200;
    const int32_t corner[4] = {-10, -10, 20, 20};
    EXPECT_EQ(AvgIntensityByte(640, 480, corner, frame.data()), 200);
    const int32_t outside[4] = {700, 0, 800, 10};
    EXPECT_EQ(AvgIntensityByte(640, 480, outside, frame.data()), -1);
}

TEST(IntensityMeasures, DeepSamplesEndOnTheEightBitScale) {
    const int32_t all[4] = {0, 0, 4, 4};
    for (const auto& [sample, expected] : {std::pair<uint16_t, int32_t>{4095, 255}, {2048, 128}}) {
        const std::vector<uint16_t> frame(16, sample);
        EXPECT_EQ(AvgIntensityUshort(4, 4, all, 12, frame.data()), expected);
    }
}

TEST(IntensityMeasures, PeakMeanOfOnePercentIsTheBrightestSample) {
    std::vector<uint8_t> frame(100, 10);
    frame[57] = 250;
    std::vector<uint32_t> counts(256);
    const int32_t all[4] = {0, 0, 10, 10};
    EXPECT_EQ(PeakAverageIntensityByte(10, 10, all, 1, frame.data(), counts.data()), 250);
    EXPECT_EQ(PeakAverageIntensityByte(10, 10, all, 2, frame.data(), counts.data()), 130);
}

TEST(IntensityMeasures, VuyyReadsOnlyTheLumaInsideTheRectangle) {
    int32_t table[256];
    FillYuvIntensityTable(table);
    // One row of four pixels: groups V U Y0 Y1; pixel 1 (Y1 of the first group) is 235, the rest 16.
    const uint8_t row[8] = {128, 128, 16, 235, 128, 128, 16, 16};
    const int32_t second[4] = {1, 0, 2, 1};
    EXPECT_EQ(AvgIntensityYuv(4, 1, second, row, table, 6), 254);
    const int32_t third[4] = {2, 0, 3, 1};
    EXPECT_EQ(AvgIntensityYuv(4, 1, third, row, table, 6), 0);
    EXPECT_EQ(AvgIntensityYuv(4, 1, second, row, table, 5), 0);  // YUV411 is not measured
}

}  // namespace
}  // namespace zv

namespace {

// A frame of `pixelBytes` bytes of pixels followed by the device's red, green and blue sums.
std::vector<uint8_t> FrameWithSums(size_t pixelBytes, int64_t red, int64_t green, int64_t blue) {
    std::vector<uint8_t> frame(pixelBytes, 0x77);
    for (const int64_t sum : {red, green, blue})
        for (int i = 0; i < 8; ++i)
            frame.push_back(static_cast<uint8_t>(static_cast<uint64_t>(sum) >> (8 * i)));
    return frame;
}

}  // namespace

TEST(IntensityMeasures, DeviceSumsBehindThePixelsGiveTheLumaPerPixel) {
    constexpr int kSide = 4;
    const int32_t whole[4] = {0, 0, kSide, kSide};
    // 0.587 x 3200 + 0.299 x 1600 + 0.114 x 800 comes to 2447.99... in doubles: truncated, over 16 pixels.
    const std::vector<uint8_t> raw8 = FrameWithSums(16, 1600, 3200, 800);
    EXPECT_EQ(zv::GetAverageIntensityIsp(kSide, kSide, whole, 8, raw8.data(), 0), 152);
    const std::vector<uint8_t> rgb = FrameWithSums(48, 1600, 3200, 800);
    EXPECT_EQ(zv::GetAverageIntensityIsp(kSide, kSide, whole, 8, rgb.data(), 8), 152);
    // 16 RAW12PACK samples take 24 bytes, rounded up to 32.
    const std::vector<uint8_t> packed = FrameWithSums(32, 1600, 3200, 800);
    EXPECT_EQ(zv::GetAverageIntensityIsp(kSide, kSide, whole, 8, packed.data(), 12), 152);
    // Twelve-bit sums, two bytes a sample: scaled down by 16; a quarter of the area gives four times more.
    const std::vector<uint8_t> raw12 = FrameWithSums(32, 16 * 1600, 16 * 3200, 16 * 800);
    std::vector<uint16_t> samples(raw12.size() / 2 + 1);
    std::memcpy(samples.data(), raw12.data(), raw12.size());
    EXPECT_EQ(zv::GetAverageIntensityIsp(kSide, kSide, whole, 12, samples.data(), 2), 152);
    const int32_t quarter[4] = {-3, -3, 2, 2};
    EXPECT_EQ(zv::GetAverageIntensityIsp(kSide, kSide, quarter, 12, samples.data(), 2), 255)
        << "611, limited";
    const int32_t outside[4] = {5, 0, 9, 4};
    EXPECT_EQ(zv::GetAverageIntensityIsp(kSide, kSide, outside, 8, raw8.data(), 0), -1);
}
