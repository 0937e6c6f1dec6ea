// MobjBaseTest.cpp - the base object's handle drags, moves, hit tolerance, edits and label items.
#include <gtest/gtest.h>

#include "MobjTestSupport.h"
#include "measure/objects/DisplayScale.h"
#include "measure/objects/MeasureSettings.h"

namespace {

// Drives a plain box object through drags, moves, hit tests, label shifts and edits, and reads the
// effect from the object's public fields. A recording layer stands in for the document: it
// supplies image size, zoom, origin and resolution, and collects the change notices, edit flags
// and events the object sends. The clamped results show an image of 1000 x 800 pixels. Steps
// within a test build on each other, since bounds and recorded events carry over. Some tests also
// set the global display scale or measure settings.
TEST(MobjBaseTest, HandleDragsStopAtTheImageEdgeAndStayUnnormalised) {
    RecordingLayer layer;
    BoxObject box(3, {100, 100, 200, 200});
    box.layer = &layer;
    box.MoveHandle(5, {1500, -40}, 0);
    EXPECT_EQ(box.bounds, (IRect{100, 100, 1000, 0}));
    // The corners are not swapped when handle 5 passes handle 1; right = 50 stays below left =
    // 100, so later code must cope with reversed bounds.
    box.MoveHandle(5, {50, 60}, 0);  // past handle 1
    EXPECT_EQ(box.bounds, (IRect{100, 100, 50, 60}));
    EXPECT_TRUE(box.HitTest({75, 80}));
    EXPECT_TRUE(box.IsInsideRect({40, 50, 110, 110}));
    EXPECT_FALSE(box.IsInsideRect({60, 50, 110, 110}));
    EXPECT_EQ(layer.changes, 2);
    EXPECT_EQ(layer.edits, (std::vector<bool>{true, true}));
    // Handle 2 changes only the top, which is already 100, so the x of 0 is ignored and nothing
    // moves.
    box.MoveHandle(2, {0, 100}, kMouseNudge);  // unchanged: no notification, caches dropped
    EXPECT_EQ(layer.changes, 2);
    EXPECT_EQ(layer.edits.back(), false);
    // Handle 4 is the middle of the right side: x = 50, y = (100 + 60) / 2 = 80.
    EXPECT_EQ(*box.GetHandlePosition(4), (DPoint{50, 80}));
    EXPECT_FALSE(box.GetHandlePosition(9));
    EXPECT_EQ(box.HitTestHandle({51, 79}), 4);
    EXPECT_EQ(box.HitTestHandle({53, 80}), 4);  // edges of the 3-pixel handle count
    EXPECT_EQ(box.HitTestHandle({54, 80}), 0);
    EXPECT_EQ(box.GetHandleCursor(5), wxCURSOR_SIZENWSE);
    EXPECT_EQ(box.GetHandleCursor(8), wxCURSOR_SIZEWE);
}

TEST(MobjBaseTest, MovesStayWithinTheImageOrTheirOwnWiderArea) {
    RecordingLayer layer;
    BoxObject inside(3, {10, 10, 110, 60});
    inside.layer = &layer;
    // Each axis is clamped by itself: -50 becomes -10 at the left edge, and 2000 becomes 800 - 60
    // = 740 at the bottom.
    inside.MoveBy({-50, 2000}, 0);
    EXPECT_EQ(inside.bounds, (IRect{0, 750, 100, 800}));
    inside.MoveBy({-5, 5}, 0);  // nothing can move
    EXPECT_EQ(inside.bounds, (IRect{0, 750, 100, 800}));

    BoxObject sticking(3, {-100, 10, 50, 60});
    sticking.layer = &layer;
    sticking.MoveBy({-30, 0}, 0);  // no further out than it already is
    EXPECT_EQ(sticking.bounds.left, -100);
    // The allowed area runs from -100 to 1000, so 980 is cut to 1000 - 50 = 950 and the left side
    // lands on 850.
    sticking.MoveBy({980, 0}, 0);  // within the union of the image and itself
    EXPECT_EQ(sticking.bounds, (IRect{850, 10, 1000, 60}));
}

TEST(MobjBaseTest, HitToleranceFollowsTheZoomAndThePen) {
    GetDisplayScale().SetDpi(96);
    std::pair<int, int> eighth{1, 8};  // s = 25.6 image pixels
    // On a horizontal line only half of s counts on each side: 12 pixels is within 12.8, 13 is
    // not.
    EXPECT_TRUE(HitTestSegment({0, 100}, {400, 100}, {200, 112}, 0, eighth));
    EXPECT_FALSE(HitTestSegment({0, 100}, {400, 100}, {200, 113}, 0, eighth));
    EXPECT_TRUE(HitTestSegment({0, 0}, {400, 400}, {218, 182}, 0, eighth));   // 25.5 from the line
    EXPECT_FALSE(HitTestSegment({0, 0}, {400, 400}, {220, 180}, 0, eighth));  // 28.3 from the line
    std::pair<int, int> one{1, 1};
    EXPECT_TRUE(HitTestSegment({0, 0}, {400, 400}, {207, 193}, 10, one));   // 9.9 from the line
    EXPECT_FALSE(HitTestSegment({0, 0}, {400, 400}, {208, 192}, 10, one));  // 11.3
    EXPECT_TRUE(HitTestSegmentD({0, 0}, {400, 400}, {207, 193}, 10, one));
    // An empty rectangle still gets a small catch area, so a point one pixel off hits and one two
    // pixels off does not.
    EXPECT_TRUE(HitTestRectMinSize({5, 5, 5, 5}, {6, 6}, one));
    EXPECT_FALSE(HitTestRectMinSize({5, 5, 5, 5}, {7, 5}, one));
}

TEST(MobjBaseTest, ClampedOffsetsAndLabelDrags) {
    IPoint offset{-50, 50};
    // The box may go 10 to the left and 80 down, so only the x part is cut.
    EXPECT_TRUE(ClampOffsetToRect(offset, {10, 10, 20, 20}, {0, 0, 100, 100}));
    EXPECT_EQ(offset, (IPoint{-10, 50}));
    offset = {-1, -1};
    // Both parts are cut to zero, and the false result tells the caller that no move is left.
    EXPECT_FALSE(ClampOffsetToRect(offset, {0, 0, 20, 20}, {0, 0, 100, 100}));

    RecordingLayer layer;
    layer.zoom = {2, 1};
    layer.origin = {10, 10};
    BoxObject box(3, {0, 0, 10, 10});
    box.layer = &layer;
    box.labelRect = {1990, 20, 2005, 30};  // client pixels; the image ends at 2010
    // At zoom 2 the right image edge lies at 1000 * 2 + 10 = 2010, which leaves 5 client pixels
    // beyond the label's right side of 2005.
    box.ClampLabelPosition({100, 0}, 0);
    EXPECT_EQ(box.labelOffset, (IPoint{5, 0}));
    box.labelRect = {};
    // With an empty label rectangle there is nothing to clamp, and the earlier offset stays.
    box.ClampLabelPosition({-100, 0}, 0);
    EXPECT_EQ(box.labelOffset, (IPoint{5, 0}));
}

TEST(MobjBaseTest, CalibrationStrokeAndAppearanceEdits) {
    RecordingLayer layer;
    BoxObject box(3, {0, 0, 10, 10});
    // Without a layer, and also with a layer that has no resolution yet, the scale falls back to
    // 1.
    EXPECT_EQ(box.GetCalibrationScale(), 1);
    box.layer = &layer;
    EXPECT_EQ(box.GetCalibrationScale(), 1);
    layer.resolution = 2e6;  // pixels per metre; micrometres: 1e6 units per metre
    EXPECT_DOUBLE_EQ(box.GetCalibrationScale(), 2);
    box.logpen.widthX = 3;
    layer.zoom = {1, 4};
    // 3 * 1/4 = 0.75 would be thinner than a pixel, so the width is raised to 1.
    EXPECT_FLOAT_EQ(box.GetStrokeWidth(), 1.0f);
    layer.zoom = {3, 1};
    EXPECT_FLOAT_EQ(box.GetStrokeWidth(), 9.0f);

    MobjEdit pen{2, 0x00FF00};
    EXPECT_TRUE(box.SetPenValue(pen));
    EXPECT_EQ(box.logpen.colour, 0x00FF00u);
    EXPECT_EQ(layer.events, (std::vector<int>{13}));
    EXPECT_TRUE(box.SetPenValue(pen));  // unchanged: no event
    EXPECT_EQ(layer.events.size(), 1u);
    EXPECT_FALSE(box.SetBrushValue(pen));
    EXPECT_TRUE(box.SetBrushValue({4, 5}));
    EXPECT_EQ(box.bBrush, 1u);
    // Any nonzero value is stored as 1, so 7 after 5 is no change and sends no event.
    EXPECT_TRUE(box.SetBrushValue({4, 7}));  // still true: no change
    EXPECT_EQ(layer.events.size(), 2u);

    MobjEdit corner;
    corner.point = {4, 5};
    EXPECT_TRUE(box.SetGeometryValue(1, corner));
    EXPECT_EQ(box.bounds, (IRect{0, 0, 4, 5}));
    // Repeating a geometry edit returns false, whereas repeating a pen edit above returns true.
    EXPECT_FALSE(box.SetGeometryValue(1, corner));
    EXPECT_FALSE(box.SetGeometryValue(2, corner));
    box.FinishEdit(true);
    EXPECT_TRUE(box.finished);
    EXPECT_EQ(layer.events.back(), 25);
}

TEST(MobjBaseTest, TextPreviews) {
    EXPECT_EQ(FormatTextPreview(u"", false), "...");
    EXPECT_EQ(FormatTextPreview(u"abcd", false), "abcd");
    // Texts of more than four characters keep the first one and three dots, so a preview never
    // exceeds four here.
    EXPECT_EQ(FormatTextPreview(u"abcde", false), "a...");
    EXPECT_EQ(FormatTextPreview(u"  ab  ", true), "ab");
}

}  // namespace

namespace {

TEST(MobjBaseTest, DefaultLabelItemsComeFromTheFirstPresetOfTheType) {
    MeasureSettings& settings = GetMeasureSettings();
    settings.userColumns = {{"a", "va", 4, true, "A"}, {"b", "vb", 4, true, "B"}, {"c", "vc", 5, true, "C"}};
    // Both presets name type 4 and the first wins. Of its items b is switched off and c belongs to
    // a column of type 5, which leaves only a.
    settings.labelPresets = {{{1, 4}, {{"a", true}, {"b", false}, {"c", true}}}, {{4}, {{"b", true}}}};
    BoxObject box;
    box.AddDefaultLabelItems();
    EXPECT_EQ(box.labelItems, (std::vector<std::string>{"a"}));
    // The reference is the global object itself, so this puts all settings back to their defaults
    // for later tests.
    settings = MeasureSettings{};
}

}  // namespace
