// The process-wide ST4 guide connection over the simulated HID guide adapter.
#include <gtest/gtest.h>

#include <vector>

#include "driver/api/camera/GuideConnection.h"
#include "driver/core/HResult.h"
#include "sim/SimGuideAdapter.h"

namespace {

TEST(GuideConnection, PulsesReachTheAdapterAsReports) {
    EXPECT_EQ(GuideConnect(0), 1);
    EXPECT_EQ(GuidePulse(2, 250), 0);  // no connection yet
    auto adapter = sim::SimGuideAdapter::Plug();
    adapter->clearReports();
    ASSERT_EQ(GuideConnect(1), 1);
    EXPECT_EQ(GuideConnect(1), 1);

    EXPECT_EQ(GuidePulse(2, 250), 1);
    EXPECT_EQ(GuidePulseActive(), 1);
    EXPECT_EQ(GuidePulse(4, 0), 1);
    EXPECT_EQ(GuidePulseActive(), 0);
    // Direction 5 would open the camera's stream on a camera port; a pulse needs a duration.
    EXPECT_EQ(GuidePulse(5, 100), 0);
    EXPECT_EQ(GuidePulse(0, 0), 0);
    const std::vector<std::vector<uint8_t>> expected = {{0x03, 0x84, 0xFA, 0x00}, {0x03, 0x86, 0x00, 0x00}};
    EXPECT_EQ(adapter->reports(), expected);

    EXPECT_EQ(GuideConnect(0), 1);
    EXPECT_EQ(GuidePulse(1, 100), 0);
    EXPECT_EQ(GuidePulseActive(), 0);
    EXPECT_EQ(adapter->reports().size(), 2u);
}

}  // namespace
