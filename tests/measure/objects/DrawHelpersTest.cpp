// DrawHelpersTest.cpp - arrow heads, markers and lines across rectangles, in geometry and in pixels.
#include <gtest/gtest.h>

#include <memory>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "measure/objects/DrawHelpers.h"

namespace {

// The first tests check the computed points of arrow heads and crossing lines, and the later ones
// draw the same forms into a bitmap and read single pixels back. Only the pixel tests need
// wxWidgets running, which PaintFixture takes care of. Each of them must finish with its device
// context before the bitmap is converted to an image.
TEST(DrawHelpersTest, ArrowHeadGeometryMatchesTheSixteenPixelHead) {
    auto u = ArrowVector({0, 0}, {100, 0});
    ASSERT_TRUE(u);
    EXPECT_EQ(*u, (IPoint{-16, 0}));
    ArrowHead h = MakeArrowHead({0, 0}, {100, 0}, *u);
    EXPECT_EQ(h.base, (IPoint{16, 0}));
    EXPECT_EQ(h.corner1, (IPoint{16, 8}));
    EXPECT_EQ(h.corner2, (IPoint{16, -8}));
    EXPECT_EQ(h.bar1, (IPoint{0, 8}));
    EXPECT_EQ(h.bar2, (IPoint{0, -8}));
    // One vector serves both ends, since the base always lies toward the other point: 0 + 16 = 16
    // at the start and 100 - 16 = 84 here.
    ArrowHead end = MakeArrowHead({100, 0}, {0, 0}, *u);
    EXPECT_EQ(end.base, (IPoint{84, 0}));

    auto shortest = ArrowVector({0, 0}, {1, 0});  // the head reaches beyond the other end
    ASSERT_TRUE(shortest);
    EXPECT_EQ(shortest->x, -16);
    EXPECT_EQ(MakeArrowHead({0, 0}, {1, 0}, *shortest).base, (IPoint{16, 0}));
    // Coincident points have no direction, so there is no vector.
    EXPECT_FALSE(ArrowVector({3, 3}, {3, 3}));
}

TEST(DrawHelpersTest, LineAcrossRectRunsCornerToCornerAtFortyFiveDegrees) {
    IRect r{0, 0, 100, 100};
    // The line passes through the second point at right angles to the direction from the first: x
    // + y = 100, which meets the sides at (0, 100) and (100, 0).
    auto line = LineAcrossRect(r, {0, 0}, {50, 50}, 1);
    ASSERT_TRUE(line);
    EXPECT_EQ((*line)[0], (IPoint{0, 100}));
    EXPECT_EQ((*line)[1], (IPoint{50, 50}));
    EXPECT_EQ((*line)[2], (IPoint{100, 0}));
    auto real = LineAcrossRectF(r, {0, 0}, {50, 50}, 1);
    ASSERT_TRUE(real);
    EXPECT_DOUBLE_EQ((*real)[0].y, 100);
    EXPECT_FALSE(LineAcrossRect(r, {0, 0}, {0, 50}, 0));
    EXPECT_FALSE(LineAcrossRect(r, {0, 5}, {50, 5}, 0));
}

class PaintFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        // The static initialiser runs once per process, so wxWidgets is not started again on a
        // later call. The application object must be set before wxEntryStart, and argc and argv
        // are static so that they outlive it.
        static bool started = [] {
            wxApp::SetInstance(new wxApp);
            return wxEntryStart(argc, argv);
        }();
        ASSERT_TRUE(started);
    }
};

TEST_F(PaintFixture, FilledArrowHeadAndMarkersReachThePixels) {
    wxBitmap bitmap(120, 40, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    DrawArrowLineGdi(dc, {10, 20}, {110, 20}, *wxBLACK_PEN, Rgb(255, 0, 0), kArrowNone, kArrowFilled);
    IPoint marker{5, 5};
    DrawPointMarkersGdi(dc, std::span<const IPoint>(&marker, 1), Rgb(0, 0, 255));
    // The bitmap has to be released from the device context before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(image.GetRed(50, 20), 0);     // the line
    // The head runs from its base at x = 94 to the tip at 110, so x = 100 lies in the fill.
    EXPECT_EQ(image.GetRed(100, 20), 255);  // inside the filled head
    EXPECT_EQ(image.GetGreen(100, 20), 0);
    EXPECT_EQ(image.GetRed(10, 30), 255);  // untouched background
    EXPECT_EQ(image.GetBlue(5, 5), 255);   // the marker's centre
    EXPECT_LT(image.GetRed(5, 5), 40);     // the device context may smooth its edges
}

TEST_F(PaintFixture, GraphicsFormsDrawTheSameGeometry) {
    wxBitmap bitmap(120, 60, 24);
    {
        // The block ends the graphics context first and the device context second, so all drawing
        // has reached the bitmap before it is converted.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        ASSERT_TRUE(gc);
        wxColour brush(*wxBLACK);
        DrawArrowLineD2D(*gc, {10, 20}, {110, 20}, StrokeStyle{}, brush, Rgb(0, 255, 0), kArrowBar,
                         kArrowFilled);
        DPoint square[4] = {{20, 35}, {40, 35}, {40, 55}, {20, 55}};
        D2DDrawPolygonPath(*gc, StrokeStyle{}, brush, square, true, Rgb(0, 0, 255));
    }
    wxImage image = bitmap.ConvertToImage();
    // Graphics contexts smooth edges, so the pixels are compared with thresholds instead of exact
    // colours.
    EXPECT_LT(image.GetRed(50, 20), 100);     // the line
    EXPECT_GT(image.GetGreen(100, 20), 200);  // inside the filled head
    EXPECT_LT(image.GetRed(100, 20), 100);
    // The bar extends 8 to each side of (10, 20), so it covers y = 14.
    EXPECT_LT(image.GetRed(10, 14), 100);   // the bar at the start
    EXPECT_GT(image.GetBlue(30, 45), 200);  // the filled square
    EXPECT_LT(image.GetRed(30, 45), 50);
    EXPECT_GT(image.GetRed(70, 45), 200);  // background
}

}  // namespace
