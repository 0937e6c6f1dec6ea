// ExposureControlTest.cpp - tests of the exposure part alone, over a host that stands in for the pipeline
// and the device and a real settings store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driver/core/CfgStore.h"
#include "driver/core/ModelTable.h"
#include "driver/device/PresetRecord.h"
#include "driver/device/exposure/ExposureControl.h"

namespace {

// The pipeline's exposure fields and the device writes, recorded. The pipeline was made with a narrower
// range than the model's, and rounds real times to whole steps as the light frequency does.
class ExposureRecorder : public ExposureHost {
  public:
    bool PipelineExists() const override { return pipeline; }
    void OnPipeline(const std::function<void(ExposurePipeline&)>& body) override {
        ExposurePipeline view{settings,    lock,   lastGain, aeSkip,  aeState, thresholdNow,
                              rectDisplay, rectPx, 0,        pipeMin, pipeMax};
        body(view);
    }
    void PipelineTakeTime(uint32_t time) override { settings.expoTime = time; }
    void PipelineAutoRange(uint32_t maxTime, uint32_t minTime, uint16_t maxGain, uint16_t minGain) override {
        ranges.push_back({maxTime, minTime, maxGain, minGain});
    }
    uint32_t PipelineRealTime(uint32_t time) override { return time / roundStep * roundStep; }
    bool DeviceTriggerMode() override { return trigger; }
    HRESULT DeviceTime(uint32_t time) override { return Write("time " + std::to_string(time)); }
    HRESULT DeviceGain(uint16_t gain) override { return Write("gain " + std::to_string(gain)); }
    bool DeviceSetsBoth() override { return setsBoth; }
    HRESULT DeviceBoth(uint32_t time, uint16_t gain) override {
        return Write("both " + std::to_string(time) + " " + std::to_string(gain));
    }
    CfgStore* ExposureStore() override { return store; }

    HRESULT Write(std::string what) {
        writes.push_back(std::move(what));
        return deviceResult;
    }

    bool pipeline = true;
    PipelineSettings settings{};
    std::mutex lock;
    uint16_t lastGain = 0;
    int32_t aeSkip = 3;
    int32_t aeState = 2;
    uint32_t thresholdNow = 0;
    bool rectDisplay = false;
    int32_t rectPx[4] = {};
    uint32_t pipeMin = 100;
    uint32_t pipeMax = 1000000;
    uint32_t roundStep = 1;
    bool trigger = false;
    bool setsBoth = false;
    HRESULT deviceResult = S_OK;
    std::vector<std::string> writes;
    std::vector<AutoExposureLimits> ranges;
    CfgStore* store = nullptr;
};

// A ZG410's exposure part (time 20 us to 2 s here, gain 100 to 15000 %) over the recording host.
class ExposureControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        model_ = &ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
        store_ = std::make_unique<CfgStore>(model_, u"");
        store_->tree = std::make_unique<boost::property_tree::ptree>();
        host_.store = store_.get();
        part_.InitFromModel(*model_, kRange);
        part_.SetChangedHook([this] { ++changes_; });
    }

    static constexpr ExpoRange kRange{20, 2000000, 20000};
    const ModelInfo* model_ = nullptr;
    std::unique_ptr<CfgStore> store_;
    ExposureRecorder host_;
    ExposureControl part_{host_};
    int changes_ = 0;
};

TEST_F(ExposureControlTest, TimeIsCheckedKeptWithinThePipelineAndSentWhenTheRealTimeChanges) {
    host_.roundStep = 10000;
    EXPECT_EQ(part_.SetTime(19), E_INVALIDARG);
    EXPECT_EQ(part_.SetTime(2000001), E_INVALIDARG);
    EXPECT_TRUE(host_.writes.empty());

    ASSERT_EQ(part_.SetTime(25000), S_OK);
    EXPECT_EQ(part_.Time(), 25000u);
    EXPECT_EQ(host_.settings.expoTime, 25000u);  // the pipeline's copy
    EXPECT_EQ(part_.AppliedTime(), 20000u);      // the real time
    ASSERT_EQ(part_.SetTime(29999), S_OK);       // same real time: the device is not written again
    EXPECT_EQ(host_.writes, std::vector<std::string>{"time 20000"});
    EXPECT_EQ(changes_, 1);

    // Within the model's range but above the pipeline's: the pipeline's maximum is kept; the mode's time
    // keeps what was asked for.
    host_.trigger = true;
    ASSERT_EQ(part_.SetTime(1500000), S_OK);
    EXPECT_EQ(part_.Time(), 1000000u);
    EXPECT_EQ(part_.ModeTime(true), 1500000u);
    EXPECT_EQ(part_.ModeTime(false), 29999u);

    // A failing device write is the setter's result.
    host_.deviceResult = E_FAIL;
    EXPECT_EQ(part_.SetTime(40000), E_FAIL);

    host_.pipeline = false;
    uint32_t real = 0;
    EXPECT_EQ(part_.SetTime(30000), E_UNEXPECTED);
    EXPECT_EQ(part_.GetRealTime(&real), E_UNEXPECTED);
    EXPECT_EQ(part_.SetGain(200), E_UNEXPECTED);
}

TEST_F(ExposureControlTest, GainHasOneHomeThePipelineCopiesAndTheAutomaticStepReports) {
    EXPECT_EQ(part_.SetGain(99), E_INVALIDARG);
    EXPECT_EQ(part_.SetGain(15001), E_INVALIDARG);
    ASSERT_EQ(part_.SetGain(250), S_OK);
    EXPECT_EQ(part_.Gain(), 250);
    EXPECT_EQ(host_.settings.gain, 250);
    EXPECT_EQ(host_.lastGain, 250);
    EXPECT_EQ(host_.aeState, 0);  // the automatic exposure starts again from it
    EXPECT_EQ(host_.aeSkip, 0);
    ASSERT_EQ(part_.SetGain(250), S_OK);
    EXPECT_EQ(host_.writes, std::vector<std::string>{"gain 250"});
    uint16_t read = 0;
    ASSERT_EQ(part_.GetGain(&read), S_OK);
    EXPECT_EQ(read, 250);

    // A device that takes both in one write gets one; the step's values become the kept ones.
    host_.setsBoth = true;
    ASSERT_EQ(part_.TakeAutoStep(33000, 30000, 400), S_OK);
    EXPECT_EQ(part_.Time(), 33000u);
    EXPECT_EQ(part_.Gain(), 400);
    EXPECT_EQ(host_.writes.back(), "both 30000 400");
    EXPECT_EQ(part_.TakeAutoStep(33000, 30000, 400), S_FALSE);

    // Out of the model's range the sent gain is clamped.
    host_.setsBoth = false;
    ASSERT_EQ(part_.SendBoth(60000), S_OK);
    EXPECT_EQ(part_.AppliedGain(), 15000);
    EXPECT_EQ(host_.writes.back(), "gain 15000");
}

TEST_F(ExposureControlTest, AutomaticLimitsAreCheckedAndHandedToThePipeline) {
    struct Case {
        uint32_t maxTime, minTime;
        uint16_t maxGain, minGain;
        HRESULT result;
    };
    const Case cases[] = {
        {5000001, 0, 0, 0, E_INVALIDARG},                      // longer than 5 s
        {1000, 2000, 0, 0, E_INVALIDARG},                      // maximum below minimum
        {0, 0, 5001, 0, E_INVALIDARG},                         // gain above 5000 %
        {0, 0, 99, 0, E_INVALIDARG},                           // gain below unity
        {0, 0, 200, 300, E_INVALIDARG},   {0, 0, 0, 0, S_OK},  // zeros ask for the defaults
    };
    for (const Case& c : cases)
        EXPECT_EQ(part_.SetAutoRange(c.maxTime, c.minTime, c.maxGain, c.minGain), c.result) << c.maxTime;
    ASSERT_EQ(host_.ranges.size(), 1u);
    EXPECT_EQ(host_.ranges[0].maxTime, kDefaultAeMaxTime);
    EXPECT_EQ(host_.ranges[0].maxGain, kDefaultAeMaxGain);
    EXPECT_EQ(host_.ranges[0].minGain, kDefaultAeMinGain);

    ASSERT_EQ(part_.SetAutoMin(20000, 200), S_OK);
    EXPECT_EQ(part_.SetAutoMax(10000, 300), E_INVALIDARG);   // below the minimum time
    EXPECT_EQ(part_.SetAutoMin(400000, 100), E_INVALIDARG);  // above the maximum time
    EXPECT_EQ(part_.Limits().maxTime, kDefaultAeMaxTime);
    EXPECT_EQ(part_.Limits().minTime, 20000u);

    EXPECT_EQ(part_.SetAutoTarget(15), E_INVALIDARG);
    ASSERT_EQ(part_.SetAutoTarget(100), S_OK);
    EXPECT_EQ(part_.SetAutoTarget(100), S_FALSE);
    EXPECT_EQ(host_.settings.aeTarget, 100);
}

TEST_F(ExposureControlTest, StoreKeysAndPresetsRoundTrip) {
    ASSERT_EQ(part_.SetAutoMax(200000, 300), S_OK);
    part_.PutModeTime(true, 40000);
    part_.PutModeTime(false, 60000);  // the current mode's: set at once
    EXPECT_EQ(part_.Time(), 60000u);

    // Another part on the same store takes back what was kept, within range only.
    ExposureRecorder other;
    other.store = store_.get();
    ExposureControl again(other);
    again.InitFromModel(*model_, kRange);
    again.ReadStoredModeTimes();
    again.ReadStoredAutoMax();
    EXPECT_EQ(again.ModeTime(true), 40000u);
    EXPECT_EQ(again.ModeTime(false), 60000u);
    EXPECT_EQ(again.Limits().maxTime, 200000u);
    EXPECT_EQ(again.Limits().maxGain, 300);
    store_->PutUInt("AeMaxTime", 9999);
    store_->PutUShort("AeMaxGain", 5001);
    store_->PutUInt("TriggerModeTime", kRange.max + 1);
    again.ReadStoredAutoMax();
    again.ReadStoredModeTimes();
    EXPECT_EQ(again.Limits().maxTime, 200000u);
    EXPECT_EQ(again.Limits().maxGain, 300);
    EXPECT_EQ(again.ModeTime(true), 40000u);

    // A preset carries the mode times and maxima; its settings record brings time and gain.
    PresetRecord record{};
    part_.FillPreset(record);
    record.settings.expoTime = 70000;
    record.settings.gain = 800;
    ExposureControl fresh(other);
    fresh.InitFromModel(*model_, kRange);
    fresh.TakePreset(record);
    EXPECT_EQ(fresh.Time(), 70000u);
    EXPECT_EQ(fresh.Gain(), 800);
    EXPECT_EQ(fresh.ModeTime(true), 40000u);
    EXPECT_EQ(fresh.ModeTime(false), 60000u);
    EXPECT_EQ(fresh.Limits().maxTime, 200000u);
    EXPECT_EQ(fresh.Limits().maxGain, 300);
}

}  // namespace
