// Circle objects: measured values per subtype, arcs, creation clicks, edits, labels and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "ShapeRecords.h"
#include "measure/objects/Geometry.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/shapes/Circle.h"

namespace {}  // namespace

// These tests build circles from image points with MakeCircle and compare what the queries report
// with values that can be worked out by hand. An object keeps its points in firstPoints and
// secondPoints, and placedCount tells how many of them count. Queries return false when a value
// does not exist and otherwise write it to their argument, scaled by the layer's resolution. Later
// tests drive the same objects through clicks, handles and edits, then write them to records and
// load them again. The number of decimals is a shared setting, so tests that compare text set it
// first.
TEST(CircleObject, CentreRimCircleValuesAndCalibration) {
    RecordingLayer layer;
    // The rim point is 3 right of and 4 down from the centre, so the radius is 5, the area 25π and
    // the circumference 10π.
    auto c = MakeCircle(layer, kCircleCenterRim, {{100, 100}, {103, 104}});
    double v = 0;
    ASSERT_TRUE(c->GetRadius(v));
    EXPECT_DOUBLE_EQ(v, 5);
    ASSERT_TRUE(c->GetArea(v));
    EXPECT_DOUBLE_EQ(v, 25 * kPi);
    ASSERT_TRUE(c->GetLength(v));
    EXPECT_DOUBLE_EQ(v, 10 * kPi);
    DPoint centre;
    ASSERT_TRUE(c->GetCenter(centre));
    EXPECT_EQ(centre, (DPoint{100, 100}));

    // The getters read the resolution at each call, so the existing object answers in the new
    // unit. Lengths shrink by 2 (5 to 2.5) and areas by 4 (25π to 6.25π).
    layer.resolution = 2e6;  // 2 pixels per unit
    ASSERT_TRUE(c->GetRadius(v));
    EXPECT_DOUBLE_EQ(v, 2.5);
    ASSERT_TRUE(c->GetArea(v));
    EXPECT_DOUBLE_EQ(v, 6.25 * kPi);
}

TEST(CircleObject, AnnulusAreasFollowTheFill) {
    RecordingLayer layer;
    // The centre is (50, 50) and the two rim points lie 10 and 20 away, which gives areas of 100π
    // and 400π.
    auto a = MakeCircle(layer, kCircleAnnulus, {{50, 50}, {60, 50}, {50, 70}});
    // Without a fill the two circles count separately: the pair is available and GetArea gives the
    // first circle alone.
    a->bBrush = 0;
    double a1 = 0, a2 = 0, v = 0;
    ASSERT_TRUE(a->GetAreaPair(a1, a2));
    EXPECT_DOUBLE_EQ(a1, 100 * kPi);
    EXPECT_DOUBLE_EQ(a2, 400 * kPi);
    ASSERT_TRUE(a->GetArea(v));
    EXPECT_DOUBLE_EQ(v, 100 * kPi);
    // With a fill the object is the ring between the circles, so GetArea gives 400π - 100π = 300π
    // and there is no pair to report.
    a->bBrush = 1;
    EXPECT_FALSE(a->GetAreaPair(a1, a2));
    ASSERT_TRUE(a->GetArea(v));
    EXPECT_DOUBLE_EQ(v, 300 * kPi);
    // Only the first rim placed: the first circle alone.
    a->placedCount = 2;
    ASSERT_TRUE(a->GetArea(v));
    EXPECT_DOUBLE_EQ(v, 100 * kPi);
    EXPECT_FALSE(a->GetSecondLength(v));
}

// The middle point decides which half of the circle is meant, and start and end are exchanged
// where needed to keep the direction fixed. With y growing downward, right, bottom, left is
// clockwise, so a middle of (0, 10) keeps the order. A middle of (0, -10) selects the upper half,
// which runs clockwise from left to right, so the ends swap.
TEST(CircleObject, ArcRunsClockwiseFromStartToEnd) {
    RecordingLayer layer;
    struct Case {
        IPoint middle;
        IPoint start, end;
    };
    for (const Case& k : {Case{{0, 10}, {10, 0}, {-10, 0}}, Case{{0, -10}, {-10, 0}, {10, 0}}}) {
        auto arc = MakeCircle(layer, kCircleArc, {{10, 0}, k.middle, {-10, 0}});
        ArcShape shape;
        ASSERT_TRUE(arc->GetArc(shape));
        EXPECT_EQ(shape.start, k.start);
        EXPECT_EQ(shape.end, k.end);
        double v = 0;
        ASSERT_TRUE(arc->GetAngle(v));
        EXPECT_NEAR(v, kPi, 1e-12);
        ASSERT_TRUE(arc->GetLength(v));
        EXPECT_NEAR(v, 10 * kPi, 1e-12);
        // An open arc encloses nothing, so it must refuse an area instead of giving that of its
        // full circle.
        EXPECT_FALSE(arc->GetArea(v));
    }
    // A point on the arc hits; the same distance on the missing half does not.
    auto arc = MakeCircle(layer, kCircleArc, {{110, 100}, {100, 110}, {90, 100}});
    EXPECT_TRUE(arc->HitTest({100, 110}));
    EXPECT_FALSE(arc->HitTest({100, 90}));
    // The centre must miss too, since an arc is hit on its line and not in its interior.
    EXPECT_FALSE(arc->HitTest({100, 100}));
}

TEST(CircleObject, TwoCirclesInclinationDistanceAndHollowness) {
    RecordingLayer layer;
    // The centres are (0, 0) and (10, -10). Image y grows downward, so the second circle lies up
    // and to the right and the inclination is +π/4. The distance is √(10² + 10²) = √200.
    auto pair = MakeCircle(layer, kCircleTwo2P, {{0, 0}, {3, 0}, {10, -10}, {12, -10}});
    double v = 0;
    ASSERT_TRUE(pair->GetAngle(v));
    EXPECT_DOUBLE_EQ(v, kPi / 4);
    ASSERT_TRUE(pair->GetDistance(v));
    EXPECT_DOUBLE_EQ(v, std::sqrt(200.0));
    auto level = MakeCircle(layer, kCircleTwo2P, {{0, 5}, {3, 5}, {40, 5}, {42, 5}});
    ASSERT_TRUE(level->GetAngle(v));
    EXPECT_EQ(v, 0);

    // Inner circle r 5 and outer r 10 through three points each: 25 % of the area.
    auto hollow = MakeCircle(layer, kCircleHollowness,
                             {{105, 100}, {100, 105}, {95, 100}, {110, 100}, {100, 110}, {90, 100}});
    // No decimals makes the text exactly "25", from 5² / 10². The setting is shared by the whole
    // process, hence the return to 2 after the comparison.
    GetMeasureSettings().decimals = 0;
    std::string text;
    ASSERT_TRUE(hollow->FormatHollowness(text));
    EXPECT_EQ(text, "25");
    GetMeasureSettings().decimals = 2;
    // Collinear first points: no first circle, no value.
    hollow->firstPoints = {IPoint{0, 0}, IPoint{5, 5}, IPoint{10, 10}};
    EXPECT_FALSE(hollow->FormatHollowness(text));
    // Without a first circle there is no centre handle for it: its three points remain, followed
    // by the second circle's three points and centre. Handle 4 is therefore the first point of the
    // second circle.
    EXPECT_EQ(hollow->GetHandleCount(), 3 + 4);
    EXPECT_EQ(hollow->GetHandlePosition(4), (DPoint{110, 100}));
}

TEST(CircleObject, ThreePointCirclesAgreeWithTheEnclosingCircle) {
    RecordingLayer layer;
    std::mt19937 rng(21);
    std::uniform_int_distribution<int> coord(0, 2000);
    int checked = 0;
    // Only accepted triangles are counted, so rejected draws never reduce the 200 comparisons.
    while (checked < 200) {
        IPoint p[3] = {{coord(rng), coord(rng)}, {coord(rng), coord(rng)}, {coord(rng), coord(rng)}};
        // Only acute triangles: their enclosing circle passes through all three corners.
        auto dot = [&](int i) {
            // The dot product of the two sides leaving corner i is positive exactly when the angle
            // there is below 90 degrees.
            IPoint a = p[i], b = p[(i + 1) % 3], c = p[(i + 2) % 3];
            return double(b.x - a.x) * (c.x - a.x) + double(b.y - a.y) * (c.y - a.y);
        };
        // An obtuse triangle's smallest enclosing circle has the longest side as diameter and
        // misses the third corner, so its radius would differ. Repeated and collinear points also
        // give a product of zero or less somewhere and are dropped here.
        if (dot(0) <= 0 || dot(1) <= 0 || dot(2) <= 0) continue;
        ++checked;
        auto c = MakeCircle(layer, kCircleThreePoint, {p[0], p[1], p[2]});
        std::vector<cv::Point2f> points;
        for (IPoint q : p)
            points.emplace_back(float(q.x), float(q.y));
        cv::Point2f centre;
        float radius = 0;
        cv::minEnclosingCircle(points, centre, radius);
        double r = 0;
        DPoint m;
        ASSERT_TRUE(c->GetRadius(r) && c->GetCenter(m));
        // The enclosing circle is computed in single precision.
        EXPECT_NEAR(r, radius, 1e-6 * r + 1e-3);
        EXPECT_NEAR(m.x, centre.x, 1e-6 * r + 1e-3);
        EXPECT_NEAR(m.y, centre.y, 1e-6 * r + 1e-3);
    }
}

TEST(CircleObject, ClicksPlaceThePointsOfEachSubtype) {
    RecordingLayer layer;
    struct Case {
        uint32_t subtype;
        int clicksToComplete;  // after the first, which the constructor places
    };
    for (const Case& k : {Case{kCircleCenterRim, 1}, Case{kCircleThreePoint, 2}, Case{kCircleArc, 2},
                          Case{kCircleAnnulus, 2}, Case{kCircleAnnulus3P, 3}, Case{kCircleTwo2P, 3},
                          Case{kCircleTwo3P, 5}, Case{kCircleHollowness, 5}}) {
        Circle c(k.subtype, {100, 100});
        c.layer = &layer;
        // The largest subtypes need six points, so five clicks after the constructor's point are
        // enough for each case.
        IPoint clicks[] = {{120, 100}, {100, 130}, {300, 300}, {320, 300}, {300, 330}};
        int used = 0;
        for (; used < 5; ++used) {
            // TrackPoint moves the pending point as the mouse would, then AddPoint fixes it and
            // returns false once the last point is in place. The break skips the increment, so the
            // number of clicks is used + 1: a centre-rim circle stops with used at 0 after one
            // click. An object that never completes ends at 6 and fails the comparison.
            c.TrackPoint(clicks[used], 0);
            if (!c.AddPoint(clicks[used], 0)) break;
        }
        EXPECT_EQ(used + 1, k.clicksToComplete) << k.subtype;
        EXPECT_TRUE(c.IsComplete()) << k.subtype;
    }
    // Shift on the second point gives a vertical pair, Ctrl a horizontal one.
    Circle shift(kCircleThreePoint, {10, 10});
    // Flag 0x4 is Shift and 0x8 is Ctrl. Shift keeps the x of the first point, turning (40, 55)
    // into (10, 55); Ctrl keeps its y, giving (40, 10).
    shift.AddPoint({40, 55}, 0x4);
    EXPECT_EQ(shift.firstPoints[1], (IPoint{10, 55}));
    Circle ctrl(kCircleCenterRim, {10, 10});
    ctrl.TrackPoint({40, 55}, 0x4 | 0x8);  // Ctrl wins for the two-point circles
    EXPECT_EQ(ctrl.firstPoints[1], (IPoint{40, 10}));
}

TEST(CircleObject, HandlesMoveTheWholeObjectInsideTheImage) {
    RecordingLayer layer;  // 1000 x 800
    // The three points lie on a circle of radius 50 around (100, 100). The steps below build on
    // each other, so their order matters.
    auto c = MakeCircle(layer, kCircleThreePoint, {{100, 50}, {150, 100}, {100, 150}});
    ASSERT_EQ(c->GetHandleCount(), 4);
    // Handles count from 1, and the one after the three points is the centre. Dragging it by (10,
    // 10) shifts all the points instead of changing the radius.
    c->MoveHandle(4, {110, 110}, 0);  // the centre (100, 100)
    EXPECT_EQ(c->firstPoints[0], (IPoint{110, 60}));
    EXPECT_EQ(c->firstPoints[2], (IPoint{110, 160}));
    c->MoveHandle(2, {5000, 120}, 0);  // a point stops at the edge
    EXPECT_EQ(c->firstPoints[1], (IPoint{1000, 120}));
    // The leftmost points stand at x = 110 by now, so the requested -500 is cut to -110 for the
    // object as a whole, which keeps its shape.
    c->MoveBy({-500, 0}, 0);  // clamped by the leftmost point
    EXPECT_EQ(c->firstPoints[0].x, 0);

    auto annulus = MakeCircle(layer, kCircleAnnulus3P, {{0, 10}, {10, 0}, {20, 10}, {10, 40}});
    MobjEdit edit;
    edit.point = {10, 50};
    // Here the index 3 means the fourth point, secondPoints[0], unlike handle numbers, which start
    // at 1. Replacing a point must leave placedCount alone, and the return value tells whether
    // anything changed.
    EXPECT_TRUE(annulus->SetGeometryValue(3, edit));
    EXPECT_EQ(annulus->secondPoints[0], (IPoint{10, 50}));
    EXPECT_EQ(annulus->placedCount, 4u);
    EXPECT_FALSE(annulus->SetGeometryValue(3, edit));  // unchanged
}

TEST(CircleObject, LabelsAndRowsShowTheValues) {
    RecordingLayer layer;
    GetMeasureSettings().decimals = 2;
    auto c = MakeCircle(layer, kCircleCenterRim, {{100, 100}, {105, 100}});
    // labelMix is a bit mask of the values to show. With bit 9 alone and a radius of 5, the label
    // has to contain 25π = 78.54.
    c->labelMix = uint64_t(1) << 9;  // area
    std::string text;
    ASSERT_TRUE(c->AppendLabelValues(text));
    EXPECT_NE(text.find("78.54"), std::string::npos) << text;

    // A two-circle pair without its second circle lists "n/a" values, never inf or nan.
    auto pair = MakeCircle(layer, kCircleTwo3P, {{0, 10}, {10, 0}, {20, 10}, {50, 50}});
    MobjPropertySet set;
    set.request = MobjPropertySet::kMeasuredValues;
    pair->FillResultRows(set, false);
    for (const auto& row : set.rows) {
        EXPECT_EQ(row.value.find("inf"), std::string::npos) << row.caption;
        EXPECT_EQ(row.value.find("nan"), std::string::npos) << row.caption;
    }
}

TEST(CircleObject, RecordsRoundTripAndOldVersionsStopEarly) {
    // The loader can only make a Circle once its creator is registered, so this comes before any
    // record is read.
    RegisterCircleCreator();
    RecordingLayer layer;
    auto c = MakeCircle(layer, kCircleTwo3P, {{1, 2}, {30, 4}, {5, 60}, {70, 80}, {90, 10}, {11, 12}});
    // These fields get values other than their defaults, so that a field lost in the record shows
    // up as a difference.
    c->extraLabelOffset = {IPoint{3, 4}, IPoint{-5, 6}};
    c->circleFlags = kCircleCentreCross;
    c->name = u"Zelle µ";
    std::vector<uint8_t> data = MobjRecordOf(*c);
    const uint8_t* cursor = data.data();
    auto back = CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer);
    ASSERT_TRUE(back);
    auto* r = dynamic_cast<Circle*>(back.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->subtype, kCircleTwo3P);
    EXPECT_EQ(r->firstPoints, c->firstPoints);
    EXPECT_EQ(r->secondPoints, c->secondPoints);
    EXPECT_EQ(r->placedCount, 6u);
    EXPECT_EQ(r->extraLabelOffset, c->extraLabelOffset);
    EXPECT_EQ(r->circleFlags, kCircleCentreCross);
    EXPECT_EQ(r->name, c->name);
    // The cursor must stop exactly at the end of the record, because a following record would be
    // read from there.
    EXPECT_EQ(cursor, data.data() + data.size());

    // An old record keeps what its version had: up to the label position (version 12) or the
    // fill (version 1) of the base part, then the tail without flags or without second points.
    for (int version : {12, 1}) {
        // Sizes in bytes: the base part after the 8-byte head, and the circle's own tail. Version
        // 12 gives 8 + 190 + 72 = 270 bytes and version 1 gives 8 + 52 + 32 = 92.
        size_t base = version == 12 ? 190 : 52, tail = version == 12 ? 72 : 32;
        std::vector<uint8_t> old(data.begin(), data.begin() + long(8 + base));
        old.insert(old.end(), data.begin() + long(kMobjBaseRecordSize),
                   data.begin() + long(kMobjBaseRecordSize + tail));
        uint32_t size = uint32_t(old.size());
        // The first four bytes hold the record's own length, so they must be rewritten to match
        // the shortened data.
        std::memcpy(old.data(), &size, 4);
        cursor = old.data();
        back = CreateMobjFromRecord(cursor, old.data() + old.size(), version, &layer);
        ASSERT_TRUE(back) << version;
        r = static_cast<Circle*>(back.get());
        EXPECT_EQ(r->circleFlags, 0u);
        EXPECT_EQ(r->firstPoints, c->firstPoints);
        EXPECT_EQ(r->secondPoints[2], version == 1 ? IPoint{} : c->secondPoints[2]);
    }

    // More placed points than a circle has is refused.
    c->placedCount = 7;
    data = MobjRecordOf(*c);
    cursor = data.data();
    EXPECT_FALSE(CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer));
}

TEST(CircleObject, DamagedRecordsLoadWithoutCrashing) {
    RegisterCircleCreator();
    RecordingLayer layer;
    auto c = MakeCircle(layer, kCircleAnnulus3P, {{0, 10}, {10, 0}, {20, 10}, {10, 40}});
    std::vector<uint8_t> full = MobjRecordOf(*c);
    // Every shorter prefix is tried, from no bytes at all, where cursor and end coincide, to one
    // byte short of the whole.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        std::vector<uint8_t> data(full.begin(), full.begin() + long(cut));
        const uint8_t* cursor = data.data();
        EXPECT_FALSE(CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer))
            << cut;
    }
}

TEST(CircleObject, GeometryOfANearlyStraightThreePointCircleSaturates) {
    RecordingLayer layer;
    // Three points almost on one line: the circle through them is far larger than the int range.
    auto c = MakeCircle(layer, kCircleThreePoint, {{0, 0}, {1000000, 1}, {2000000, 0}});
    ObjectGeometry geometry;
    // The middle point rises 1 above a half chord of 1e6, so the radius is about (1e6)² / 2 =
    // 5e11, far beyond 2147483647. Converting such a double to int is undefined in C++, so the
    // values have to be clamped first.
    c->GetGeometry(geometry);
    ASSERT_FALSE(geometry.points.empty());
    // The centre lies about 5e11 below the points and the radius is as long.
    EXPECT_TRUE(std::any_of(geometry.points.begin(), geometry.points.end(),
                            [](const IPoint& p) { return p.y == INT32_MIN; }));
    // The centre's x is only about 1e6, so this limit is reached through the radius.
    EXPECT_EQ(geometry.points.back().x, INT32_MAX);
}
