// SceneRendererTest.cpp - the cached scene renderer: vector rows against the plain rows, stale planes,
// noise statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "sim/SceneRenderer.h"

namespace sim {
namespace {

TEST(SceneRendererRows, VectorRowsEqualThePlainRows) {
    std::mt19937 rng(7);
    const size_t counts[] = {1, 7, 15, 16, 17, 31, 33, 100};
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
                    std::vector<uint8_t> vec(bytes + 1, 0xCD), plain(bytes + 1, 0xCD);
                    SceneRenderer::ShadeRow(levels.data(), noise.data(), count, m, vec.data(), twoBytes);
                    SceneRenderer::ShadeRowPlain(levels.data(), noise.data(), count, m, plain.data(),
                                                 twoBytes);
                    EXPECT_EQ(vec, plain) << "max " << maxValue << ", count " << count << ", black " << black;
                    EXPECT_EQ(vec[bytes], 0xCD);
                }
            }
        }
    }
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
    for (size_t i = 0; i < shots.size(); ++i) {
        const SceneShot& s = shots[i];
        const uint32_t w = 150, h = 90;
        std::vector<uint8_t> a(w * h * 2), b(w * h * 2);
        kept.Render(a.data(), w, h, s);
        RenderScene(b.data(), w, h, s);
        EXPECT_EQ(a, b) << "shot " << i;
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

}  // namespace
}  // namespace sim
