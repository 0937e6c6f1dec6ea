// ObjectTransformTest.cpp - measurement objects following their picture through mirrors, turns and
// resizing, and their points kept aside and put back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MobjTestSupport.h"
#include "measure/objects/shapes/Poly.h"
#include "measure/objects/shapes/Rect.h"

namespace {

// The constructor takes only a start point, so the full bounds are set afterwards. The object
// keeps a plain pointer to the layer, which must outlive it.
std::unique_ptr<Rect> TransformRect(RecordingLayer& layer, uint32_t variant, IRect r) {
    auto o = std::make_unique<Rect>(variant, IPoint{r.left, r.top});
    o->layer = &layer;
    o->bounds = r;
    return o;
}

// A picture 200 wide and 100 high turned a quarter clockwise.
const PointMap kQuarterTurn = PointMap::Rotation(90, 200, 100, 100, 200);

}  // namespace

TEST(ObjectTransform, UprightShapesTurnAndResizeWithThePicture) {
    RecordingLayer layer;
    auto box = TransformRect(layer, kRectRectangle, {10, 20, 110, 70});
    box->Transform(kQuarterTurn);
    // The turn maps (x, y) to (100 - y, x): corner (10, 20) goes to (80, 10) and (110, 70) to (30,
    // 110). Mapped corners may swap sides, so the rectangle is normalised before comparing.
    EXPECT_EQ(box->bounds.Normalised(), (IRect{30, 10, 80, 110}));
    double width = 0, height = 0;
    ASSERT_TRUE(box->GetWidth(width) && box->GetHeight(height));
    // Width and height change places, 100 x 50 becoming 50 x 100.
    EXPECT_DOUBLE_EQ(width, 50);
    EXPECT_DOUBLE_EQ(height, 100);

    box->Transform(PointMap::Scaling(0.5, 0.5));
    EXPECT_EQ(box->bounds.Normalised(), (IRect{15, 5, 40, 55}));

    // A horizontal line turned a quarter is a vertical line of the same length.
    auto level = TransformRect(layer, kRectHLine, {20, 40, 120, 40});
    double before = 0, after = 0;
    ASSERT_TRUE(level->GetLength(before));
    level->Transform(kQuarterTurn);
    // The variant has to change along with the bounds, since a horizontal line kind cannot
    // describe the line from (60, 20) to (60, 120).
    EXPECT_EQ(level->variant, kRectVLine);
    ASSERT_TRUE(level->GetLength(after));
    EXPECT_DOUBLE_EQ(after, before);
    // Quarter turns take whole pixels to whole pixels, so the way back is exact.
    level->Transform(kQuarterTurn.Inverse());
    EXPECT_EQ(level->variant, kRectHLine);
    EXPECT_EQ(level->bounds, (IRect{20, 40, 120, 40}));
}

TEST(ObjectTransform, FreeTurnMovesBoxesByTheirMiddleAndTurnsLines) {
    RecordingLayer layer;
    // 223 x 187 is the size of a 200 x 100 picture turned by 30 degrees: 200 cos + 100 sin is
    // 223.2, and 200 sin + 100 cos is 186.6.
    const PointMap turn = PointMap::Rotation(30, 200, 100, 223, 187);
    auto box = TransformRect(layer, kRectRectangle, {10, 20, 110, 70});
    box->Transform(turn);
    const IRect r = box->bounds.Normalised();
    // An upright rectangle cannot hold a slanted one, so it keeps its size of 100 x 50 and only
    // its middle, (60, 45), follows the map. The tolerance of 1 allows for whole-pixel corners.
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 50);
    const DPoint middle = turn.Apply(DPoint{60, 45});
    EXPECT_NEAR((r.left + r.right) / 2.0, middle.x, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2.0, middle.y, 1);

    auto line = TransformRect(layer, kRectLine, {10, 20, 110, 20});
    line->Transform(turn);
    double length = 0;
    ASSERT_TRUE(line->GetLength(length));
    // Rounding can move each end by up to 0.71 pixels, so the length may differ by up to 1.42.
    EXPECT_NEAR(length, 100, 1.5);
    EXPECT_EQ(IPoint({line->bounds.left, line->bounds.top}), turn.Apply(IPoint{10, 20}));
}

TEST(ObjectTransform, PolygonAreaFollowsMirrorAndResizeAndPointsComeBack) {
    RecordingLayer layer;
    auto triangle = std::make_unique<Poly>(kPolyPolygon, IPoint{0, 0}, 0);
    triangle->layer = &layer;
    triangle->points = {{10, 10}, {70, 10}, {10, 50}};
    // The points were assigned directly, so the fit and bounds derived from them are refreshed by
    // hand.
    triangle->RecomputeFit();
    triangle->UpdateBounds();
    double area = 0;
    ASSERT_TRUE(triangle->GetArea(area));
    EXPECT_DOUBLE_EQ(area, 1200);
    // A copy, which the transforms below do not touch.
    const std::vector<IPoint> kept = triangle->Points();

    triangle->Transform(PointMap::MirrorLeftRight(200));
    // The mirror maps x to 200 - x, so 70 becomes 130. It also reverses the order of the corners
    // around the shape, yet the area stays positive.
    EXPECT_EQ(triangle->points[1], (IPoint{130, 10}));
    ASSERT_TRUE(triangle->GetArea(area));
    EXPECT_DOUBLE_EQ(area, 1200);
    triangle->Transform(PointMap::Scaling(0.5, 0.5));
    ASSERT_TRUE(triangle->GetArea(area));
    // Halving both axes divides the area by four.
    EXPECT_DOUBLE_EQ(area, 300);

    // The points kept aside go back whole; a list of another length is refused.
    ASSERT_TRUE(triangle->SetPoints(kept));
    EXPECT_EQ(triangle->points, (std::vector<IPoint>{{10, 10}, {70, 10}, {10, 50}}));
    ASSERT_TRUE(triangle->GetArea(area));
    EXPECT_DOUBLE_EQ(area, 1200);
    EXPECT_FALSE(triangle->SetPoints({{1, 1}}));
    // The refused list leaves the present points unchanged.
    EXPECT_EQ(triangle->points[2], (IPoint{10, 50}));
}
