#include "sim/SimScene.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "driver/pipeline/ColourTemperature.h"
#include "sim/SceneSwitches.h"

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
constexpr uint32_t kMarkSteps = 32;

// Defect positions as fractions of the sensor; even entries are hot, odd ones dead.
constexpr std::array<std::array<float, 2>, 6> kDefects{
    {{0.13f, 0.21f}, {0.37f, 0.62f}, {0.58f, 0.11f}, {0.71f, 0.83f}, {0.86f, 0.47f}, {0.05f, 0.94f}}};

bool inDisk(float u, float v, float cu, float cv, float r) {
    return (u - cu) * (u - cu) + (v - cv) * (v - cv) < r * r;
}

Rgb colourAt(float u, float v, uint32_t x) {
    if (u >= 0.4f && u < 0.6f && v >= 0.4f && v < 0.6f) return kGreyPatch;
    if (inDisk(u, v, 0.2f, 0.3f, 0.1f)) return kRed;
    if (u >= 0.7f && u < 0.9f && v >= 0.15f && v < 0.35f) return kGreen;
    if (inDisk(u, v, 0.25f, 0.72f, 0.12f)) return kBlue;
    if (v >= 0.85f && v < 0.9f) return kWhite;
    if (v >= 0.9f && v < 0.95f) return kBlack;
    if (u >= 0.65f && u < 0.95f && v >= 0.55f && v < 0.8f) return (x / 16) % 2 ? kStripeLight : kStripeDark;
    float grey = 0.15f + 0.2f * u;
    return {grey, grey, grey};
}

// Channel (0 red, 1 green, 2 blue) of the filter cell at sensor position (x, y).
int filterChannel(uint8_t bayerCode, uint32_t x, uint32_t y) {
    static constexpr int kCells[4][4] = {{1, 0, 2, 1}, {0, 1, 1, 2}, {2, 1, 1, 0}, {1, 2, 0, 1}};
    return kCells[bayerCode & 3][(y & 1) * 2 + (x & 1)];
}

// Uniform noise in [-1, 1), fixed for a position and frame.
float noise(uint32_t x, uint32_t y, uint32_t sequence) {
    uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ sequence * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFF) / 32768.0f - 1.0f;
}

void store(uint8_t* pixels, size_t index, uint32_t value, bool twoBytes) {
    if (!twoBytes) {
        pixels[index] = static_cast<uint8_t>(value);
        return;
    }
    pixels[2 * index] = static_cast<uint8_t>(value);
    pixels[2 * index + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

float SceneRadiance(uint32_t x, uint32_t y, int channel, uint32_t fullWidth, uint32_t fullHeight) {
    float u = static_cast<float>(x) / static_cast<float>(std::max(fullWidth, 1u));
    float v = static_cast<float>(y) / static_cast<float>(std::max(fullHeight, 1u));
    Rgb c = colourAt(u, v, x);
    return channel == 0 ? c.r : channel == 1 ? c.g : c.b;
}

size_t SceneDefectCount() {
    return kDefects.size();
}

void SceneDefectAt(size_t i, uint32_t fullWidth, uint32_t fullHeight, uint32_t& x, uint32_t& y, bool& hot) {
    x = static_cast<uint32_t>(kDefects[i][0] * fullWidth);
    y = static_cast<uint32_t>(kDefects[i][1] * fullHeight);
    hot = i % 2 == 0;
}

void RenderScene(uint8_t* pixels, uint32_t width, uint32_t height, const SceneShot& shot) {
    const double scale = shot.maxValue * shot.exposureMicros / kSceneFullWellMicros * shot.gain;
    double light[3] = {1.0, 1.0, 1.0};
    if (shot.lightKelvin > 0) {
        const zv::RelativeRgb c = zv::TempToRgb(shot.lightKelvin);
        light[0] = c.r;
        light[1] = c.g;
        light[2] = c.b;
    }
    // A small white mark crosses the plain band above the white bar, one step a frame, so live video
    // visibly moves; it stays clear of the regions whose levels are measured.
    const bool noisy = SceneNoiseOn();
    const uint32_t markSize = std::max(shot.fullWidth / 40, 2u);
    const uint32_t markLeft = (shot.sequence % kMarkSteps) * shot.fullWidth / kMarkSteps;
    const uint32_t markTop = shot.fullHeight / 100 * 81;
    for (uint32_t row = 0; row < height; ++row) {
        uint32_t sy = shot.originY + row * shot.step;
        for (uint32_t col = 0; col < width; ++col) {
            uint32_t sx = shot.originX + col * shot.step;
            int channel = filterChannel(shot.bayerCode, col, row);
            const bool mark =
                sx >= markLeft && sx < markLeft + markSize && sy >= markTop && sy < markTop + markSize;
            double signal =
                scale * light[channel] *
                (mark ? kWhite.r : SceneRadiance(sx, sy, channel, shot.fullWidth, shot.fullHeight));
            // Read noise of about one step plus a shot-noise share that grows with the signal.
            double n = noisy ? noise(sx, sy, shot.sequence) * (1.0 + 0.02 * signal) : 0.0;
            double value = std::clamp(shot.blackLevel + signal + n, 0.0, static_cast<double>(shot.maxValue));
            store(pixels, size_t{row} * width + col, static_cast<uint32_t>(std::lround(value)),
                  shot.twoBytes);
        }
    }
    for (size_t i = 0; i < kDefects.size(); ++i) {
        auto sx = static_cast<uint32_t>(kDefects[i][0] * shot.fullWidth);
        auto sy = static_cast<uint32_t>(kDefects[i][1] * shot.fullHeight);
        if (sx < shot.originX || sy < shot.originY) continue;
        uint32_t col = (sx - shot.originX) / shot.step;
        uint32_t row = (sy - shot.originY) / shot.step;
        if (col >= width || row >= height) continue;
        store(pixels, size_t{row} * width + col, i % 2 ? 0 : shot.maxValue, shot.twoBytes);
    }
}

}  // namespace sim
