// StitchOptions.h - the ten stitching options, their defaults and where the program keeps them.
#pragma once

#include <functional>
#include <string>

// The options in the order the stitching contexts keep them (the stitcher takes them in another
// order).
struct StitchOptions {
    int direction = 0;  // straightening: 0 horizontal, 1 vertical, 2 none
    int matchConf = 65;
    int confThresh = 100;
    int matchStrength = 25;
    int blendStrength = 5;
    int wrapType = 1;  // projection: 0 plane .. 6 transverse Mercator
    int mode = 0;      // feature kind, always 0
    int seamFinder = 2;
    int exposureCompensation = 2;
    int bundleAdjust = 0;
};

// Where the wizard keeps the options between runs (the program's profile).
struct StitchSettings {
    std::function<int(const std::string& section, const std::string& name, int def)> read;
    std::function<void(const std::string& section, const std::string& name, int value)> write;
};

// The stored options, each clamped into its range; defaults where nothing is stored.
StitchOptions ReadStitchOptions(const StitchSettings& settings);
// Stores the options of the first option page (straightening, projection, seam finder, exposure
// compensation, bundle adjustment) and of the second (the four sliders).
void WriteStitchPageOneOptions(const StitchSettings& settings, const StitchOptions& options);
void WriteStitchPageTwoOptions(const StitchSettings& settings, const StitchOptions& options);
