// PictureMapTest.cpp - the maps by which measurement objects follow a picture, checked against the
// picture operations themselves: a bright mark is moved by the operation and by the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "imaging/ops/DibGeometry.h"
#include "measure/objects/PointMap.h"
#include "tests/imaging/ops/DibTestImages.h"

namespace {

constexpr int kWidth = 60, kHeight = 40;
// The mark covers pixels 11..13 across and 8..10 down: its middle is (12.5, 9.5) on the pixel edges.
constexpr DPoint kMarkMiddle{12.5, 9.5};

// The middle of the green mark weighted by its strength, on the pixel edges. A free turn fills the
// corners it uncovers with white, which has as much red as green and so does not count.
DPoint MarkMiddle(const TestDib& dib) {
    double sum = 0, x = 0, y = 0;
    for (int row = 0; row < dib.Height(); ++row)
        for (int col = 0; col < dib.Width(); ++col) {
            const uint8_t* bgr = dib.Pixel(col, row);
            const double v = std::max(0, bgr[1] - bgr[2]);
            sum += v;
            x += v * (col + 0.5);
            y += v * (row + 0.5);
        }
    return {x / sum, y / sum};
}

struct MapCase {
    std::string name;
    std::function<bool(TestDib&)> operation;
    std::function<PointMap(int width, int height, int newWidth, int newHeight)> map;
    double tolerance;  // resampling spreads the mark
};

}  // namespace

TEST(PictureMapTest, ObjectsLandWhereTheOperationPutsTheirPixels) {
    const MapCase cases[] = {
        {"mirror left-right", [](TestDib& d) { return DibMirrorLeftRight(d.Get()); },
         [](int w, int, int, int) { return PointMap::MirrorLeftRight(w); }, 1e-9},
        {"mirror top-bottom", [](TestDib& d) { return DibMirrorTopBottom(d.Get()); },
         [](int, int h, int, int) { return PointMap::MirrorTopBottom(h); }, 1e-9},
        {"quarter turn", [](TestDib& d) { return DibRotate(d.Slot(), 90, 3); },
         [](int w, int h, int nw, int nh) { return PointMap::Rotation(90, w, h, nw, nh); }, 1e-9},
        {"half turn", [](TestDib& d) { return DibRotate(d.Slot(), 180, 3); },
         [](int w, int h, int nw, int nh) { return PointMap::Rotation(180, w, h, nw, nh); }, 1e-9},
        {"three quarters", [](TestDib& d) { return DibRotate(d.Slot(), 270, 3); },
         [](int w, int h, int nw, int nh) { return PointMap::Rotation(270, w, h, nw, nh); }, 1e-9},
        {"30 degrees", [](TestDib& d) { return DibRotate(d.Slot(), 30, 0); },
         [](int w, int h, int nw, int nh) { return PointMap::Rotation(30, w, h, nw, nh); }, 1.0},
        {"-40 degrees", [](TestDib& d) { return DibRotate(d.Slot(), -40, 0); },
         [](int w, int h, int nw, int nh) { return PointMap::Rotation(-40, w, h, nw, nh); }, 1.0},
        {"twice the size", [](TestDib& d) { return DibScale(d.Slot(), 2 * kWidth, 2 * kHeight, 1); },
         [](int w, int h, int nw, int nh) { return PointMap::Scaling(double(nw) / w, double(nh) / h); }, 1.0},
        {"half the size", [](TestDib& d) { return DibScale(d.Slot(), kWidth / 2, kHeight / 2, 1); },
         [](int w, int h, int nw, int nh) { return PointMap::Scaling(double(nw) / w, double(nh) / h); }, 1.0},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestDib dib(kWidth, kHeight, 24);
        dib.Fill(0, 0, 0);
        for (int y = 8; y <= 10; ++y)
            for (int x = 11; x <= 13; ++x)
                dib.SetBgr(x, y, 0, 255, 0);
        ASSERT_TRUE(c.operation(dib));
        const PointMap map = c.map(kWidth, kHeight, dib.Width(), dib.Height());
        const DPoint expected = map.Apply(kMarkMiddle);
        const DPoint found = MarkMiddle(dib);
        EXPECT_NEAR(found.x, expected.x, c.tolerance);
        EXPECT_NEAR(found.y, expected.y, c.tolerance);

        // The inverse takes every point back.
        const DPoint corner{17, 29};
        const DPoint back = map.Inverse().Apply(map.Apply(corner));
        EXPECT_NEAR(back.x, corner.x, 1e-9);
        EXPECT_NEAR(back.y, corner.y, 1e-9);
    }
}

TEST(PictureMapTest, QuarterTurnsSwapAxesAndStepsCompose) {
    const PointMap turn = PointMap::Rotation(90, 200, 100, 100, 200);
    EXPECT_TRUE(turn.SwapsAxes());
    EXPECT_FALSE(PointMap::Rotation(180, 200, 100, 200, 100).SwapsAxes());
    EXPECT_FALSE(PointMap::MirrorLeftRight(200).SwapsAxes());
    // A mirror, a halving and a turn in one map, and back.
    const PointMap steps = turn.After(PointMap::Scaling(0.5, 0.5)).After(PointMap::MirrorLeftRight(400));
    EXPECT_EQ(steps.Apply(IPoint{40, 60}), (IPoint{70, 180}));
    EXPECT_EQ(steps.Inverse().Apply(IPoint{70, 180}), (IPoint{40, 60}));
    EXPECT_TRUE(steps.Inverse().After(steps).IsIdentity());
}
