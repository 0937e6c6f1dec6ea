// PreciseFrameRateTest.cpp - tests of the precise frame rate, mode time and stored exposure limits.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "driver/core/CfgStore.h"
#include "driver/device/models/CZG410.h"
#include "tests/driver/device/SimulatedCamera.h"

namespace {

constexpr uint32_t kCapsSequencer = 0x10000000;

// A ZG410 with an exposure sequencer: the simulated device has none, so the entries the parameter
// layer sends are kept here.
class SequencerZg410 : public Zg410 {
  public:
    using Zg410::Zg410;
    uint64_t GetCaps() override { return Zg410::GetCaps() | kCapsSequencer; }
    HRESULT bSetSeqExpoTime(uint32_t entry, uint32_t us) override {
        sent.emplace_back(entry, us);
        return S_OK;
    }
    std::vector<std::pair<uint32_t, uint32_t>> sent;  // entry, time
};

// A started camera of the precise test row; the start gives it the device's maximum rate.
template <typename Camera>
class StartedPrecise : public SimulatedCamera<Camera> {
  public:
    StartedPrecise() : SimulatedCamera<Camera>(RegisterPreciseZg410Row()) {
        EXPECT_EQ(this->camera().CheckDevice(), S_OK);
        this->camera().PLNew(nullptr);
        EXPECT_EQ(this->camera().StartDevice(0), S_OK);
        this->camera().InitPipeLineStep2();
        this->camera().WriteRoi(CamRect{0, 0, 320, 64});
    }
};

}  // namespace

TEST(PreciseFrameRate, DeviceRangeClampsAndFixes) {
    StartedPrecise<Zg410> cam;
    CZG410& c = cam.camera();
    // The device answers maximum 0 and minimum 1: the usable range is [1, 2].
    EXPECT_EQ(c.GetPreciseMin(), 1u);
    EXPECT_EQ(c.GetPreciseMax(), 2u);
    EXPECT_EQ(c.FixPrecise(0), 1u);  // 90 percent of 2
    EXPECT_EQ(c.FixPrecise(1), 1u);
    EXPECT_EQ(c.precise, 2u);
    c.precise = 7;
    EXPECT_EQ(c.FixPrecise(500), 2u);
    EXPECT_EQ(c.precise, 7u);  // fixing stores nothing
    c.SetPrecise(0);
    EXPECT_EQ(c.precise, 7u);
    c.SetPrecise(500);
    EXPECT_EQ(c.precise, 2u);
    c.SetPrecise(1);
    EXPECT_EQ(c.precise, 1u);
}

TEST(PreciseFrameRate, SpeedChangeSendsTheMaximumAndForceReapplies) {
    StartedPrecise<SequencerZg410> cam;
    SequencerZg410& c = cam.camera();
    c.precise = 0;
    // The device class has no bandwidth control: the new share is kept, the error returned at once.
    EXPECT_EQ(c.SetSpeed(1, false), E_NOTIMPL);
    EXPECT_EQ(c.bandwidth, 40);  // (1 + 1) x 100 / (4 + 1)
    EXPECT_EQ(c.precise, 0u);
    c.sent.clear();
    EXPECT_EQ(c.SetSpeed(1, false), S_FALSE);
    EXPECT_TRUE(c.sent.empty());
    // Forced with the bandwidth unchanged: the maximum rate goes out and the exposure is re-applied.
    EXPECT_EQ(c.SetSpeed(1, true), S_OK);
    EXPECT_EQ(c.precise, 2u);
    ASSERT_FALSE(c.sent.empty());
    EXPECT_EQ(c.sent.back(), std::make_pair(0u, c.exposure.AppliedTime()));
}

TEST(PreciseFrameRate, SettingTheRateSendsTheHeldTimeAndTheLaterSequencerEntries) {
    StartedPrecise<SequencerZg410> cam;
    SequencerZg410& c = cam.camera();
    c.precise = 0;  // as before the first rate
    c.sent.clear();
    ASSERT_EQ(c.exposure.SetTime(20000), S_OK);
    EXPECT_TRUE(c.sent.empty());          // held while no rate is set
    c.seqExpoTimes = {1000, 2000, 3000};  // entries 1, 2 and 3
    c.SetPrecise(2);
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{0, 20000}, {2, 2000}, {3, 3000}};
    EXPECT_EQ(c.sent, expected);
}

// Device kinds that take the rate themselves get it sent, with no exposure re-application.
class RateTakingZg410 : public SequencerZg410 {
  public:
    using SequencerZg410::SequencerZg410;
    HRESULT bSetPrecise(uint32_t rate) override {
        rates.push_back(rate);
        return S_OK;
    }
    std::vector<uint32_t> rates;
};

TEST(PreciseFrameRate, DeviceKindsTakingTheRateGetItSent) {
    constexpr uint16_t kTestPid = 0x7F1A;
    if (!ModelTable::Instance().Find(kVendorFamily, kTestPid)) {
        ModelInfo row = ModelTable::Instance().Find(kVendorFamily, RegisterPreciseZg410Row())->info;
        row.name = u"ZG410 precise, rate in the device (test)";
        row.flag |= 1ull << 51;
        row.pid[0] = kTestPid;
        ASSERT_TRUE(ModelTable::Instance().Register(row, nullptr));
    }
    SimulatedCamera<RateTakingZg410> cam(kTestPid);
    RateTakingZg410& c = cam.camera();
    c.seqExpoTimes = {1000, 2000};
    c.SetPrecise(5);
    EXPECT_EQ(c.rates, std::vector<uint32_t>{2});
    EXPECT_TRUE(c.sent.empty());
}

TEST(ModeTime, ReadFromTheStore) {
    SimulatedCamera<Zg410> cam(0x14C8);
    CZG410& c = cam.camera();
    CfgStore& store = *static_cast<PlBase&>(c).store;
    const uint32_t min = c.exposure.Range().min;
    const uint32_t max = c.exposure.Range().max;
    ASSERT_GT(max, 5000000u);  // the video-mode cap below is below the model's maximum

    uint32_t time = 1234;
    EXPECT_FALSE(c.exposure.ReadModeTime(false, time));  // no settings tree
    EXPECT_EQ(time, 1234u);

    store.tree = std::make_unique<boost::property_tree::ptree>();
    EXPECT_FALSE(c.exposure.ReadModeTime(true, time));  // no key
    store.PutUInt("TriggerModeTime", 40000);
    EXPECT_TRUE(c.exposure.ReadModeTime(true, time));
    EXPECT_EQ(time, 40000u);
    store.PutUInt("VideoModeTime", max + 1);
    EXPECT_FALSE(c.exposure.ReadModeTime(false, time));  // out of range: refused, not clamped
    EXPECT_EQ(time, 40000u);
    if (min > 0) {
        store.PutUInt("VideoModeTime", min - 1);
        EXPECT_FALSE(c.exposure.ReadModeTime(false, time));
    }
    store.tree->put("VideoModeTime", "not a number");
    EXPECT_FALSE(c.exposure.ReadModeTime(false, time));

    // Extended mode clamps instead, video times to at most 5 s, and a missing key keeps the time.
    store.extendedMode = true;
    store.PutUInt("VideoModeTime", max);
    EXPECT_TRUE(c.exposure.ReadModeTime(false, time));
    EXPECT_EQ(time, 5000000u);
    store.PutUInt("TriggerModeTime", max + 1);
    EXPECT_TRUE(c.exposure.ReadModeTime(true, time));
    EXPECT_EQ(time, max);
    store.tree->clear();
    time = 777;
    EXPECT_TRUE(c.exposure.ReadModeTime(false, time));
    EXPECT_EQ(time, 777u);
}

TEST(StoredAutoExposureLimits, TakenAtPipelineStartOnlyWhenInRange) {
    SimulatedCamera<Zg410> cam(0x14C8);
    CZG410& c = cam.camera();
    CfgStore& store = *static_cast<PlBase&>(c).store;
    store.tree = std::make_unique<boost::property_tree::ptree>();
    store.PutUInt("AeMaxTime", 200000);
    store.PutUShort("AeMaxGain", 300);
    ASSERT_EQ(c.CheckDevice(), S_OK);
    c.PLNew(nullptr);
    ASSERT_EQ(c.StartDevice(0), S_OK);
    c.InitPipeLineStep2();
    EXPECT_EQ(c.exposure.Limits().maxTime, 200000u);
    EXPECT_EQ(c.exposure.Limits().maxGain, 300);
    // Out of range: the members stay.
    store.PutUInt("AeMaxTime", 9999);
    store.PutUShort("AeMaxGain", 5001);
    c.InitPipeLineStep2();
    EXPECT_EQ(c.exposure.Limits().maxTime, 200000u);
    EXPECT_EQ(c.exposure.Limits().maxGain, 300);
}
