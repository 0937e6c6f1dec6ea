// ColourLutsTest.cpp - tests of the luma and YUV conversion tables.
#include "driver/core/ColourLuts.h"

#include <gtest/gtest.h>

namespace {

// Checks entries of the shared luma and YUV tables against products worked out by hand. The
// integer entries drop their fraction, as in 255 * 0.587 = 149.685 giving 149, while luma.g keeps
// it.
TEST(ColourLuts, LumaSplitOfFullScale) {
    const LumaSplitTables& luma = LumaSplit();
    EXPECT_EQ(luma.r8[255], 76);
    EXPECT_EQ(luma.g8[255], 149);
    EXPECT_EQ(luma.b8[255], 29);
    EXPECT_DOUBLE_EQ(luma.g[100], 58.7);
    EXPECT_EQ(luma.r8[0], 0);
    EXPECT_EQ(luma.g8[2], 1);  // 1.174 truncated
}

TEST(ColourLuts, YuvTermsTruncateTowardZero) {
    const YuvTables& yuv = YuvToRgb();
    EXPECT_EQ(yuv.y[16], 0);
    // (235 - 16) * 1.164 = 254.9, so nominal white ends at 254 and not 255.
    EXPECT_EQ(yuv.y[235], 254);
    EXPECT_EQ(yuv.y[0], -18);     // -16 * 1.164 = -18.6
    EXPECT_EQ(yuv.ub[0], -258);   // -128 * 2.018 = -258.3
    EXPECT_EQ(yuv.ub[255], 256);  // 127 * 2.018 = 256.3
    EXPECT_EQ(yuv.vr[128], 0);
    EXPECT_EQ(yuv.vr[255], 202);  // 127 * 1.596 = 202.7
    EXPECT_EQ(yuv.ug[1], -49);    // -127 * 0.391 = -49.7
    EXPECT_EQ(yuv.vg[255], 103);  // 127 * 0.813 = 103.3
}

}  // namespace
