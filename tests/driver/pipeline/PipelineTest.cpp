// PipelineTest.cpp - tests of pipeline construction, saved records, workers and merged histograms.
#include "driver/pipeline/Pipeline.h"

#include <gtest/gtest.h>

#include <cstring>

#include "PipelineFixture.h"

namespace {

// Builds pipelines with PL_New from the fixture's parameters and checks their starting state, how
// they take over a saved record, how many workers start and how band histograms are merged.
// SavedRecord gives the record tests a complete set of valid settings, so each spoils just the
// fields it is about. It returns a copy because the pipeline it reads ends with the function.
// PipelineParams keeps pointers to the model and the record, so the tests hold both in locals that
// outlive the PL_New call.
PipelineSettings SavedRecord(const ModelInfo& model) {
    auto p = PL_New<uint8_t>(TestParams(model, 64, 48));
    return p->settings;
}

}  // namespace

// A zero in either dimension yields a null pointer, checked once per sample type, so callers must
// test the result before using it.
TEST(PipelineTest, EmptyFrameSizeGivesNoPipelineAndOnePixelIsAccepted) {
    const ModelInfo model = TestModel();
    EXPECT_EQ(PL_New<uint8_t>(TestParams(model, 0, 10)), nullptr);
    EXPECT_EQ(PL_New<uint16_t>(TestParams(model, 10, 0, 2)), nullptr);
    auto p = PL_New<uint8_t>(TestParams(model, 1, 1));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 1);
}

TEST(PipelineTest, ConstructionDefaults) {
    const ModelInfo model = TestModel();
    auto p = PL_New<uint8_t>(TestParams(model, 1000, 600));
    ASSERT_NE(p, nullptr);
    // The three measuring rectangles start as the middle fifth of each axis: 40% to 60% of 1000
    // columns is 400 to 600, and of 600 rows 240 to 360. The order is left, top, right, bottom.
    for (const int32_t* rect :
         std::initializer_list<const int32_t*>{p->aeRectPx, p->awbRectPx, p->abbRectPx}) {
        EXPECT_EQ(rect[0], 400);
        EXPECT_EQ(rect[1], 240);
        EXPECT_EQ(rect[2], 600);
        EXPECT_EQ(rect[3], 360);
    }
    const PipelineSettings& s = p->settings;
    EXPECT_EQ(s.stageMask, 0xFF);
    EXPECT_EQ(s.aeTarget, 120);
    EXPECT_EQ(s.gamma, 100);
    EXPECT_EQ(s.saturation, 128);
    // Two 16-bit halves share the word, each holding the neutral 128.
    EXPECT_EQ(s.wbWord1, 128 | (128 << 16));
    EXPECT_EQ(s.lightFrequency, 2);
    // Masking first keeps the check to these two flags; others may be set without failing it.
    EXPECT_EQ(s.flags & (PipelineFlag::kToneMap2 | PipelineFlag::kDefectCorrection),
              PipelineFlag::kToneMap2 | PipelineFlag::kDefectCorrection);
    EXPECT_EQ(s.aeThldTrigger, 5u);
    EXPECT_EQ(s.vignetMidPoint, 0.125);
    // Comes from expoRange[2], which TestParams sets to 10000.
    EXPECT_EQ(s.expoTime, 10000u);
    EXPECT_EQ(p->wbGain[0], 256);
    EXPECT_EQ(p->aeLastValue, -1);
    EXPECT_EQ(p->comp, 3);
    EXPECT_EQ(p->wbLut[1][77], 77);
    // Entry i is (i - 16) * 1.164 cut towards zero and not limited to 0..255: entry 0 is -18 and
    // entry 255 is 278. Code that adds to these values has to limit the sum itself.
    EXPECT_EQ(p->yTable[16], 0);
    EXPECT_EQ(p->yTable[255], static_cast<int32_t>(239 * 1.164));
    EXPECT_EQ(p->yTable[0], static_cast<int32_t>(-16 * 1.164));
    EXPECT_DOUBLE_EQ(p->lumaCoef[0][200], 0.299 * 200);
}

TEST(PipelineTest, SixteenBitPipelineTakesTheKindsDepthAndAnIntermediateFrame) {
    const ModelInfo model = TestModel();
    auto rgb24 = PL_New<uint16_t>(TestParams(model, 31, 5, 2, kRgb24));
    EXPECT_EQ(rgb24->bitDepth, 12);
    // The table covers all 65536 values of a uint16_t although the depth is 12 bits, so a stray
    // high sample still indexes inside it.
    EXPECT_EQ(rgb24->wbLut[0].size(), 65536u);
    // The size counts samples, not bytes: 31 * 3 = 93 becomes 94 per row, times 5 rows is 470.
    // RGB48 output takes 16-bit samples directly and gets no intermediate frame.
    EXPECT_EQ(rgb24->interBuf.size(), 94u * 5);  // 31 x 3 rounded up to even
    auto rgb48 = PL_New<uint16_t>(TestParams(model, 31, 5, 2, kRgb48));
    EXPECT_TRUE(rgb48->interBuf.empty());
}

TEST(PipelineTest, SavedRecordIsClampedIntoRange) {
    const ModelInfo model = TestModel();
    PipelineSettings saved = SavedRecord(model);
    // Each value lies outside its range and must land on the nearer limit, except expoTime, which
    // is taken as it is and also becomes lastExpo.
    saved.aeTarget = 5;
    saved.gamma = 1000;
    saved.hue = 300;
    saved.saturation = -4;
    saved.vignetMidPoint = 3.0;
    saved.expoTime = 5555;
    PipelineParams params = TestParams(model, 64, 48);
    // The upper gamma limit is a creation parameter, so 1000 comes down to 250 here.
    params.maxGamma = 250;
    params.saved = &saved;
    auto p = PL_New<uint8_t>(params);
    EXPECT_EQ(p->settings.aeTarget, 16);
    EXPECT_EQ(p->settings.gamma, 250);
    EXPECT_EQ(p->settings.hue, 180);
    EXPECT_EQ(p->settings.saturation, 0);
    EXPECT_EQ(p->settings.vignetMidPoint, 0.25);
    EXPECT_EQ(p->lastExpo, 5555u);
}

TEST(PipelineTest, SavedRecordOnMonochromeModelIsForcedToMono) {
    const ModelInfo colour = TestModel();
    PipelineSettings saved = SavedRecord(colour);
    // The record comes from a colour pipeline and claims colour; the model's kMono flag has to
    // win. Saturation, hue and brightness go back to neutral even though 40, -30 and 9 are
    // ordinary values.
    saved.mono = 0;
    saved.saturation = 40;
    saved.hue = -30;
    saved.brightness = 9;
    const ModelInfo mono = TestModel(ModelFlag::kMono);
    PipelineParams params = TestParams(mono, 64, 48);
    params.saved = &saved;
    auto p = PL_New<uint8_t>(params);
    EXPECT_EQ(p->settings.mono, 1);
    EXPECT_EQ(p->settings.saturation, 128);
    EXPECT_EQ(p->settings.hue, 0);
    EXPECT_EQ(p->settings.brightness, 0);
    // The white-balance words are replaced by this fixed pair, not kept from the colour record,
    // whose first word held 128 in both halves.
    EXPECT_EQ(p->settings.wbWord1, 6503);
    EXPECT_EQ(p->settings.wbWord2, 1000);
}

TEST(PipelineTest, EmptyBlackBalanceRectangleGetsDefaultButOthersStay) {
    const ModelInfo model = TestModel();
    PipelineSettings saved = SavedRecord(model);
    // Left 7000000 is greater than right 3000000, so the rectangle is empty although top and
    // bottom are in order. Only the black-balance rectangle is repaired; the exposure one must
    // keep its reversed edges.
    const int32_t empty[4] = {7000000, 1000000, 3000000, 2000000};
    std::copy(empty, empty + 4, saved.abbRect);
    std::copy(empty, empty + 4, saved.aeRect);
    PipelineParams params = TestParams(model, 64, 48);
    params.saved = &saved;
    auto p = PL_New<uint8_t>(params);
    EXPECT_EQ(p->settings.abbRect[0], kRectDefaultLow);
    EXPECT_EQ(p->settings.abbRect[3], kRectDefaultHigh);
    EXPECT_EQ(p->settings.aeRect[0], 7000000);
    EXPECT_EQ(p->settings.aeRect[2], 3000000);
}

TEST(PipelineTest, InitAeParamsOnAPresetRecordLeavesItsTriggerAtZero) {
    const ModelInfo model = TestModel();
    auto p = PL_New<uint8_t>(TestParams(model, 16, 16));
    p->settings.aeThldTrigger = 40;
    PipelineSettings preset;
    // Filling the record with 0xAB shows that the zeros checked below are written by
    // PL_InitAeParams and not merely left over.
    std::memset(&preset, 0xAB, sizeof preset);
    PL_InitAeParams(*p, preset);
    EXPECT_EQ(preset.aeThldTrigger, 0u);
    EXPECT_EQ(preset.aeThreshold, 5u);
    EXPECT_EQ(preset.reserved160[3], 0);
    // The pipeline's own trigger returns from 40 to the default 5, while the separate record gets
    // 0: the call writes to both.
    EXPECT_EQ(p->settings.aeThldTrigger, 5u);
    EXPECT_EQ(p->aeThresholdNow, 5u);
}

TEST(PipelineTest, StopAndDeleteAreSafeInAnyState) {
    const ModelInfo model = TestModel();
    PipelineParams params = TestParams(model, 16, 16);
    params.multiThread = true;
    auto p = PL_New<uint8_t>(params);
    // Stopping before any start, stopping a null pipeline and deleting null must all do nothing.
    PL_Stop(p.get());
    PL_Stop<uint8_t>(nullptr);
    PL_Delete<uint8_t>(nullptr);
    // Four processors give three workers, one fewer than the processors. The second of the two
    // stops that follow finds nothing left to stop.
    EXPECT_EQ(PL_Start(*p, 4), 3u);
    PL_Stop(p.get());
    PL_Stop(p.get());
    // Stopped, the workers sleep until the next start takes them as they are, or starts the number the
    // processors now allow; they end with the pipeline.
    EXPECT_TRUE(p->band.running());
    EXPECT_EQ(PL_Start(*p, 4), 3u);
    PL_Stop(p.get());
    EXPECT_EQ(PL_Start(*p, 3), 2u);
    PL_Delete(std::move(p));
}

TEST(PipelineTest, WorkersOnlyForColourModelsWithoutDeviceProcessor) {
    const struct {
        uint64_t setFlags;
        bool multiThread;
        uint32_t processors;
        // The expected count is processors - 1, so one processor gives none. A monochrome model, a
        // model with the kIsp flag, or multiThread off gives none however many processors there
        // are.
        uint32_t workers;
    } cases[] = {{0, true, 8, 7},
                 {0, true, 4, 3},
                 {0, true, 2, 1},
                 {0, true, 1, 0},
                 {ModelFlag::kMono, true, 8, 0},
                 {ModelFlag::kIsp, true, 8, 0},
                 {0, false, 8, 0}};
    for (const auto& c : cases) {
        const ModelInfo model = TestModel(c.setFlags);
        PipelineParams params = TestParams(model, 16, 16);
        params.multiThread = c.multiThread;
        auto p = PL_New<uint8_t>(params);
        EXPECT_EQ(PL_Start(*p, c.processors), c.workers);
    }
}

TEST(PipelineTest, BandHistogramsAreMergedExactly) {
    const ModelInfo model = TestModel();
    // 1001 rows cannot be split evenly into four, so a lost or doubled remainder row would show in
    // the total.
    PipelineParams params = TestParams(model, 8, 1001);
    params.multiThread = true;
    auto p = PL_New<uint8_t>(params);
    ASSERT_EQ(PL_Start(*p, 4), 3u);
    p->histThisFrame = true;
    std::vector<uint8_t> frame(8 * 3 * 1001);
    // The second round reuses the same workers; counts left over from the first would push its
    // total above 1001.
    for (int round = 0; round < 2; ++round) {
        std::memset(p->histFrame, 0, sizeof p->histFrame);
        PL_DispatchBands(*p, frame.data(), 24, 1001,
                         [](uint8_t*, uint32_t rows, uint32_t, uint32_t(*hist)[256]) {
                             // Row numbers restart at 0 in each band, and the counts go only into
                             // the histogram the band was handed, so bands need no lock.
                             for (uint32_t r = 0; r < rows; ++r)
                                 ++hist[0][r % 256];
                         });
        uint32_t total = 0;
        for (uint32_t count : p->histFrame[0])
            total += count;
        EXPECT_EQ(total, 1001u);
        // Each of the four bands has about 250 rows, fewer than 257, so it counts entry 0 exactly
        // once.
        EXPECT_EQ(p->histFrame[0][0], 4u);
    }
}
