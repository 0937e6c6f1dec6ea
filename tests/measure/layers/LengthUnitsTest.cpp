// LengthUnitsTest.cpp - calibrated lengths and areas, scale-bar lengths, unit suffixes, zero trimming.
#include <gtest/gtest.h>

#include "LayerTestSupport.h"
#include "measure/layers/LengthUnits.h"
#include "measure/objects/MeasureSettings.h"

namespace {

// Checks how pixel counts and metres turn into text in the current length unit. Unit, decimals,
// suffix settings and decimal separator are global, so the fixture sets them all before each test,
// starting from the pixel unit with two decimals. Tests then choose a unit and, where calibration
// matters, a resolution in pixels per metre on the layer set.
class LengthUnitTest : public LayerFixture {
  protected:
    void SetUp() override {
        LayerFixture::SetUp();
        InitBuiltInLengthUnits();
        SetCurrentLengthUnit(0);
        GetMeasureSettings().decimals = 2;
        GetUnitDisplaySettings() = {};
        SetDecimalSeparator('.');
        events.clear();
    }
};

std::string Format(double metres, int unit) {
    std::string out;
    FormatUnitLength(out, metres, unit);
    return out;
}

}  // namespace

TEST_F(LengthUnitTest, MicrometresAtTwoMillionPixelsPerMetreHalveLengthsAndQuarterAreas) {
    SetCurrentLengthUnit(4);
    EXPECT_EQ(events, std::vector<int>{kEventLengthUnitChanged});
    set.SetResolution(2e6);
    EXPECT_TRUE(set.IsCalibrated());
    // 2,000,000 pixels per metre are 2 per micrometre, so 100 pixels are 50 micrometres long, and
    // an area of 100 pixels is 100 / (2 * 2) = 25.
    EXPECT_DOUBLE_EQ(ToCurrentUnitLength(100, 2e6), 50);
    EXPECT_DOUBLE_EQ(ToCurrentUnitArea(100, 2e6), 25);
    CLayer* layer = set.AddLayer(nullptr);
    TestBox* box = AddBox(*layer, {0, 0, 100, 10});
    EXPECT_DOUBLE_EQ(box->GetCalibrationScale(), 2);
    MobjPropertySet rows;
    box->AddWidthRow(rows);
    EXPECT_EQ(rows.rows.at(0).value, "50.00");
}

TEST_F(LengthUnitTest, PixelUnitOrTinyResolutionLeavesImageUncalibrated) {
    set.SetResolution(1000000);
    // Calibration needs both a real unit and a resolution; in the pixel unit lengths come back
    // unchanged.
    EXPECT_FALSE(set.IsCalibrated());
    EXPECT_DOUBLE_EQ(ToCurrentUnitLength(100, 1000000), 100);
    SetCurrentLengthUnit(3);
    // This is the machine epsilon of a double, which still counts as no resolution; 1e-15 is just
    // large enough.
    set.SetResolution(2.220446049250313e-16);
    EXPECT_FALSE(set.IsCalibrated());
    set.SetResolution(1e-15);
    EXPECT_TRUE(set.IsCalibrated());
}

TEST_F(LengthUnitTest, CurrentUnitIgnoresIndicesOutsideTheUnitsInUse) {
    SetCurrentLengthUnit(3);
    events.clear();
    // Choosing the unit that is already current is no change and sends no event.
    SetCurrentLengthUnit(3);
    SetCurrentLengthUnit(-1);
    SetCurrentLengthUnit(kBuiltInUnitCount);  // the first unit not in use
    EXPECT_EQ(CurrentLengthUnit(), 3);
    EXPECT_TRUE(events.empty());
}

TEST_F(LengthUnitTest, ScaleBarLengths) {
    struct Case {
        double metres;
        int unit;
        const char* text;
    };
    // With two decimals the texts keep at most three significant digits, even for small values:
    // 0.0123 stays whole, while 0.009999 rounds up to 0.01. Closing zeros are cut, so 0.002 m in
    // unit 3 reads 2.
    const Case cases[] = {
        {1.234, 1, "1.23"}, {0.002, 3, "2"},       {0.000015, 3, "0.015"},  {0.0000049, 3, "0.0049"},
        {0.5, 1, "0.5"},    {1, 1, "1"},           {10, 1, "10"},           {0.0999999, 1, "0.1"},
        {0.9999, 1, "1"},   {0.009999, 1, "0.01"}, {0.00999, 1, "0.00999"}, {0.0123, 1, "0.0123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.metres, c.unit), c.text) << c.metres;
    EXPECT_EQ(Format(0, 1), "");
    EXPECT_EQ(Format(-1, 1), "");
    EXPECT_EQ(Format(1, 0), "");  // the pixel unit has no scale
    GetMeasureSettings().decimals = 4;
    // Four decimals allow five significant digits, so 0.012345 is kept whole.
    EXPECT_EQ(Format(0.000012345, 3), "0.012345");
    SetCurrentLengthUnit(3);
    // A unit of -1 stands for the current one.
    EXPECT_EQ(Format(0.002, -1), "2");
}

TEST_F(LengthUnitTest, UnitSuffixes) {
    // Values and units stand apart only when the "DrawSize_Space" setting asks for it.
    EXPECT_FALSE(GetUnitDisplaySettings().space);
    GetUnitDisplaySettings().space = true;
    SetCurrentLengthUnit(4);
    std::u16string text = u"12.5";
    // False asks for the pixel suffix even though a real unit is current.
    AppendLengthUnit(text, false);
    EXPECT_EQ(text, u"12.5 px");
    text = u"12.5";
    AppendLengthUnit(text, true);
    EXPECT_EQ(text, u"12.5 um");
    GetUnitDisplaySettings().space = false;
    text = u"3";
    AppendLengthUnit(text, true);
    EXPECT_EQ(text, u"3um");
    GetUnitDisplaySettings().appendUnit = false;
    text = u"3";
    // With appendUnit off, the area and angle suffixes are left out as well.
    AppendAreaUnit(text, true);
    AppendAngleUnit(text);
    EXPECT_EQ(text, u"3");
}

TEST(TrimTrailingZeros, CutsZerosThenTheSeparator) {
    SetDecimalSeparator('.');
    // Only zeros after the separator go, so 10.00 becomes 10 and not 1, and a separator left at
    // the end is cut with them.
    for (auto [in, out] : {std::pair{"1.500", "1.5"}, {"2.00", "2"}, {"10.00", "10"}, {"0.0", "0"}}) {
        std::string text = in;
        TrimTrailingZeros(text);
        EXPECT_EQ(text, out);
    }
}
