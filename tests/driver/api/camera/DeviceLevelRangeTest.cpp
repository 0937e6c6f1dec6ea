// The level range that a monochrome camera's image processor reports behind each frame: taken by the
// pipeline, announced by event 12, kept once as the fixed range of the next open.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "SimulatedHandle.h"
#include "driver/core/CfgStore.h"
#include "driver/core/HResult.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/ModelTable.h"
#include "driver/device/PlBase.h"
#include "platform/registry/Utf16Text.h"

namespace {

constexpr uint16_t kLevelRangeMonoPid = 0x7F34;
constexpr uint32_t kEventLevelRangeCode = 12;

const ResolutionRow kLevelRangeFrames[] = {{128, 100, 30, 1, 1}};

std::atomic<int> levelRangeEvents{0};

void CountLevelRangeEvents(uint32_t code, void*) {
    if (code == kEventLevelRangeCode) ++levelRangeEvents;
}

// A small monochrome ZG410 whose device stretches levels itself.
uint16_t LevelRangeMonoRow() {
    if (!ModelTable::Instance().Find(kVendorFamily, kLevelRangeMonoPid)) {
        RegisterCameraClasses();
        const ModelEntry* plain = ModelTable::Instance().Find(kVendorFamily, 0x14C8);
        ModelInfo row = plain->info;
        row.name = u"ZG410 mono level range (test)";
        row.pid[0] = kLevelRangeMonoPid;
        row.pid[1] = 0;
        row.flag |= ModelFlag::kMono | ModelFlag::kLevelRangeHardware;
        row.resTable = kLevelRangeFrames;
        row.previewCount = 1;
        row.stillCount = 0;
        EXPECT_TRUE(ModelTable::Instance().Register(row, plain->factory));
    }
    return kLevelRangeMonoPid;
}

// Pulls frames until `count` more level-range events came, up to 10 s.
bool WaitForLevelEvents(ICam* h, int count) {
    const int target = levelRangeEvents + count;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<uint8_t> picture(128 * 100 * 3);
    while (levelRangeEvents < target) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        h->PullImageExt(1000, picture.data(), 24, 0, nullptr);
    }
    return true;
}

struct ReadLevels {
    uint16_t low = 0;
    uint16_t high = 0;
};

ReadLevels CurrentLevels(ICam* h) {
    uint16_t mode = 0, low[4] = {}, high[4] = {};
    EXPECT_EQ(h->get_LevelRangeV2(&mode, nullptr, low, high), S_OK);
    for (int c = 1; c < 4; ++c) {
        EXPECT_EQ(low[c], low[0]);
        EXPECT_EQ(high[c], high[0]);
    }
    return {low[0], high[0]};
}

// Pulls frames until the pipeline's range is (low, high), up to 10 s; frames taken before a change of the
// report still carry the old one.
bool WaitForLevels(ICam* h, uint16_t low, uint16_t high) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<uint8_t> picture(128 * 100 * 3);
    for (;;) {
        const ReadLevels now = CurrentLevels(h);
        if (now.low == low && now.high == high) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        h->PullImageExt(1000, picture.data(), 24, 0, nullptr);
    }
}

}  // namespace

// 8-bit and 16-bit frames: the reported range reaches the pipeline, a pair with low >= high gives the full
// range, a report without its valid bit changes nothing; in automatic mode the second report is stored.
TEST(DeviceLevelRange, TrailerFiguresReachThePipelineAndTheSecondAutomaticResultIsKept) {
    const std::string ini = std::string(TEST_BINARY_DIR) + "/device_level_range.ini";
    std::filesystem::remove(ini);
    SimulatedHandle camera(LevelRangeMonoRow(), {}, u"ini=" + registry::Utf8ToUtf16(ini));
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    for (int deep : {0, 1}) {
        SCOPED_TRACE(deep ? "16-bit frames" : "8-bit frames");
        ASSERT_GE(h->put_Option(ZENVOYCAM_OPTION_BITDEPTH, deep), 0);
        camera.device().setLevelRangeReport(20, 200, true);
        ASSERT_EQ(h->put_LevelRangeV2(1, nullptr, nullptr, nullptr), S_OK);
        ASSERT_EQ(h->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           CountLevelRangeEvents, nullptr, nullptr, nullptr, 0),
                  S_OK);
        ASSERT_TRUE(WaitForLevelEvents(h, 3));
        const ReadLevels reported = CurrentLevels(h);
        EXPECT_EQ(reported.low, 20);
        EXPECT_EQ(reported.high, 200);
        CfgStore& store = *camera.camera().params->store;
        EXPECT_EQ(store.GetInt("LevelRange", -1), 0);
        EXPECT_EQ(static_cast<uint32_t>(store.GetInt("LevelRangeLow", 0)), 0x14141414u);
        EXPECT_EQ(static_cast<uint32_t>(store.GetInt("LevelRangeHigh", 0)), 0xC8C8C8C8u);

        // Later results are not stored again.
        camera.device().setLevelRangeReport(30, 100, true);
        EXPECT_TRUE(WaitForLevels(h, 30, 100));
        EXPECT_EQ(static_cast<uint32_t>(store.GetInt("LevelRangeLow", 0)), 0x14141414u);

        camera.device().setLevelRangeReport(150, 40, true);  // an all-dark frame
        EXPECT_TRUE(WaitForLevels(h, 0, 255));

        // Without the valid bit nothing changes: not even frames still in flight with the pair above.
        camera.device().setLevelRangeReport(60, 90, false);
        std::vector<uint8_t> picture(128 * 100 * 3);
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(h->PullImageExt(5000, picture.data(), 24, 0, nullptr), S_OK);
        const ReadLevels kept = CurrentLevels(h);
        EXPECT_EQ(kept.low, 0);
        EXPECT_EQ(kept.high, 255);
        h->Stop(0);
    }
}

// Without a fixed report the simulated processor finds the range of the scene itself.
TEST(DeviceLevelRange, TheSceneGivesARangeInsideTheFullOne) {
    SimulatedHandle camera(LevelRangeMonoRow());
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CountLevelRangeEvents,
                       nullptr, nullptr, nullptr, 0),
              S_OK);
    ASSERT_TRUE(WaitForLevelEvents(h, 2));
    const ReadLevels found = CurrentLevels(h);
    EXPECT_LT(found.low, found.high);
    EXPECT_TRUE(found.low > 0 || found.high < 255);
    h->Stop(0);
}
