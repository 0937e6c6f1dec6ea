// Packed 4:2:2 conversion against OpenCV's, byte orders of both layouts and odd sample counts.
#include "driver/pipeline/kernels/YuvConverters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <opencv2/imgproc.hpp>
#include <random>
#include <vector>

namespace zv {
namespace {

// A UYVY frame as the VUYY layout holds it: V U Y1 Y0 per group.
std::vector<uint8_t> UyvyAsVuyy(const std::vector<uint8_t>& uyvy) {
    std::vector<uint8_t> vuyy(uyvy.size());
    for (size_t i = 0; i + 3 < uyvy.size(); i += 4) {
        vuyy[i] = uyvy[i + 2];
        vuyy[i + 1] = uyvy[i];
        vuyy[i + 2] = uyvy[i + 3];
        vuyy[i + 3] = uyvy[i + 1];
    }
    return vuyy;
}

TEST(YuvConverters, BothLayoutsMatchOpenCvWithRedFromVAndBlueFromU) {
    constexpr int kW = 64, kH = 16;
    std::mt19937 random(7);
    // Video-range samples: below 16 the reference clips luma before scaling, which the tables do not.
    std::uniform_int_distribution<int> luma(16, 235), chroma(16, 240);
    std::vector<uint8_t> uyvy(kW * kH * 2);
    for (size_t i = 0; i < uyvy.size(); ++i)
        uyvy[i] = static_cast<uint8_t>(i % 2 ? luma(random) : chroma(random));
    cv::Mat reference;
    cv::cvtColor(cv::Mat(kH, kW, CV_8UC2, uyvy.data()), reference, cv::COLOR_YUV2RGB_UYVY);
    std::vector<uint8_t> fromUyvy(kW * kH * 3), fromVuyy(kW * kH * 3);
    UyvyToRgb24(uyvy.data(), fromUyvy.data(), kW, kH);
    VuyyToRgb24(UyvyAsVuyy(uyvy).data(), fromVuyy.data(), kW, kH);
    // Each table term is truncated: red and blue sum two of them, green three.
    int worst[3] = {};
    for (size_t i = 0; i < fromUyvy.size(); ++i)
        worst[i % 3] = std::max(worst[i % 3], std::abs(int{fromUyvy[i]} - int{reference.data[i]}));
    EXPECT_LE(worst[0], 2);
    EXPECT_LE(worst[1], 3);
    EXPECT_LE(worst[2], 2);
    EXPECT_EQ(fromVuyy, fromUyvy);

    // Pure chroma: V high gives red, U high gives blue.
    const uint8_t redGroup[4] = {128, 128, 240, 128};  // U Y V Y
    const uint8_t blueGroup[4] = {240, 128, 128, 128};
    uint8_t red[6], blue[6];
    UyvyToRgb24(redGroup, red, 2, 1);
    UyvyToRgb24(blueGroup, blue, 2, 1);
    EXPECT_GT(red[0], red[2] + 100);
    EXPECT_GT(blue[2], blue[0] + 100);
}

TEST(YuvConverters, BlackAndWhiteAndOddSampleCounts) {
    const uint8_t group[4] = {128, 16, 128, 235};
    uint8_t out[6] = {};
    UyvyToRgb24(group, out, 2, 1);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{0, 0, 0, 254, 254, 254}));

    // 3 x 3 samples: four groups, the ninth pixel is left as it was.
    const std::vector<uint8_t> source(18, 128);
    std::vector<uint8_t> picture(27, 7);
    VuyyToRgb24(source.data(), picture.data(), 3, 3);
    EXPECT_NE(picture[23], 7);
    EXPECT_EQ(std::vector<uint8_t>(picture.begin() + 24, picture.end()), (std::vector<uint8_t>{7, 7, 7}));
    VuyyToRgb24(source.data(), picture.data(), 1, 1);  // no whole group: nothing
}

}  // namespace
}  // namespace zv
