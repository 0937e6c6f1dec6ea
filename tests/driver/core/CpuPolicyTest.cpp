// CpuPolicyTest.cpp - tests of the CPU policy's usage thread as cameras start and stop.
#include "driver/core/CpuPolicy.h"

#include <gtest/gtest.h>

#include "driver/core/CpuFeatures.h"
#include "driver/core/Options.h"

namespace {

// Starts and stops cameras through CpuPolicyEnter and watches the shared running count and the
// usage thread, which lives while the count is above zero. The fixture forces policy 2 on four
// processors, since the policy and processor globals decide whether a camera counts.
class CpuPolicyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        optCpuPolicy = 2;
        processorCount = 4;
    }
    void TearDown() override {
        optCpuPolicy = 1;
        // Detection runs again because SetUp overwrote the processor count.
        DetectCpuFeatures();
    }
};

TEST_F(CpuPolicyTest, UsageThreadRunsWhileAnyCameraRuns) {
    CpuPolicyEnter(true, 0, 0);
    CpuPolicyEnter(true, 0, 5);
    EXPECT_EQ(runningCameras.load(), 2);
    EXPECT_TRUE(CpuUsageThreadActive());
    CpuPolicyEnter(false, 0, 0);
    EXPECT_TRUE(CpuUsageThreadActive());
    CpuPolicyEnter(false, 0, 5);
    EXPECT_EQ(runningCameras.load(), 0);
    EXPECT_FALSE(CpuUsageThreadActive());
    // A stop without a matching start must leave the count at 0, not take it to -1.
    CpuPolicyEnter(false, 0, 0);
    EXPECT_EQ(runningCameras.load(), 0);
}

TEST_F(CpuPolicyTest, CamerasOutsideThePolicyStartNothing) {
    struct Case {
        uint32_t policy;
        uint32_t processors;
        uint64_t flags;
        int32_t latency;
    };
    // Each row departs in one value from an accepted start: policy 2, four processors, no flags,
    // latency 0.
    for (const Case& c : {Case{2, 1, 0, 0}, Case{2, 4, 0x1000000, 0}, Case{2, 4, 0x2000000, 0},
                          Case{2, 4, 0, -1}, Case{0, 4, 0, 0}}) {
        optCpuPolicy = c.policy;
        processorCount = c.processors;
        CpuPolicyEnter(true, c.flags, c.latency);
        EXPECT_EQ(runningCameras.load(), 0);
        EXPECT_FALSE(CpuUsageThreadActive());
        CpuPolicyEnter(false, c.flags, c.latency);
    }
}

}  // namespace
