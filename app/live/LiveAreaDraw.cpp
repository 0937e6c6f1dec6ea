// LiveAreaDraw.cpp - drawing the live measuring areas and the focus zone over the live video.
#include "app/live/LiveAreaDraw.h"

#include "camera/RoiGroup.h"
#include "platform/lingo/Lingo.h"
#include "view/GreyCalibrationCaption.h"

namespace {

// Colours are 0x00BBGGRR.
wxColour LiveAreaColour(uint32_t bgr) {
    // The lowest byte is red, so 0x8000FF, the black-balance colour, gives red 0xFF, green 0x00
    // and blue 0x80.
    return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

}  // namespace

void DrawLiveAreaGdi(wxDC& dc, const LiveIntRect& area, const wxRect& picture, const wxColour& colour,
                     const wxString& caption) {
    DrawMeasuringAreaGdi(dc, {area.left, area.top, area.right, area.bottom}, picture, colour, caption);
}

// Walks a fixed table of four areas and then handles the ROI selection apart, because its caption
// is computed from the selection's size. Where areas overlap, the later one is drawn over the
// earlier one.
void DrawLiveAreasGdi(wxDC& dc, const LiveAreas& areas, const LiveVideoGeometry& g, int left, int top,
                      bool colour, const wxString& focusCaption) {
    struct Drawn {
        int index;
        uint32_t bgr;
        const char* caption;
    };
    const wxRect picture(left, top, GetZoomedVideoWidth(g), GetZoomedVideoHeight(g));
    for (const Drawn d :
         {Drawn{kAreaWhiteBalance, 0x0000FF, "ids_whitebalance"},
          Drawn{kAreaBlackBalance, 0x8000FF, "ids_blackbalance"},
          Drawn{kAreaAutoExposure, 0x00FF00, "ids_exposure"}, Drawn{kAreaFocus, 0xFF0000, "ids_focus"}}) {
        // A hidden area is skipped, and so is the white-balance area when `colour` is false, even
        // if it is marked as shown.
        if (!areas.shown[d.index] || (d.index == kAreaWhiteBalance && !colour)) continue;
        LiveIntRect r = LiveAreaClientRect(g, d.index, areas.rect[d.index]);
        // The client rectangle counts from the picture's corner, so the corner's place in the dc
        // is added to all four edges: a left edge of 10 with the picture at 40 is drawn at 50.
        r = {r.left + left, r.top + top, r.right + left, r.bottom + top};
        DrawLiveAreaGdi(
            dc, r, picture, LiveAreaColour(d.bgr),
            d.index == kAreaFocus ? focusCaption : wxString::FromUTF8(lingo_string_utf8(d.caption)));
    }
    if (areas.shown[kAreaRoiSelection] && g.roiAreaAvailable) {
        const LiveRect& selection = areas.rect[kAreaRoiSelection];
        uint32_t width = 0, height = 0;
        // The caption gives the size that RoiSelectionSize works out with the digital binning, not
        // the size of the zoomed rectangle on the screen.
        RoiSelectionSize(selection, g.digitalBin, &width, &height);
        LiveIntRect r = LiveAreaClientRect(g, kAreaRoiSelection, selection);
        r = {r.left + left, r.top + top, r.right + left, r.bottom + top};
        const wxString caption =
            wxString::Format("%s (%u%s%u)", wxString::FromUTF8(lingo_string_utf8("ids_roi")), width,
                             wxString::FromUTF8(lingo_string_utf8("ids_mul")), height);
        DrawLiveAreaGdi(dc, r, picture, LiveAreaColour(0xFF0000), caption);
    }
}
