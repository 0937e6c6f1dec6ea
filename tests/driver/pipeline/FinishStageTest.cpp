// FinishStageTest.cpp - tests of the finishing stage: level tables, cached operations, curve, colour.
#include "driver/pipeline/FinishStage.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "PipelineFixture.h"
#include "driver/core/Options.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/FramePaths.h"
#include "driver/pipeline/LevelRange.h"
#include "driver/pipeline/kernels/TableOps.h"
#include "driver/pipeline/tone/LutSpec.h"
#include "driver/pipeline/tone/ToneTables.h"

namespace {

// Runs the finishing stage on small 8-bit pictures and checks both the samples and the table
// operations each band keeps between calls. Most tests build a pipeline through the fixture, set
// levels or flags, run one stage on a picture and compare it with a saved copy. Cached operations
// are looked up by group and band number, which shows whether the cached path ran and what it was
// built for. Level tables carry a generation number, and it has to advance with each new set of
// tables for a band to notice that its operation is stale. The pictures come from a fixed seed, so
// equal sizes give equal pictures.
std::vector<uint8_t> RandomPicture(int width, int height, int comp) {
    std::mt19937 rng(3);
    std::vector<uint8_t> v(zv::RowPitch8(width, comp) * height);
    for (auto& s : v)
        s = static_cast<uint8_t>(rng());
    return v;
}

// Installs one low and high level for all four channels and rebuilds the tables directly, as a
// test needs them ready before it calls the stage.
void SetLevels(Pipeline8& p, uint8_t low, uint8_t high) {
    for (int c = 0; c < 4; ++c) {
        p.settings.levelLow[c] = low;
        p.settings.levelHigh[c] = high;
    }
    // The builder receives bare pointers, so the tables must already have their 256 entries, one
    // for each 8-bit value, before data() is taken.
    for (auto& t : p.levelLut)
        t.resize(256);
    p.levelLutMono.resize(256);
    zv::LevelLimits limits{};
    std::copy(std::begin(p.settings.levelLow), std::end(p.settings.levelLow), limits.low);
    std::copy(std::begin(p.settings.levelHigh), std::end(p.settings.levelHigh), limits.high);
    zv::BuildLevelRangeLuts<uint8_t>(
        limits, p.bgr, 8,
        zv::LevelLuts<uint8_t>{{p.levelLut[0].data(), p.levelLut[1].data(), p.levelLut[2].data()},
                               p.levelLutMono.data()});
    // Advancing the generation marks operations built from the previous tables as out of date;
    // without it a band could go on using them.
    ++p.levelLutGeneration;
}

class FinishStageTest : public ::testing::Test {
  protected:
    // Cached operations are on by default here, and a test that wants the plain kernel clears
    // useIppLut afterwards. With workers, 4 threads means three workers plus the calling frame
    // thread.
    std::unique_ptr<Pipeline8> Make(int width, int height, uint32_t format = kRgb24, bool workers = false) {
        PipelineParams params = TestParams(model_, width, height, 0, format);
        params.multiThread = workers;
        auto p = PL_New<uint8_t>(params);
        if (workers) PL_Start(*p, 4);
        p->useIppLut = true;
        return p;
    }

    // Tests that need other capabilities change this before calling Make, which builds the
    // parameters from it.
    ModelInfo model_ = TestModel();
};

}  // namespace

TEST_F(FinishStageTest, NeutralLevelsChangeNothingWithOrWithoutCachedTables) {
    for (bool ipp : {false, true}) {
        auto p = Make(9, 5);
        p->useIppLut = ipp;
        SetLevels(*p, 0, 255);
        const std::vector<uint8_t> before = RandomPicture(9, 5, 3);
        std::vector<uint8_t> picture = before;
        ApplyLevelRange(*p, false, 9, 5, picture.data(), 0);
        EXPECT_EQ(picture, before) << ipp;
        // Levels 0 to 255 map each value to itself, so the stage is skipped and no operation is
        // built, even with cached tables enabled.
        EXPECT_EQ(p->CachedSpec(kLevelGroup, 0), nullptr);
    }
}

TEST_F(FinishStageTest, CachedLevelsMatchThePlainKernel) {
    auto cached = Make(9, 5);
    auto plain = Make(9, 5);
    plain->useIppLut = false;
    SetLevels(*cached, 20, 200);
    SetLevels(*plain, 20, 200);
    std::vector<uint8_t> a = RandomPicture(9, 5, 3);
    std::vector<uint8_t> b = a;
    ApplyLevelRange(*cached, false, 9, 5, a.data(), 0);
    ApplyLevelRange(*plain, false, 9, 5, b.data(), 0);
    EXPECT_EQ(a, b);
    // Without this check the test would also pass if both pipelines had fallen back to the plain
    // kernel.
    EXPECT_NE(cached->CachedSpec(kLevelGroup, 0), nullptr);
}

// The threads take pieces of the frame in turn, so a worker may get none (the frame thread always has rows of
// its own): every operation a band holds is kept across frames and region heights, and rebuilt when used
// with new tables or another row width.
TEST_F(FinishStageTest, BandOperationsAreRebuiltOnlyWhenGenerationOrWidthChanges) {
    const int w = 16;
    const int h = 40;
    auto p = Make(w, h, kRgb24, true);
    ASSERT_EQ(p->band.workerCount(), 3u);
    SetLevels(*p, 10, 240);
    std::vector<uint8_t> raw(w * h, 80), out(zv::RowPitch8(w, 3) * h);
    // Each run gets a fresh copy of the raw data, since the pipeline takes a writable pointer and
    // may alter it.
    const auto frame = [&](const int32_t* roi) {
        std::vector<uint8_t> rawCopy = raw;
        PL_ProcessFrame(*p, rawCopy.data(), out.data(), roi, 1, false, 0);
    };
    // Slots 0 to 2 belong to the workers and slot 3 to the frame thread. The raw pointers are kept
    // for comparing identity, and a null means that the band has not yet finished any rows.
    const auto specs = [&] {
        std::vector<const IppLutSpec*> held;
        for (uint32_t b = 0; b < 4; ++b)
            held.push_back(p->CachedSpec(kLevelGroup, b).get());
        return held;
    };
    frame(nullptr);
    const std::vector<const IppLutSpec*> first = specs();
    // The frame thread always finishes rows of its own.
    ASSERT_NE(first[3], nullptr);
    for (const IppLutSpec* spec : first)
        if (spec) {
            EXPECT_EQ(spec->key, p->levelLutGeneration);
        }
    frame(nullptr);
    // The region shrinks from 40 to 32 rows but keeps the width of 16, so the operations must
    // survive it.
    const int32_t shorter[4] = {0, 0, w, h - 8};
    frame(shorter);
    const std::vector<const IppLutSpec*> again = specs();
    // Bands that were empty after the first frame are left out, as they may have built their first
    // operation since then.
    for (uint32_t b = 0; b < 4; ++b)
        if (first[b]) {
            EXPECT_EQ(again[b], first[b]) << b;
        }

    // New tables raise the generation while the width stays the same. The checks from here on use
    // band 3, the one sure to have had rows.
    SetLevels(*p, 12, 240);
    frame(nullptr);
    EXPECT_EQ(p->CachedSpec(kLevelGroup, 3)->key, p->levelLutGeneration);
    // Now the generation stays and the row width falls from 16 to 12, which alone must force a
    // rebuild.
    const int32_t narrower[4] = {0, 0, w - 4, h};
    frame(narrower);
    EXPECT_EQ(p->CachedSpec(kLevelGroup, 3)->width, w - 4);
}

TEST_F(FinishStageTest, FourSamplePicturesUseFourChannelOperations) {
    auto p = Make(6, 4, kRgb32);
    // The levels must not be neutral, or no operation would be built and there would be no channel
    // count to look at.
    SetLevels(*p, 30, 220);
    std::vector<uint8_t> picture = RandomPicture(6, 4, 4);
    const std::vector<uint8_t> before = picture;
    ApplyLevelRange(*p, false, 6, 4, picture.data(), 0);
    ASSERT_NE(p->CachedSpec(kLevelGroup, 0), nullptr);
    EXPECT_EQ(p->CachedSpec(kLevelGroup, 0)->channels, 4);
    // Index 3 and each fourth one after it hold the extra sample, which has to pass through the
    // tables unchanged.
    for (size_t i = 3; i < picture.size(); i += 4)
        EXPECT_EQ(picture[i], before[i]);
}

TEST_F(FinishStageTest, CurveRunsOnlyWithTheModelsCurveSupport) {
    // The tone map flag is set in both halves, so the model's capability is the one thing that
    // differs.
    model_.curveCaps = 0;
    auto p = Make(8, 4);
    p->settings.flags |= PipelineFlag::kToneMap1;
    std::vector<uint8_t> picture = RandomPicture(8, 4, 3);
    const std::vector<uint8_t> before = picture;
    FinishTables(*p, false, 8, 4, picture.data(), 0);
    EXPECT_EQ(picture, before);
    EXPECT_EQ(p->CachedSpec(kCurveGroup, 0), nullptr);

    model_.curveCaps = 1;
    auto curved = Make(8, 4);
    curved->settings.flags |= PipelineFlag::kToneMap1;
    // The first pipeline left the picture as it was, so the same buffer can serve as untouched
    // input here.
    FinishTables(*curved, false, 8, 4, picture.data(), 0);
    EXPECT_NE(picture, before);
}

TEST_F(FinishStageTest, ColourStageIsSkippedWhenThePipelineMatrixIsOff) {
    auto p = Make(8, 4);
    // With both tone maps off, a change in the picture can be put down to the colour stage. The
    // contrast of 80 gives that stage something to do, and PL_UpdateLut comes after the settings
    // so that it sees them.
    p->settings.flags &= ~(PipelineFlag::kToneMap1 | PipelineFlag::kToneMap2);
    p->settings.contrast = 80;
    PL_UpdateLut(*p);
    const std::vector<uint8_t> before = RandomPicture(8, 4, 3);
    std::vector<uint8_t> picture = before;
    optPipelineMatrix = false;
    FinishBand(*p, false, nullptr, 8, 4, picture.data(), 0, p->histFrame);
    // The switch is shared by the whole program, so it is turned back on right after the call,
    // before the checks and the second run.
    optPipelineMatrix = true;
    EXPECT_EQ(picture, before);
    // The same pipeline and the same samples now go through with the switch on, which proves that
    // the earlier result came from the switch and not from neutral settings.
    FinishBand(*p, false, nullptr, 8, 4, picture.data(), 0, p->histFrame);
    EXPECT_NE(picture, before);
}
