// EdfCommand.h - the main frame's focus-stacking command over the open images.
#pragma once

#include <cmath>
#include <vector>

class wxFrame;
class ImageFrames;
class Profile;

// Binds "ED&F...": enabled with at least two open 24-bit still images (never on a live camera
// frame yet); runs the wizard over them and the progress dialog, and opens the fused image in a
// new image window, calibrated when every open candidate has the same calibration.
void BindEdfCommand(wxFrame& main, ImageFrames& frames, Profile& profile);

// The calibration of a result fused from images of these calibrations (pixels per metre): the
// first when all are exactly equal, else 0.
inline double CommonEdfResolution(const std::vector<double>& resolutions) {
    if (resolutions.empty()) return 0;
    for (double r : resolutions)
        if (std::isnan(r) || r != resolutions.front()) return 0;
    return resolutions.front();
}
