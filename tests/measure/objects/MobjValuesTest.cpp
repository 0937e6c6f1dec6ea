// MobjValuesTest.cpp - formatted object values: ratios, angles, segment statistics, names, rows.
#include <gtest/gtest.h>

#include <cmath>

#include "MobjTestSupport.h"
#include "measure/objects/MeasureSettings.h"

namespace {

class MobjValuesTest : public ::testing::Test {
  protected:
    // The settings are one global object shared by the whole test program, so they are put back to
    // their defaults before and after each test. Otherwise the decimals or angle unit of one test
    // would change the texts another expects.
    void SetUp() override { GetMeasureSettings() = MeasureSettings{}; }
    void TearDown() override { GetMeasureSettings() = MeasureSettings{}; }
};

TEST_F(MobjValuesTest, RatiosWithoutFiniteValuesGiveNoText) {
    BoxObject box;
    // The old content shows that a failing format empties the text instead of leaving it.
    std::string text = "stale";
    EXPECT_FALSE(box.FormatHollowness(text));
    EXPECT_EQ(text, "");
    // With both areas zero the ratios would be 0 / 0, so no text is given although the object does
    // supply a pair.
    box.areas = std::make_pair(0.0, 0.0);
    EXPECT_FALSE(box.FormatHollowness(text));
    EXPECT_FALSE(box.FormatNcr(text));
    // 100 * 50 / 200 gives 25.00, and 50 / (200 - 50) gives 0.33.
    box.areas = std::make_pair(50.0, 200.0);
    EXPECT_TRUE(box.FormatHollowness(text));
    EXPECT_EQ(text, "25.00");
    EXPECT_TRUE(box.FormatNcr(text));
    EXPECT_EQ(text, "0.33");
    EXPECT_TRUE(box.FormatArea(text));
    EXPECT_EQ(text, "50.00, 200.00");
    EXPECT_TRUE(box.FormatArea2(text));
    EXPECT_EQ(text, "200.00");
}

TEST_F(MobjValuesTest, AnglesShowInTheCurrentUnitAndRightAnglesAreRecognised) {
    GetMeasureSettings().decimals = 1;
    const double degree = 3.141592653589793 / 180;
    BoxObject box;
    box.angle = 90 * degree;
    std::string text;
    EXPECT_TRUE(box.FormatAngle(text));
    EXPECT_EQ(text, "90.0");
    EXPECT_TRUE(IsDisplayedRightAngle(90 * degree));
    // The comparison is made on the displayed text's precision: with one decimal 89.96 rounds to
    // 90.0, while 89.9 stays 89.9.
    EXPECT_TRUE(IsDisplayedRightAngle(89.96 * degree));
    EXPECT_FALSE(IsDisplayedRightAngle(89.9 * degree));
    // Unit 0 shows radians: pi / 2 is 1.571, rounded to 1.6.
    GetMeasureSettings().angleUnit = 0;
    EXPECT_TRUE(box.FormatAngle(text));
    EXPECT_EQ(text, "1.6");

    GetMeasureSettings().showAllAngle = true;
    MobjPropertySet set;
    box.AddAngleRows(set);
    // One angle now gives three rows. Row 1 is in degrees, and row 2 is the angle as a multiple of
    // pi, 90 / 180 = 0.5.
    ASSERT_EQ(set.rows.size(), 3u);
    EXPECT_EQ(set.rows[1].value, "90.0");
    EXPECT_EQ(set.rows[2].value, "0.5");
    EXPECT_EQ(set.rows[0].id, 2);
}

TEST_F(MobjValuesTest, SegmentStatisticsAndCounts) {
    BoxObject box(6);
    double v = 0;
    EXPECT_FALSE(box.GetMeanSegmentLength(v));
    box.segments = {2, 4, 9};
    EXPECT_TRUE(box.GetMeanSegmentLength(v));
    EXPECT_DOUBLE_EQ(v, 5);
    EXPECT_TRUE(box.GetSegmentLengthStdDev(v));
    // The deviations from the mean 5 are -3, -1 and 4. Their squares are divided by n - 1 = 2, not
    // by n.
    EXPECT_DOUBLE_EQ(v, std::sqrt((9.0 + 1 + 16) / 2));
    std::string text;
    EXPECT_TRUE(box.FormatSideCount(text));
    EXPECT_EQ(text, "3");
    // The object's code decides how the same segments are counted: code 6 has sides, code 19 has
    // segments.
    EXPECT_FALSE(box.FormatSegmentCount(text));
    BoxObject line(19);
    line.segments = {1};
    EXPECT_TRUE(line.FormatSegmentCount(text));
    // A single length would divide by n - 1 = 0, so there is no deviation.
    EXPECT_FALSE(line.GetSegmentLengthStdDev(v));
    EXPECT_FALSE(line.FormatPerimeter(text));
}

TEST_F(MobjValuesTest, AutomaticNamesCountEarlierObjectsOfTheSamePrefix) {
    MeasureSettings& settings = GetMeasureSettings();
    settings.autoName = true;
    // The prefix is looked up by measure type: type 2 takes "P" and type 4 takes "R".
    settings.autoNamePrefixes = {"", "", "P", "", "R"};
    RecordingLayer layer;
    BoxObject first, named, other, third;
    first.measureType = named.measureType = third.measureType = 2;
    other.measureType = 4;
    named.name = u"Mine";
    layer.objects = {&first, &named, &other, &third};
    for (BoxObject* o : {&first, &named, &other, &third})
        o->layer = &layer;
    std::string text;
    // The number is the place among objects of the same type in layer order. The object named
    // "Mine" shows its own name but still counts, and the type 4 object does not, hence P3.
    EXPECT_TRUE(third.FormatName(text));
    EXPECT_EQ(text, "P3");
    EXPECT_TRUE(named.FormatName(text));
    EXPECT_EQ(text, "Mine");
    EXPECT_TRUE(other.FormatName(text));
    EXPECT_EQ(text, "R1");
    // This one points to the layer but is not in its list, so it has no place to count and gets no
    // name.
    BoxObject stranger;
    stranger.measureType = 2;
    stranger.layer = &layer;
    EXPECT_FALSE(stranger.FormatName(text));
    settings.autoName = false;
    EXPECT_FALSE(first.FormatName(text));
}

TEST_F(MobjValuesTest, RowsUseTheCalibration) {
    RecordingLayer layer;
    BoxObject box(3, {10, 10, 40, 30});
    box.layer = &layer;
    MobjPropertySet set;
    box.AddWidthRow(set);
    box.AddPointRow(set, "P", {3, 4});
    layer.resolution = 2e6;
    box.AddWidthRow(set);
    box.AddPointRow(set, "P", {3, 4});
    // The slope is shown positive although -4 / 2 is negative.
    AddSlopeRow(set, 2, -4);
    ASSERT_EQ(set.rows.size(), 5u);
    EXPECT_EQ(set.rows[0].value, "30");
    EXPECT_EQ(set.rows[1].value, "(3, 4)");
    EXPECT_EQ(set.rows[2].value, "15.00");
    EXPECT_EQ(set.rows[3].value, "(1.50, 2.00)");
    EXPECT_EQ(set.rows[4].value, "2.00");
    EXPECT_EQ(set.rows[4].id, 3);
}

}  // namespace
