// StitchOverlay.cpp - the live panorama's outline of the current frame, its match percentage and the
// growing notice.
#include "app/stitch/StitchOverlay.h"

#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include <cstdio>

#include "platform/lingo/Lingo.h"
#include "platform/pixwork/PixworkLiveStitch.h"

namespace {

// Splits the overlay into a decision and a drawing. StitchOverlayFor turns a match state and
// percentage into a plain StitchOverlay without needing a device context, and DrawStitchOverlay
// paints that value around a rectangle. The two share no state; a value whose outline is false
// means that nothing at all is drawn, texts included.
constexpr int32_t kStitchDoubtful = 2, kStitchDoubtfulToo = 4;
constexpr size_t kMatchTextLength = 96;

}  // namespace

StitchOverlay StitchOverlayFor(int32_t matchState, float percent, bool expanding) {
    StitchOverlay overlay;
    if (matchState == kStitchMatched)
        overlay.colour = wxColour(0, 255, 0);
    else if (matchState == kStitchLost)
        overlay.colour = wxColour(255, 0, 0);
    else if (matchState == kStitchDoubtful || matchState == kStitchDoubtfulToo)
        overlay.colour = wxColour(255, 255, 0);
    else
        return overlay;
    overlay.outline = true;
    overlay.expanding = expanding;
    // Zero, negative or NaN percentages fail this test and leave the text empty, which the drawing
    // takes as no percentage line.
    if (percent > 0) {
        char text[kMatchTextLength];
        std::snprintf(text, sizeof text, "%s: %.1f%%", lingo_string_utf8("ids_srp").c_str(), double(percent));
        overlay.match = text;
    }
    return overlay;
}

void DrawStitchOverlay(wxDC& dc, const StitchOverlay& overlay, const wxRect& frame, int penWidth) {
    if (!overlay.outline) return;
    dc.SetPen(wxPen(overlay.colour, penWidth));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    wxRect around = frame;
    // Integer half: a pen of 4 turns a 100 x 50 frame at (10, 10) into 104 x 54 at (8, 8), keeping
    // the stroke mostly off the picture.
    around.Inflate(penWidth / 2);
    dc.DrawRectangle(around);
    if (overlay.match.empty() && !overlay.expanding) return;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Measured after SetFont, because the height is that of the selected font.
    const int line = dc.GetCharHeight();
    // Lines stand on the frame's top edge, the notice above the percentage.
    if (!overlay.match.empty()) {
        dc.SetTextForeground(overlay.colour);
        dc.DrawText(wxString::FromUTF8(overlay.match), frame.x, frame.y - line);
    }
    if (overlay.expanding) {
        dc.SetTextForeground(wxColour(255, 0, 0));
        dc.DrawText(wxString::FromUTF8(lingo_string_utf8("ids_stitchexpand")), frame.x, frame.y - 2 * line);
    }
}
