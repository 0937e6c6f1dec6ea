// SurfaceSettings.cpp - the default light position and the wheel zoom of the surface plot.
#include "imaging/surface/SurfaceSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The scale one wheel notch moves by at first; near the smallest scales the steps halve, down to
// kSmallestZoomStep.
constexpr float kZoomStep = 12.0f;
constexpr float kSmallestZoomStep = 3.0f;
constexpr float kLargestScale = 2.0f;

}  // namespace

Vec3 DefaultLightPosition(const SurfaceImage& image) {
    return {float(image.width / 2), float(LuminanceMaximumOf(image)), float(image.height / 2)};
}

WheelZoom ZoomByWheel(float scale, int zoomLevel, int delta, int clientWidth, float viewportWidth) {
    if (delta == 0) return {scale, zoomLevel};
    const float m = kZoomStep / float(std::abs(delta));
    const float floor = float(clientWidth) / (2 * viewportWidth);
    float step = kZoomStep;
    if (scale <= m && delta < 0) {
        step = std::max(kZoomStep / std::ldexp(1.0f, zoomLevel + 1), kSmallestZoomStep);
        ++zoomLevel;
    } else if (scale <= m * 0.5f && delta > 0) {
        step = std::max(kZoomStep / std::ldexp(1.0f, zoomLevel + 1), kSmallestZoomStep);
        --zoomLevel;
    }
    const float next = std::max(step / float(delta) + scale, floor);
    return {next > kLargestScale ? scale : next, zoomLevel};
}
