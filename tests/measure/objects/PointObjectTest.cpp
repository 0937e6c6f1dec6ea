// PointObjectTest.cpp - the point object's drags, hits, records, values and style items.
#include <gtest/gtest.h>

#include <vector>

#include "MobjTestSupport.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/shapes/Point.h"

TEST(PointObject, HandleDragIsClampedToTheImageAndComparesEachAxis) {
    RecordingLayer layer;  // 1000 x 800
    Point p({12, 34});
    p.layer = &layer;
    p.MoveHandle(1, {-50, 900}, 0);
    // Each axis is limited by itself: -50 becomes 0 and 900 becomes 800. The far edge itself is
    // allowed.
    EXPECT_EQ(p.bounds, (IRect{0, 800, 0, 800}));
    Point q({40, 10});
    q.layer = &layer;
    // Only y changes and its new value equals x, so a test that mixed up the axes would miss this
    // move.
    q.MoveHandle(1, {40, 40}, 0);  // straight down to y equal to x
    EXPECT_EQ(q.At(), (IPoint{40, 40}));
    size_t edits = layer.edits.size();
    q.MoveHandle(1, {40, 40}, 0);
    // A drag to the same place reports no edit.
    EXPECT_EQ(layer.edits.size(), edits);
}

TEST(PointObject, HitWithinTheMarkerSizeAtAnyZoom) {
    RecordingLayer layer;
    layer.zoom = {1, 8};
    Point p({100, 100});
    p.layer = &layer;
    p.markerSize = 2;
    // The reach is 2 image pixels on each axis even at this zoom. The corner (102, 98) hits,
    // though it is 2.8 away in a straight line.
    EXPECT_TRUE(p.HitTest({102, 98}));
    EXPECT_FALSE(p.HitTest({103, 100}));
    EXPECT_TRUE(p.IsInsideRect({98, 98, 102, 102}));
    // The whole marker must fit, 98 to 102 on both axes; a left edge of 99 cuts it.
    EXPECT_FALSE(p.IsInsideRect({99, 98, 102, 102}));
}

TEST(PointObject, RecordRoundTripAndValues) {
    RegisterPointCreator();
    RecordingLayer layer;
    layer.resolution = 2e6;
    Point p({12, 34});
    p.layer = &layer;
    p.markerSize = 5;
    std::vector<uint8_t> data(p.GetRecordSize());
    uint8_t* w = data.data();
    p.Write(w, 0, 0);
    // Write moves the cursor on, and it must stop exactly where GetRecordSize said.
    ASSERT_EQ(w, data.data() + data.size());
    const uint8_t* r = data.data();
    auto back = CreateMobjFromRecord(r, data.data() + data.size(), kMobjRecordVersion, &layer);
    ASSERT_TRUE(back);
    auto* point = dynamic_cast<Point*>(back.get());
    ASSERT_TRUE(point);
    EXPECT_EQ(point->markerSize, 5);
    EXPECT_EQ(point->At(), (IPoint{12, 34}));
    DPoint c;
    ASSERT_TRUE(point->GetCenter(c));
    // The values are calibrated: 12 * 1e6 / 2e6 = 6.
    EXPECT_DOUBLE_EQ(c.x, 6);
    EXPECT_DOUBLE_EQ(c.y, 17);
    std::vector<IPoint> anchors;
    EXPECT_EQ(point->GetLabelAnchors(anchors), 4);
    // The first anchor sits one marker size above the point, 34 - 5 = 29.
    EXPECT_EQ(anchors[0], (IPoint{12, 29}));
}

TEST(PointObject, StyleItems) {
    RecordingLayer layer;
    Point p({1, 1});
    p.layer = &layer;
    EXPECT_TRUE(p.SetStyleValue({0, 40}));
    // A size of 40 is accepted but limited to 16, while an unknown item is refused.
    EXPECT_EQ(p.markerSize, 16);
    EXPECT_FALSE(p.SetStyleValue({5, 1}));
    // Setting the position the point already has counts as no change.
    EXPECT_FALSE(p.SetGeometryValue(0, MobjEdit{0, 0, 0, {}, {1, 1}}));
    EXPECT_TRUE(p.SetGeometryValue(0, MobjEdit{0, 0, 0, {}, {3, 1}}));
}
