// Angle objects: both forms' values, clicks, old and damaged records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "ShapeRecords.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/ObjectPairs.h"
#include "measure/objects/shapes/Angle.h"
#include "platform/lingo/Lingo.h"

namespace {

constexpr double kAngleTestPi = 3.141592653589793;

}  // namespace

TEST(AngleObject, ValuesAgreeWithAtan2AndReversingALineGivesTheSupplement) {
    RecordingLayer layer;
    std::mt19937 rng(41);
    std::uniform_int_distribution<int> coord(-500, 500);
    for (int round = 0; round < 200; ++round) {
        IPoint a{coord(rng), coord(rng)}, v{coord(rng), coord(rng)}, c{coord(rng), coord(rng)};
        if (a == v || c == v) continue;
        Angle three(false, a);
        three.layer = &layer;
        three.points = {a, v, c};
        three.count = 3;
        double got = 0;
        ASSERT_TRUE(three.GetAngle(got));
        double expected = std::abs(std::remainder(
            std::atan2(a.y - v.y, a.x - v.x) - std::atan2(c.y - v.y, c.x - v.x), 2 * kAngleTestPi));
        EXPECT_NEAR(got, expected, 1e-6) << round;
    }
    // Lines at 0 and 60 degrees; the second reversed makes 120.
    auto sixty = FourPoint(layer, {0, 0}, {100, 0}, {0, 0}, {500, 866});
    auto reversed = FourPoint(layer, {0, 0}, {100, 0}, {500, 866}, {0, 0});
    double v1 = 0, v2 = 0;
    ASSERT_TRUE(sixty->GetAngle(v1) && reversed->GetAngle(v2));
    EXPECT_NEAR(v1 * 180 / kAngleTestPi, 60, 0.05);
    EXPECT_NEAR(v1 + v2, kAngleTestPi, 1e-12);

    // Parallel lines: an angle but no crossing.
    auto parallel = FourPoint(layer, {0, 0}, {100, 0}, {0, 50}, {100, 50});
    MobjPropertySet set;
    set.request = MobjPropertySet::kMeasuredValues;
    parallel->FillResultRows(set, false);
    EXPECT_EQ(set.rows.back().value, lingo_string_utf8("ids_na"));
}

TEST(AngleObject, MarkersAndExtensionsFollowTheArmsAndTheCrossing) {
    RecordingLayer layer;
    layer.image = {0, 0, 1000, 1000};
    GetMeasureSettings().decimals = 2;
    GetMeasureSettings().angleUnit = 1;
    // Three points, 45 degrees at the vertex (100, 100): an arc from the second arm to the first.
    Angle three(false, {300, 100});
    three.layer = &layer;
    three.points = {IPoint{300, 100}, IPoint{100, 100}, IPoint{300, 300}};
    three.count = 3;
    three.angleFlags = 1;
    Angle::Marks marks = three.ComputeMarks(1.0);
    ASSERT_TRUE(marks.arc);
    EXPECT_FALSE(marks.square);
    EXPECT_NEAR(marks.start, -45, 1e-9);
    EXPECT_NEAR(marks.sweep, 45, 1e-9);
    EXPECT_EQ(marks.centre.x, 100);
    // A right angle gets the square mark; short arms, a narrow angle or no marker bit get nothing.
    three.points[2] = {100, 300};
    marks = three.ComputeMarks(1.0);
    ASSERT_TRUE(marks.square);
    EXPECT_NEAR(marks.q.x - 100, marks.radius, 1e-9);
    EXPECT_NEAR(marks.q.y - 100, marks.radius, 1e-9);
    three.points[2] = {300, 30};  // about 19 degrees, both arms long enough
    EXPECT_TRUE(three.ComputeMarks(1.0).arc);
    three.points[2] = {300, 120};  // below 10 degrees
    EXPECT_FALSE(three.ComputeMarks(1.0).arc);
    three.points[2] = {100, 110};
    EXPECT_FALSE(three.ComputeMarks(1.0).square);
    three.points[2] = {100, 300};
    three.angleFlags = 0;
    EXPECT_FALSE(three.ComputeMarks(1.0).square);

    // Four points whose crossing lies beyond point 1 of line 1 and beyond point 2 of line 2: both
    // lines reach it by dotted extensions, and no arc is drawn.
    auto beyond = FourPoint(layer, {0, 500}, {100, 500}, {500, 100}, {500, 0});
    beyond->angleFlags = 1;
    marks = beyond->ComputeMarks(1.0);
    ASSERT_EQ(marks.extensions.size(), 2u);
    EXPECT_TRUE(marks.dotted);
    EXPECT_EQ(marks.extensions[0][0].x, 100);
    EXPECT_EQ(marks.extensions[0][1].x, 500);
    EXPECT_EQ(marks.extensions[1][0].y, 100);
    EXPECT_FALSE(marks.arc);
    // ... but a right angle still gets its square mark at the crossing.
    EXPECT_TRUE(marks.square);
    // Lines crossing within both segments: no extension, an arc at the crossing.
    auto within = FourPoint(layer, {0, 500}, {1000, 500}, {200, 900}, {800, 100});
    within->angleFlags = 1;
    marks = within->ComputeMarks(1.0);
    EXPECT_TRUE(marks.extensions.empty());
    ASSERT_TRUE(marks.arc);
    EXPECT_NEAR(marks.centre.x, 500, 1e-9);
    // A crossing outside the image draws nothing.
    auto outside = FourPoint(layer, {0, 0}, {100, 10}, {0, 100}, {100, 105});
    outside->angleFlags = 1;
    marks = outside->ComputeMarks(1.0);
    EXPECT_TRUE(marks.extensions.empty());
    EXPECT_FALSE(marks.arc || marks.square);
}

TEST(AngleObject, ClicksBuildBothForms) {
    RecordingLayer layer;
    Angle three(false, {10, 10});
    three.layer = &layer;
    three.TrackPoint({50, 10}, 0);
    EXPECT_TRUE(three.AddPoint({80, 80}, 0x4));  // Shift: a right angle at the vertex
    EXPECT_FALSE(three.AddPoint({90, 90}, 0));
    double v = 0;
    ASSERT_TRUE(three.GetAngle(v));
    EXPECT_NEAR(v, kAngleTestPi / 2, 1e-12);

    Angle four(true, {0, 0});
    four.layer = &layer;
    four.TrackPoint({100, 0}, 0);
    EXPECT_TRUE(four.AddPoint({0, 10}, 0));
    EXPECT_TRUE(four.AddPoint({100, 60}, 0x4));  // Shift: point 3 takes point 2's x
    EXPECT_FALSE(four.AddPoint({5, 5}, 0));
    EXPECT_EQ(four.point3, (IPoint{0, 60}));
    EXPECT_TRUE(four.IsComplete());
}

TEST(AngleObject, RecordsOfBothFormsAndOldSizes) {
    RegisterAngleCreator();
    RecordingLayer layer;
    auto four = FourPoint(layer, {1, 2}, {30, 4}, {5, 60}, {70, 80});
    four->arrow = 2;
    four->angleFlags = 1;
    std::vector<uint8_t> data = MobjRecordOf(*four);
    const uint8_t* cursor = data.data();
    auto back = CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer);
    ASSERT_TRUE(back);
    auto* r = dynamic_cast<Angle*>(back.get());
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->fourPoint);
    EXPECT_EQ(r->count, 4);
    EXPECT_EQ(r->points, four->points);
    EXPECT_EQ(r->point3, four->point3);
    EXPECT_EQ(r->arrow, 2);
    EXPECT_EQ(r->angleFlags, 1u);
    EXPECT_EQ(cursor, data.data() + data.size());

    // Version 18: a 230-byte record is a three-point angle; its base part ends at the label mix
    // and its points follow.
    Angle three(false, {0, 0});
    three.layer = &layer;
    three.points = {IPoint{10, 0}, IPoint{0, 0}, IPoint{0, 10}};
    three.count = 3;
    data = MobjRecordOf(three);
    std::vector<uint8_t> old(data.begin(), data.begin() + 8 + 198);
    old.insert(old.end(), data.begin() + long(kMobjBaseRecordSize) + 1,
               data.begin() + long(kMobjBaseRecordSize) + 25);
    old.resize(230);
    uint32_t size = 230;
    std::memcpy(old.data(), &size, 4);
    cursor = old.data();
    back = CreateMobjFromRecord(cursor, old.data() + old.size(), 18, &layer);
    ASSERT_TRUE(back);
    r = static_cast<Angle*>(back.get());
    EXPECT_FALSE(r->fourPoint);
    EXPECT_EQ(r->points, three.points);
    // Any other size is a four-point angle.
    old.resize(240);
    size = 240;
    std::memcpy(old.data(), &size, 4);
    cursor = old.data();
    back = CreateMobjFromRecord(cursor, old.data() + old.size(), 18, &layer);
    ASSERT_TRUE(back);
    EXPECT_TRUE(static_cast<Angle*>(back.get())->fourPoint);
    EXPECT_EQ(static_cast<Angle*>(back.get())->angleFlags, 0u);
}

TEST(AngleObject, PairOfAnglesWithAZeroSecondHasNoRatio) {
    RecordingLayer layer;
    Angle right(false, {0, 0}), flat(false, {0, 0});
    for (Angle* a : {&right, &flat})
        a->layer = &layer, a->count = 3;
    right.points = {IPoint{10, 0}, IPoint{0, 0}, IPoint{0, 10}};
    flat.points = {IPoint{10, 0}, IPoint{0, 0}, IPoint{20, 0}};
    MobjPropertySet set;
    ASSERT_TRUE(MeasureObjectPair(set, right, flat));
    EXPECT_EQ(set.rows.back().id, 23);
    EXPECT_EQ(set.rows.back().value, lingo_string_utf8("ids_na"));
}
