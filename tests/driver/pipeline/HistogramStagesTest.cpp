// Display and full-depth histograms of finished pictures, and the blinking AE-rectangle display.
#include <gtest/gtest.h>

#include <vector>

#include "driver/pipeline/FrameJob.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/FrameStages.h"
#include "tests/driver/pipeline/PipelineFixture.h"

namespace {

// Builds a job that carries nothing but a finished picture, leaving the other buffers null. The
// initialiser goes by position, so it must follow the field order of FrameJob; neighbouring null
// pointers could hide a shift from the compiler. The picture is only pointed to and must outlive
// the job.
template <typename T>
FrameJob<T> PictureJob(Pipeline<T>& p, FrameShape shape, T* picture, int width, int height) {
    return FrameJob<T>{p, shape, nullptr, nullptr, nullptr, picture, nullptr, 1, false, 0, width, height, 0};
}

// The histogram callback below is a lambda without captures, so it hands its results to the test
// through these two variables. The counts are copied during the call, which spares the test from
// relying on the pointer afterwards.
std::vector<uint32_t> lastCounts;
uint32_t lastFlag = 0;

TEST(HistogramStages, TwelveBitMonoFillsTheTopDisplayBinAndTheFullDepthPlane) {
    const ModelInfo model = TestModel(ModelFlag::kMono);
    auto p = PL_New<uint16_t>(TestParams(model, 4, 2, 2, kGray16));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->bitDepth, 12);
    std::vector<uint16_t> picture = {4095, 4095, 15, 15, 4095, 15, 15, 15};
    uint32_t hist[4][256] = {};
    // The 256 display bins take the upper eight of twelve bits: 4095 / 16 falls in bin 255 and 15
    // / 16 in bin 0. 15 is the largest sample that still belongs to bin 0.
    HistogramBand(*p, true, 4, 2, picture.data(), hist);
    EXPECT_EQ(hist[0][255], 3u);
    EXPECT_EQ(hist[0][0], 5u);

    p->hist2Callback = [](const uint32_t* counts, uint32_t flag, void*) {
        lastCounts.assign(counts, counts + 4096);
        lastFlag = flag;
    };
    auto job = PictureJob<uint16_t>(*p, FrameShape::Mono, picture.data(), 4, 2);
    HistogramV2(job);
    EXPECT_EQ(lastFlag, 0x800Cu);
    ASSERT_EQ(lastCounts.size(), 4096u);
    EXPECT_EQ(lastCounts[4095], 3u);
    // At full depth the same samples keep a bin of their own instead of merging into bin 0.
    EXPECT_EQ(lastCounts[15], 5u);
}

TEST(HistogramStages, PureRedCountsInLuminanceBin76) {
    const ModelInfo model = TestModel();
    auto p = PL_New<uint8_t>(TestParams(model, 1, 1));
    ASSERT_NE(p, nullptr);
    uint8_t pixel[4] = {255, 0, 0, 0};
    // The pixel must be red in whichever sample order the pipeline uses, or the luminance weight
    // of blue would apply.
    if (p->bgr) std::swap(pixel[0], pixel[2]);
    uint32_t hist[4][256] = {};
    HistogramBand(*p, false, 1, 1, pixel, hist);
    // 0.299 x 255 = 76.2, which lands in bin 76. Plane 0 holds luminance and plane 1 red, while
    // the two planes after them count the zero samples.
    EXPECT_EQ(hist[0][76], 1u);
    EXPECT_EQ(hist[1][255], 1u);
    EXPECT_EQ(hist[2][0], 1u);
    EXPECT_EQ(hist[3][0], 1u);
}

TEST(HistogramStages, AeRectangleShowsUnchangedOnEveryFourthFrame) {
    const ModelInfo model = TestModel();
    auto p = PL_New<uint8_t>(TestParams(model, 10, 10));
    ASSERT_NE(p, nullptr);
    const int32_t rect[4] = {2, 2, 6, 6};
    std::copy(rect, rect + 4, p->aeRectPx);
    std::vector<uint8_t> original(zv::RowPitch8(10, 3) * 10, 40), picture = original;
    // The blink position lives in the pipeline and survives the new job made for each frame.
    // Frames 1, 5 and 9 show the picture unchanged, and the others invert the rectangle.
    for (int frame = 1; frame <= 9; ++frame) {
        // The inversion works in place, so without a fresh copy a second inversion would restore
        // the picture and look like an unchanged frame.
        picture = original;
        auto job = PictureJob<uint8_t>(*p, FrameShape::Rgb, picture.data(), 10, 10);
        AeRectDisplay(job);
        const bool unchanged = picture == original;
        EXPECT_EQ(unchanged, frame % 4 == 1) << frame;
        if (!unchanged) {
            EXPECT_EQ(picture[zv::RowPitch8(10, 3) * 5 + 3 * 3], 215) << frame;  // inside: 255 - 40
            EXPECT_EQ(picture[0], 40) << frame;                                  // outside
        }
    }
}

TEST(HistogramStages, AeRectangleOfTwelveBitPicturesStaysWithinTwelveBits) {
    const ModelInfo model = TestModel();
    auto p = PL_New<uint16_t>(TestParams(model, 4, 4, 2, kRgb48));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->bitDepth, 12);
    const int32_t rect[4] = {0, 0, 4, 4};
    std::copy(rect, rect + 4, p->aeRectPx);
    p->aeRectBlink = 1;  // the next frame blinks
    std::vector<uint16_t> picture(zv::RowPitch16(4, 3) * 4, 0);
    picture[0] = 4000;
    auto job = PictureJob<uint16_t>(*p, FrameShape::Rgb, picture.data(), 4, 4);
    AeRectDisplay(job);
    // Inversion is taken from the 12-bit maximum, not from 65535: 4095 - 4000 = 95, and 0 becomes
    // 4095.
    EXPECT_EQ(picture[0], 95);
    EXPECT_EQ(picture[1], 4095);
}

}  // namespace
