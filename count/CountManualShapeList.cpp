// CountManualShapeList.cpp - the Add dialog's list of marker shapes, each item drawn as its glyph.
#include "count/CountManualShapeList.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include "count/ManualMarkerShape.h"

namespace {

// The glyph keeps this far from the item's left edge, and its side is half the item height less it.
constexpr int kGlyphInsetDip = 2;

}  // namespace

CComboBoxCountManualShape::CComboBoxCountManualShape(wxWindow* parent, int id, const wxArrayString& shapes)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, shapes,
                           wxCB_READONLY) {}

wxRect CComboBoxCountManualShape::GlyphRect(const wxRect& item) const {
    const int side = (item.height - FromDIP(kGlyphInsetDip)) / 2;
    return {item.x + FromDIP(kGlyphInsetDip), item.y + (item.height - side) / 2, side, side};
}

void CComboBoxCountManualShape::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (item == wxNOT_FOUND) return;
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour back = selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : window;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(back));
    dc.DrawRectangle(rect);
    const wxColour glyph = selected ? window : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    dc.SetBrush(wxBrush(glyph));
    dc.SetPen(wxPen(glyph));
    const wxRect box = GlyphRect(rect);
    DrawManualMarkerShape(dc, item, box.x, box.y, box.GetRight() + 1, box.GetBottom() + 1);
}

wxCoord CComboBoxCountManualShape::OnMeasureItem(size_t) const {
    return GetCharHeight();
}
