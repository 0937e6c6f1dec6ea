// CommonResolution.h - the calibration a result made from several images inherits from them.
#pragma once

#include <cmath>
#include <vector>

// The calibration of a result fused from images of these calibrations (pixels per metre): the
// first when all are exactly equal, else 0.
inline double CommonEdfResolution(const std::vector<double>& resolutions) {
    if (resolutions.empty()) return 0;
    for (double r : resolutions)
        if (std::isnan(r) || r != resolutions.front()) return 0;
    return resolutions.front();
}
