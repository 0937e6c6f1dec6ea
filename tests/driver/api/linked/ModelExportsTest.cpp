// ModelExportsTest.cpp - tests of the model-table exports and the pixel format names.
#include <gtest/gtest.h>

#include <cstring>

#include "driver/include/zenvoycam.h"

namespace {

// The table carries no count, so walking it relies on the closing null. The lookup is compared by
// pointer: it must return the table's own entry, not a copy.
TEST(ModelExports, AllModelsEndWithNullAndMatchTheLookup) {
    const ZenvoycamModelV2* const* all = Zenvoycam_all_Model();
    ASSERT_NE(all, nullptr);
    const ZenvoycamModelV2* zg410 = Zenvoycam_get_Model(0x0547, 0x14C8);
    ASSERT_NE(zg410, nullptr);
    bool found = false;
    int n = 0;
    for (; all[n] != nullptr; ++n)
        found = found || all[n] == zg410;
    EXPECT_TRUE(found);
    EXPECT_GT(n, 1);
    EXPECT_EQ(Zenvoycam_get_Model(0x0547, 0), nullptr);
    // Vendor and product must match together; the ZG410's product number under another vendor
    // finds nothing.
    EXPECT_EQ(Zenvoycam_get_Model(0x04B4, 0x14C8), nullptr);
}

TEST(ModelExports, PixelFormatNames) {
    EXPECT_STREQ(Zenvoycam_get_PixelFormatName(0), "RAW8");
    EXPECT_STREQ(Zenvoycam_get_PixelFormatName(12), "RAW12PACK");
    EXPECT_STREQ(Zenvoycam_get_PixelFormatName(19), "RAW10PACK");
    // Numbers on either side of the range give a text, not null.
    EXPECT_STREQ(Zenvoycam_get_PixelFormatName(20), "bad");
    EXPECT_STREQ(Zenvoycam_get_PixelFormatName(-1), "bad");
}

}  // namespace
