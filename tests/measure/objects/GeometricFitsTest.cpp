// GeometricFitsTest.cpp - circles and ellipses through clicked points, and the degenerate cases.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "measure/objects/GeometricFits.h"

// Circles and ellipses are fitted through a few points whose results are known from simple
// geometry. Each fit returns true and fills its output, or returns false when the points do not
// determine the shape, so the failing cases check only the return value.
TEST(CircleFrom3Points, RightTriangleGivesHypotenuseMidpoint) {
    DPoint c;
    double r = 0;
    // The right angle is at (0, 0), so the centre is the middle of the side from (10, 0) to (0,
    // 10), and the radius is √(5² + 5²).
    ASSERT_TRUE(CircleFrom3Points({0, 0}, {10, 0}, {0, 10}, c, r));
    EXPECT_DOUBLE_EQ(c.x, 5);
    EXPECT_DOUBLE_EQ(c.y, 5);
    EXPECT_DOUBLE_EQ(r, std::sqrt(50.0));
}

TEST(CircleFrom3Points, CollinearOrCoincidentPointsGiveNoCircle) {
    DPoint c;
    double r = 0;
    EXPECT_FALSE(CircleFrom3Points({0, 0}, {5, 5}, {10, 10}, c, r));
    EXPECT_FALSE(CircleFrom3Points({3, 4}, {3, 4}, {10, 1}, c, r));
    EXPECT_FALSE(CircleFrom3Points({3, 4}, {10, 1}, {3, 4}, c, r));
}

TEST(EllipseFromCorners, LongFirstSideKeepsItsDirection) {
    EllipseFit e;
    // Sides of 10 and 4 give half axes of 5 and 2. The foci lie √(5² - 2²) = √21 from the centre.
    ASSERT_TRUE(EllipseFromCorners({0, 0}, {10, 0}, {10, 4}, e));
    EXPECT_DOUBLE_EQ(e.centre.x, 5);
    EXPECT_DOUBLE_EQ(e.centre.y, 2);
    EXPECT_DOUBLE_EQ(e.a, 5);
    EXPECT_DOUBLE_EQ(e.b, 2);
    EXPECT_DOUBLE_EQ(e.theta, 0);
    EXPECT_DOUBLE_EQ(e.focus1.x, 5 + std::sqrt(21.0));
    EXPECT_DOUBLE_EQ(e.focus2.x, 5 - std::sqrt(21.0));
    EXPECT_DOUBLE_EQ(e.focus1.y, 2);
}

TEST(EllipseFromCorners, ShortFirstSideTurnsToTheLongSide) {
    EllipseFit e;
    ASSERT_TRUE(EllipseFromCorners({0, 0}, {0, 4}, {10, 4}, e));
    EXPECT_DOUBLE_EQ(e.a, 5);
    EXPECT_DOUBLE_EQ(e.b, 2);
    // An angle of π describes the same axis line as 0 but can exchange the foci, so only their
    // distance is compared below.
    EXPECT_DOUBLE_EQ(e.theta, std::numbers::pi);
    EXPECT_NEAR(e.focus1.y, 2, 1e-12);
    EXPECT_NEAR(e.focus2.y, 2, 1e-12);
    EXPECT_NEAR(std::fabs(e.focus1.x - e.focus2.x), 2 * std::sqrt(21.0), 1e-12);
}

TEST(EllipseFromCorners, RepeatedCornerGivesNoEllipse) {
    EllipseFit e;
    // The first call has a first side of no length, the second a second side of no length.
    EXPECT_FALSE(EllipseFromCorners({1, 1}, {1, 1}, {5, 5}, e));
    EXPECT_FALSE(EllipseFromCorners({1, 1}, {5, 1}, {5, 1}, e));
}

TEST(EllipseThroughFivePoints, AxisAlignedEllipse) {
    // x²/100 + y²/25 = 1 moved to (50, 40).
    const IPoint pts[5] = {{60, 40}, {40, 40}, {50, 45}, {50, 35}, {58, 43}};
    EllipseFit e;
    ASSERT_TRUE(EllipseThroughFivePoints(pts, e));
    EXPECT_NEAR(e.centre.x, 50, 0.5);
    EXPECT_NEAR(e.centre.y, 40, 0.5);
    EXPECT_GE(e.a, e.b);
    // The sine is near 0 for both 0 and π, so either direction of the long axis passes.
    EXPECT_NEAR(std::fabs(std::sin(e.theta)), 0, 0.1);
    EXPECT_NEAR(e.focus1.y, e.focus2.y, 0.5);
}

TEST(EllipseThroughFivePoints, DegenerateSetsFail) {
    EllipseFit e;
    // With one point repeated, only four distinct points are left, too few to fix a conic.
    const IPoint repeated[5] = {{60, 40}, {60, 40}, {50, 45}, {50, 35}, {58, 43}};
    const IPoint line[5] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    // Points on the hyperbola x·y = 12.
    const IPoint hyperbola[5] = {{1, 12}, {2, 6}, {3, 4}, {4, 3}, {6, 2}};
    // An exact circle leaves the axis angle undefined.
    const IPoint circle[5] = {{5, 0}, {0, 5}, {-5, 0}, {0, -5}, {3, 4}};
    EXPECT_FALSE(EllipseThroughFivePoints(repeated, e));
    EXPECT_FALSE(EllipseThroughFivePoints(line, e));
    EXPECT_FALSE(EllipseThroughFivePoints(hyperbola, e));
    EXPECT_FALSE(EllipseThroughFivePoints(circle, e));
}

TEST(IsFinite, OnlyNanAndInfinitiesFail) {
    EXPECT_TRUE(IsFinite(0.0));
    // This is the smallest magnitude a double can hold, so even subnormal numbers count as finite.
    EXPECT_TRUE(IsFinite(-4.9e-324));
    EXPECT_TRUE(IsFinite(1e308));
    EXPECT_FALSE(IsFinite(NAN));
    EXPECT_FALSE(IsFinite(INFINITY));
    EXPECT_FALSE(IsFinite(-INFINITY));
}
