// ExposureScale.h - the cubic exposure slider scale and the exposure-time text.
#pragma once

// Exposure times span many decades but are set with one slider: positions follow a cubic scale so
// the short end of the range gets many more steps than a linear one. All times are microseconds.

#include <cstdint>
#include <string>

struct ExposureScaleEnds {
    uint32_t lower;  // L: first position whose time is not below the minimum
    uint32_t upper;  // U: the maximum in whole milliseconds
};

ExposureScaleEnds ExposureScaleRange(uint32_t minimum, uint32_t maximum);
uint32_t ExposureTimeToSliderPos(uint32_t time, uint32_t minimum, uint32_t maximum);
uint32_t SliderPosToExposureTime(uint32_t pos, uint32_t minimum, uint32_t maximum);
// The shortest exact text in seconds and milliseconds ("2s500.25ms"), always with a "." point.
std::string FormatExposureTime(uint32_t time);
