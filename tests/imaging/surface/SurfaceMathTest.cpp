// SurfaceMathTest.cpp - the surface plot's normals, light, colour bands, height scale, axis ticks and
// wheel zoom, computed on small pictures without a window.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imaging/surface/AxisLayout.h"
#include "imaging/surface/SurfaceMath.h"
#include "imaging/surface/SurfaceSettings.h"

namespace {

// A picture whose every pixel is the grey `level`, or a ramp along the columns when `ramp` is set.
struct Picture {
    Picture(int width, int height, uint8_t level, int ramp = 0)
        : stride(size_t((width * 24 + 31) / 32) * 4), bytes(stride * size_t(height)) {
        for (int g = 0; g < height; ++g)
            for (int c = 0; c < width; ++c)
                for (int k = 0; k < 3; ++k)
                    bytes[stride * size_t(g) + size_t(c) * 3 + size_t(k)] = uint8_t(level + ramp * c);
        image = {bytes.data(), width, height, ptrdiff_t(stride)};
    }
    size_t stride;
    std::vector<uint8_t> bytes;
    SurfaceImage image;
};

void ExpectUp(Vec3 n) {
    EXPECT_FLOAT_EQ(n.x, 0);
    EXPECT_FLOAT_EQ(n.y, 1);
    EXPECT_FLOAT_EQ(n.z, 0);
}

}  // namespace

TEST(SurfaceMath, LevelPatchNormalsPointUpInEveryMode) {
    const Picture flat(35, 27, 128);
    const SampleSteps steps{10, 10};
    // Inside, at the edges (own pixel as neighbour) and in the last column of a width that is no
    // multiple of the step.
    for (auto [c, g] : {std::pair{10, 10}, {0, 0}, {30, 20}, {34, 26}}) {
        ExpectUp(QuadVertexNormal(flat.image, c, g, steps));
        ExpectUp(TriangleVertexNormal(flat.image, c, g, steps));
        ExpectUp(LineVertexNormal(flat.image, c, g, steps));
    }
}

TEST(SurfaceMath, SlopeNormalsLeanAwayFromTheRiseAlike) {
    // Brighter to the right: every normal leans to the left and still points up.
    const Picture ramp(60, 40, 10, 2);
    const SampleSteps steps{10, 10};
    for (const Vec3 n :
         {QuadVertexNormal(ramp.image, 20, 20, steps), TriangleVertexNormal(ramp.image, 20, 20, steps),
          LineVertexNormal(ramp.image, 20, 20, steps)}) {
        EXPECT_LT(n.x, 0);
        EXPECT_GT(n.y, 0);
        EXPECT_NEAR(Dot(n, n), 1.0f, 1e-5f);
    }
}

TEST(SurfaceMath, LuminanceRangesAndFlatHeightScale) {
    const Picture flat(21, 13, 77);
    EXPECT_EQ(flat.image.Luminance(3, 4), 77);
    const ChannelRange range = ChannelRangeOf(flat.image);
    EXPECT_EQ(range.minimum, 77);
    EXPECT_EQ(range.maximum, 77);
    EXPECT_EQ(LuminanceMaximumOf(flat.image), 77);
    // One level: a finite scale, that of a range of one.
    EXPECT_FLOAT_EQ(HeightScale(0.1f, range, 2.0f), 0.05f);
    EXPECT_FLOAT_EQ(HeightScale(0.1f, {0, 255}, 2.0f), 0.1f / 510.0f);
    // Rounded half away from zero: 0.587 * 200 + 0.299 * 100 + 0.114 * 51 = 152.61.
    const uint8_t bgr[3] = {51, 200, 100};
    const SurfaceImage one{bgr, 1, 1, 4};
    EXPECT_EQ(one.Luminance(0, 0), 153);
}

TEST(SurfaceMath, LightFactorAndColourBands) {
    const uint8_t grey[3] = {128, 128, 128};
    LightSettings light;
    light.light = light.eye = {0, 100, 0};
    // Straight below the light and the eye: diffuse and specular both at their fullest.
    const Vec3 lit = ShadeVertex(light, {0, 1, 0}, {0, 0, 0}, grey);
    const float c = 128 / 255.0f;
    EXPECT_NEAR(lit.x, c * 0.8f + c + c, 1e-5f);
    // Level with the light: ambient alone.
    const Vec3 side = ShadeVertex(light, {0, 1, 0}, {50, 100, 0}, grey);
    EXPECT_NEAR(side.y, c, 1e-5f);

    const Vec3 own = VertexColor(grey, true, {0.5f, 1, 1});
    EXPECT_FLOAT_EQ(own.x, c * 0.5f);
    struct Case {
        uint8_t brightest;
        Vec3 band;
    };
    for (const Case& k : {Case{0, {0.2f, 0.2f, 0.2f}},
                          {63, {0.2f, 0.2f, 0.2f}},
                          {64, {0, 0.2f, 0.7f}},
                          {85, {0, 0.6f, 0.5f}},
                          {127, {0, 0.6f, 0.5f}},
                          {128, {1, 0, 0}},
                          {191, {1, 0, 0}},
                          {192, {1, 1, 0}},
                          {255, {1, 1, 0}}}) {
        const uint8_t pixel[3] = {0, k.brightest, 10};
        const Vec3 band = VertexColor(pixel, false, {9, 9, 9});
        EXPECT_FLOAT_EQ(band.x, k.band.x) << int(k.brightest);
        EXPECT_FLOAT_EQ(band.y, k.band.y) << int(k.brightest);
        EXPECT_FLOAT_EQ(band.z, k.band.z) << int(k.brightest);
    }
}

TEST(SurfaceAxes, MajorStepKeepsOneDigit) {
    EXPECT_EQ(AxisMajorStep(1000, 600), 100);
    EXPECT_EQ(AxisMajorStep(2592, 1944), 200);
    EXPECT_EQ(AxisMajorStep(600, 1000), 100);
    EXPECT_EQ(AxisMajorStep(150, 40), 10);
    // Small pictures: at least 1, so the bands still get ticks.
    EXPECT_EQ(AxisMajorStep(50, 40), 5);
    EXPECT_EQ(AxisMajorStep(1, 1), 1);
}

TEST(SurfaceAxes, TicksAndNumbersAlongTheBands) {
    const AxisTicks x = AxisTicksAlong(1000, 100);
    EXPECT_EQ(x.major, (std::vector<int>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900}));
    EXPECT_EQ(x.half.front(), 50);
    EXPECT_EQ(x.half.back(), 950);
    EXPECT_EQ(x.numbers, (std::vector<int>{200, 400, 600, 800}));
    EXPECT_EQ(x.minor.size(), 80u);  // every 10 columns but the 20 half and major ones
    EXPECT_EQ(AxisTicksAlong(600, 100).numbers, (std::vector<int>{200, 400}));

    const AxisTicks y = LuminanceAxisTicks();
    EXPECT_EQ(y.major, (std::vector<int>{0, 50, 100, 150, 200, 250}));
    EXPECT_EQ(y.half, (std::vector<int>{25, 75, 125, 175, 225}));
    EXPECT_EQ(y.numbers, (std::vector<int>{100, 200}));
    EXPECT_EQ(y.minor.size(), 40u);

    // A step under 10 has no minor ticks, one of 1 no half ticks either; a step of 0 draws nothing.
    const AxisTicks small = AxisTicksAlong(50, AxisMajorStep(50, 40));
    EXPECT_EQ(small.major.size(), 10u);
    EXPECT_TRUE(small.minor.empty());
    const AxisTicks tiny = AxisTicksAlong(1, 1);
    EXPECT_EQ(tiny.major, (std::vector<int>{0}));
    EXPECT_TRUE(tiny.half.empty());
    EXPECT_TRUE(AxisTicksAlong(100, 0).major.empty());
}

TEST(SurfaceZoom, WheelHalvesNearTheSmallestScalesAndStopsAtItsLimits) {
    constexpr int kNotch = 120;
    constexpr float kViewport = 8192.0f;
    WheelZoom zoom = ZoomByWheel(0.1f, 0, -kNotch, 400, kViewport);
    EXPECT_FLOAT_EQ(zoom.scale, 0.05f);
    zoom = ZoomByWheel(zoom.scale, zoom.zoomLevel, -kNotch, 400, kViewport);
    EXPECT_FLOAT_EQ(zoom.scale, 0.025f);
    EXPECT_EQ(zoom.zoomLevel, 2);
    // Not below half the plot's width over the viewport.
    zoom = ZoomByWheel(zoom.scale, zoom.zoomLevel, -kNotch, 400, kViewport);
    EXPECT_FLOAT_EQ(zoom.scale, 400 / (2 * kViewport));
    // Forward above 0.05: 0.1 a notch, never past 2.
    EXPECT_FLOAT_EQ(ZoomByWheel(0.1f, 0, kNotch, 400, kViewport).scale, 0.2f);
    EXPECT_FLOAT_EQ(ZoomByWheel(1.95f, 0, kNotch, 400, kViewport).scale, 1.95f);
    EXPECT_FLOAT_EQ(ZoomByWheel(0.3f, 0, 0, 400, kViewport).scale, 0.3f);
}
