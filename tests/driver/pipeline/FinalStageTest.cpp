// The unsharp mask, the threshold defect filter and vignetting: kernels and their frame-path stages.
#include <gtest/gtest.h>

#include <vector>

#include "PipelineFixture.h"
#include "driver/pipeline/FrameJob.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/FrameStages.h"
#include "driver/pipeline/calibration/DefectFilters.h"
#include "driver/pipeline/calibration/Vignetting.h"
#include "driver/pipeline/kernels/UnsharpKernels.h"

// Checks sharpening, defect replacement and vignetting on small synthetic frames whose right
// answers can be worked out by hand. The kernel tests pass raw sample buffers with explicit sizes,
// limits and pitches, while the stage tests build a pipeline from the fixture's model and run the
// same kind of work through a FrameJob or a band. The kernels write into the caller's buffer, so a
// test keeps or rebuilds its input before comparing. Samples that must stay as they were, such as
// padding, fourth samples and borders, are asserted along with the changed ones.
TEST(UnsharpMaskTest, AmountShiftsTheDifferenceBySevenBitsRoundingDown) {
    struct Case {
        int amount;
        int copy;
        int blurred;
        int threshold;
        int expected;
    };
    // The result is copy + ((copy - blurred) * amount >> 7), so 128 stands for full strength. The
    // shift rounds towards minus infinity: a difference of +1 at 64 vanishes while -1 still lowers
    // the sample. In the clamped row, 10 * 640 >> 7 is 50, and 300 becomes 255. The threshold is
    // exclusive: a difference of -10 against 10 changes nothing, while -11 passes and is applied
    // whole, giving 39.
    const Case cases[] = {
        {128, 50, 51, 0, 49},     // difference -1 at full amount lowers by 1
        {64, 50, 49, 0, 50},      // +1 x 64 >> 7 is 0
        {64, 50, 51, 0, 49},      // -1 x 64 >> 7 is -1
        {640, 250, 240, 0, 255},  // clamped to the largest sample
        {128, 50, 60, 10, 50},    // within the threshold: unchanged
        {128, 50, 61, 10, 39},
    };
    for (const Case& c : cases) {
        const uint8_t copy[4] = {static_cast<uint8_t>(c.copy), 0, 0, 0};
        const uint8_t blurred[4] = {static_cast<uint8_t>(c.blurred), 0, 0, 0};
        for (bool simd : {false, true}) {
            uint8_t frame[4] = {};
            zv::UsmMask8(copy, blurred, frame, 1, 1, 1, 1, c.amount, c.threshold, 255, simd);
            EXPECT_EQ(frame[0], c.expected) << c.amount << " " << c.copy << " " << c.blurred << " " << simd;
        }
    }
}

// The vector mask against the plain loop on noisy frames of odd widths, 1, 3 and 4 samples per pixel, 8 and
// 12 bits: the same bits, the row padding and the fourth samples untouched.
TEST(UnsharpMaskTest, VectorMaskGivesThePlainLoopsBits) {
    // A fixed seed makes the noise the same on each run. The low eight bits are dropped because
    // the low bits of a power-of-two congruential generator repeat with short periods.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // The argument serves to carry the sample type, which decltype recovers, so one body covers
    // both depths.
    const auto check = [&](auto zero, uint32_t maxValue) {
        using T = decltype(zero);
        for (int comp : {1, 3, 4})
            for (int width : {1, 5, 17, 37, 70}) {
                const int height = 3;
                const size_t size = zv::RowPitch<T>(width, comp) * height;
                std::vector<T> copy(size), blurred(size), frame(size);
                // The loop fills whole rows, padding included. The two inputs are reduced to the
                // legal range, 0 to 4095 for 12 bits, but frame keeps any bit pattern, so a stray
                // write to padding or a fourth sample is likely to show.
                for (size_t i = 0; i < size; ++i) {
                    copy[i] = static_cast<T>(next() % (maxValue + 1));
                    blurred[i] = static_cast<T>(next() % (maxValue + 1));
                    frame[i] = static_cast<T>(next());
                }
                for (int amount : {1, 64, 128, 640})
                    for (int threshold : {0, 10}) {
                        std::vector<T> plain = frame, vector = frame;
                        // Four-sample pixels are stepped over by 4 but sharpened in 3 channels.
                        const int channels = comp == 1 ? 1 : 3;
                        // The branch must be resolved at compile time: the calls depend on T, and
                        // the 8-bit kernel would not accept the 16-bit buffers if both branches
                        // were instantiated.
                        if constexpr (sizeof(T) == 1) {
                            zv::UsmMask8(copy.data(), blurred.data(), plain.data(), comp, channels, width,
                                         height, amount, threshold, maxValue, false);
                            zv::UsmMask8(copy.data(), blurred.data(), vector.data(), comp, channels, width,
                                         height, amount, threshold, maxValue, true);
                        } else {
                            zv::UsmMask16(copy.data(), blurred.data(), plain.data(), comp, channels, width,
                                          height, amount, threshold, maxValue, false);
                            zv::UsmMask16(copy.data(), blurred.data(), vector.data(), comp, channels, width,
                                          height, amount, threshold, maxValue, true);
                        }
                        ASSERT_EQ(plain, vector) << sizeof(T) << " " << comp << " " << width << " " << amount;
                        const size_t pitch = zv::RowPitch<T>(width, comp);
                        // Equality of the two results would still hold if both kernels wrote past
                        // the pixels, so the tail of the first row is also compared with the
                        // starting frame.
                        for (size_t i = static_cast<size_t>(width) * comp; i < pitch; ++i)
                            ASSERT_EQ(vector[i], frame[i]) << "padding " << i;
                        if (comp == 4) {
                            ASSERT_EQ(vector[3], frame[3]);
                        }
                    }
            }
    };
    check(uint8_t{}, 255);
    check(uint16_t{}, 4095);
}

TEST(UnsharpMaskTest, StageLeavesFlatFramesAndStrengthZeroAloneAndSharpensAnEdge) {
    const ModelInfo model = TestModel();
    const int w = 12, h = 6;
    auto p = PL_New<uint8_t>(TestParams(model, w, h));
    const size_t pitch = zv::RowPitch8(w, 3);
    std::vector<uint8_t> edge(pitch * h, 0);
    // Columns 0 to 5 hold 40 and columns 6 to 11 hold 200, a single vertical step with flat areas
    // on both sides.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                edge[pitch * y + 3 * x + c] = x < w / 2 ? 40 : 200;
    // The frame is taken by value, so the stage works on a private copy and edge can serve as
    // input again. The job holds bare pointers into that copy and must not outlive the call.
    // Strength and radius are set on each run because the pipeline is shared.
    const auto run = [&](std::vector<uint8_t> frame, uint32_t strength) {
        p->usmStrength = strength;
        p->usmRadius = 2;
        FrameJob<uint8_t> job{
            *p, FrameShape::Bayer, nullptr, frame.data(), nullptr, frame.data(), nullptr, 1, false, 0, w, h,
            0};
        UnsharpMask(job);
        return frame;
    };
    EXPECT_EQ(run(edge, 0), edge);
    const std::vector<uint8_t> flat(pitch * h, 77);
    // Blurring a constant gives the same constant, so the difference is zero and even a strength
    // of 500 has nothing to amplify.
    EXPECT_EQ(run(flat, 500), flat);
    const std::vector<uint8_t> sharp = run(edge, 100);
    // Next to the step the blur mixes both sides: column 5 has a blurred value above 40 and is
    // pushed lower, column 6 one below 200 and is pushed higher. Column 0 is far enough from the
    // step to keep 40.
    EXPECT_LT(sharp[3 * (w / 2 - 1)], 40);
    EXPECT_GT(sharp[3 * (w / 2)], 200);
    EXPECT_EQ(sharp[0], 40);
}

TEST(ThresholdFilterTest, IsolatedHotAndDeadSamplesTakeTheirNeighboursMedian) {
    struct Case {
        uint8_t centre;
        uint8_t dead;
        uint8_t hot;
        uint8_t expected;
    };
    // A limit of zero turns its side off, which is why 255 and 0 survive in the second and fourth
    // rows. The dead limit is not a plain difference: with 50, a centre of 0 is replaced although
    // it lies just 10 below its neighbours, while 12 among tens stays.
    const Case cases[] = {
        {255, 0, 50, 10}, {255, 0, 0, 255}, {0, 50, 0, 10}, {0, 0, 50, 0}, {12, 50, 50, 12}};
    for (const Case& c : cases) {
        const int w = 8, h = 8;
        std::vector<uint8_t> frame(w * h, 10);
        frame[4 * w + 4] = c.centre;
        zv::ThresholdFilter8(frame.data(), w, h, w, 1, 1, c.dead, c.hot);
        EXPECT_EQ(frame[4 * w + 4], c.expected) << int{c.centre} << " " << int{c.dead} << " " << int{c.hot};
    }
}

TEST(ThresholdFilterTest, FewNeighboursBordersAndTheFourthSample) {
    // Three rows: an inner pixel has its left and right neighbours only, their mean rounded down.
    std::vector<uint16_t> three(30, 0);
    // The pixel under test is column 2 of the middle row. Neighbours are taken two pixels away, so
    // those above and below would fall outside the three rows, leaving 11 and 14: 25 / 2 gives 12.
    three[10 + 0] = 11;
    three[10 + 2] = 1000;
    three[10 + 4] = 14;
    zv::ThresholdFilter16(three.data(), 10, 3, 10, 1, 1, 0, 50);
    EXPECT_EQ(three[12], 12);
    // 3 x 3: the inner pixel has no neighbour two pixels away and stays.
    std::vector<uint8_t> tiny(9, 10);
    tiny[4] = 255;
    zv::ThresholdFilter8(tiny.data(), 3, 3, 3, 1, 1, 50, 50);
    EXPECT_EQ(tiny[4], 255);
    // Four samples per pixel: the fourth never changes, nor does the border.
    const int w = 6, h = 6;
    std::vector<uint8_t> rgba(w * h * 4, 10);
    // Three outliers are planted: the fourth sample and the second sample of inner pixel (2, 2),
    // and the first sample of a pixel in the top row. The second sample has to drop to 10, which
    // shows that the filter was active when it left the other two alone.
    rgba[(2 * w + 2) * 4 + 3] = 255;
    rgba[(0 * w + 2) * 4 + 0] = 255;
    rgba[(2 * w + 2) * 4 + 1] = 255;
    zv::ThresholdFilter8(rgba.data(), w, h, w * 4, 4, 3, 0, 50);
    EXPECT_EQ(rgba[(2 * w + 2) * 4 + 3], 255);
    EXPECT_EQ(rgba[(0 * w + 2) * 4 + 0], 255);
    EXPECT_EQ(rgba[(2 * w + 2) * 4 + 1], 10);
}

TEST(VignettingTest, CurveAndMapOfTheFrameSize) {
    std::vector<int32_t> map;
    std::vector<double> curve;
    // The half-diagonal is sqrt(960² + 540²), about 1101.45, which rounds down to N = 1101. With
    // an amount of zero each gain must be exactly 1.
    BuildVignetTable(0.0, 0.125, 1920, 1080, map, curve);
    ASSERT_EQ(curve.size(), 1102u);  // N = 1101, and one entry for distance N
    for (double g : curve)
        EXPECT_EQ(g, 1.0);
    // The second argument is the share of N that keeps gain 1: 0.25 * 1101 is 275.25, so entry 275
    // is still neutral and 276 is the first to rise.
    BuildVignetTable(1.0, 0.25, 1920, 1080, map, curve);
    EXPECT_EQ(curve[275], 1.0);
    EXPECT_GT(curve[276], 1.0);
    BuildVignetTable(1.0, 0.0, 1920, 1080, map, curve);
    EXPECT_NEAR(curve[1100], 11.67, 0.01);
    // An even frame whose half-diagonal rounds down: the corner lies at distance N and has its entry.
    BuildVignetTable(-1.0, 0.0, 4, 2, map, curve);
    EXPECT_EQ(map[0], 2);
    ASSERT_EQ(curve.size(), 3u);
    EXPECT_LT(curve[2], 1.0);
}

TEST(VignettingTest, NeutralGainTakesGreyHundredToNinetyNineInColourAndGreyFrames) {
    const ModelInfo model = TestModel();
    for (uint32_t format : {kRgb24, kRgb32}) {
        auto p = PL_New<uint8_t>(TestParams(model, 4, 2, 0, format));
        p->settings.vignetAmount = 0;
        PL_SetVignet(*p, true);
        std::vector<uint8_t> frame(zv::RowPitch8(4, p->comp) * 2, 100);
        VignetteBand(*p, 4, 2, frame.data());
        // A gain of 1 is not an identity in this stage: 100 comes out as 99. The fourth sample of
        // a 32-bit pixel is skipped and keeps 100.
        for (size_t i = 0; i < frame.size(); ++i)
            EXPECT_EQ(frame[i], (p->comp == 4 && i % 4 == 3) ? 100 : 99) << i;
    }
    const ModelInfo mono = TestModel(ModelFlag::kMono);
    auto p = PL_New<uint16_t>(TestParams(mono, 4, 2, 2, kGray16));
    ASSERT_EQ(p->comp, 1);
    p->settings.vignetAmount = -1.0;
    PL_SetVignet(*p, true);
    std::vector<uint16_t> grey(zv::RowPitch16(4, 1) * 2, 1000);
    VignetteBand(*p, 4, 2, grey.data());
    // The bound is 999 because neutral gain already takes 1000 there, so a smaller value proves
    // real darkening. The centre of a 4 x 2 frame is column 2 of row 1, at distance 0.
    EXPECT_LT(grey[0], 999);                         // the corner darkened
    EXPECT_EQ(grey[zv::RowPitch16(4, 1) + 2], 999);  // the centre keeps gain 1
}
