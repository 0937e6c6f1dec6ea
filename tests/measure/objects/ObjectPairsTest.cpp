// Relations between two selected objects: the table in either order and values that do not exist.
#include <gtest/gtest.h>

#include "MobjTestSupport.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/ObjectPairs.h"
#include "measure/objects/shapes/Circle.h"
#include "measure/objects/shapes/Point.h"
#include "measure/objects/shapes/Rect.h"
#include "platform/lingo/Lingo.h"

namespace {

// Returns the first row with this id. The marker text for an absent row makes the comparison fail
// with a readable message and cannot be mistaken for an empty value.
std::string PairRowValue(const MobjPropertySet& set, int id) {
    for (const auto& row : set.rows)
        if (row.id == id) return row.value;
    return "<missing>";
}

}  // namespace

TEST(ObjectPairs, CircleAndPointGiveOneDistanceInEitherOrder) {
    RecordingLayer layer;
    GetMeasureSettings().decimals = 2;
    Circle circle(kCircleCenterRim, {100, 100});
    circle.layer = &layer;
    // The rim point gives a radius of 5, and the point at (103, 104) is also 5 from the centre. It
    // lies on the rim, so 5.00 shows that the distance runs to the centre; to the rim it would be
    // 0.
    circle.firstPoints[1] = {105, 100};
    Point point({103, 104});
    point.layer = &layer;
    for (bool swapped : {false, true}) {
        MobjPropertySet set;
        ASSERT_TRUE(swapped ? MeasureObjectPair(set, point, circle) : MeasureObjectPair(set, circle, point));
        ASSERT_EQ(set.rows.size(), 1u);
        EXPECT_EQ(set.rows[0].value, "5.00");
        EXPECT_EQ(set.rows[0].id, 10);
    }
    // A text or any kind without a row relates to nothing.
    BoxObject text(7);
    MobjPropertySet set;
    // The refused pair must leave the set empty, not half filled.
    EXPECT_FALSE(MeasureObjectPair(set, text, point));
    EXPECT_TRUE(set.rows.empty());
}

TEST(ObjectPairs, LinesCrossingOutsideASegmentHaveNoIntersection) {
    RecordingLayer layer;
    // No fixture resets the global settings here, so the test sets those its expected texts depend
    // on.
    GetMeasureSettings().decimals = 2;
    GetMeasureSettings().angleUnit = 1;
    GetMeasureSettings().showAllAngle = false;
    Rect first(kRectLine, {0, 0});
    first.layer = &layer;
    first.bounds = {0, 0, 100, 0};
    Rect crossing(kRectLine, {50, -50});
    crossing.layer = &layer;
    // A vertical line through x = 50 that meets the first one at (50, 0), inside both segments.
    crossing.bounds = {50, -50, 50, 50};
    MobjPropertySet set;
    ASSERT_TRUE(MeasureObjectPair(set, first, crossing));
    EXPECT_EQ(PairRowValue(set, 13), "(50.00, 0.00)");
    EXPECT_EQ(PairRowValue(set, 2), "90.00");

    Rect shortLine(kRectLine, {50, 10});  // would cross at (50, 0), above its upper end
    shortLine.layer = &layer;
    shortLine.bounds = {50, 10, 50, 50};
    // Starts from an empty set, because PairRowValue takes the first match and a row left from the
    // pair before would hide the new one.
    set = {};
    ASSERT_TRUE(MeasureObjectPair(set, first, shortLine));
    EXPECT_EQ(PairRowValue(set, 13), lingo_string_utf8("ids_na"));
    // The lengths are 100 and 40, so the mean is 70.
    EXPECT_EQ(PairRowValue(set, 17), "70.00");  // the mean length is still shown

    Rect parallel(kRectLine, {0, 20});
    parallel.layer = &layer;
    parallel.bounds = {0, 20, 100, 20};
    set = {};
    ASSERT_TRUE(MeasureObjectPair(set, first, parallel));
    // Parallel lines have no crossing even when extended, and give the same text as a crossing
    // outside a segment.
    EXPECT_EQ(PairRowValue(set, 13), lingo_string_utf8("ids_na"));
}

TEST(ObjectPairs, RatioOfAZeroAngleIsNotAvailable) {
    BoxObject a(1), b(1);
    a.angle = 0.5;
    // This stores a present angle of zero, not an absent one, so the ratio 0.5 / 0 would be
    // infinite unless it is caught.
    b.angle = 0;
    MobjPropertySet set;
    ASSERT_TRUE(MeasureObjectPair(set, a, b));
    std::string ratio = PairRowValue(set, 23);
    EXPECT_EQ(ratio, lingo_string_utf8("ids_na"));
    EXPECT_EQ(ratio.find("inf"), std::string::npos);
}
