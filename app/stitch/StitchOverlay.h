// StitchOverlay.h - what the live panorama's window draws over the current frame: its outline in the colour
// of its match, the match percentage and the notice while the panorama grows.
#pragma once

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <string>

struct StitchOverlay {
    bool outline = false;
    wxColour colour;
    // "Match: 93.4%", empty when not shown.
    std::string match;
    bool expanding = false;
};

// Match state 1 (matched) outlines in green, 3 (lost) in red, 2 and 4 (doubtful) in yellow; any other
// state draws nothing. The percentage shows when it is above 0, the notice while the panorama grows.
StitchOverlay StitchOverlayFor(int32_t matchState, float percent, bool expanding);

// Draws the overlay around `frame` (client pixels): the outline with a pen of `penWidth` pixels along it
// grown by half that width, the percentage on the line above it and the notice, in red, on the line above
// that.
void DrawStitchOverlay(wxDC& dc, const StitchOverlay& overlay, const wxRect& frame, int penWidth);
