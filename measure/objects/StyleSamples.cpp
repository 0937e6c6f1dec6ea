// StyleSamples.cpp - samples of line styles and arrows drawn for the appearance choices.
#include "measure/objects/DrawHelpers.h"
#include "measure/objects/Mobj.h"

namespace {

// The transparent pen suppresses the outline, so the brush alone colours the rectangle. Pen and
// brush stay set on `dc`, which is why the callers select their own pen afterwards.
void FillBackground(wxDC& dc, const wxRect& rect, ColorRef background) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ColourFromRef(background)));
    dc.DrawRectangle(rect);
}

}  // namespace

void DrawLineStyleSample(wxDC& dc, const wxRect& rect, ColorRef colour, ColorRef background, int style) {
    static const wxPenStyle kStyles[5] = {wxPENSTYLE_SOLID, wxPENSTYLE_SHORT_DASH, wxPENSTYLE_DOT,
                                          wxPENSTYLE_DOT_DASH, wxPENSTYLE_DOT_DASH};
    // The style indexes `kStyles` directly, so anything outside 0 to 4 returns before a pixel is
    // drawn, background included.
    if (style < 0 || style > 4) return;
    FillBackground(dc, rect, background);
    // wxRect::GetRight() is the last pixel inside the rectangle; adding 1 gives the edge, and 4
    // pixels stay free. With left 0 and width 50 the line ends at x = 46.
    int right = rect.GetRight() + 1 - 4;
    int middle = rect.GetTop() + rect.GetHeight() / 2;
    dc.SetPen(wxPen(ColourFromRef(colour), 1, kStyles[style]));
    dc.DrawLine(rect.GetLeft(), middle, right, middle);
}

void DrawArrowSample(wxDC& dc, const wxRect& rect, ColorRef colour, ColorRef background, int style) {
    FillBackground(dc, rect, background);
    int middle = rect.GetTop() + rect.GetHeight() / 2;
    wxPoint tip(rect.GetRight() + 1 - 4, middle);
    wxPoint back1(tip.x - 16, middle - 4), back2(tip.x - 16, middle + 4);
    dc.SetPen(wxPen(ColourFromRef(colour), 1));
    dc.DrawLine(rect.GetLeft(), middle, tip.x, tip.y);
    if (style == kArrowOpen || style == kArrowOpenBar) {
        dc.DrawLine(back1, tip);
        dc.DrawLine(back2, tip);
    }
    if (style == kArrowFilled || style == kArrowFilledBar) {
        dc.SetBrush(wxBrush(ColourFromRef(colour)));
        wxPoint head[3] = {tip, back1, back2};
        dc.DrawPolygon(3, head);
    }
    // The bar is drawn last, over any head, as a vertical stroke through the tip.
    if (style == kArrowBar || style == kArrowOpenBar || style == kArrowFilledBar)
        dc.DrawLine(tip.x, middle - 4, tip.x, middle + 4);
}
