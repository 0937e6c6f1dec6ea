// LiveCalibrateGrey.h - the caption of the grey-calibration area: mean, and by the setting sum and spread.
#pragma once

#include <string>

#include "platform/framehub/FramehubSamples.h"

// "Gray Calibration (Mean: 12.3)" and, by Settings\GreyCalibration (bit 0 the sum, bit 1 the standard
// deviation), the sum and the standard deviation after it.
std::string FormatGreyCalibrationText(const FramehubGreyCalibration& result, int flags);
