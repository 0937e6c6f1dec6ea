// FocusScale.h - how a focus motor's steps map to distances, slider positions and the texts the focus
// and zoom groups show.
#pragma once

#include <string>

// Focus distances are kept in micrometres and zooms in tenths of a magnification.
constexpr int kMicrometresPerMillimetre = 1000;
constexpr int kZoomTenthsPerFactor = 10;

// A focus motor's step range and the distance range in micrometres it covers.
struct FocusRanges {
    int minimum = 0, maximum = 0;
    int minDistance = 0, maxDistance = 0;
};

// The distance of a step, computed in double precision, as "%.2fmm"; distances below 5 micrometres show
// as 0.
std::string FocusDistanceText(const FocusRanges& ranges, int value);
// The distance of a step in whole micrometres, clamped to the distance range.
int FocusDistanceOfStep(const FocusRanges& ranges, int value);
// The step of a distance in micrometres, clamped to the step range.
int FocusStepOfDistance(const FocusRanges& ranges, int distance);
// A zoom in tenths as "%d.%dX".
std::string ZoomText(int zoom);
