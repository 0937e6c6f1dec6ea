// LiveAreaDraw.h - drawing the live measuring areas and the focus zone over the live video.
#pragma once

#include <wx/dc.h>

#include "capture/LiveAreas.h"

// Outlines, handle squares and captions of the shown areas of a driver camera over the picture whose
// top-left is at (left, top); `colour` false skips the white-balance area of a monochrome camera; the
// focus area carries `focusCaption`.
void DrawLiveAreasGdi(wxDC& dc, const LiveAreas& areas, const LiveVideoGeometry& g, int left, int top,
                      bool colour, const wxString& focusCaption);
// One area: outline clipped to the picture, eight inverted handle squares, caption above it.
void DrawLiveAreaGdi(wxDC& dc, const LiveIntRect& area, const wxRect& picture, const wxColour& colour,
                     const wxString& caption);
