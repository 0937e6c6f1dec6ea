// LevelRequests.h - what the Binary and Range commands hand their dialogs: the image's histograms,
// the chosen levels and the callbacks that preview them on the view.
#pragma once

#include <cstdint>
#include <functional>

constexpr int kLevelHistograms = 4;  // luminance, red, green, blue
constexpr int kLevelBins = 256;
constexpr int kTopLevel = 255;

using LevelHistogramTable = int[kLevelHistograms][kLevelBins];

struct ThresholdRequest {
    int threshold = kTopLevel;
    bool colour = false;
    LevelHistogramTable histograms = {};
    // Binarises a fresh copy of the image at the threshold.
    std::function<void(ThresholdRequest&)> preview;
    // Finds the automatic threshold, stores it and previews; empty hides "Best Fit".
    std::function<void(ThresholdRequest&)> automatic;
};

struct RangeRequest {
    int low = 0;
    int high = kTopLevel;
    bool grey = true;
    LevelHistogramTable histograms = {};
    std::function<void(RangeRequest&)> preview;
    // Each empty one hides its button.
    std::function<void(RangeRequest&)> bestFit;
    std::function<void(RangeRequest&)> invert;
    std::function<void(RangeRequest&)> update;
};

// A palette image whose every entry is grey, or no image at all.
bool IsGreyLevelImage(const uint8_t* image);
// The luminance histogram and, for colour images, the red, green and blue ones.
void FillLevelHistograms(const uint8_t* image, bool colour, LevelHistogramTable& histograms);

// Stretches the levels low to high onto 0 to 255 in place (palette entries or 24-bit pixels); when high
// equals low the caller's high goes up by one. False for a null image and other depths.
bool DibApplyRange(uint8_t* image, int low, int& high);
// Automatic levels in place: each of blue, green and red clipped at 0.5 % and 99.5 % of the pixels (of the
// colour-table entries for palette images); the lowest low and the lowest high are stretched for all
// three and returned through low and high.
bool DibAutoRange(uint8_t* image, int* low, int* high);
