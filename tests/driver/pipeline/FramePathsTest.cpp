// FramePathsTest.cpp - tests of the frame paths: stage order, hooks, histograms, interrupts, bands.
#include "driver/pipeline/FramePaths.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "PipelineFixture.h"
#include "driver/pipeline/ExposureSetters.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/tone/ToneTables.h"

namespace {

// The tests hand its address to the pipeline as callback context, so it must outlive the calls
// that report into it. Codes and counts add up over frames because nothing resets them, while
// width and height keep only the latest report.
struct HookLog {
    std::vector<uint32_t> codes;
    int32_t width = 0;
    int32_t height = 0;
    int histograms = 0;
};

// The cast back from void* is unchecked, so processContext must point to a HookLog whenever this
// is installed as processCallback.
void Record(uint32_t code, uint32_t, uint32_t, int32_t width, int32_t height, void*, uint32_t,
            void* context) {
    auto* log = static_cast<HookLog*>(context);
    log->codes.push_back(code);
    log->width = width;
    log->height = height;
}

// Only the number of calls matters to the histogram test, so the four arrays are ignored.
void CountHistogram(const float*, const float*, const float*, const float*, void* context) {
    ++static_cast<HookLog*>(context)->histograms;
}

// The standard fixes the output of std::mt19937 for a given seed, so a failure can be repeated
// with the same bytes. The cast keeps the low eight bits of each 32-bit draw.
std::vector<uint8_t> RandomRaw(size_t samples, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> raw(samples);
    for (auto& v : raw)
        v = static_cast<uint8_t>(rng());
    return raw;
}

}  // namespace

TEST(FramePathsTest, WithoutOutputOnlyTheRawStagesRunAndTheHookSeesBothPoints) {
    const ModelInfo model = TestModel();
    auto p = PL_New<uint8_t>(TestParams(model, 8, 6));
    HookLog log;
    p->processCallback = Record;
    p->processContext = &log;
    std::vector<uint8_t> raw(48, 100);
    // Both picture pointers are null, which leaves only the raw stages to report.
    EXPECT_EQ(PL_ProcessFrame(*p, raw.data(), nullptr, nullptr, 1, false, 0), 0);
    // Comparing the whole vector pins the order as well as the set: a repeated, missing or swapped
    // code fails.
    EXPECT_EQ(log.codes, (std::vector<uint32_t>{70, 66}));
}

TEST(FramePathsTest, BinnedHeightIsRoundedDownToEven) {
    const ModelInfo model = TestModel();
    auto p = PL_New<uint8_t>(TestParams(model, 12, 1000));
    HookLog log;
    p->processCallback = Record;
    p->processContext = &log;
    std::vector<uint8_t> raw(12 * 1000, 0);
    PL_ProcessFrame(*p, raw.data(), nullptr, nullptr, 3, false, 0);
    // 1000 rows binned by 3 give 333, which becomes 332. The width is 12 / 3 = 4 and needs no
    // rounding.
    EXPECT_EQ(log.height, 332);
    EXPECT_EQ(log.width, 4);
}

TEST(FramePathsTest, OneShotHistogramOnceContinuousEveryFrame) {
    const ModelInfo model = TestModel();
    auto p = PL_New<uint8_t>(TestParams(model, 8, 8));
    HookLog log;
    p->histCallback = CountHistogram;
    p->histContext = &log;
    std::vector<uint8_t> raw(64, 50), out(zv::RowPitch8(8, 3) * 8);
    // A request of 1 is used up by the first frame that answers it, so three frames raise the
    // count only to 1.
    p->histRequest = 1;
    for (int i = 0; i < 3; ++i)
        PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, 1, false, 0);
    EXPECT_EQ(log.histograms, 1);
    // A request of 3 stays in force: three more frames take the count from 1 to 4. Clearing it to
    // 0 below must then leave the count at 4.
    p->histRequest = 3;
    for (int i = 0; i < 3; ++i)
        PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, 1, false, 0);
    EXPECT_EQ(log.histograms, 4);
    p->histRequest = 0;
    PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, 1, false, 0);
    EXPECT_EQ(log.histograms, 4);
}

TEST(FramePathsTest, InterruptStopsBeforeTheNextStage) {
    const ModelInfo model = TestModel();
    auto p = PL_New<uint8_t>(TestParams(model, 8, 8));
    HookLog log;
    p->processCallback = Record;
    p->processContext = &log;
    // The value is set before the frame starts and comes back as the return code, so a caller can
    // tell which interrupt ended the frame.
    p->interrupt = 5;
    // The picture is filled with 1 so that an untouched buffer can be told from one that was
    // written, even with zeros.
    std::vector<uint8_t> raw(64, 50), out(zv::RowPitch8(8, 3) * 8, 1);
    EXPECT_EQ(PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, 1, false, 0), 5);
    EXPECT_TRUE(log.codes.empty());
    EXPECT_EQ(out[0], 1);
}

TEST(FramePathsTest, UniformGreyFrameStaysGreyAndLandsInEveryPixel) {
    const ModelInfo model = TestModel();
    auto p = PL_New<uint8_t>(TestParams(model, 16, 8));
    // A row of 16 pixels takes 48 bytes, already a multiple of four, so there is no padding and
    // the loop below may compare every byte with the first.
    std::vector<uint8_t> raw(128, 90), out(zv::RowPitch8(16, 3) * 8, 0);
    PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, 1, false, 0);
    // Default settings: the filmic curve of tone mapping 2 maps every sample alike.
    const uint8_t first = out[0];
    // The buffer started at zero, so a value above zero shows that the picture was really written.
    // Without this check an untouched buffer would pass as uniform.
    EXPECT_GT(first, 0);
    for (uint8_t v : out)
        EXPECT_EQ(v, first);
}

TEST(FramePathsTest, BandWorkersGiveTheSamePictureAsOneThread) {
    const ModelInfo model = TestModel();
    const int w = 64;
    // 37 rows cannot be divided evenly into several bands, so the picture also covers bands of
    // unequal height.
    const int h = 37;
    const std::vector<uint8_t> source = RandomRaw(static_cast<size_t>(w) * h, 7);
    std::vector<uint8_t> pictures[2];
    // Both passes set multiThread, but only the second calls PL_Start. The first is therefore the
    // single-threaded reference.
    for (int threaded = 0; threaded < 2; ++threaded) {
        PipelineParams params = TestParams(model, w, h);
        params.multiThread = true;
        auto p = PL_New<uint8_t>(params);
        if (threaded) {
            // A request for 4 must return 3. The assertion ends the test on any other result,
            // since comparing the pictures would prove little if the workers had not started as
            // expected.
            ASSERT_EQ(PL_Start(*p, 4), 3u);
        }
        p->settings.contrast = 30;
        p->settings.gamma = 140;
        p->settings.hue = 20;
        // The settings above are written straight into the fields, so the tables are brought up to
        // date before the frame runs. Both passes need the same values here, or the pictures would
        // differ for reasons unrelated to threading.
        PL_UpdateLut(*p);
        // Each pass gets its own copy because processing may change the raw samples in place, and
        // the second pass must start from the same input.
        std::vector<uint8_t> raw = source;
        pictures[threaded].assign(zv::RowPitch8(w, 3) * h, 0);
        EXPECT_EQ(PL_ProcessFrame(*p, raw.data(), pictures[threaded].data(), nullptr, 1, false, 0), 0);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST(FramePathsTest, TwelveBitFrameReachesAnEightBitPicture) {
    const ModelInfo model = TestModel();
    PipelineParams params = TestParams(model, 8, 8, 2, kRgb24);
    auto p = PL_New<uint16_t>(params);
    // Tone mapping 2 would bend the values. With its flag cleared, only the change of depth
    // remains: 2048 / 16 = 128.
    p->settings.flags &= ~PipelineFlag::kToneMap2;
    std::vector<uint16_t> raw(64, 2048);
    std::vector<uint8_t> out(zv::RowPitch8(8, 3) * 8, 0);
    PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, nullptr, 1, false, 0);
    EXPECT_EQ(out[0], 128);
    // Rows of 24 bytes carry no padding, so the last byte belongs to the last pixel and shows that
    // the conversion reached the end of the frame.
    EXPECT_EQ(out[out.size() - 1], 128);
}

TEST(FramePathsTest, MonoBlackLevelFloorsAtZero) {
    const ModelInfo model = TestModel(ModelFlag::kMono);
    auto p = PL_New<uint8_t>(TestParams(model, 4, 3, 0, kGray8));
    p->settings.blackBalance[0] = 10;
    std::vector<uint8_t> raw = {0, 5, 10, 11, 12, 255, 9, 10, 11, 100, 200, 30};
    // With no output picture the result is read back from raw itself, which the call changes in
    // place. Samples up to the black level of 10 become 0 instead of wrapping round, and the rest
    // drop by 10, as in 255 to 245.
    PL_ProcessMono(*p, raw.data(), nullptr, nullptr, 1, false, 0);
    EXPECT_EQ(raw, (std::vector<uint8_t>{0, 0, 0, 1, 2, 245, 0, 0, 1, 90, 190, 20}));
}

TEST(FramePathsTest, RgbFrameFlatFieldGainsSaturate) {
    const ModelInfo model = TestModel();
    PipelineParams params = TestParams(model, 1, 1, 8, kRgb24);
    params.bgr = true;
    auto p = PL_New<uint8_t>(params);
    p->settings.flags &= ~PipelineFlag::kToneMap2;
    p->ffcEnable = p->ffcLoaded = true;
    // A gain of 4096 stands for 1.0, and each table holds one entry for the single pixel. Red
    // comes to 200 x 8192 / 4096 = 400 and is limited to 255.
    p->ffcGainR = {8192};
    p->ffcGainG = {2048};
    p->ffcGainB = {4096};
    // One pixel has three samples, and the fourth byte pads the row to a multiple of four. With
    // bgr set, red is the third sample.
    std::vector<uint8_t> out = {200, 200, 200, 0};
    PL_ProcessRgbFrame(*p, out.data(), nullptr, 1, nullptr, 0);
    EXPECT_EQ(out[2], 255);  // red, 200 x 2.0
    EXPECT_EQ(out[1], 100);  // green, 200 x 0.5
    EXPECT_EQ(out[0], 200);  // blue, 200 x 1.0
}

TEST(FramePathsTest, AutoExposureReportsNewGainButNotDuringCalibrationCapture) {
    const ModelInfo model = TestModel();
    PipelineParams params = TestParams(model, 4, 4);
    std::vector<uint16_t> gains;
    std::vector<uint32_t> times;
    std::vector<uint32_t> reached;
    // The hook is installed in the parameters before PL_New receives them. It captures the three
    // vectors by reference, so they have to live as long as the pipeline can call it.
    params.hooks.expoBoth = [&](uint32_t time, uint32_t realTime, uint16_t gain) {
        reached.push_back(time);
        times.push_back(realTime);
        gains.push_back(gain);
        return S_OK;
    };
    auto p = PL_New<uint8_t>(params);
    p->settings.aeEnable = 1;
    // The gain has to differ from lastGain, as an unchanged gain would give nothing to report.
    p->settings.gain = static_cast<uint16_t>(p->lastGain + 50);
    p->ffcCapture = true;
    std::vector<uint8_t> raw(16, 0);
    PL_AutoExposure(*p, raw.data(), nullptr, nullptr);
    EXPECT_TRUE(gains.empty());
    // The change held back during capture is still pending, so the next call must report it
    // although the gain was not touched again.
    p->ffcCapture = false;
    PL_AutoExposure(*p, raw.data(), nullptr, nullptr);
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(gains[0], p->settings.gain);
    // The time goes with it as reached and as the device would take it, so the receiver need not ask
    // the pipeline.
    EXPECT_EQ(reached[0], p->settings.expoTime);
    EXPECT_EQ(times[0], SetExpoTimeAntiFlicker(*p, p->settings.expoTime));
    EXPECT_EQ(p->lastGain, p->settings.gain);
    // lastGain has now caught up with the setting, so a further call must not repeat the report.
    PL_AutoExposure(*p, raw.data(), nullptr, nullptr);
    EXPECT_EQ(gains.size(), 1u);
}

TEST(FramePathsTest, SingleFrameOfEitherWidthReachesTheCallersPicture) {
    const ModelInfo model = TestModel();
    auto p8 = PL_New<uint8_t>(TestParams(model, 8, 6));
    p8->settings.flags &= ~PipelineFlag::kToneMap2;
    std::vector<uint8_t> raw8(48, 60), out8(zv::RowPitch8(8, 3) * 6, 0);
    EXPECT_TRUE(PL_ProcessRgb(*p8, raw8.data(), out8.data(), 24, 8, 6));
    for (uint8_t v : out8)
        EXPECT_EQ(v, 60);

    auto p16 = PL_New<uint16_t>(TestParams(model, 8, 6, 2));
    p16->settings.flags &= ~PipelineFlag::kToneMap2;
    std::vector<uint16_t> raw16(48, 1024);
    std::vector<uint8_t> out(zv::RowPitch8(8, 3) * 6, 0);
    // The 12-bit path scales to eight bits on the way out: 1024 / 16 = 64.
    EXPECT_TRUE(PL_ProcessRgb(*p16, raw16.data(), out.data(), 24, 8, 6));
    for (uint8_t v : out)
        EXPECT_EQ(v, 64);
}

TEST(FramePathsTest, MonochromePictureTakesToneAndGreyLevels) {
    const ModelInfo model = TestModel(ModelFlag::kMono);
    PipelineParams params = TestParams(model, 4, 2, 0, kRgb24);
    params.upsideDown = true;
    auto p = PL_New<uint8_t>(params);
    p->settings.flags &= ~PipelineFlag::kToneMap2;
    p->settings.levelLow[3] = 100;
    // The level table is filled by hand instead of through PL_UpdateLut. Entries below 100 stay 0
    // and the others drop by 100, so a raw 50 gives 0 and 250 gives 150.
    p->levelLutMono.assign(256, 0);
    for (int v = 100; v < 256; ++v)
        p->levelLutMono[v] = static_cast<uint8_t>(v - 100);
    std::vector<uint8_t> raw = {100, 150, 200, 250, 0, 50, 120, 130};
    // The fill value 9 does not occur among the expected levels, so a pixel that was never written
    // fails.
    std::vector<uint8_t> out(zv::RowPitch8(4, 3) * 2, 9);
    EXPECT_EQ(PL_ProcessMono(*p, raw.data(), out.data(), nullptr, 1, false, 0), 0);
    // The expected values follow the order of the raw rows, with upsideDown set.
    const uint8_t expected[8] = {0, 50, 100, 150, 0, 0, 20, 30};
    for (int i = 0; i < 8; ++i) {
        // i / 4 picks the row and i % 4 the column. Checking the first and third sample shows that
        // the grey value is spread over the pixel.
        const uint8_t* px = out.data() + zv::RowPitch8(4, 3) * (i / 4) + 3 * (i % 4);
        EXPECT_EQ(px[0], expected[i]) << i;
        EXPECT_EQ(px[2], expected[i]) << i;
    }
}
