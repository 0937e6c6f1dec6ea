// GreyCalibrationCaption.h - the grey-calibration caption and the outline of a measuring area with its
// handles, shared by the still views and the live video.
#pragma once

#include <wx/dc.h>

#include <string>

#include "platform/framehub/FramehubSamples.h"
#include "view/geometry/ViewGeometry.h"

// "Gray Calibration (Mean: 12.3)" and, by Settings\GreyCalibration (bit 0 the sum, bit 1 the standard
// deviation), the sum and the standard deviation after it.
std::string FormatGreyCalibrationText(const FramehubGreyCalibration& result, int flags);

// The eight handle squares of half-size k (side 2k + 1) centred on the corners and edge middles of the
// rectangle (inclusive client pixels), their outlines inverted.
void DrawHandleSquaresInverted(wxDC& dc, int left, int top, int right, int bottom, int k);
// One measuring area (inclusive client pixels): outline clipped to the picture, eight inverted handle
// squares, the caption above it.
void DrawMeasuringAreaGdi(wxDC& dc, const ViewRect& area, const wxRect& picture, const wxColour& colour,
                          const wxString& caption);
