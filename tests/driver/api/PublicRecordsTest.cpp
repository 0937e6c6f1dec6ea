// PublicRecordsTest.cpp - tests that the public frame, device and model records keep their byte layout.
#include <gtest/gtest.h>

#include <cstddef>

#include "driver/include/zenvoycam.h"

namespace {

// The records are shared with programs built elsewhere, so their layout is fixed to the byte.
TEST(PublicRecords, FrameInformationLayout) {
    EXPECT_EQ(sizeof(ZenvoycamFrameInfoV2), 24u);
    EXPECT_EQ(sizeof(ZenvoycamFrameInfoV3), 40u);
    EXPECT_EQ(sizeof(ZenvoycamFrameInfoV4), 112u);
    EXPECT_EQ(offsetof(ZenvoycamFrameInfoV4, timestamp), 16u);
    EXPECT_EQ(offsetof(ZenvoycamFrameInfoV4, luminance), 44u);
    EXPECT_EQ(offsetof(ZenvoycamFrameInfoV4, focus), 48u);
    EXPECT_EQ(offsetof(ZenvoycamFrameInfoV4, utcStart), 72u);
    EXPECT_EQ(offsetof(ZenvoycamFrameInfoV4, longitude), 88u);
    EXPECT_EQ(offsetof(ZenvoycamFrameInfoV4, satellites), 100u);
}

TEST(PublicRecords, DeviceAndModelLayout) {
    EXPECT_EQ(offsetof(ZenvoycamDeviceV2, id), 128u);
    EXPECT_EQ(offsetof(ZenvoycamDeviceV2, model), 256u);
    EXPECT_EQ(offsetof(ZenvoycamModelV2, flag), 8u);
    EXPECT_EQ(offsetof(ZenvoycamModelV2, xpixsz), 36u);
    EXPECT_EQ(offsetof(ZenvoycamModelV2, res), 44u);
}

}  // namespace
