// LiveAreaState.h - how the camera pane tells the main window which measuring areas the live view shows.
#pragma once

#include <functional>

struct CameraState;

// The live side installs the handler, which queues message 1152 (show, area) for the main window; it is
// left empty while no main window can answer.
void SetLiveAreaStateLink(std::function<void(bool show, int area)> link);
void PostLiveAreaState(bool show, int area);

// The auto-exposure area (0) shows while the exposure group's auto box is checked: on device type 0 its
// own box, on the trigger cameras (8, 13, 15) the trigger group's box in video mode; other types hide it.
void SyncAutoExposureState(const CameraState& state, bool autoExposure);
// The auto-exposure area of an engine device follows the engine exposure group's auto box.
void SyncFramehubAutoExposureState(bool autoExposure);
// The white-balance area (1) of an engine fbs, his or sam device, or of a network camera with device flag
// 0x800, shows while its group balances on the area (mode 2, ROI); other cameras post nothing.
void SyncWhiteBalanceState(const CameraState& state, int mode);
