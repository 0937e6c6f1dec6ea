// LiveStatusTexts.h - texts of the live status bar's panes.
#pragma once

#include <string>

// The magnification pane of a live frame: the current magnification's name and calibration in the
// current length unit ("10x: 2.50 px/µm"), per metre when the unit has no physical scale, or "Pixel: N/A"
// while no calibrated magnification is current.
std::string LiveMagnificationPaneText(int precision);
