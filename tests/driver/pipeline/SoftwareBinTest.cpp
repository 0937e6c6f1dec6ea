// SoftwareBinTest.cpp - tests of software binning: sizes, colour phase, methods, leftovers.
#include "driver/pipeline/SoftwareBin.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "driver/core/CpuFeatures.h"
#include "driver/pipeline/BandWorkers.h"
#include "driver/pipeline/kernels/BinRows.h"

namespace {

constexpr uint8_t kRaw8 = 0, kRaw12 = 2, kYuv411 = 5, kRgb888 = 8, kRaw12Pack = 12;

TEST(SoftwareBin, SizeRuleRoundsDownToEven) {
    EXPECT_EQ(SoftBinSize(10, 2), 4u);
    EXPECT_EQ(SoftBinSize(9, 3), 2u);
    EXPECT_EQ(SoftBinSize(7, 2), 2u);
    EXPECT_EQ(SoftBinSize(3, 2), 0u);
}

TEST(SoftwareBin, MosaicBlocksKeepTheColourPhase) {
    // f = 2 on an 8 x 4 colour frame: sample value = row * 16 + column, so each block's members are known.
    std::vector<uint16_t> frame(8 * 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            frame[r * 8 + c] = static_cast<uint16_t>(r * 16 + c);
    auto v = [](int r, int c) { return r * 16 + c; };
    SoftwareBin(frame.data(), 8, 4, 2, SOFTBIN_ADD_NOCLAMP, kRaw12, true);
    EXPECT_EQ(frame[0], v(0, 0) + v(0, 2) + v(2, 0) + v(2, 2));
    EXPECT_EQ(frame[1], v(0, 1) + v(0, 3) + v(2, 1) + v(2, 3));
    EXPECT_EQ(frame[2], v(0, 4) + v(0, 6) + v(2, 4) + v(2, 6));
    EXPECT_EQ(frame[4 + 0], v(1, 0) + v(1, 2) + v(3, 0) + v(3, 2));
    EXPECT_EQ(frame[4 + 1], v(1, 1) + v(1, 3) + v(3, 1) + v(3, 3));
    // Behind the 4 x 2 output the old samples stay.
    EXPECT_EQ(frame[8], v(1, 0));
}

TEST(SoftwareBin, MonochromeBlocksAreSquare) {
    std::vector<uint8_t> frame = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    SoftwareBin(frame.data(), 4, 4, 2, SOFTBIN_ADD, kRaw8, false);
    EXPECT_EQ(frame[0], 10);
}

TEST(SoftwareBin, MethodsOnOneBlock) {
    struct Case {
        uint8_t format;
        uint8_t method;
        std::vector<int> block;  // the four samples of output (0, 0) in a mono 4 x 4 frame
        int expected;
    };
    const Case cases[] = {
        {kRaw12, SOFTBIN_ADD, {4000, 4000, 4000, 4000}, 4095},
        {kRaw12, SOFTBIN_ADD_NOCLAMP, {4000, 4000, 4000, 4000}, 16000},
        {kRaw12Pack, SOFTBIN_ADD, {4000, 4000, 4000, 4000}, 4095},
        {kRaw8, SOFTBIN_ADD_NOCLAMP, {100, 100, 50, 50}, 44},
        {kRaw8, SOFTBIN_ADD, {100, 100, 50, 50}, 255},
        {kRaw8, SOFTBIN_AVERAGE, {100, 100, 50, 50}, 75},
        {kRaw8, 0xC0, {100, 100, 50, 50}, 75},
        {kRaw8, 0x10, {100, 100, 50, 50}, 75},
    };
    for (const Case& c : cases) {
        const int at[4] = {0, 1, 4, 5};
        if (c.format == kRaw8) {
            std::vector<uint8_t> frame(16, 0);
            for (int i = 0; i < 4; ++i)
                frame[at[i]] = static_cast<uint8_t>(c.block[i]);
            SoftwareBin(frame.data(), 4, 4, 2, c.method, c.format, false);
            EXPECT_EQ(frame[0], c.expected) << int(c.method);
        } else {
            std::vector<uint16_t> frame(16, 0);
            for (int i = 0; i < 4; ++i)
                frame[at[i]] = static_cast<uint16_t>(c.block[i]);
            SoftwareBin(frame.data(), 4, 4, 2, c.method, c.format, false);
            EXPECT_EQ(frame[0], c.expected) << int(c.method);
        }
    }
}

TEST(SoftwareBin, AverageOfNineDropsTheFraction) {
    std::vector<uint8_t> frame(36, 0);
    frame[0] = 9, frame[1] = 8;  // block (0,0) of a mono 6 x 6 frame sums to 17
    SoftwareBin(frame.data(), 6, 6, 3, SOFTBIN_AVERAGE, kRaw8, false);
    EXPECT_EQ(frame[0], 1);
}

TEST(SoftwareBin, RgbChannelsNeverMix) {
    std::vector<uint8_t> frame(4 * 4 * 3, 0);
    const uint8_t pixels[4][3] = {{10, 20, 30}, {10, 20, 30}, {10, 20, 30}, {13, 20, 31}};
    const int at[4] = {0, 1, 4, 5};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            frame[3 * at[i] + c] = pixels[i][c];
    SoftwareBin(frame.data(), 4, 4, 2, SOFTBIN_AVERAGE, kRgb888, true);
    EXPECT_EQ(frame[0], 10);
    EXPECT_EQ(frame[1], 20);
    EXPECT_EQ(frame[2], 30);
}

TEST(SoftwareBin, SmallFramesOtherFormatsAndFactorsLeaveTheBuffer) {
    std::vector<uint8_t> frame(64);
    std::iota(frame.begin(), frame.end(), 1);
    const auto original = frame;
    SoftwareBin(frame.data(), 3, 3, 2, SOFTBIN_ADD, kRaw8, true);  // narrower than 2f
    SoftwareBin(frame.data(), 8, 8, 2, SOFTBIN_ADD, kYuv411, true);
    SoftwareBin(frame.data(), 8, 8, 9, SOFTBIN_ADD, kRaw8, true);
    SoftwareBin(frame.data(), 8, 8, 1, SOFTBIN_ADD, kRaw8, true);
    EXPECT_EQ(frame, original);
}

// Every input sample of the binned area belongs to exactly one block; samples in the remainders to none.
TEST(SoftwareBin, EachSampleFeedsExactlyOneOutput) {
    const uint32_t width = 19, height = 17;
    for (uint8_t f = 2; f <= 8; ++f) {
        const uint32_t outW = SoftBinSize(width, f), outH = SoftBinSize(height, f);
        for (int layout = 0; layout < 3; ++layout) {
            const uint32_t channels = layout == 2 ? 3 : 1;
            for (uint32_t pos = 0; pos < width * height * channels; pos += 7) {
                std::vector<uint8_t> frame(width * height * channels, 0);
                frame[pos] = 1;
                if (layout == 2) {
                    SoftwareBin(frame.data(), width, height, f, SOFTBIN_ADD_NOCLAMP, kRgb888, true);
                } else {
                    SoftwareBin(frame.data(), width, height, f, SOFTBIN_ADD_NOCLAMP, kRaw8, layout == 0);
                }
                const uint32_t x = pos / channels % width, y = pos / channels / width;
                const bool inside = x < f * outW && y < f * outH;
                const int sum = std::accumulate(frame.begin(), frame.begin() + outW * outH * channels, 0);
                EXPECT_EQ(sum, inside ? 1 : 0) << "f " << int(f) << " layout " << layout << " pos " << pos;
            }
        }
    }
}

// Binning in place on three band workers, which take pieces of rows while earlier pieces still read, gives
// the bytes of one thread, for every factor and layout, on a frame of odd size whose remainders keep their
// old samples.
TEST(SoftwareBin, BandWorkersEqualOneThread) {
    BandWorkers band;
    ASSERT_EQ(band.Start(3), 3u);
    const zv::RowSplit split = [&band](int rows, const std::function<void(int, int)>& body) {
        band.DispatchRange(static_cast<uint32_t>(rows), [&body](uint32_t first, uint32_t n, uint32_t) {
            body(static_cast<int>(first), static_cast<int>(first + n));
        });
    };
    const uint32_t width = 517, height = 389;
    std::mt19937 rng(11);
    for (uint8_t f = 2; f <= 8; ++f) {
        for (int layout = 0; layout < 3; ++layout) {
            const uint32_t channels = layout == 2 ? 3 : 1;
            std::vector<uint16_t> source(width * height * channels);
            for (auto& v : source)
                v = static_cast<uint16_t>(rng() & 4095);
            std::vector<uint16_t> one = source, banded = source;
            if (layout == 2) {
                std::vector<uint8_t> one8(source.begin(), source.end()), banded8(one8);
                SoftwareBin(one8.data(), width, height, f, SOFTBIN_AVERAGE, kRgb888, true);
                SoftwareBin(banded8.data(), width, height, f, SOFTBIN_AVERAGE, kRgb888, true, split);
                EXPECT_EQ(banded8, one8) << "f " << int(f) << " RGB888";
                continue;
            }
            SoftwareBin(one.data(), width, height, f, SOFTBIN_ADD, kRaw12, layout == 0);
            SoftwareBin(banded.data(), width, height, f, SOFTBIN_ADD, kRaw12, layout == 0, split);
            EXPECT_EQ(banded, one) << "f " << int(f) << " layout " << layout;
        }
    }
}

// The vector rows of 2 x 2 RGB888 bins give the plain loop's bytes for every method, in place, on widths
// around their blocks of 8 output pixels (with the rest of each row left to the plain loop), odd sizes, one-
// and two-row outputs, and on band workers; the bytes behind the output keep their contents.
TEST(SoftwareBin, VectorRgbRowsEqualThePlainLoop) {
    DetectCpuFeatures();
    if (!cpuHasSsse3) GTEST_SKIP() << "no SSSE3";
    BandWorkers band;
    ASSERT_EQ(band.Start(3), 3u);
    const zv::RowSplit split = [&band](int rows, const std::function<void(int, int)>& body) {
        band.DispatchRange(static_cast<uint32_t>(rows), [&body](uint32_t first, uint32_t n, uint32_t) {
            body(static_cast<int>(first), static_cast<int>(first + n));
        });
    };
    std::mt19937 rng(5);
    const uint32_t sizes[][2] = {{4, 4},  {15, 5}, {16, 4}, {17, 7},   {32, 2},
                                 {33, 6}, {48, 9}, {63, 3}, {517, 389}};
    for (const auto& size : sizes) {
        const uint32_t width = size[0], height = size[1];
        for (uint8_t method : {SOFTBIN_ADD, SOFTBIN_ADD_NOCLAMP, SOFTBIN_AVERAGE}) {
            std::vector<uint8_t> source(size_t{width} * height * 3);
            for (auto& v : source)
                v = static_cast<uint8_t>(rng());
            std::vector<uint8_t> plain = source, vector = source, banded = source;
            SoftwareBinRgb888(plain.data(), width, height, 2, method);
            SoftwareBinRgb888(vector.data(), width, height, 2, method, {}, true);
            SoftwareBinRgb888(banded.data(), width, height, 2, method, split, true);
            EXPECT_EQ(vector, plain) << width << " x " << height << ", method " << int(method);
            EXPECT_EQ(banded, plain) << width << " x " << height << ", method " << int(method);
        }
    }
}

// Each vector row the processor has, called on its own, gives the plain loop's bytes for every pixel it
// says it wrote, so the narrower row stays checked on a processor that bins with the wider one.
TEST(SoftwareBin, EachVectorRowEqualsThePlainLoop) {
    DetectCpuFeatures();
    using RowKernel = uint32_t (*)(const uint8_t*, const uint8_t*, uint8_t*, uint32_t, zv::BinCombine);
    std::vector<RowKernel> kernels;
    if (cpuHasSsse3) kernels.push_back(zv::Bin2Rgb24RowSsse3);
    if (cpuHasAvx2) kernels.push_back(zv::Bin2Rgb24RowAvx2);
    if (kernels.empty()) GTEST_SKIP() << "no vector rows";
    const std::pair<uint8_t, zv::BinCombine> methods[] = {{SOFTBIN_ADD, zv::BinCombine::Clamp},
                                                          {SOFTBIN_ADD_NOCLAMP, zv::BinCombine::Wrap},
                                                          {SOFTBIN_AVERAGE, zv::BinCombine::Average}};
    std::mt19937 rng(7);
    for (const uint32_t width : {16u, 32u, 34u, 64u, 98u}) {
        // Four rows, as binning rounds its output to whole pairs of rows; the kernels bin the first two.
        std::vector<uint8_t> rows(size_t{width} * 4 * 3);
        for (auto& v : rows)
            v = static_cast<uint8_t>(rng());
        const uint32_t outW = SoftBinSize(width, 2);
        for (const auto& [method, combine] : methods) {
            std::vector<uint8_t> plain = rows;
            SoftwareBinRgb888(plain.data(), width, 4, 2, method);
            for (RowKernel kernel : kernels) {
                std::vector<uint8_t> out(size_t{outW} * 3);
                const uint32_t done =
                    kernel(rows.data(), rows.data() + size_t{width} * 3, out.data(), outW, combine);
                EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + done * 3),
                          std::vector<uint8_t>(plain.begin(), plain.begin() + done * 3))
                    << "width " << width << ", method " << int(method);
            }
        }
    }
}

}  // namespace
