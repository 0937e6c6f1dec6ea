// ToneColourTest.cpp - tests of the colour stage kernels: tone table, matrix, mono luma, YCbCr.
#include "driver/pipeline/tone/ToneColour.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "driver/core/CpuFeatures.h"
#include "driver/core/Log.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/tone/ColourMatrix.h"

namespace zv {
namespace {

// Pipeline tables of one sample width: luma weights, an identity tone table and the colour matrix tables.
template <typename T>
struct Tables {
    explicit Tables(uint8_t depth)
        : bitDepth(depth), wR(kSize), wG(kSize), wB(kSize), tone(size_t{1} << depth) {
        for (size_t v = 0; v < kSize; ++v) {
            wR[v] = 0.299 * v;
            wG[v] = 0.587 * v;
            wB[v] = 0.114 * v;
        }
        std::iota(tone.begin(), tone.end(), 0);
        SetMatrix(0, 128, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    }
    void SetMatrix(int hue, int saturation, const Matrix3& colour) {
        hueSat = HueSatMatrix(hue, saturation);
        matrix.assign(9 * kSize, 0);
        FillMatrixTables(CombineColourMatrix(hueSat, colour), bitDepth, matrix.data(), kSize);
    }
    static constexpr size_t kSize = MatrixTableStride<T>;
    uint8_t bitDepth;
    std::vector<double> wR, wG, wB;
    std::vector<T> tone;
    Matrix3 hueSat{};
    std::vector<int32_t> matrix;
};

template <typename T>
std::vector<T> RandomFrame(int width, int height, int comp, uint32_t max, uint32_t seed) {
    std::vector<T> frame(RowPitch<T>(width, comp) * height);
    std::mt19937 rng(seed);
    for (auto& v : frame)
        v = static_cast<T>(rng() % (max + 1));
    return frame;
}

TEST(ToneColour, NeutralSettingsLeaveTheFrameUnchanged) {
    Tables<uint8_t> t8(8);
    const auto original = RandomFrame<uint8_t>(7, 5, 3, 255, 1);
    auto frame = original;
    ToneColor8Bgr(false, t8.tone.data(), t8.matrix.data(), 7, 5, frame.data(), 0, 100, 0, 128, 0, 8, 3);
    EXPECT_EQ(frame, original);
    // The identity matrix through the matrix step returns every sample, pure white included.
    MatrixLut8Rgb(t8.tone.data(), t8.matrix.data(), 7, 5, frame.data(), 8, 3);
    EXPECT_EQ(frame, original);

    Tables<uint16_t> t16(12);
    auto deep = RandomFrame<uint16_t>(5, 3, 4, 4095, 2);
    deep[0] = deep[1] = deep[2] = 4095;
    const auto deepOriginal = deep;
    Matrix16Bgr(t16.matrix.data(), 5, 3, deep.data(), 12, 4);
    EXPECT_EQ(deep, deepOriginal);
    MatrixLut16Rgb(t16.tone.data(), t16.matrix.data(), 5, 3, deep.data(), 12, 4);
    EXPECT_EQ(deep, deepOriginal);
}

TEST(ToneColour, ToneAloneGoesThroughTheTable) {
    Tables<uint8_t> t8(8);
    for (int v = 0; v < 256; ++v)
        t8.tone[v] = static_cast<uint8_t>(255 - v);
    std::vector<uint8_t> frame = {10, 20, 30, 40, 0, 0, 0, 0};  // two pixels of 4 samples
    ToneColor8Rgb(false, t8.tone.data(), t8.matrix.data(), 2, 1, frame.data(), 5, 100, 0, 128, 0, 8, 4);
    EXPECT_EQ(frame, (std::vector<uint8_t>{245, 235, 225, 40, 255, 255, 255, 0}));
    // The curve alone leaves the tone inactive.
    ToneColor8Rgb(false, t8.tone.data(), t8.matrix.data(), 2, 1, frame.data(), 0, 100, 0, 128, 0, 8, 4);
    EXPECT_EQ(frame[0], 245);
}

// Deep samples through a table of exactly max + 1 random entries, with the vector kernels allowed: every row
// length up to 13 pixels (runs shorter and longer than the sixteen samples a step), samples at entry 0, at
// the last entry and past it.
TEST(ToneColour, DeepToneByGathersGivesThePlainLoopsSamples) {
    DetectCpuFeatures();
    const uint32_t saved = logFlags.exchange(USE_SIMD);
    for (uint8_t depth : {12, 16}) {
        const uint32_t max = MaxSample<uint16_t>(depth);
        std::vector<uint16_t> tone(size_t{max} + 1);
        std::mt19937 rng(depth);
        for (auto& v : tone)
            v = static_cast<uint16_t>(rng());
        for (int width = 1; width <= 13; ++width) {
            std::vector<uint16_t> frame =
                RandomFrame<uint16_t>(width, 2, 3, 65535, static_cast<uint32_t>(width));
            const size_t pitch = RowPitch<uint16_t>(width, 3);
            const auto samples = static_cast<size_t>(3 * width);
            frame[0] = 0;
            frame[1] = static_cast<uint16_t>(max);
            frame[pitch + samples - 1] = 65535;
            // Padding past each row's last pixel is not the kernel's to change.
            std::vector<uint16_t> expected = frame;
            for (size_t i = 0; i < frame.size(); ++i)
                if (i % pitch < samples) expected[i] = tone[std::min<uint32_t>(frame[i], max)];
            ToneOnly(tone.data(), width, 2, frame.data(), depth, 3);
            EXPECT_EQ(frame, expected) << "depth " << int{depth} << ", width " << width;
        }
    }
    logFlags = saved;
}

TEST(ToneColour, MatrixClampsNegativeSumsToZeroAndSwapsRedAndBlueByOrder) {
    Tables<uint8_t> t8(8);
    // Output red = input red - input blue; green and blue kept.
    t8.SetMatrix(0, 128, {1, 0, -1, 0, 1, 0, 0, 0, 1});
    std::vector<uint8_t> rgb = {50, 60, 200, 0};
    std::vector<uint8_t> bgr = {200, 60, 50, 0};
    ToneColor8Rgb(true, t8.tone.data(), t8.matrix.data(), 1, 1, rgb.data(), 0, 100, 0, 128, 0, 8, 3);
    ToneColor8Bgr(true, t8.tone.data(), t8.matrix.data(), 1, 1, bgr.data(), 0, 100, 0, 128, 0, 8, 3);
    EXPECT_EQ(rgb, (std::vector<uint8_t>{0, 60, 200, 0}));
    EXPECT_EQ(bgr, (std::vector<uint8_t>{200, 60, 0, 0}));
}

TEST(ToneColour, IspCamerasApplyOnlyWhatTheCpuLutFlagAsks) {
    Tables<uint16_t> t16(10);
    for (size_t v = 0; v < t16.tone.size(); ++v)
        t16.tone[v] = static_cast<uint16_t>(v / 2);
    const auto original = RandomFrame<uint16_t>(6, 4, 3, 1023, 3);
    auto frame = original;
    ToneColorIsp16Bgr(false, false, 6, 4, frame.data(), t16.wR.data(), t16.wG.data(), t16.wB.data(),
                      t16.tone.data(), 10, 3);
    EXPECT_EQ(frame, original);
    ToneColorIsp16Bgr(false, true, 6, 4, frame.data(), t16.wR.data(), t16.wG.data(), t16.wB.data(),
                      t16.tone.data(), 10, 3);
    EXPECT_EQ(frame[0], original[0] / 2);

    // Monochrome: the luma (10 x 0.299 + 200 x 0.587 + 30 x 0.114 = 123.81) in all three, toned or not.
    std::vector<uint16_t> px = {30, 200, 10, 30, 200, 10};
    ToneColorIsp16Bgr(true, false, 1, 1, px.data(), t16.wR.data(), t16.wG.data(), t16.wB.data(),
                      t16.tone.data(), 10, 3);
    ToneColorIsp16Bgr(true, true, 1, 1, px.data() + 3, t16.wR.data(), t16.wG.data(), t16.wB.data(),
                      t16.tone.data(), 10, 3);
    EXPECT_EQ(px, (std::vector<uint16_t>{123, 123, 123, 61, 61, 61}));
}

TEST(ToneColour, MonoLumaScalesByTheHueRowAwayFromNeutral) {
    Tables<uint8_t> t8(8);
    std::vector<uint8_t> frame = {10, 200, 30, 0, 0, 0, 0, 0};  // RGB, then black
    const double neutralRow[3] = {1, 0, 0};
    auto neutral = frame;
    MonoLuma8Rgb(0, 128, 2, 1, neutral.data(), t8.wR.data(), t8.wG.data(), t8.wB.data(), neutralRow,
                 t8.tone.data(), 8, 3);
    EXPECT_EQ(neutral, (std::vector<uint8_t>{123, 123, 123, 0, 0, 0, 0, 0}));

    const double row[3] = {1.2, 0.3, 0.1};  // sum 1.6: 123 x 1.6 = 196.8
    MonoLuma8Rgb(30, 128, 2, 1, frame.data(), t8.wR.data(), t8.wG.data(), t8.wB.data(), row, t8.tone.data(),
                 8, 3);
    EXPECT_EQ(frame, (std::vector<uint8_t>{196, 196, 196, 0, 0, 0, 0, 0}));
}

TEST(ToneColour, YCbCrOfBlackAndWhite) {
    uint8_t y, cb, cr;
    RgbToYCbCr8(0, 0, 0, &y, &cb, &cr, 8);
    EXPECT_EQ(y, 16);
    EXPECT_EQ(cb, 128);
    EXPECT_EQ(cr, 128);
    RgbToYCbCr8(255, 255, 255, &y, &cb, &cr, 8);
    EXPECT_EQ(y, 235);
    EXPECT_EQ(cb, 128);
    EXPECT_EQ(cr, 128);
    uint16_t y16, cb16, cr16;
    RgbToYCbCr16(0, 0, 0, &y16, &cb16, &cr16, 16);
    EXPECT_EQ(y16, 16 * 257);
    EXPECT_EQ(cb16, 128 * 257);
}

// The demosaic's fixed-point Y, Cb, Cr against the double form: never more than one level apart, equal for
// nearly every triple (so no coefficient or offset is off by a level throughout), exact at black, white and
// grey. Every 8-bit triple; random triples of 12- and 16-bit depths.
TEST(ToneColour, FixedPointYCbCrStaysWithinOneLevelOfTheDoubleForm) {
    const auto check = [](auto zero, uint8_t depth, auto triples) {
        using T = decltype(zero);
        const int max = static_cast<int>(MaxSample<T>(depth));
        const int k = max / 255;
        size_t differing = 0, values = 0;
        // The first colour off by more than one level; the check stays out of the loop over millions.
        std::optional<std::array<int, 4>> far;
        triples([&](int r, int g, int b) {
            T plain[3];
            if constexpr (sizeof(T) == 1) {
                RgbToYCbCr8(r, g, b, &plain[0], &plain[1], &plain[2], depth);
            } else {
                RgbToYCbCr16(r, g, b, &plain[0], &plain[1], &plain[2], depth);
            }
            for (int s = 0; s < 3; ++s) {
                const int fixed = YCbCrFixedValue<T>(s, r, g, b, k, max);
                if (std::abs(fixed - int{plain[s]}) > 1 && !far) far = std::array<int, 4>{r, g, b, s};
                differing += fixed != plain[s];
                ++values;
            }
        });
        ASSERT_FALSE(far) << (*far)[0] << " " << (*far)[1] << " " << (*far)[2] << " row " << (*far)[3];
        EXPECT_LT(differing * 100, values) << int{depth} << "-bit: " << differing << " of " << values;
        for (const int v : {0, max / 2, max}) {
            EXPECT_EQ(YCbCrFixedValue<T>(1, v, v, v, k, max), 128 * k);
            EXPECT_EQ(YCbCrFixedValue<T>(2, v, v, v, k, max), 128 * k);
        }
        EXPECT_EQ(YCbCrFixedValue<T>(0, 0, 0, 0, k, max), 16 * k);
    };
    check(uint8_t{}, 8, [](const auto& visit) {
        for (int r = 0; r < 256; ++r)
            for (int g = 0; g < 256; ++g)
                for (int b = 0; b < 256; ++b)
                    visit(r, g, b);
    });
    std::mt19937 rng(9);
    for (const uint8_t depth : {12, 16}) {
        const int max = (1 << depth) - 1;
        check(uint16_t{}, depth, [&](const auto& visit) {
            for (int i = 0; i < 1000000; ++i)
                visit(static_cast<int>(rng() % (max + 1)), static_cast<int>(rng() % (max + 1)),
                      static_cast<int>(rng() % (max + 1)));
        });
    }
}

}  // namespace
}  // namespace zv
