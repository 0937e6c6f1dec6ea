// PlBaseTest.cpp - tests of the parameter layer's set-up from the model and its store.
#include "driver/device/PlBase.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelTable.h"

namespace {

// Returns a copy of the table's row, so tests can change it without touching the shared table.
// Clearing comes after setting: a bit given in both masks ends up cleared.
ModelInfo Zc410(uint64_t setFlags = 0, uint64_t clearFlags = 0) {
    ModelInfo model = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
    model.flag = (model.flag | setFlags) & ~clearFlags;
    return model;
}

// A store without a backing place: readers give defaults, writers do nothing.
struct BareStore {
    // BARE_DEVICE is raised just while the store is constructed, and the saved flags are put back
    // because logFlags is shared by the whole process. The store is given the model's address, so
    // callers declare the model first and it outlives the store.
    explicit BareStore(const ModelInfo& model, bool tempTint = true) {
        const uint32_t saved = logFlags.load();
        logFlags |= BARE_DEVICE;
        store = std::make_unique<CfgStore>(&model, u"");
        logFlags = saved;
        store->tempTint = tempTint;
    }
    std::unique_ptr<CfgStore> store;
};

// Makes a string of the name so that comparisons go by content and not by address.
std::u16string Name(const PlBase& layer) {
    return std::u16string(layer.name);
}

constexpr uint64_t kRaw8 = uint64_t{1} << 31;
constexpr uint64_t kRaw12 = uint64_t{1} << 13;

}  // namespace

TEST(PlBaseTest, PixelFormatFallsBackToLowestSupportedCode) {
    // The first row keeps default 2 although the lower code 0 is supported as well. The last one
    // clears every flag but kMono, and the unsupported default 3 ends as code 0.
    const struct {
        uint64_t set;
        uint64_t clear;
        uint8_t defFormat;
        uint8_t expected;
    } cases[] = {
        {kRaw8 | kRaw12, 0, 2, 2},                    // default supported
        {kRaw12, kRaw8, 0, 2},                        // default missing: lowest supported
        {0, ~uint64_t{0} & ~ModelFlag::kMono, 3, 0},  // nothing supported
    };
    for (const auto& c : cases) {
        ModelInfo model = Zc410(c.set, c.clear);
        model.defPixelFormat = c.defFormat;
        BareStore bare(model);
        PlBase layer(&model, bare.store.get());
        EXPECT_EQ(layer.pixelFormat, c.expected) << int(c.defFormat);
    }
}

TEST(PlBaseTest, ExposureRangeAndLimitsFromTheModel) {
    ModelInfo model = Zc410();
    // Without a table the range comes from the three fields below. The maximum of 9000000 lies
    // above both caps, so the automatic limit stays at 350000 and ModeTime(true) at 5000000.
    model.expoTable = nullptr;
    model.expoMin = 50;
    model.expoMax = 9000000;
    model.expoDef = 20000;
    BareStore bare(model);
    PlBase layer(&model, bare.store.get());
    EXPECT_EQ(layer.exposure.Range().min, 50u);
    EXPECT_EQ(layer.exposure.Range().max, 9000000u);
    EXPECT_EQ(layer.exposure.ModeTime(false), 20000u);
    EXPECT_EQ(layer.exposure.Limits().maxTime, 350000u);
    EXPECT_EQ(layer.exposure.ModeTime(true), 5000000u);

    // Now the model's maximum is below both caps and replaces each of them. A second layer is
    // needed because the limits are worked out in the constructor.
    model.expoMax = 200000;
    PlBase small(&model, bare.store.get());
    EXPECT_EQ(small.exposure.Limits().maxTime, 200000u);
    EXPECT_EQ(small.exposure.ModeTime(true), 200000u);
    EXPECT_LE(small.exposure.Limits().minGain, small.exposure.Limits().maxGain);
}

TEST(PlBaseTest, PerResolutionExposureTableWins) {
    // Rows hold minimum, maximum and default, and defResolution 1 picks the second row over the
    // model's own fields.
    static const ExpoRange table[2] = {{10, 1000, 100}, {20, 2000, 200}};
    ModelInfo model = Zc410();
    model.expoTable = table;
    model.defResolution = 1;
    BareStore bare(model);
    PlBase layer(&model, bare.store.get());
    EXPECT_EQ(layer.exposure.Range().min, 20u);
    EXPECT_EQ(layer.exposure.Range().max, 2000u);
    EXPECT_EQ(layer.exposure.Range().def, 200u);
}

// The suffix appears when the store's tempTint is false, which gives the two white balance modes
// of one model different names.
TEST(PlBaseTest, PresetNameCarriesTheWhiteBalanceMode) {
    const ModelInfo model = Zc410();
    BareStore rgb(model, false);
    PlBase gains(&model, rgb.store.get());
    EXPECT_EQ(Name(gains), std::u16string(model.name) + u"@WBRGB");
    BareStore tt(model, true);
    PlBase temperature(&model, tt.store.get());
    EXPECT_EQ(Name(temperature), std::u16string(model.name));
}

TEST(PlBaseTest, BlackLevelIsScaledToTheNativeDepth) {
    const struct {
        uint8_t depth;
        uint16_t expected;
    } cases[] = {{8, 12}, {10, 48}, {12, 192}, {16, 3072}};
    for (const auto& c : cases) {
        ModelInfo model = Zc410(ModelFlag::kBlackLevel);
        model.defBlackLevel = 12;
        model.maxBitDepth = c.depth;
        BareStore bare(model);
        PlBase layer(&model, bare.store.get());
        EXPECT_EQ(layer.blackLevel, c.expected) << int(c.depth);
    }
}

TEST(PlBaseTest, HdrFormatsAndDestructionWithoutPipeline) {
    ModelInfo model = Zc410();
    BareStore bare(model);
    auto layer = std::make_unique<PlBase>(&model, bare.store.get());
    EXPECT_FALSE(layer->HasHdrFormat());
    // The entry is changed after construction and still counts, so the answer is read from the
    // table at each call.
    layer->supported[15] = 1;
    EXPECT_TRUE(layer->HasHdrFormat());
    EXPECT_FALSE(layer->HasPipeline());
    // Clearing defects and destroying the layer both have to cope with null pipeline pointers.
    layer->DefectClear();
    layer.reset();
}

TEST(PlBaseTest, DestructionDeletesTheOwnedPipeline) {
    ModelInfo model = Zc410();
    BareStore bare(model);
    PlBase layer(&model, bare.store.get());
    PipelineParams params;
    params.model = &model;
    params.width = 32;
    params.height = 16;
    params.multiThread = true;
    // The layer owns the pipeline from here on. It is started and not stopped by the test, so the
    // layer's destructor has to end it, and that runs before the store and the model go away.
    layer.pipe8 = PL_New<uint8_t>(params);
    ASSERT_EQ(PL_Start(*layer.pipe8, 8), 7u);
    // The lambda is generic because the 8-bit and 16-bit pipelines are different types.
    EXPECT_EQ(layer.WithPipeline([](auto& p) { return p.width; }), 32);
}
