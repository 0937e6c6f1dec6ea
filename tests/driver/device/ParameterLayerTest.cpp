// ParameterLayerTest.cpp - tests of a ZG410's parameter layer with its pipeline and no device.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "driver/core/CfgStore.h"
#include "driver/core/ModelTable.h"
#include "driver/device/FrameBytes.h"
#include "driver/device/FrameRecord.h"
#include "driver/device/PlBase.h"

namespace {

// The parameter layer of a ZG410 (gain 100 to 15000 %, 12-bit) with its pipeline and no device.
class ParameterLayerTest : public ::testing::Test {
  protected:
    // Each object is built from the address of the one before, so the order is fixed. PLNew makes
    // the pipeline, and the assertion stops a test before it dereferences a null pipe8. The hook
    // goes in last, so changes_ counts nothing from the set-up.
    void SetUp() override {
        model_ = &ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
        store_ = std::make_unique<CfgStore>(model_, u"");
        pl_ = std::make_unique<PlBase>(model_, store_.get());
        pl_->PLNew(nullptr);
        ASSERT_TRUE(pl_->HasPipeline());
        pl_->exposure.SetChangedHook([this] { ++changes_; });
    }

    // Members are destroyed in reverse order: the layer goes before the store whose pointer it was
    // given.
    const ModelInfo* model_ = nullptr;
    std::unique_ptr<CfgStore> store_;
    std::unique_ptr<PlBase> pl_;
    int changes_ = 0;
};

// Both ends of the range are accepted and one microsecond beyond either is refused. A refused call
// changes neither the applied time nor the pipeline's setting and does not run the hook, so four
// calls leave a count of 2.
TEST_F(ParameterLayerTest, ExposureTimeRangeEdges) {
    PlBase& pl = *pl_;
    EXPECT_EQ(pl.exposure.SetTime(pl.exposure.Range().min), S_OK);
    EXPECT_EQ(pl.exposure.AppliedTime(), pl.exposure.Range().min);
    EXPECT_EQ(pl.exposure.SetTime(pl.exposure.Range().max), S_OK);
    EXPECT_EQ(pl.exposure.ModeTime(false), pl.exposure.Range().max);
    EXPECT_EQ(pl.exposure.SetTime(pl.exposure.Range().min - 1), E_INVALIDARG);
    EXPECT_EQ(pl.exposure.SetTime(pl.exposure.Range().max + 1), E_INVALIDARG);
    EXPECT_EQ(pl.exposure.AppliedTime(), pl.exposure.Range().max);
    EXPECT_EQ(pl.pipe8->settings.expoTime, pl.exposure.Range().max);
    EXPECT_EQ(changes_, 2);
}

// With light frequency 1 the applied time becomes the nearest multiple of 10000, halves going up:
// 25000 gives 30000 and 24999 gives 20000. Frequency 0 applies the time as set, and GetRealTime
// then reports the same value.
TEST_F(ParameterLayerTest, LightFrequencyRoundsTheRealExposure) {
    PlBase& pl = *pl_;
    ASSERT_EQ(pl.exposure.SetLightFrequency(1), S_OK);
    ASSERT_EQ(pl.exposure.SetTime(25000), S_OK);
    EXPECT_EQ(pl.exposure.AppliedTime(), 30000u);
    ASSERT_EQ(pl.exposure.SetTime(24999), S_OK);
    EXPECT_EQ(pl.exposure.AppliedTime(), 20000u);
    ASSERT_EQ(pl.exposure.SetLightFrequency(0), S_OK);
    ASSERT_EQ(pl.exposure.SetTime(25000), S_OK);
    EXPECT_EQ(pl.exposure.AppliedTime(), 25000u);
    uint32_t real = 0;
    ASSERT_EQ(pl.exposure.GetRealTime(&real), S_OK);
    EXPECT_EQ(real, 25000u);
    EXPECT_EQ(pl.exposure.SetLightFrequency(3), E_INVALIDARG);
}

TEST_F(ParameterLayerTest, GainAndBothFromTheAutoExposure) {
    PlBase& pl = *pl_;
    // Without this step a time still waiting to be sent could make the unchanged SendBoth below
    // report a change.
    ASSERT_EQ(pl.exposure.SendAll(), S_OK);  // what the start sends: time and gain in step
    EXPECT_EQ(pl.exposure.AppliedTime(), pl.exposure.Range().def);
    EXPECT_EQ(pl.exposure.SetGain(99), E_INVALIDARG);
    ASSERT_EQ(pl.exposure.SetGain(250), S_OK);
    EXPECT_EQ(pl.exposure.AppliedGain(), 250);
    EXPECT_EQ(pl.pipe8->settings.gain, 250);
    EXPECT_EQ(pl.pipe8->lastGain, 250);
    // The count is taken here because the calls above may already have run the hook; what matters
    // is the difference from now on.
    const int before = changes_;
    EXPECT_EQ(pl.exposure.SendBoth(250), S_FALSE);  // unchanged: no hook
    EXPECT_EQ(changes_, before);
    // SendBoth limits a gain that is too high, whereas SetGain refuses one out of range, as 99
    // shows.
    EXPECT_EQ(pl.exposure.SendBoth(60000), S_OK);  // clamped to the model's maximum
    EXPECT_EQ(pl.exposure.AppliedGain(), 15000);
    EXPECT_EQ(changes_, before + 1);
}

// Targets from 16 to 220 are the ones left between the two refused values, and setting the same
// target again gives S_FALSE.
TEST_F(ParameterLayerTest, AutoExposureTargetAndLimits) {
    PlBase& pl = *pl_;
    EXPECT_EQ(pl.exposure.SetAutoTarget(15), E_INVALIDARG);
    EXPECT_EQ(pl.exposure.SetAutoTarget(221), E_INVALIDARG);
    ASSERT_EQ(pl.exposure.SetAutoTarget(100), S_OK);
    EXPECT_EQ(pl.exposure.SetAutoTarget(100), S_FALSE);
    EXPECT_EQ(pl.pipe8->settings.aeTarget, 100);

    // The arguments are maximum time, minimum time, maximum gain and minimum gain. Zeros select
    // the defaults checked below. The refused calls each break one rule: a time above 5000000, a
    // maximum of 1000 under a minimum of 2000, and a gain above 5000.
    ASSERT_EQ(pl.exposure.SetAutoRange(0, 0, 0, 0), S_OK);
    EXPECT_EQ(pl.exposure.Limits().maxTime, 350000u);
    EXPECT_EQ(pl.exposure.Limits().minTime, 0u);
    EXPECT_EQ(pl.exposure.Limits().maxGain, 500);
    EXPECT_EQ(pl.exposure.Limits().minGain, 100);
    EXPECT_EQ(pl.exposure.SetAutoRange(5000001, 0, 0, 0), E_INVALIDARG);
    EXPECT_EQ(pl.exposure.SetAutoRange(1000, 2000, 0, 0), E_INVALIDARG);
    EXPECT_EQ(pl.exposure.SetAutoRange(0, 0, 5001, 0), E_INVALIDARG);

    // The two setters check against each other's stored limit. With the minimum at 20000 a maximum
    // of 10000 is refused and 350000 stays; once the maximum is 100000, a minimum of 200000 is
    // refused in turn.
    ASSERT_EQ(pl.exposure.SetAutoMin(20000, 200), S_OK);
    EXPECT_EQ(pl.exposure.SetAutoMax(10000, 300), E_INVALIDARG);  // below the minimum time
    EXPECT_EQ(pl.exposure.Limits().maxTime, 350000u);
    ASSERT_EQ(pl.exposure.SetAutoMax(100000, 0), S_OK);  // gain 0 means 500
    EXPECT_EQ(pl.exposure.Limits().maxTime, 100000u);
    EXPECT_EQ(pl.exposure.Limits().maxGain, 500);
    EXPECT_EQ(pl.pipe8->aeExpoMax, 100000u);
    EXPECT_EQ(pl.exposure.SetAutoMin(200000, 100), E_INVALIDARG);
}

TEST_F(ParameterLayerTest, AutoExposureSwitchRestartsTheController) {
    PlBase& pl = *pl_;
    // A state other than 0 is planted so that the reset made by enabling can be seen.
    pl.pipe8->aeState = 2;
    ASSERT_EQ(pl.exposure.SetAutoEnable(1), S_OK);
    EXPECT_EQ(pl.pipe8->settings.aeEnable, 1);
    EXPECT_EQ(pl.pipe8->aeState, 0);
    EXPECT_EQ(pl.pipe8->aeSkip, static_cast<int32_t>(model_->autoExpoStep) - 1);
}

// The level is held at the 12-bit scale and converted when read. The limit is 31 x 16 = 496, and
// in RAW8 the same stored level reads as 496 / 16 = 31.
TEST_F(ParameterLayerTest, BlackLevelLimitAndFormatScaling) {
    PlBase& pl = *pl_;
    pl.pixelFormat = 2;                         // RAW12
    EXPECT_EQ(pl.SetBlackLevel(496), S_FALSE);  // kept; sent when the camera starts
    EXPECT_EQ(pl.SetBlackLevel(497), E_INVALIDARG);
    pl.pixelFormat = 0;  // RAW8
    uint32_t level = 0;
    ASSERT_EQ(pl.GetBlackLevel(&level), S_OK);
    EXPECT_EQ(level, 31u);
}

TEST_F(ParameterLayerTest, WithoutPipelineTheSettersRefuse) {
    // PLNew is not called on this layer, so it has no pipeline. The values passed are valid ones,
    // which makes E_UNEXPECTED the answer to the missing pipeline and not to a bad argument.
    PlBase bare(model_, store_.get());
    EXPECT_EQ(bare.exposure.SetTime(bare.exposure.Range().def), E_UNEXPECTED);
    EXPECT_EQ(bare.exposure.SetGain(100), E_UNEXPECTED);
    EXPECT_EQ(bare.exposure.SetAutoTarget(100), E_UNEXPECTED);
    EXPECT_EQ(bare.exposure.SetLightFrequency(1), E_UNEXPECTED);
    uint32_t t = 0;
    EXPECT_EQ(bare.exposure.GetRealTime(&t), E_UNEXPECTED);
}

TEST_F(ParameterLayerTest, FrameRecordAndTransferSize) {
    PlBase& pl = *pl_;
    FrameRecord f;
    pl.pixelFormat = kFormatRaw12Pack;
    pl.FillFrameInfo(f);
    EXPECT_EQ(f.roiFlag, 0);  // no device: the whole frame
    EXPECT_EQ(f.regionFlag, 0);
    EXPECT_EQ(f.pixelFormat, kFormatRaw12Pack);
    f.trailerSize = 68;
    EXPECT_EQ(pl.TransferSize(f, 1000, 1), 1504u + 68);
    f.pixelFormat = kFormatRaw10Pack;
    EXPECT_EQ(pl.TransferSize(f, 1000, 1), 1264u + 68);
    // The device sends the window it reads, whatever region is cut from it.
    f.roiFlag = 1;
    f.readout = {0, 0, 10, 10};
    f.regionFlag = 1;
    f.region = {2, 2, 6, 6};
    f.pixelFormat = kFormatRaw8;
    // The window holds 10 x 10 samples of one byte, so 100 plus the trailer. The 1000 by 1 passed
    // in counts only while roiFlag is 0.
    EXPECT_EQ(pl.TransferSize(f, 1000, 1), 100u + 68);
    usb::SyncEvent stop;
    EXPECT_EQ(pl.GrabFrameCounted(&f, 1000, 1, &stop), -1);  // no device class: nothing to read
    EXPECT_EQ(pl.frameCount, 0u);
}

TEST_F(ParameterLayerTest, PipelineIsReplacedOnlyWhenItsFormatChanges) {
    PlBase& pl = *pl_;
    // An unusual target serves as a marker to recognise the settings in the new pipeline.
    pl.pipe8->settings.aeTarget = 77;
    EXPECT_FALSE(pl.PLInit(pl.pixelFormat));
    // The replacement empties pipe8, so pointers or references into the old pipeline must not be
    // used after this call.
    ASSERT_TRUE(pl.PLInit(2));  // RAW12 of a 12-bit model: the 16-bit pipeline
    EXPECT_FALSE(pl.pipe8);
    ASSERT_TRUE(pl.pipe16);
    EXPECT_EQ(pl.pixelFormat, 2);
    EXPECT_EQ(pl.pipe16->settings.aeTarget, 77);  // the settings carry over
}

}  // namespace

namespace {

// The callback is a plain function that can capture nothing, so its calls are counted here, while
// the sum travels through the context pointer.
int g_tempTintCalls = 0;

void onTempTint(int32_t temperature, int32_t tint, void* context) {
    ++g_tempTintCalls;
    *static_cast<uint32_t*>(context) = temperature + tint;
}

// The temperature and tint callback is used up by the first result: seen stays 6500 + 1000 = 7500
// and does not become 5900. The event with code 2 is sent for both results, hence two entries. The
// expoTime hook hands its argument back unchanged.
TEST_F(ParameterLayerTest, HooksDeliverOneShotResultsAndEvents) {
    PlBase& pl = *pl_;
    std::vector<uint32_t> events;
    pl.eventHook = [&](uint32_t code, uint32_t, uint64_t) { events.push_back(code); };
    uint32_t seen = 0;
    pl.colour.SetTempTintCallback(onTempTint, &seen);
    HookSlots& hooks = pl.pipe8->hooks;
    hooks.tempTint(6500, 1000);
    hooks.tempTint(5000, 900);  // no new request: only the event
    EXPECT_EQ(g_tempTintCalls, 1);
    EXPECT_EQ(seen, 7500u);
    int16_t levels[3] = {1, 2, 3};
    hooks.bbResult(levels);  // no event for a black balance
    EXPECT_EQ(events, (std::vector<uint32_t>{2, 2}));
    EXPECT_EQ(hooks.expoTime(12345), 12345u);
    int flat = 0;
    pl.calibration.SetDoneHook(CalibrationControl::kFlat, [&] { ++flat; });
    hooks.ffcDone();
    EXPECT_EQ(flat, 1);
}

}  // namespace

namespace {

// Even a failed grab fills in the pixel format and leaves the grab buffer allocated, so neither
// can be taken as a sign of success.
TEST_F(ParameterLayerTest, StillGrabWithoutDeviceClassReportsTheFailure) {
    PlBase& pl = *pl_;
    usb::SyncEvent stop;
    const StillResult still = pl.GrabStillFrame(nullptr, nullptr, 0, &stop, 0);
    EXPECT_EQ(still.result, -1);  // the layer alone has nothing to read
    EXPECT_EQ(still.pixelFormat, pl.pixelFormat);
    EXPECT_TRUE(pl.grabBuffer);
    FrameRecord f;
    EXPECT_EQ(pl.PrepareFrame(&f, &stop), -1);
}

}  // namespace

namespace {

// After the first call pixelFormat is 2 while the pipeline is still the 8-bit one. The running
// switch therefore has to compare with the format the pipeline was built for: 0 matches and keeps
// it, 2 differs and replaces it.
TEST_F(ParameterLayerTest, SwitchWhileStoppedOnlyRecordsTheFormat) {
    PlBase& pl = *pl_;
    pl.SwitchPipeline(2, false);
    EXPECT_EQ(pl.pixelFormat, 2);
    EXPECT_TRUE(pl.pipe8);  // the 8-bit pipeline stays until the camera runs
    EXPECT_FALSE(pl.pipe16);
    pl.SwitchPipeline(0, true);  // the format the pipeline was built for: nothing to replace
    EXPECT_TRUE(pl.pipe8);
    pl.SwitchPipeline(2, true);
    EXPECT_FALSE(pl.pipe8);
    EXPECT_TRUE(pl.pipe16);
}

}  // namespace
