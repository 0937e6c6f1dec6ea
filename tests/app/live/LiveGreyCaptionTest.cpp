// The caption of the grey-calibration area: the mean with one decimal, and the sum and the standard
// deviation as the setting's bits ask.
#include <gtest/gtest.h>

#include "platform/lingo/Lingo.h"
#include "tests/TestPaths.h"
#include "view/GreyCalibrationCaption.h"

TEST(LiveGreyCaption, SettingBitsAddTheSumAndTheDeviation) {
    ASSERT_TRUE(lingo_init(std::string(RESOURCE_FOLDER) + "/lingo", "en"));
    FramehubGreyCalibration r;
    r.sum = 5000000000ull;
    r.mean = 120.25;
    r.deviation = 3.04;
    const struct {
        int flags;
        const char* text;
    } cases[] = {
        {0, "Gray Calibration (Mean: 120.2)"},
        {1, "Gray Calibration (Mean: 120.2; Sum: 5000000000)"},
        {2, "Gray Calibration (Mean: 120.2; Std: 3.0)"},
        {3, "Gray Calibration (Mean: 120.2; Sum: 5000000000; Std: 3.0)"},
        {4, "Gray Calibration (Mean: 120.2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGreyCalibrationText(r, c.flags), c.text) << c.flags;
}
