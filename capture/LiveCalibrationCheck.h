// LiveCalibrationCheck.h - whether the live video may be calibrated as it is shown now.
#pragma once

#include "capture/LiveVideoGeometry.h"

// A calibration line measures sensor pixels only on the full, unbinned resolution; a shrunk picture makes
// the line less precise, so the user is asked.
enum LiveCalibrationCheck {
    kLiveCalibrationGo,
    kLiveCalibrationNotFullSize,  // refused; no value
    kLiveCalibrationBinned,       // refused; value: the larger binning factor
    kLiveCalibrationAskZoom,      // asked; value: the zoom percentage
};

struct LiveCalibrationVerdict {
    LiveCalibrationCheck check = kLiveCalibrationGo;
    int value = 0;
};

// notFullSize: the camera's current resolution is not its full one (its ratio differs from 1).
LiveCalibrationVerdict CheckLiveCalibration(const LiveVideoGeometry& g, bool notFullSize);
