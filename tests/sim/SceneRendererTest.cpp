// SceneRendererTest.cpp - the cached scene renderer: vector rows against the plain rows, stale planes,
// noise statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "driver/core/CpuFeatures.h"
#include "sim/SceneRenderer.h"
#include "sim/SimScene.h"

namespace sim {
namespace {

// Every vector loop the processor has (256-bit blocks, 128-bit blocks, the plain rest) gives the plain row.
TEST(SceneRendererRows, VectorRowsEqualThePlainRows) {
    DetectCpuFeatures();
    const bool hasAvx2 = cpuHasAvx2;
    std::mt19937 rng(7);
    const size_t counts[] = {1, 7, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 100, 3840};
    const uint32_t maxValues[] = {255, 1023, 4095, 65535};
    for (uint32_t maxValue : maxValues) {
        for (uint32_t black : {0u, 10u}) {
            SceneRenderer::SampleMath m;
            m.fraction = 0;
            while (m.fraction < 16 && (maxValue << m.fraction) < 32768)
                ++m.fraction;
            m.one = static_cast<uint16_t>(1u << m.fraction);
            m.half = static_cast<uint16_t>(m.one >> 1);
            m.blackQ = static_cast<uint16_t>(std::min<uint32_t>(black << m.fraction, 65535));
            m.maxValue = static_cast<uint16_t>(maxValue);
            for (size_t count : counts) {
                std::vector<uint16_t> levels(count);
                std::vector<int16_t> noise(count);
                for (size_t i = 0; i < count; ++i) {
                    levels[i] = static_cast<uint16_t>(rng());
                    noise[i] = static_cast<int16_t>(rng());
                }
                // The extremes of both inputs.
                levels[0] = SceneRenderer::kSaturated;
                noise[count - 1] = -32768;
                if (count > 2) levels[1] = 0, noise[1] = 32767;
                for (bool twoBytes : {false, true}) {
                    if (!twoBytes && maxValue > 255) continue;
                    const size_t bytes = count * (twoBytes ? 2 : 1);
                    std::vector<uint8_t> plain(bytes + 1, 0xCD);
                    SceneRenderer::ShadeRowPlain(levels.data(), noise.data(), count, m, plain.data(),
                                                 twoBytes);
                    for (bool wide : {false, hasAvx2}) {
                        cpuHasAvx2 = wide;
                        std::vector<uint8_t> vec(bytes + 1, 0xCD);
                        SceneRenderer::ShadeRow(levels.data(), noise.data(), count, m, vec.data(), twoBytes);
                        EXPECT_EQ(vec, plain) << "max " << maxValue << ", count " << count << ", black "
                                              << black << (wide ? ", 256-bit" : "");
                        EXPECT_EQ(vec[bytes], 0xCD);
                    }
                }
            }
        }
    }
    cpuHasAvx2 = hasAvx2;
}

SceneShot Shot(double exposure, uint32_t maxValue, uint32_t sequence) {
    SceneShot shot;
    shot.fullWidth = 400;
    shot.fullHeight = 200;
    shot.bayerCode = 3;
    shot.exposureMicros = exposure;
    shot.maxValue = maxValue;
    shot.twoBytes = maxValue > 255;
    shot.sequence = sequence;
    return shot;
}

// A renderer kept across frames gives what a fresh one gives, after every change of the shot.
TEST(SceneRendererFrames, KeptPlanesFollowEveryChange) {
    SceneRenderer kept;
    std::vector<SceneShot> shots = {Shot(10000, 255, 1), Shot(10000, 255, 2), Shot(20000, 255, 2),
                                    Shot(20000, 4095, 3)};
    shots.push_back(shots.back());
    shots.back().blackLevel = 40;
    shots.push_back(shots.back());
    shots.back().lightKelvin = 3200;
    shots.push_back(shots.back());
    shots.back().originX = 100;
    shots.back().step = 2;
    shots.push_back(shots.back());
    shots.back().kind = SceneKind::Even;
    shots.push_back(shots.back());
    shots.back().kind = SceneKind::Capped;
    // The pan scene's picture moves with every frame.
    shots.push_back(shots.back());
    shots.back().kind = SceneKind::Pan;
    shots.push_back(shots.back());
    shots.back().sequence += 1;
    for (size_t i = 0; i < shots.size(); ++i) {
        const SceneShot& s = shots[i];
        const uint32_t w = 150, h = 90;
        std::vector<uint8_t> a(w * h * 2), b(w * h * 2);
        kept.Render(a.data(), w, h, s);
        RenderScene(b.data(), w, h, s);
        EXPECT_EQ(a, b) << "shot " << i;
    }
}

// The pan scene's frames built from the last one's planes: each equals a fresh frame, at full resolution and
// sampled every other pixel, through a change of exposure, and where the move is too odd to reuse them.
TEST(SceneRendererFrames, PanFramesMovedFromTheLastEqualFreshFrames) {
    for (uint32_t step : {1u, 2u}) {
        for (uint32_t fullWidth : {640u, 416u}) {
            SceneRenderer kept;
            SceneShot shot = Shot(10000, 4095, 1);
            shot.kind = SceneKind::Pan;
            shot.fullWidth = fullWidth;
            shot.fullHeight = 512;
            shot.step = step;
            shot.originX = 6;
            for (uint32_t frame = 0; frame < 6; ++frame) {
                shot.sequence = frame + 1;
                if (frame == 3) shot.exposureMicros = 20000;
                const uint32_t w = 150, h = 90;
                std::vector<uint8_t> a(w * h * 2), b(w * h * 2);
                kept.Render(a.data(), w, h, shot);
                RenderScene(b.data(), w, h, shot);
                EXPECT_EQ(a, b) << "step " << step << ", width " << fullWidth << ", frame " << frame;
            }
        }
    }
}

// A frame large enough to be shaded in bands on several threads has, row for row, the samples of the same
// sensor rows rendered alone as a narrow window (whose first row keeps the colour-filter phase): the bands
// meet without a seam wherever they are split.
TEST(SceneRendererFrames, BandedFramesEqualTheirRowsRenderedAlone) {
    const uint32_t w = 1024, h = 1026, rows = 8;
    for (uint32_t maxValue : {255u, 4095u}) {
        SceneShot shot;
        shot.fullWidth = w;
        shot.fullHeight = h;
        shot.bayerCode = 3;
        shot.exposureMicros = 20000;
        shot.maxValue = maxValue;
        shot.twoBytes = maxValue > 255;
        shot.sequence = 5;
        const size_t bytes = shot.twoBytes ? 2 : 1;
        std::vector<uint8_t> frame(size_t{w} * h * bytes);
        RenderScene(frame.data(), w, h, shot);
        for (uint32_t top : {0u, 254u, 510u, 766u, h - rows}) {
            SceneShot window = shot;
            window.originY = top;
            std::vector<uint8_t> alone(size_t{w} * rows * bytes);
            RenderScene(alone.data(), w, rows, window);
            const auto from = frame.begin() + static_cast<std::ptrdiff_t>(size_t{top} * w * bytes);
            EXPECT_TRUE(std::equal(alone.begin(), alone.end(), from))
                << "max " << maxValue << ", row " << top;
        }
    }
}

// Equal rows of the chart's plain bands are shaded from one row of levels: every frame row, with its noise,
// equals the row rendered in a window two rows high, whose rows share nothing.
TEST(SceneRendererFrames, RowsOfPlainBandsEqualRowsRenderedAlone) {
    for (uint32_t maxValue : {255u, 4095u}) {
        const SceneShot shot = Shot(20000, maxValue, 7);
        const uint32_t w = shot.fullWidth, h = shot.fullHeight, rows = 2;
        const size_t bytes = shot.twoBytes ? 2 : 1;
        std::vector<uint8_t> frame(size_t{w} * h * bytes);
        RenderScene(frame.data(), w, h, shot);
        for (uint32_t top = 0; top < h; top += rows) {
            SceneShot window = shot;
            window.originY = top;
            std::vector<uint8_t> alone(size_t{w} * rows * bytes);
            RenderScene(alone.data(), w, rows, window);
            const auto from = frame.begin() + static_cast<std::ptrdiff_t>(size_t{top} * w * bytes);
            ASSERT_TRUE(std::equal(alone.begin(), alone.end(), from))
                << "max " << maxValue << ", row " << top;
        }
    }
}

// One renderer keeps its band helpers from frame to frame: large frames (shaded in bands, the pan scene's
// radiance built in bands too) between small ones (shaded alone) equal what a fresh renderer gives.
TEST(SceneRendererFrames, KeptBandHelpersGiveWhatAFreshRendererGives) {
    struct Frame {
        uint32_t width, height;
        SceneKind kind;
    };
    const Frame frames[] = {{1024, 1026, SceneKind::Chart}, {1024, 1026, SceneKind::Chart},
                            {150, 90, SceneKind::Chart},    {1024, 1026, SceneKind::Pan},
                            {1024, 1026, SceneKind::Pan},   {1024, 1026, SceneKind::Chart}};
    SceneRenderer kept;
    for (uint32_t i = 0; i < std::size(frames); ++i) {
        const Frame& f = frames[i];
        SceneShot shot = Shot(20000, 255, i + 1);
        shot.fullWidth = f.width;
        shot.fullHeight = f.height;
        shot.kind = f.kind;
        std::vector<uint8_t> a(size_t{f.width} * f.height), b(a.size());
        kept.Render(a.data(), f.width, f.height, shot);
        RenderScene(b.data(), f.width, f.height, shot);
        EXPECT_EQ(a, b) << "frame " << i;
    }
}

TEST(SceneRendererFrames, NoiseMovesFromFrameToFrameAroundTheLevel) {
    SceneRenderer renderer;
    const uint32_t w = 400, h = 200;
    std::vector<uint8_t> one(w * h * 2), two(w * h * 2);
    renderer.Render(one.data(), w, h, Shot(40000, 4095, 1));
    renderer.Render(two.data(), w, h, Shot(40000, 4095, 2));
    // The grey patch (0.4 .. 0.6 of the sensor) at half of full scale: noise of about 1 + 0.02 x 2048 steps.
    double sum = 0, squares = 0;
    size_t n = 0, changed = 0;
    for (uint32_t y = 90; y < 110; ++y) {
        for (uint32_t x = 170; x < 230; ++x) {
            const size_t i = 2 * (size_t{y} * w + x);
            const int a = one[i] | one[i + 1] << 8;
            const int b = two[i] | two[i + 1] << 8;
            sum += static_cast<double>(a);
            squares += static_cast<double>(a) * a;
            ++n;
            changed += a != b;
        }
    }
    const double mean = sum / static_cast<double>(n);
    const double deviation = std::sqrt(squares / static_cast<double>(n) - mean * mean);
    EXPECT_NEAR(mean, 2047.5, 3.0);
    EXPECT_NEAR(deviation, 42.0 / std::sqrt(3.0), 3.0);  // uniform in [-42, 42)
    EXPECT_GT(changed, n * 9 / 10);
}

// Without noise every sample is its ground-truth colour at that site (within the rounding of the level
// planes), but for the defects and, on the chart, the moving mark. The capped lens gives the black level;
// the even scene falls off to about 0.6 in the corners.
TEST(SceneKindsTest, NoiseFreeFramesFollowTheGroundTruth) {
    setenv("ZENVOYCAM_SIM_NOISE", "0", 1);
    const uint32_t w = 400, h = 200;
    SceneRenderer renderer;
    for (SceneKind kind : {SceneKind::Chart, SceneKind::Even, SceneKind::Capped, SceneKind::Pan}) {
        SceneShot shot = Shot(30000, 4095, 5);
        shot.kind = kind;
        shot.blackLevel = 40;
        shot.lightKelvin = 4000;
        std::vector<uint8_t> mosaic(w * h * 2);
        std::vector<uint16_t> truth(w * h * 3);
        renderer.Render(mosaic.data(), w, h, shot);
        RenderSceneTruth(truth.data(), w, h, shot);
        const uint32_t markTop = h / 100 * 81, markBottom = markTop + std::max(w / 40, 2u);
        size_t wrong = 0, defects = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                if (kind == SceneKind::Chart && y >= markTop && y < markBottom) continue;
                const size_t i = size_t{y} * w + x;
                const int sample = mosaic[2 * i] | mosaic[2 * i + 1] << 8;
                const int expected =
                    truth[3 * i + static_cast<size_t>(SceneFilterChannel(shot.bayerCode, x, y))];
                if (sample == 0 || sample == 4095) ++defects;
                if (std::abs(sample - expected) > 1 && sample != 0 && sample != 4095) ++wrong;
                if (kind == SceneKind::Capped) {
                    EXPECT_EQ(expected, 40);
                }
            }
        EXPECT_EQ(wrong, 0u) << static_cast<int>(kind);
        EXPECT_LE(defects, SceneDefectCount()) << static_cast<int>(kind);
    }
    unsetenv("ZENVOYCAM_SIM_NOISE");
    SceneShot even = Shot(40000, 4095, 1);
    even.kind = SceneKind::Even;
    std::vector<uint16_t> truth(w * h * 3);
    RenderSceneTruth(truth.data(), w, h, even);
    const double centre = truth[3 * (size_t{h / 2} * w + w / 2) + 1];
    EXPECT_NEAR(centre, 0.5 * 4095, 2);
    EXPECT_NEAR(truth[1] / centre, 0.6, 0.01);
    EXPECT_NEAR(truth[3 * (size_t{h} * w - 1) + 1] / centre, 0.6, 0.01);
}

// The pan scene moves its textured picture by a fixed step each frame: the next frame shows what this one
// showed that step further right and down, and the picture has detail to match frames on.
TEST(SceneKindsTest, PanFramesShowThePictureMovedByAFixedStep) {
    const uint32_t w = 400, h = 200;
    SceneShot shot = Shot(30000, 4095, 9);
    shot.kind = SceneKind::Pan;
    std::vector<uint16_t> now(w * h * 3), next(w * h * 3);
    RenderSceneTruth(now.data(), w, h, shot);
    ++shot.sequence;
    RenderSceneTruth(next.data(), w, h, shot);
    const uint32_t dx = shot.fullWidth / kScenePanStepsAcross, dy = shot.fullHeight / kScenePanStepsDown;
    size_t moved = 0, compared = 0;
    uint16_t lowest = 4095, highest = 0;
    for (uint32_t y = 0; y + dy < h; ++y)
        for (uint32_t x = 0; x + dx < w; ++x)
            for (size_t c = 0; c < 3; ++c) {
                const uint16_t later = next[3 * (size_t{y} * w + x) + c];
                ++compared;
                if (later != now[3 * (size_t{y + dy} * w + x + dx) + c]) ++moved;
                lowest = std::min(lowest, later);
                highest = std::max(highest, later);
            }
    EXPECT_EQ(moved, 0u) << "of " << compared;
    EXPECT_GT(highest - lowest, 1000);
    uint32_t offsetX = 0, offsetY = 0;
    ScenePanOffset(SceneKind::Chart, shot.sequence, shot.fullWidth, shot.fullHeight, offsetX, offsetY);
    EXPECT_EQ(offsetX + offsetY, 0u);
}

// The focus sweep shows the chart's own samples in one band of rows, an eighth of the height, which moves
// down a step every frame and wraps at the bottom and after the last step; every other row is blurred.
TEST(SceneKindsTest, SweepIsInFocusInOneBandThatMovesEachFrame) {
    setenv("ZENVOYCAM_SIM_NOISE", "0", 1);
    // A height of whole steps, so that every step is the same number of rows.
    const uint32_t w = 400, h = 4 * kSceneSweepSteps;
    SceneRenderer chartRenderer, sweepRenderer;
    std::vector<uint8_t> sharp(w * h), swept(w * h);
    struct Case {
        uint32_t sequence;
        uint32_t top;  // first row in focus; the band wraps past the last row
    };
    const uint32_t band = h / kSceneSweepBandShare, step = h / kSceneSweepSteps;
    for (const Case c : {Case{0, 0}, Case{1, step}, Case{kSceneSweepSteps - 1, h - step},
                         Case{kSceneSweepSteps + 2, 2 * step}}) {
        SceneShot chart = Shot(30000, 255, c.sequence);
        chart.fullHeight = h;
        chartRenderer.Render(sharp.data(), w, h, chart);
        SceneShot sweep = chart;
        sweep.kind = SceneKind::Sweep;
        sweepRenderer.Render(swept.data(), w, h, sweep);
        const uint32_t markTop = h / 100 * 81, markBottom = markTop + std::max(w / 40, 2u);
        size_t differing = 0;
        for (uint32_t y = 0; y < h; ++y) {
            const bool inFocus = (y + h - c.top) % h < band;
            EXPECT_EQ(SceneSweepInFocus(c.sequence, y, h), inFocus) << "frame " << c.sequence << " row " << y;
            // The chart's moving mark is no part of the sweep.
            if (y >= markTop && y < markBottom) continue;
            const bool rowDiffers =
                std::memcmp(sharp.data() + size_t{y} * w, swept.data() + size_t{y} * w, w) != 0;
            if (inFocus)
                EXPECT_FALSE(rowDiffers) << "frame " << c.sequence << " row " << y;
            else
                differing += rowDiffers;
        }
        EXPECT_GT(differing, size_t{h / 2}) << "frame " << c.sequence;
    }
    unsetenv("ZENVOYCAM_SIM_NOISE");
}

}  // namespace
}  // namespace sim
