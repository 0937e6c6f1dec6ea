// RulerScale.h - ruler and grid scales: steps, ticks and labels.
#pragma once

#include <string>
#include <vector>

#include "view/geometry/ZoomSteps.h"

// The scale of the rulers and grids: grid steps for a zoom and resolution, the tick positions along
// a ruler and their labels, and the hit boxes of the grid-line markers.

// Image pixels between ruler ticks: 500, 200, 100, 50, 20, 10, 5, 2 or 1 by the zoom percentage
// corrected for the screen's DPI.
int ComputePixelGridStep(ZoomRatio zoom, int dpi);

// The leading value 1, 2 or 5 (times an integer multiplier when factor is above 1) of the largest
// length m × 10^exponent units not above what 180 DIPs span at zoom a/b; exponent receives the power.
int ComputeCalibratedGridStep(int* exponent, double unitsPerMetre, double pixelsPerMetre, int a, int b,
                              double factor, int dpi);

// The text of a major tick: "%d" of value × 10^e for 1 ≤ e ≤ 3, value / 10^-e with -e decimals
// for -3 ≤ e ≤ -1, else the raw value.
std::string FormatRulerLabel(int value, int exponent);

struct RulerTick {
    int position = 0;  // ruler client pixels along the ruler
    int value = 0;
    bool major = false;
    int exponent = 0;
    friend bool operator==(const RulerTick&, const RulerTick&) = default;
};

// The dots per inch sizes in device-independent pixels are given at.
constexpr int kRulerDefaultDpi = 96;

struct RulerScaleInput {
    bool vertical = false;
    ZoomRatio zoom;
    double resolution = 0;     // pixels per metre, 0 or below uncalibrated
    double unitsPerMetre = 0;  // of the current length unit; 0 or below: the pixel unit
    int origin = 0;            // the image's top-left along the ruler, view window coordinates
    int extent = 0;            // client width (horizontal) or height (vertical)
    int thickness = 20;        // T: the horizontal ruler's ticks are shifted by it
    int dpi = kRulerDefaultDpi;
};

// Ticks from image coordinate 0 to the client's far edge; ticks before the ruler's start are left
// out (those left of T on the horizontal ruler, above 0 on the vertical one).
std::vector<RulerTick> ComputeRulerTicks(const RulerScaleInput& in);

// Whether a ruler client point is on the marker of a line at x0 (horizontal ruler) or y0 (vertical).
bool HitHorzRulerMarker(int x, int y, int x0, int thickness, int dpi);
bool HitVertRulerMarker(int x, int y, int y0, int thickness, int dpi);
