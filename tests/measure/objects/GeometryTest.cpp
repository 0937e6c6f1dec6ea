// GeometryTest.cpp - snapping, intersections, areas, lengths, inside tests and angles of points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "measure/objects/Geometry.h"

namespace {

// Feeds hand-computed integer points to the geometry helpers and compares the results, exactly
// where integers or clean doubles are expected and within a tolerance where roots or arctangents
// take part. The tests share no state and can run in any order. Coordinates are screen coordinates
// with y growing downwards, which decides the sign of the inclinations and which polygon edge
// counts as upward.
TEST(GeometryTest, SnapToLineKeepsTheMouseCoordinateAlongTheFlatterAxis) {
    EXPECT_EQ(SnapToLine({100, 100}, {0, 99}, {50, 300}), (IPoint{50, 100}));  // 99.5 rounds up
    // Swapping the end points must not change the result, rounding included.
    EXPECT_EQ(SnapToLine({0, 99}, {100, 100}, {50, 300}), (IPoint{50, 100}));
    EXPECT_EQ(SnapToLine({10, 0}, {10, 50}, {3, 7}), (IPoint{10, 7}));
    EXPECT_EQ(SnapToLine({0, 5}, {50, 5}, {3, 7}), (IPoint{3, 5}));
    // With dy = 100 against dx = 10 the mouse's y of 50 is kept and x follows as 50 * 10 / 100 =
    // 5.
    EXPECT_EQ(SnapToLine({0, 0}, {10, 100}, {99, 50}), (IPoint{5, 50}));  // steep: keeps y
}

TEST(GeometryTest, SnapPerpendicularStandsAtRightAnglesOnTheSecondPoint) {
    EXPECT_EQ(SnapPerpendicular({0, 0}, {0, 10}, {7, 3}), (IPoint{7, 10}));
    EXPECT_EQ(SnapPerpendicular({0, 0}, {10, 0}, {7, 3}), (IPoint{10, 3}));
    IPoint a{0, 0}, b{40, 20};
    // With a - b = (-40, -20), an error of one whole pixel in x alone changes the dot product by
    // 40, hence the bound below.
    for (IPoint q : {IPoint{10, 90}, IPoint{70, -30}, IPoint{41, 0}}) {
        IPoint s = SnapPerpendicular(a, b, q);
        double dot = double(s.x - b.x) * (a.x - b.x) + double(s.y - b.y) * (a.y - b.y);
        EXPECT_LE(std::fabs(dot), 40.0) << q.x << "," << q.y;  // zero up to the rounding
    }
}

TEST(GeometryTest, BetweenAndIntersection) {
    EXPECT_TRUE(IsBetweenOnLine({5, 5}, {0, 0}, {10, 10}));
    EXPECT_FALSE(IsBetweenOnLine({11, 11}, {0, 0}, {10, 10}));
    EXPECT_TRUE(IsBetweenOnLine({3, 5}, {3, 9}, {3, 1}));  // vertical: tested on y
    DPoint x;
    EXPECT_FALSE(IntersectLines({0, 0}, {10, 0}, {0, 5}, {10, 5}, x));
    ASSERT_TRUE(IntersectLines({0, 0}, {10, 10}, {0, 10}, {10, 0}, x));
    EXPECT_DOUBLE_EQ(x.x, 5);
    EXPECT_DOUBLE_EQ(x.y, 5);
}

TEST(GeometryTest, AreasLengthsAndPerimeters) {
    std::vector<IPoint> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_DOUBLE_EQ(PolygonArea(square), 1);
    // Reversing the order flips the sign of the signed area, so the result has to be made
    // positive.
    std::vector<IPoint> reversed(square.rbegin(), square.rend());
    EXPECT_DOUBLE_EQ(PolygonArea(reversed), 1);
    EXPECT_DOUBLE_EQ(PolylineLength(square, false), 3);
    EXPECT_DOUBLE_EQ(PolylineLength(square, true), 4);
    EXPECT_DOUBLE_EQ(PolylineLength(std::vector<IPoint>{{4, 4}}, true), 0);
    EXPECT_NEAR(EllipsePerimeter(7, 7), 2 * kPi * 7, 1e-12);
}

TEST(GeometryTest, InsideTestsFollowTheWindingRule) {
    std::vector<IPoint> box{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(IsInsidePolygon(box, 5, 5));
    EXPECT_FALSE(IsInsidePolygon(box, 15, 5));
    EXPECT_TRUE(IsInsidePolygon(box, 0, 5));    // on the left edge of an upward edge
    EXPECT_FALSE(IsInsidePolygon(box, 10, 5));  // on the right edge
    EXPECT_FALSE(IsInsidePolygon(box, 5, 10));  // on the closing horizontal edge
    // A figure whose outline runs twice around the centre counts the overlap as inside.
    std::vector<IPoint> twice{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Counting crossings by parity would call the centre outside; its winding number of 2 is not
    // zero.
    EXPECT_TRUE(IsInsidePolygon(twice, 5, 5));
    // Foci 3 from the centre and a half axis of 5 give the other half axis sqrt(25 - 9) = 4, so
    // (0, 4) lies exactly on the outline.
    EXPECT_TRUE(IsInsideFittedEllipse({-3, 0}, {3, 0}, 5, 0, 3.9));
    EXPECT_FALSE(IsInsideFittedEllipse({-3, 0}, {3, 0}, 5, 0, 4));  // on the outline
}

TEST(GeometryTest, InclinationAndAngleBetweenLines) {
    EXPECT_DOUBLE_EQ(LineInclination({5, 0}, {5, 9}), kPi / 2);
    EXPECT_DOUBLE_EQ(LineInclination({0, 5}, {9, 5}), 0);
    EXPECT_NEAR(LineInclination({0, 10}, {10, 0}), kPi / 4, 1e-12);  // rising to the right on screen
    // A falling line gives 135 degrees rather than -45.
    EXPECT_NEAR(LineInclination({0, 0}, {10, 10}), 3 * kPi / 4, 1e-12);
    EXPECT_DOUBLE_EQ(AngleBetweenLines({0, 0}, {0, 5}, {1, 0}, {1, 9}), 0);
    EXPECT_NEAR(AngleBetweenLines({0, 0}, {0, 5}, {0, 0}, {5, 5}), kPi / 4, 1e-12);
    EXPECT_NEAR(AngleBetweenLines({0, 0}, {5, 5}, {0, 0}, {5, -5}), kPi / 2, 1e-12);
    // The directions are 135 degrees apart, but lines have no direction, so the smaller angle of
    // 45 degrees is expected.
    EXPECT_NEAR(AngleBetweenLines({0, 0}, {10, 0}, {0, 0}, {-10, 10}), kPi / 4, 1e-12);
    // 21 / 2 = 10.5 rounds away from zero in both signs, and a zero divisor yields -1.
    EXPECT_EQ(MulDiv(7, 3, 2), 11);
    EXPECT_EQ(MulDiv(-7, 3, 2), -11);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

}  // namespace
