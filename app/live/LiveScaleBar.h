// LiveScaleBar.h - the live video's scale bar: its lengths and texts for the video and the still picture.
#pragma once

#include <string>

#include "capture/LiveVideoGeometry.h"

// The scale bar of the live video and of its still picture: lengths in pixels with their texts ("100 µm",
// "5/100(mm)"); 0 and empty where there is no bar.
struct LiveScaleText {
    int videoLength = 0;
    std::u16string videoText;
    int stillLength = 0;
    std::u16string stillText;
};

// The bar of a round length of the unit (1, 2 or 5 times a power of ten) for the geometry's calibration.
// unitsPerMetre 0 or below (the pixel unit), astronomy mode, or a geometry without sizes and calibration
// give no bar; `space` puts a blank between number and unit.
LiveScaleText FormatLiveScaleText(const LiveVideoGeometry& g, bool astronomy, double unitsPerMetre,
                                  const std::u16string& abbreviation, bool space);
