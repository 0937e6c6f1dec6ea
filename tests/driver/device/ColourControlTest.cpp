// ColourControlTest.cpp - the colour part's black balance alone: a real pipeline and settings store behind a
// small host instead of a camera.
#include "driver/device/colour/ColourControl.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>
#include <memory>
#include <vector>

#include "driver/core/CfgStore.h"
#include "tests/driver/pipeline/PipelineFixture.h"

namespace {

constexpr uint8_t kFormatRaw8 = 0;
constexpr uint8_t kFormatRaw12 = 2;

// The colour part's host: a ZC410 (12-bit colour), or a monochrome copy, with a store that has a tree and a
// pipeline of the pixel format asked for.
class ColourHostFake : public ColourHost {
  public:
    explicit ColourHostFake(uint64_t setFlags = 0) : model_(TestModel(setFlags)), store_(&model_, u"ini") {
        store_.tree = std::make_unique<boost::property_tree::ptree>();
    }

    void Build(uint8_t format, bool ispBlackBalance = false) {
        pipe8_.reset();
        pipe16_.reset();
        PipelineParams params = TestParams(model_, 64, 48, format);
        params.ispBlackBalance = ispBlackBalance;
        if (PixelKindBits(format) <= 8)
            pipe8_ = PL_New<uint8_t>(params);
        else
            pipe16_ = PL_New<uint16_t>(params);
    }
    void Drop() {
        pipe8_.reset();
        pipe16_.reset();
    }

    Pipeline8* Pipe8() override { return pipe8_.get(); }
    Pipeline16* Pipe16() override { return pipe16_.get(); }
    CfgStore& Store() override { return store_; }
    const ModelInfo& Model() override { return model_; }
    bool BlueFirst() override { return true; }
    HRESULT SendIspBlackBalance(const int16_t levels[3]) override {
        sent.emplace_back(levels, levels + 3);
        return S_OK;
    }

    std::vector<std::vector<int16_t>> sent;

  private:
    ModelInfo model_;
    CfgStore store_;
    std::unique_ptr<Pipeline8> pipe8_;
    std::unique_ptr<Pipeline16> pipe16_;
};

std::vector<uint16_t> AppliedBalance(ColourControl& colour) {
    uint16_t values[3] = {};
    colour.GetBlackBalance(values);
    return {values[0], values[1], values[2]};
}

// The setter checks each value against the depth of the format it is given: 8 bits, or the model's 12 for
// a deep format; a monochrome camera takes only three equal values.
TEST(ColourBlackBalance, SetterChecksTheFormatsDepth) {
    struct Case {
        uint64_t flags;
        uint8_t format;
        uint16_t values[3];
        HRESULT expected;
    };
    const Case cases[] = {
        {0, kFormatRaw8, {255, 0, 255}, S_OK},
        {0, kFormatRaw8, {256, 0, 0}, E_INVALIDARG},
        {0, kFormatRaw12, {4095, 1, 2}, S_OK},
        {0, kFormatRaw12, {0, 4096, 0}, E_INVALIDARG},
        {ModelFlag::kMono, kFormatRaw8, {9, 9, 9}, S_OK},
        {ModelFlag::kMono, kFormatRaw8, {9, 9, 8}, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        ColourHostFake host(c.flags);
        host.Build(c.format);
        ColourControl colour(host);
        EXPECT_EQ(colour.SetBlackBalance(c.values, c.format), c.expected)
            << c.values[0] << " " << c.values[1];
        const std::vector<uint16_t> set(c.values, c.values + 3);
        EXPECT_EQ(AppliedBalance(colour) == set, c.expected == S_OK) << c.values[0];
    }
    ColourHostFake host;
    ColourControl colour(host);
    const uint16_t values[3] = {1, 2, 3};
    EXPECT_EQ(colour.SetBlackBalance(nullptr, kFormatRaw8), E_POINTER);
    EXPECT_EQ(colour.SetBlackBalance(values, kFormatRaw8), E_UNEXPECTED);  // no pipeline
}

// The pipeline's balance is kept under its format's keys and applied again at the next open; a stored
// value beyond the format's depth comes back clamped, and a monochrome camera keeps one green value.
TEST(ColourBlackBalance, StoreRoundTripPerFormat) {
    ColourHostFake host;
    host.Build(kFormatRaw12);
    ColourControl colour(host);
    const uint16_t deep[3] = {300, 310, 320};
    ASSERT_EQ(colour.SetBlackBalance(deep, kFormatRaw12), S_OK);
    colour.SaveAppliedBlackBalance();
    EXPECT_EQ(host.Store().tree->get<std::string>("BBR2"), "300");
    EXPECT_EQ(host.Store().tree->get<std::string>("BBB2"), "320");

    host.Store().tree->put("BBR0", "999");
    host.Store().tree->put("BBG0", "7");
    host.Build(kFormatRaw8);
    colour.ApplyStoredBlackBalance(kFormatRaw8);
    EXPECT_EQ(AppliedBalance(colour), (std::vector<uint16_t>{255, 7, 0}));
    host.Build(kFormatRaw12);
    colour.ApplyStoredBlackBalance(kFormatRaw12);
    EXPECT_EQ(AppliedBalance(colour), (std::vector<uint16_t>{300, 310, 320}));

    ColourHostFake mono(ModelFlag::kMono);
    mono.Build(kFormatRaw8);
    ColourControl monoColour(mono);
    const uint16_t grey[3] = {12, 12, 12};
    ASSERT_EQ(monoColour.SetBlackBalance(grey, kFormatRaw8), S_OK);
    monoColour.SaveAppliedBlackBalance();
    EXPECT_FALSE(mono.Store().tree->get_optional<std::string>("BBR0"));
    const uint16_t none[3] = {};
    ASSERT_EQ(monoColour.SetBlackBalance(none, kFormatRaw8), S_OK);
    monoColour.ApplyStoredBlackBalance(kFormatRaw8);
    EXPECT_EQ(AppliedBalance(monoColour), (std::vector<uint16_t>{12, 12, 12}));
}

// Leaving an 8-bit pipeline scales its balance up into the new format's record; leaving a deep one keeps it
// and gives the new format what the store keeps for it.
TEST(ColourBlackBalance, CarriedIntoTheNextPipelinesRecord) {
    ColourHostFake host;
    host.Build(kFormatRaw8);
    ColourControl colour(host);
    const uint16_t eight[3] = {5, 6, 7};
    ASSERT_EQ(colour.SetBlackBalance(eight, kFormatRaw8), S_OK);
    PipelineSettings next{};
    colour.CarryBlackBalance(next, kFormatRaw12);
    EXPECT_EQ(next.blackBalance[0], 80);
    EXPECT_EQ(next.blackBalance[2], 112);
    EXPECT_EQ(host.Store().tree->get<std::string>("BBG0"), "6");

    host.Build(kFormatRaw12);
    const uint16_t deep[3] = {4095, 300, 16};
    ASSERT_EQ(colour.SetBlackBalance(deep, kFormatRaw12), S_OK);
    colour.CarryBlackBalance(next, kFormatRaw8);
    EXPECT_EQ(next.blackBalance[0], 5);  // RAW8's own, not 4095 scaled down
    EXPECT_EQ(host.Store().tree->get<std::string>("BBR2"), "4095");
}

int g_blackCalls = 0;
int16_t g_blackSeen[3] = {};

void OnBlack(const int16_t* levels, void*) {
    ++g_blackCalls;
    std::copy_n(levels, 3, g_blackSeen);
}

// The one-push measurement reports to the part: the levels become the balance, reach a device that balances
// itself, and go once to the caller's callback; a frame that gave none reports the balance as it is.
TEST(ColourBlackBalance, OnePushResultIsReportedOnce) {
    for (const bool isp : {false, true}) {
        g_blackCalls = 0;
        ColourHostFake host;
        host.Build(kFormatRaw12, isp);
        ColourControl colour(host);
        colour.SetBlackBalanceCallback(OnBlack, nullptr);
        const int16_t measured[3] = {40, 41, 42};
        colour.ReportBlackBalance(measured);
        EXPECT_EQ(AppliedBalance(colour), (std::vector<uint16_t>{40, 41, 42}));
        EXPECT_EQ(g_blackCalls, 1);
        EXPECT_EQ(g_blackSeen[2], 42);
        EXPECT_EQ(host.sent.size(), isp ? 1u : 0u);
        colour.ReportBlackBalance(measured);  // the callback was taken
        EXPECT_EQ(g_blackCalls, 1);

        colour.SetBlackBalanceCallback(OnBlack, nullptr);
        colour.ReportBlackBalance(nullptr);
        EXPECT_EQ(g_blackCalls, 2);
        EXPECT_EQ(g_blackSeen[0], 40);
        EXPECT_EQ(host.sent.size(), isp ? 2u : 0u);
    }
}

}  // namespace
