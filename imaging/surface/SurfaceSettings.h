// SurfaceSettings.h - what the surface plot draws and from where: angles, zoom, pan, mode and light.
#pragma once

#include "imaging/surface/SurfaceMath.h"

enum class RenderMode { Line = 0, Quads = 1, Triangle = 2 };

// The settings of one surface plot; a fresh value holds the defaults that Reset brings back.
struct SurfaceSettings {
    static constexpr float kInitialTurn = 10.0f;
    static constexpr float kInitialTilt = -44.0f;
    static constexpr float kDefaultScale = 0.1f;
    static constexpr int kDefaultStep = 10;

    SampleSteps steps{kDefaultStep, kDefaultStep};
    int zoomLevel = 0;
    float backgroundGrey = 1.0f;
    float scale = kDefaultScale;
    float heightDivisor = 2.0f;
    float ambient = 1.0f;
    float shininess = 1.0f;
    float specular = 1.0f;
    float diffuse = 0.8f;
    // Turn about the vertical axis and tilt about the horizontal one, in degrees; the initial angles
    // are added at the first paint.
    float turn = 0;
    float tilt = 0;
    float initialTurn = kInitialTurn;
    float initialTilt = kInitialTilt;
    bool trueColor = true;
    bool filledPolygons = true;
    bool lighting = false;
    bool axesShown = false;
    int panX = 0;
    int panY = 0;
    RenderMode mode = RenderMode::Quads;
    Vec3 light;
    Vec3 eye;
};

// The light and the eye above the middle of the picture, at the height of its brightest sample.
Vec3 DefaultLightPosition(const SurfaceImage& image);

// The wheel's zoom: the scale and zoom level after a wheel turn of `delta` (120 a notch, negative
// backwards) on a plot `clientWidth` pixels wide spread over a viewport `viewportWidth` wide.
struct WheelZoom {
    float scale;
    int zoomLevel;
};
WheelZoom ZoomByWheel(float scale, int zoomLevel, int delta, int clientWidth, float viewportWidth);

// The drag limits of the angles, in degrees.
inline constexpr float kTurnLimit = 90.0f;
inline constexpr float kTiltHighest = -10.0f;
inline constexpr float kTiltLowest = -90.0f;
