// FrameBytesTest.cpp - tests of frame transfer sizes and nanosecond time stamps.
#include <gtest/gtest.h>

#include "driver/device/FrameBytes.h"
#include "driver/device/NsTime.h"

namespace {

TEST(FrameBytes, TransferSizeByPixelFormat) {
    struct Case {
        uint8_t format;
        uint32_t pixels, expected;
    };
    const Case cases[] = {
        {kFormatRaw12Pack, 1000, 1504 + 68},  // 1500 bytes rounded up to whole 16-byte words
        {kFormatRaw10Pack, 1000, 1264 + 68},  // 1250 likewise
        {kFormatRaw12Pack, 1024, 1536 + 68},  // already whole words
        {kFormatRaw8, 1000, 1000 + 68},
        {2, 1000, 2000 + 68},  // RAW12: two bytes a sample
        {kFormatYuv444, 10, 30 + 68},
        {kFormatRgb888, 10, 30 + 68},
        {kFormatUyvy, 10, 20 + 68},
        {kFormatVuyy, 10, 20 + 68},
        {9, 10, 10 + 68},  // GMCY8
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameTransferBytes(c.format, c.pixels, 68), c.expected) << int(c.format);
    EXPECT_EQ(PackedDataBytes(kFormatRaw12Pack, 1000), 1504u);
}

TEST(FrameBytes, NanosecondTimesBreakDownAsUtc) {
    NsTime t{};
    // 2024-02-29 23:59:58 UTC plus 123.456.789 ns.
    ASSERT_TRUE(FormatNsTime(1709251198ull * 1000000000ull + 123456789ull, t));
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.second, 58);
    EXPECT_EQ(t.millisecond, 123);
    EXPECT_EQ(t.microsecond, 456);
    EXPECT_EQ(t.nanosecond, 789);
    ASSERT_TRUE(FormatNsTime(0, t));
    EXPECT_EQ(t.year, 1970);
    ASSERT_TRUE(FormatNsTime(~0ull, t));  // the last representable stamp lies in 2554
    EXPECT_EQ(t.year, 2554);
}

}  // namespace
