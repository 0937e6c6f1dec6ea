// CountManualShapeList.h - the Add dialog's list of marker shapes, each item drawn as its glyph.
#pragma once

#include <wx/odcombo.h>

// A read-only drop-down of the seven marker shapes; items and the selection field show the shape's
// glyph, no text.
class CComboBoxCountManualShape : public wxOwnerDrawnComboBox {
  public:
    CComboBoxCountManualShape(wxWindow* parent, int id, const wxArrayString& shapes);

    // The glyph's box in an item's rectangle: a square of half the item height less 2 DIP, 2 DIP in from
    // the left, centred vertically.
    wxRect GlyphRect(const wxRect& item) const;

  protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
};
