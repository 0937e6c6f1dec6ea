// SimScene.cpp - the synthetic scene: radiance, filter colours and defect positions.
#include "sim/SimScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "driver/core/ColourTemperature.h"
#include "sim/SceneRenderer.h"

namespace sim {
namespace {

struct Rgb {
    float r, g, b;
};

constexpr Rgb kGreyPatch{0.5f, 0.5f, 0.5f};
constexpr Rgb kRed{0.8f, 0.15f, 0.1f};
constexpr Rgb kGreen{0.15f, 0.7f, 0.2f};
constexpr Rgb kBlue{0.1f, 0.2f, 0.8f};
constexpr Rgb kWhite{0.9f, 0.9f, 0.9f};
constexpr Rgb kBlack{0.02f, 0.02f, 0.02f};
constexpr Rgb kStripeLight{0.8f, 0.8f, 0.8f};
constexpr Rgb kStripeDark{0.1f, 0.1f, 0.1f};

// Defect positions as fractions of the sensor; even entries are hot, odd ones dead.
constexpr std::array<std::array<float, 2>, 6> kDefects{
    {{0.13f, 0.21f}, {0.37f, 0.62f}, {0.58f, 0.11f}, {0.71f, 0.83f}, {0.86f, 0.47f}, {0.05f, 0.94f}}};

bool inDisk(float u, float v, float cu, float cv, float r) {
    return (u - cu) * (u - cu) + (v - cv) * (v - cv) < r * r;
}

// The shapes do not overlap, so the order of the tests does not matter; whatever none of them
// claims falls through to the gradient.
Rgb colourAt(float u, float v, uint32_t x) {
    if (u >= 0.4f && u < 0.6f && v >= 0.4f && v < 0.6f) return kGreyPatch;
    if (inDisk(u, v, 0.2f, 0.3f, 0.1f)) return kRed;
    if (u >= 0.7f && u < 0.9f && v >= 0.15f && v < 0.35f) return kGreen;
    if (inDisk(u, v, 0.25f, 0.72f, 0.12f)) return kBlue;
    if (v >= 0.85f && v < 0.9f) return kWhite;
    if (v >= 0.9f && v < 0.95f) return kBlack;
    // Stripes are counted in sensor pixels, not fractions: each is 16 pixels wide whatever the
    // sensor size.
    if (u >= 0.65f && u < 0.95f && v >= 0.55f && v < 0.8f) return (x / 16) % 2 ? kStripeLight : kStripeDark;
    float grey = 0.15f + 0.2f * u;
    return {grey, grey, grey};
}

// cos^4 of the field angle at sensor position (x, y): the angle's tangent grows with the distance from the
// centre and reaches kSceneCornerTangent at the corners.
float EvenSceneFallOff(uint32_t x, uint32_t y, uint32_t fullWidth, uint32_t fullHeight) {
    const double cx = fullWidth / 2.0, cy = fullHeight / 2.0;
    // The lower bound of 1 keeps the division below defined for a sensor of size 0.
    const double corner = std::max(std::hypot(cx, cy), 1.0);
    const double t = kSceneCornerTangent * std::hypot(x + 0.5 - cx, y + 0.5 - cy) / corner;
    // cos^2 = 1 / (1 + tan^2), which saves the trigonometry: at a corner 1 / (1 + 0.54^2) is
    // 0.774, and its square about 0.6.
    const double cos2 = 1.0 / (1.0 + t * t);
    return static_cast<float>(cos2 * cos2);
}

// The panned picture's blotches: the larger ones about this fraction of the sensor's width across (a power
// of two of pixels, so a frame row finds its cells by shifts), the smaller ones a quarter of that.
constexpr uint32_t kPanBlotchesAcross = 48;
constexpr uint32_t kPanFineShift = 2;
// Must not be less than kPanFineShift, or the shift of the smaller blotches would go below zero;
// with 3 their cells are at least 2 pixels.
constexpr uint32_t kPanSmallestShift = 3;
// The larger blotches use seeds 0 to 2, one per colour, and the smaller ones 3 to 5, so no two
// patterns share a seed.
constexpr uint32_t kPanFineSeed = 3;
// Floor and weights add up to 0.9, so the panned picture stays between 0.1 and 0.9.
constexpr float kPanFloor = 0.1f, kPanCoarse = 0.55f, kPanFine = 0.25f;
constexpr int kPanChannels = 3;

// Hashes a lattice point to a repeatable value. Nothing is stored, and the same point gives the
// same value in every frame, so the picture moves instead of flickering.
uint32_t MixLattice(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float LatticeValue(uint32_t x, uint32_t y, uint32_t seed) {
    return static_cast<float>(MixLattice(x, y, seed) & 0xFFFF) / 65535.0f;
}

// Cells of the larger blotches are 2^shift pixels.
uint32_t PanCoarseShift(uint32_t fullWidth) {
    // Finds the largest power of two not above a 48th of the width, but at least 8 pixels. For a
    // width of 1920 the limit is 40, so the shift ends at 5: cells of 32 pixels, and 8 for the
    // smaller blotches.
    uint32_t shift = kPanSmallestShift;
    while ((2u << shift) <= fullWidth / kPanBlotchesAcross)
        ++shift;
    return shift;
}

// Smooth noise: random values on a lattice of 2^shift pixels, bilinear in between (first down, then
// across, as a frame row computes it); 0..1.
float LatticeNoise(uint64_t x, uint32_t y, uint32_t shift, uint32_t seed) {
    // The low bits are the place within a cell, the rest the cell's number: with shift 5, x = 70
    // lies in cell 2 at 6/32 of the way to cell 3.
    const uint32_t mask = (1u << shift) - 1;
    const auto cx = static_cast<uint32_t>(x >> shift), cy = y >> shift;
    const float fx = static_cast<float>(x & mask) / static_cast<float>(mask + 1);
    const float fy = static_cast<float>(y & mask) / static_cast<float>(mask + 1);
    const auto column = [&](uint32_t at) {
        const float top = LatticeValue(at, cy, seed);
        return top + (LatticeValue(at, cy + 1, seed) - top) * fy;
    };
    const float left = column(cx);
    return left + (column(cx + 1) - left) * fx;
}

// The reference for one sample. ScenePanRadianceRow repeats this arithmetic in the same order, so
// a change to the weights, seeds or interpolation has to be made in both.
float PanRadiance(uint32_t x, uint32_t y, int channel, uint32_t fullWidth) {
    const uint32_t shift = PanCoarseShift(fullWidth);
    const auto seed = static_cast<uint32_t>(channel);
    return kPanFloor + kPanCoarse * LatticeNoise(x, y, shift, seed) +
           kPanFine * LatticeNoise(x, y, shift - kPanFineShift, seed + kPanFineSeed);
}

}  // namespace

void ScenePanOffset(SceneKind kind, uint32_t sequence, uint32_t fullWidth, uint32_t fullHeight,
                    uint32_t& offsetX, uint32_t& offsetY) {
    offsetX = offsetY = 0;
    if (kind != SceneKind::Pan) return;
    // Unsigned arithmetic wraps after millions of frames, onto more of the same picture.
    offsetX = sequence * std::max(fullWidth / kScenePanStepsAcross, 1u);
    // At least one pixel a frame, so the picture moves on tiny sensors too. A height of 1080 gives
    // 8 pixels a frame, so frame 10 lies 80 down.
    offsetY = sequence * std::max(fullHeight / kScenePanStepsDown, 1u);
}

void ScenePanRadianceRow(float* out, uint32_t x0, uint32_t y, uint32_t step, uint32_t width,
                         uint8_t bayerCode, uint32_t row, uint32_t fullWidth, const double light[3]) {
    // Without this, width - 1 below would wrap to a huge count.
    if (width == 0) return;
    const uint32_t shifts[2] = {PanCoarseShift(fullWidth), PanCoarseShift(fullWidth) - kPanFineShift};
    const uint32_t seeds[2] = {0, kPanFineSeed};
    const float weights[2] = {kPanCoarse, kPanFine};
    // 64 bits, so that a row starting near the end of the 32-bit range still has its last position
    // after its first.
    const uint64_t last = uint64_t{x0} + uint64_t{width - 1} * step;
    // Each octave's lattice columns along the row, already interpolated down to row y, per colour.
    std::vector<float> columns[2][kPanChannels];
    for (int o = 0; o < 2; ++o) {
        const uint32_t mask = (1u << shifts[o]) - 1;
        const float fy = static_cast<float>(y & mask) / static_cast<float>(mask + 1);
        const auto first = static_cast<uint32_t>(x0 >> shifts[o]);
        // One extra because both end cells count, and one for the right-hand neighbour the
        // interpolation reads: positions 30 to 70 at shift 5 touch cells 0 to 2 and need 4
        // columns.
        const size_t cells = static_cast<size_t>((last >> shifts[o]) - (x0 >> shifts[o])) + 2;
        for (int c = 0; c < kPanChannels; ++c) {
            const uint32_t seed = static_cast<uint32_t>(c) + seeds[o];
            columns[o][c].resize(cells);
            for (size_t i = 0; i < cells; ++i) {
                const auto at = first + static_cast<uint32_t>(i);
                const float top = LatticeValue(at, y >> shifts[o], seed);
                columns[o][c][i] = top + (LatticeValue(at, (y >> shifts[o]) + 1, seed) - top) * fy;
            }
        }
    }
    for (uint32_t col = 0; col < width; ++col) {
        const uint64_t x = uint64_t{x0} + uint64_t{col} * step;
        // The filter cell follows the frame's column and row, not the picture position, because
        // the filter stays with the sensor while the picture moves.
        const int c = SceneFilterChannel(bayerCode, col, row);
        float value = kPanFloor;
        for (int o = 0; o < 2; ++o) {
            const uint32_t mask = (1u << shifts[o]) - 1;
            const size_t i = static_cast<size_t>((x >> shifts[o]) - (x0 >> shifts[o]));
            const float fx = static_cast<float>(x & mask) / static_cast<float>(mask + 1);
            const float left = columns[o][c][i];
            value += weights[o] * (left + (columns[o][c][i + 1] - left) * fx);
        }
        // The light is applied in double and then narrowed to float, the same rounding as in
        // RenderSceneTruth.
        out[col] = static_cast<float>(light[c] * value);
    }
}

void SceneLight(double kelvin, double light[3]) {
    light[0] = light[1] = light[2] = 1.0;
    // Zero or a negative temperature keeps the white light set above.
    if (kelvin <= 0) return;
    const zv::RelativeRgb c = zv::TempToRgb(kelvin);
    light[0] = c.r, light[1] = c.g, light[2] = c.b;
}

int SceneFilterChannel(uint8_t bayerCode, uint32_t x, uint32_t y) {
    // One entry per code, its cells in the order even row (even, odd column), then odd row: code 1
    // is red, green, green, blue.
    static constexpr int kCells[4][4] = {{1, 0, 2, 1}, {0, 1, 1, 2}, {2, 1, 1, 0}, {1, 2, 0, 1}};
    // The mask keeps the index inside the table, so code 5 acts as code 1.
    return kCells[bayerCode & 3][(y & 1) * 2 + (x & 1)];
}

float SceneRadiance(uint32_t x, uint32_t y, int channel, uint32_t fullWidth, uint32_t fullHeight,
                    SceneKind kind) {
    if (kind == SceneKind::Capped) return 0.0f;
    if (kind == SceneKind::Even) return kSceneEvenRadiance * EvenSceneFallOff(x, y, fullWidth, fullHeight);
    if (kind == SceneKind::Pan) return PanRadiance(x, y, channel, fullWidth);
    // Chart and Sweep both end up here, so a sweep comes out sharp everywhere; the blur outside
    // its band is not part of the radiance.
    float u = static_cast<float>(x) / static_cast<float>(std::max(fullWidth, 1u));
    float v = static_cast<float>(y) / static_cast<float>(std::max(fullHeight, 1u));
    Rgb c = colourAt(u, v, x);
    return channel == 0 ? c.r : channel == 1 ? c.g : c.b;
}

size_t SceneDefectCount() {
    return kDefects.size();
}

// The index must be below SceneDefectCount(); it is not checked. Fractions below 1 round down, so
// positions stay on the sensor: 0.13 of 1920 gives column 249.
void SceneDefectAt(size_t i, uint32_t fullWidth, uint32_t fullHeight, uint32_t& x, uint32_t& y, bool& hot) {
    x = static_cast<uint32_t>(kDefects[i][0] * fullWidth);
    y = static_cast<uint32_t>(kDefects[i][1] * fullHeight);
    hot = i % 2 == 0;
}

void RenderScene(uint8_t* pixels, uint32_t width, uint32_t height, const SceneShot& shot) {
    SceneRenderer renderer;
    renderer.Render(pixels, width, height, shot);
}

// The buffer must hold width * height * 3 values, and maxValue must fit in 16 bits.
void RenderSceneTruth(uint16_t* rgb, uint32_t width, uint32_t height, const SceneShot& shot) {
    double light[3];
    SceneLight(shot.lightKelvin, light);
    const uint32_t step = std::max(shot.step, 1u);
    // Output units per unit of radiance: full scale 255, 10000 microseconds and gain 2 give 127.5,
    // so the grey patch of 0.5 comes out as 64 without a black level.
    const double scale = shot.maxValue * shot.exposureMicros / kSceneFullWellMicros * shot.gain;
    uint32_t panX = 0, panY = 0;
    ScenePanOffset(shot.kind, shot.sequence, shot.fullWidth, shot.fullHeight, panX, panY);
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t col = 0; col < width; ++col)
            for (int c = 0; c < 3; ++c) {
                // A binned pixel takes the radiance at its first sensor position, not the mean of
                // the step x step block.
                const float radiance =
                    SceneRadiance(panX + shot.originX + col * step, panY + shot.originY + row * step, c,
                                  shot.fullWidth, shot.fullHeight, shot.kind);
                const double v = shot.blackLevel + scale * static_cast<float>(light[c] * radiance);
                // Clamped after the black level is added, so the offset uses up part of the full
                // scale and bright areas saturate at maxValue.
                rgb[(size_t{row} * width + col) * 3 + static_cast<size_t>(c)] =
                    static_cast<uint16_t>(std::clamp(std::lround(v), 0L, static_cast<long>(shot.maxValue)));
            }
}

}  // namespace sim
