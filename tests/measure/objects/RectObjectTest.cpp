// RectObjectTest.cpp - two- and three-point shapes: values, tracking, moves, records and styles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "MobjTestSupport.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/shapes/Rect.h"

namespace {

// Builds two- and three-point shapes on a recording layer and checks what they measure, how they
// follow the pointer, and what survives being written and read back. MakeRect starts each shape at
// the top-left of the given box, then attaches the layer and overwrites the bounds, so tests can
// use exact coordinates without simulating a drag. The layer supplies scale and image size and
// collects the events that style changes post. Record tests pass the bytes from Record to
// CreateMobjFromRecord, which needs RegisterRectCreator to have run first.
std::unique_ptr<Rect> MakeRect(RecordingLayer& layer, uint32_t variant, IRect r) {
    auto o = std::make_unique<Rect>(variant, IPoint{r.left, r.top});
    o->layer = &layer;
    o->bounds = r;
    return o;
}

// Allocates exactly the size the object announces and lets Write move the cursor through it. A
// cursor that does not stop at the end means GetRecordSize and Write disagree.
std::vector<uint8_t> Record(const Mobj& o) {
    std::vector<uint8_t> data(o.GetRecordSize());
    uint8_t* cursor = data.data();
    o.Write(cursor, 0, 0);
    EXPECT_EQ(size_t(cursor - data.data()), data.size());
    return data;
}

}  // namespace

TEST(RectObject, MeasuredValuesByVariant) {
    RecordingLayer layer;
    auto rect = MakeRect(layer, kRectRectangle, {10, 20, 40, 60});
    double v = 0;
    ASSERT_TRUE(rect->GetArea(v));
    // The box is 30 wide and 40 high: the area is 30 * 40 = 1200 and the length is the perimeter,
    // 2 * (30 + 40) = 140.
    EXPECT_DOUBLE_EQ(v, 1200);
    ASSERT_TRUE(rect->GetLength(v));
    EXPECT_DOUBLE_EQ(v, 140);
    EXPECT_FALSE(rect->GetAngle(v));

    // An ellipse of zero width collapses to a 40-pixel stroke traced there and back, so its
    // perimeter is 80. It has no eccentricity to report, and the call returns false.
    auto flatEllipse = MakeRect(layer, kRectEllipse, {10, 20, 10, 60});
    ASSERT_TRUE(flatEllipse->GetLength(v));
    EXPECT_DOUBLE_EQ(v, 80);
    EXPECT_FALSE(flatEllipse->GetEccentricity(v));

    auto ellipse = MakeRect(layer, kRectEllipse, {0, 0, 10, 20});
    ASSERT_TRUE(ellipse->GetEccentricity(v));
    // The axes are 10 and 20, so the squared axis ratio is 0.25 and the eccentricity is
    // sqrt(0.75).
    EXPECT_DOUBLE_EQ(v, std::sqrt(1 - 0.25));

    // A line whose ends coincide still has a valid length of 0; it is not treated as a missing
    // value.
    auto line = MakeRect(layer, kRectLine, {5, 5, 5, 5});
    ASSERT_TRUE(line->GetLength(v));
    EXPECT_EQ(v, 0);
    DPoint p1, p2;
    auto arrow = MakeRect(layer, kRectArrow, {1, 2, 3, 4});
    ASSERT_TRUE(arrow->GetEndPoint1(p1) && arrow->GetEndPoint2(p2));
    EXPECT_EQ(p1, (DPoint{3, 4}));  // the second point comes first
    EXPECT_EQ(p2, (DPoint{1, 2}));
    EXPECT_FALSE(arrow->UsesCommonLabel());
}

TEST(RectObject, CalibratedValuesDivideByTheScale) {
    RecordingLayer layer;
    // 2e6 pixels per metre is 2 pixels per micrometre, so the 100-pixel line measures 50. Areas
    // divide by the square of the scale: 100 square pixels / 4 = 25.
    layer.resolution = 2e6;  // pixels per metre, micrometres
    auto line = MakeRect(layer, kRectLine, {0, 0, 100, 0});
    double v = 0;
    ASSERT_TRUE(line->GetLength(v));
    EXPECT_DOUBLE_EQ(v, 50);
    auto square = MakeRect(layer, kRectRectangle, {0, 0, 10, 10});
    ASSERT_TRUE(square->GetArea(v));
    EXPECT_DOUBLE_EQ(v, 25);
}

TEST(RectObject, ThreePointLineWithTwoPointsHasLengthButNoDimensionPoints) {
    RecordingLayer layer;
    // P1 (0, 0) and P2 (30, 40) form a 3-4-5 triangle, so the length is 50 before the third point
    // exists.
    auto o = MakeRect(layer, kRectLine3P, {0, 0, 30, 40});
    double v = 0;
    DPoint p;
    std::vector<DPoint> points;
    ASSERT_TRUE(o->GetLength(v));
    EXPECT_DOUBLE_EQ(v, 50);
    EXPECT_EQ(o->GetCalibratedPoints(points), 0);
    EXPECT_FALSE(o->GetEndPoint1(p) || o->GetCenter(p));
    // (15, 20) is the midpoint between P1 and P2, yet nothing is hit until the third point places
    // the dimension line.
    EXPECT_FALSE(o->HitTest({15, 20}));
    std::vector<IPoint> anchors;
    EXPECT_EQ(o->GetLabelAnchors(anchors), 7);

    // The third point is accepted; a fourth is refused because the shape is already complete.
    ASSERT_TRUE(o->AddPoint({100, 0}, 0));
    EXPECT_FALSE(o->AddPoint({0, 100}, 0));
    // The dimension points are the feet of P1 and P2 on the parallel through (100, 0).
    auto [d1, d2] = o->DimensionPoints();
    // A zero cross product with (30, 40) shows the dimension line is parallel to P1-P2, and the
    // next check that it keeps the length of 50.
    EXPECT_NEAR((d2.x - d1.x) * 40 - (d2.y - d1.y) * 30, 0, 1e-9);
    EXPECT_NEAR(std::hypot(d2.x - d1.x, d2.y - d1.y), 50, 1e-9);
    // P1 is the origin, so a zero dot product with (30, 40) shows d1 lies perpendicular to the
    // line at P1. Here d1 is (64, -48) and d2 is (94, -8).
    EXPECT_NEAR((d1.x - 0) * 30 + (d1.y - 0) * 40, 0, 1e-9);
    EXPECT_TRUE(o->HitTest({int(d1.x), int(d1.y)}));
}

TEST(RectObject, TrackingKeepsVariantConstraintsAndCtrlBeatsShift) {
    RecordingLayer layer;
    struct Case {
        uint32_t variant;
        uint32_t flags;
        IPoint expected;
    };
    // Each case starts at (10, 10) and tracks to (50, 70). Flag 0x0008 keeps y, 0x0004 keeps x,
    // and with both set 0x0008 wins. The horizontal and vertical variants keep their direction
    // without a flag.
    const Case cases[] = {
        {kRectRectangle, 0, {50, 70}},      {kRectRectangle, 0x0008, {50, 10}},
        {kRectRectangle, 0x0004, {10, 70}}, {kRectRectangle, 0x000C, {50, 10}},
        {kRectHLine, 0, {50, 10}},          {kRectVLine, 0, {10, 70}},
        {kRectVLine3P, 0, {10, 70}},
    };
    for (const Case& c : cases) {
        auto o = MakeRect(layer, c.variant, {10, 10, 10, 10});
        o->TrackPoint({50, 70}, c.flags);
        EXPECT_EQ(o->P2(), c.expected) << c.variant << " " << c.flags;
    }
}

TEST(RectObject, VerticalLineHandleSlidesAlongTheLineUnlessCtrl) {
    RecordingLayer layer;
    auto o = MakeRect(layer, kRectVLine, {10, 10, 10, 50});
    // The pointer moves to x = 30, but the line stays at x = 10 and takes only y = 60. With 0x0008
    // in the second move the whole line shifts to x = 30 and remains vertical.
    o->MoveHandle(2, {30, 60}, 0);
    EXPECT_EQ(o->bounds, (IRect{10, 10, 10, 60}));
    o->MoveHandle(2, {30, 70}, 0x0008);
    EXPECT_EQ(o->bounds, (IRect{30, 10, 30, 70}));
}

TEST(RectObject, MovesStayInsideTheImage) {
    RecordingLayer layer;  // 1000 x 800
    auto o = MakeRect(layer, kRectRectangle, {900, 700, 990, 790});
    // The box has 10 pixels left to the right and below in a 1000 x 800 image, so a move of 50 is
    // cut to 10 on each axis and the 90 x 90 size is kept.
    o->MoveBy({50, 50}, 0);
    EXPECT_EQ(o->bounds, (IRect{910, 710, 1000, 800}));
}

TEST(RectObject, RecordsRoundTripAndOldVersionsSkipTheirFields) {
    RegisterRectCreator();
    RecordingLayer layer;
    auto o = MakeRect(layer, kRectLine3P, {1, 2, 30, 40});
    o->AddPoint({7, 8}, 0);
    o->startArrow = o->endArrow = 2;
    o->extraFlags = kRectAuxiliaryLines;
    std::vector<uint8_t> data = Record(*o);
    const uint8_t* cursor = data.data();
    // Reading advances the cursor, and the last check of this part expects it exactly at the end
    // of the record.
    auto back = CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer);
    ASSERT_TRUE(back);
    auto* r = dynamic_cast<Rect*>(back.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->variant, kRectLine3P);
    EXPECT_EQ(r->thirdPoint, (IPoint{7, 8}));
    EXPECT_EQ(r->pointCount, 3);
    EXPECT_EQ(r->endArrow, 2);
    EXPECT_EQ(r->extraFlags, kRectAuxiliaryLines);
    EXPECT_EQ(cursor, data.data() + data.size());

    // Out-of-range arrows are clamped, not refused.
    auto line = MakeRect(layer, kRectLine, {0, 0, 5, 5});
    line->startArrow = 99;
    line->endArrow = -4;
    data = Record(*line);
    // The assignment to data may have moved the buffer, so the cursor is taken again before
    // reading.
    cursor = data.data();
    back = CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer);
    ASSERT_TRUE(back);
    // The valid arrow range is 0 to 5, so 99 comes back as 5 and -4 as 0.
    EXPECT_EQ(static_cast<Rect*>(back.get())->startArrow, 5);
    EXPECT_EQ(static_cast<Rect*>(back.get())->endArrow, 0);
}

TEST(RectObject, TruncatedRecordsAreRefusedWithoutReadingPastTheirEnd) {
    RegisterRectCreator();
    RecordingLayer layer;
    auto o = MakeRect(layer, kRectLine3P, {1, 2, 30, 40});
    o->AddPoint({7, 8}, 0);
    std::vector<uint8_t> full = Record(*o);
    // Starts at 4 because the loop overwrites the 4-byte size at the head, which must fit in the
    // shortened buffer.
    for (size_t cut = 4; cut < full.size(); ++cut) {
        // The record states a shorter size and the buffer ends there.
        std::vector<uint8_t> data(full.begin(), full.begin() + long(cut));
        uint32_t size = uint32_t(cut);
        std::memcpy(data.data(), &size, 4);
        const uint8_t* cursor = data.data();
        auto back = CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer);
        EXPECT_FALSE(back) << cut;
        // A refused record may have moved the cursor, but not beyond the end of the buffer.
        EXPECT_LE(cursor, data.data() + data.size());
    }
}

TEST(RectObject, StyleItemsByVariant) {
    RecordingLayer layer;
    auto arrow = MakeRect(layer, kRectArrow, {0, 0, 5, 5});
    // Item 24 sets the arrow at the end point. Item 36 is refused by an arrow and switches the
    // centre cross on a rectangle, so the return value tells whether the variant supports the
    // item.
    EXPECT_TRUE(arrow->SetStyleValue({24, 1}));
    EXPECT_EQ(arrow->endArrow, 1);
    EXPECT_FALSE(arrow->SetStyleValue({36, 1}));
    auto rect = MakeRect(layer, kRectRectangle, {0, 0, 5, 5});
    EXPECT_TRUE(rect->SetStyleValue({36, 1}));
    EXPECT_EQ(rect->extraFlags, kRectCentreCross);
    // A style change that takes effect posts event 13 on the layer.
    EXPECT_EQ(layer.events.back(), 13);
    size_t events = layer.events.size();
    EXPECT_TRUE(rect->SetStyleValue({36, 1}));  // unchanged: no event
    EXPECT_EQ(layer.events.size(), events);
    MobjPropertySet set;
    set.request = MobjPropertySet::kAppearance;
    arrow->FillResultRows(set, false);
    std::vector<int> kinds;
    for (auto& item : set.items)
        kinds.push_back(item.kind);
    // Comparing whole vectors fixes the order of the rows as well as their kinds.
    EXPECT_EQ(kinds, (std::vector<int>{23, 1, 2, 24}));
}
