// The FITS options: which depths may choose the zero padding and when the choice is stored.
#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "files/fits/FitsOptions.h"

namespace {

TEST(FitsOptionsTest, PaddingIsStoredOnlyForDeepSamplesWhenAsked) {
    MemorySettings settings;
    settings.WriteInt("Settings", "FitsStretch", 7);
    FitsOptionsModel eight(settings, false, 8);
    EXPECT_EQ(eight.Stretch(), 1);  // stored values above 1 count as 1
    EXPECT_FALSE(eight.PaddingEnabled());
    eight.Accept(0, true);
    EXPECT_EQ(settings.GetInt("Settings", "FitsStretch", -1), 7);

    FitsOptionsModel twelve(settings, false, 12);
    EXPECT_TRUE(twelve.PaddingEnabled());
    EXPECT_EQ(twelve.DefaultPadding(), 1);
    twelve.Accept(0, false);
    EXPECT_EQ(twelve.Stretch(), 0);
    EXPECT_EQ(settings.GetInt("Settings", "FitsStretch", -1), 7);
    twelve.Accept(0, true);
    EXPECT_EQ(settings.GetInt("Settings", "FitsStretch", -1), 0);

    // The preferences page opens it in defaults mode: OK always stores.
    FitsOptionsModel defaults(settings, true, 12);
    defaults.Accept(1, false);
    EXPECT_EQ(settings.GetInt("Settings", "FitsStretch", -1), 1);
    EXPECT_EQ(defaults.Compression(), 0);
}

}  // namespace
