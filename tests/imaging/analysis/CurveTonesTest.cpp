// CurveTonesTest.cpp - the spline rasteriser's chains and control points, tone tables from control points,
// the point and freehand edits of the curve editor, and the tables applied to images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/analysis/CurveTones.h"
#include "imaging/analysis/SplineRasterizer.h"
#include "platform/picfile/DibLayout.h"

namespace {

bool EightConnected(const std::vector<SplinePixel>& chain) {
    for (size_t i = 1; i < chain.size(); ++i)
        if (std::abs(chain[i].x - chain[i - 1].x) > 1 || std::abs(chain[i].y - chain[i - 1].y) > 1)
            return false;
    return true;
}

std::array<int, kLevelBins> TableOf(const std::vector<CurvePoint>& points) {
    std::array<int, kLevelBins> table{};
    EXPECT_TRUE(ComputeChannelTable(points, table));
    return table;
}

// y of the parabola through three points at x (Lagrange form).
double ParabolaAt(const std::vector<CurvePoint>& p, double x) {
    double sum = 0;
    for (size_t i = 0; i < 3; ++i) {
        double term = p[i].y;
        for (size_t j = 0; j < 3; ++j)
            if (j != i) term *= (x - p[j].x) / double(p[i].x - p[j].x);
        sum += term;
    }
    return sum;
}

}  // namespace

TEST(SplineRasterizerTest, DiagonalSinglePointAndCollapsedRepeats) {
    SplineRasterizer rasterizer;
    ASSERT_TRUE(rasterizer.Rasterize({{0, 0}, {255, 255}}));
    ASSERT_EQ(rasterizer.Pixels().size(), 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(rasterizer.Pixels()[size_t(i)], (SplinePixel{i, i}));

    ASSERT_TRUE(rasterizer.Rasterize({{3.7, 9.9}}));
    EXPECT_EQ(rasterizer.Pixels(), (std::vector<SplinePixel>{{3, 9}}));

    // Repeats collapse to two distinct points: a straight segment, not a spline.
    ASSERT_TRUE(rasterizer.Rasterize({{0, 0}, {0, 0}, {10, 5}, {10, 5}}));
    EXPECT_EQ(rasterizer.Pixels().front(), (SplinePixel{0, 0}));
    EXPECT_EQ(rasterizer.Pixels().back(), (SplinePixel{10, 5}));
    EXPECT_EQ(rasterizer.Pixels().size(), 11u);
}

TEST(SplineRasterizerTest, ThreePointsGiveTheParabolaControlPoints) {
    const std::vector<SplinePoint> d = {{0, 0}, {100, 150}, {200, 200}};
    const std::vector<SplinePoint> p = SplineRasterizer::SolveControlPoints(d);
    ASSERT_EQ(p.size(), 5u);
    const auto expectNear = [](SplinePoint got, double x, double y) {
        EXPECT_NEAR(got.x, x, 1e-9);
        EXPECT_NEAR(got.y, y, 1e-9);
    };
    expectNear(p[1], (5 * d[0].x + 2 * d[1].x - d[2].x) / 6, (5 * d[0].y + 2 * d[1].y - d[2].y) / 6);
    expectNear(p[2], (8 * d[1].x - d[0].x - d[2].x) / 6, (8 * d[1].y - d[0].y - d[2].y) / 6);
    expectNear(p[3], (5 * d[2].x + 2 * d[1].x - d[0].x) / 6, (5 * d[2].y + 2 * d[1].y - d[0].y) / 6);
}

TEST(SplineRasterizerTest, ManyPointsSatisfyTheInterpolationSystem) {
    std::vector<SplinePoint> joints;
    for (int k = 0; k < 90; ++k)
        joints.push_back({double(k * 3), 128 + 100 * std::sin(k * 0.3)});
    const std::vector<SplinePoint> p = SplineRasterizer::SolveControlPoints(joints);
    const size_t n = joints.size();
    for (size_t k = 0; k < n; ++k) {
        EXPECT_NEAR((p[k].x + 4 * p[k + 1].x + p[k + 2].x) / 6, joints[k].x, 1e-9);
        EXPECT_NEAR((p[k].y + 4 * p[k + 1].y + p[k + 2].y) / 6, joints[k].y, 1e-9);
    }
    // Parabolic end spans.
    EXPECT_NEAR(p[0].y - 3 * p[1].y + 3 * p[2].y - p[3].y, 0, 1e-9);
    EXPECT_NEAR(p[n + 1].y - 3 * p[n].y + 3 * p[n - 1].y - p[n - 2].y, 0, 1e-9);
    SplineRasterizer rasterizer;
    ASSERT_TRUE(rasterizer.Rasterize(joints));
    EXPECT_TRUE(EightConnected(rasterizer.Pixels()));
}

TEST(SplineRasterizerTest, SteepWavesStayEightConnected) {
    SplineRasterizer rasterizer;
    ASSERT_TRUE(rasterizer.Rasterize({{0, 255}, {30, 5}, {60, 250}, {90, 0}, {255, 128}}));
    EXPECT_TRUE(EightConnected(rasterizer.Pixels()));
    EXPECT_EQ(rasterizer.Pixels().front(), (SplinePixel{0, 255}));
    EXPECT_EQ(rasterizer.Pixels().back(), (SplinePixel{255, 128}));
}

TEST(CurveTonesTest, FreshChannelIsTheIdentity) {
    CurveState state;
    ASSERT_TRUE(ComputeAllTables(state));
    for (int c = 0; c < kCurveChannels; ++c) {
        EXPECT_EQ(state.points[size_t(c)], (std::vector<CurvePoint>{{0, 0}, {255, 255}}));
        for (int v = 0; v < kLevelBins; ++v)
            ASSERT_EQ(state.curves[size_t(c)][size_t(v)], v);
    }
}

TEST(CurveTonesTest, ThreePointsGiveTheParabolaThroughThem) {
    const std::vector<CurvePoint> points = {{0, 0}, {100, 150}, {200, 200}};
    const auto table = TableOf(points);
    for (int x = 0; x <= 200; ++x)
        EXPECT_NEAR(table[size_t(x)], ParabolaAt(points, x), 1.0) << x;
    // Past the last point the table holds its level.
    for (int x = 201; x < kLevelBins; ++x)
        ASSERT_EQ(table[size_t(x)], 200);
}

TEST(CurveTonesTest, EndsHoldTheirLevelsAndOvershootIsClamped) {
    const auto shifted = TableOf({{40, 30}, {255, 255}});
    for (int x = 0; x < 40; ++x)
        ASSERT_EQ(shifted[size_t(x)], 30);
    // The curve swings above 255 and below 0 between these points.
    const auto steep = TableOf({{0, 0}, {20, 250}, {40, 5}, {255, 255}});
    bool top = false, bottom = false;
    for (int v : steep) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 255);
        top = top || v == 255;
        bottom = bottom || v == 0;
    }
    EXPECT_TRUE(top);
    EXPECT_TRUE(bottom);
}

TEST(CurveTonesTest, PointEditsFollowTheirReachRules) {
    CurveState state;
    int selected = -1;
    // Within 4 levels in x of (0, 0) but 5 away in y: nothing changes.
    AddOrSelectCurvePoint(state, {4, 5}, selected);
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(state.points[0], (std::vector<CurvePoint>{{0, 0}, {255, 255}}));
    // Right of the last point: the end point moves there.
    state.points[0].back() = {240, 255};
    AddOrSelectCurvePoint(state, {250, 240}, selected);
    EXPECT_EQ(state.points[0].back(), (CurvePoint{250, 240}));
    // A new point between the two is inserted and selected.
    AddOrSelectCurvePoint(state, {100, 120}, selected);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(state.points[0][1], (CurvePoint{100, 120}));
    // Dragged within 8 of the first point: removed.
    EXPECT_TRUE(MoveSelectedCurvePoint(state, {7, 50}, selected));
    EXPECT_EQ(state.points[0].size(), 2u);
    EXPECT_EQ(selected, -1);
    // With two points a drag close to the other leaves the point where it was.
    selected = 1;
    EXPECT_FALSE(MoveSelectedCurvePoint(state, {5, 50}, selected));
    EXPECT_EQ(state.points[0], (std::vector<CurvePoint>{{0, 0}, {250, 240}}));
    EXPECT_FALSE(DeleteSelectedCurvePoint(state, selected));
}

TEST(CurveTonesTest, FreehandStrokeFromTenToTwentyRewritesTenToNineteen) {
    CurveState state;
    auto& table = state.freehand[0];
    // Screen rows 205 to 155: output levels 50 to 100.
    DrawFreehandStroke(table, {10, 205}, {20, 155});
    EXPECT_EQ(table[9], 9);
    for (int i = 10; i < 20; ++i)
        EXPECT_EQ(table[size_t(i)], 50 + 5 * (i - 10)) << i;
    EXPECT_EQ(table[20], 20);
    // Within one column the column is set.
    DrawFreehandStroke(table, {30, 0}, {30, 300});
    EXPECT_EQ(table[30], 0);
}

TEST(CurveTonesTest, ApplyCurveMapsMasterThenEachColour) {
    DibBuffer dib = AllocateDib(2, 1, 24);
    ASSERT_TRUE(dib);
    uint8_t* px = DibPixels(dib.get());
    const uint8_t samples[] = {10, 20, 30, 40, 50, 60};
    std::copy(std::begin(samples), std::end(samples), px);
    CurveTables tables;
    for (auto& t : tables)
        for (int v = 0; v < kLevelBins; ++v)
            t[size_t(v)] = v;
    ASSERT_TRUE(DibApplyCurve(dib.get(), tables));
    EXPECT_TRUE(std::equal(std::begin(samples), std::end(samples), px));
    for (int v = 0; v < kLevelBins; ++v) {
        tables[0][size_t(v)] = 255 - v;  // master inverts
        tables[1][size_t(v)] = v / 2;    // red halves
    }
    ASSERT_TRUE(DibApplyCurve(dib.get(), tables));
    EXPECT_EQ(px[0], 245);  // blue
    EXPECT_EQ(px[1], 235);  // green
    EXPECT_EQ(px[2], (255 - 30) / 2);
    EXPECT_FALSE(DibApplyCurve(nullptr, tables));

    // A grey palette takes each index as its level, through the master table only.
    DibBuffer grey = AllocateDib(1, 1, 8);
    ASSERT_TRUE(grey);
    ASSERT_TRUE(DibApplyCurve(grey.get(), tables));
    const uint8_t* entry = grey.get() + DibHeader(grey.get())->biSize + 4 * 7;
    EXPECT_EQ(entry[0], 248);
    EXPECT_EQ(entry[1], 248);
    EXPECT_EQ(entry[2], 248);
}
