// ZoomSteps.h - zoom ratios and the 5 % to 1600 % steps the image and comparison views go through.
#pragma once

#include <array>
#include <optional>

// A zoom is a ratio of two positive integers: a displayed length is MulDiv(length, num, den).
struct ZoomRatio {
    int num = 1, den = 1;
    friend bool operator==(const ZoomRatio&, const ZoomRatio&) = default;
};

// The zoom ratios the image view and the comparison view step through, 5 % to 1600 %.
extern const std::array<ZoomRatio, 30> kZoomSteps;

// Brings a ratio into [first step, last step], compared by cross-multiplication so that ratios
// between the table entries stay as they are.
ZoomRatio ClampZoom(ZoomRatio ratio);

// Zoom in: the first step larger than `ratio`; zoom out: the last step smaller; none at the ends.
std::optional<ZoomRatio> ZoomStepIn(ZoomRatio ratio);
std::optional<ZoomRatio> ZoomStepOut(ZoomRatio ratio);
