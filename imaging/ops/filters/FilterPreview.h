// FilterPreview.h - the preview of a filter page: a piece of the image, filtered, that the user drags.
#pragma once

#include <wx/panel.h>

#include <functional>

#include "platform/picfile/DibLayout.h"

// A piece of the image at the preview origin, as large as the control allows, filtered with the
// page's stored settings together with the image around it and drawn unscaled; dragging moves the
// origin so the picture follows the pointer.
class CFilterPreview : public wxPanel {
  public:
    static constexpr int kId = 1068;
    CFilterPreview(wxWindow* parent, std::function<const uint8_t*()> image,
                   std::function<void(uint8_t*)> filter);
    void ResetOrigin();
    // The piece as last drawn, filtered (for tests and the owner's checks).
    wxPoint Origin() const { return origin_; }

  private:
    void OnPaint(wxPaintEvent&);
    void OnDown(wxMouseEvent& event);
    void OnUp(wxMouseEvent& event);

    std::function<const uint8_t*()> image_;
    std::function<void(uint8_t*)> filter_;
    wxPoint origin_{0, 0};
    wxPoint dragStart_;
};

// The piece (x, y, width, height; y from the top) of an 8- or 24-bit image as a new image; null
// when it cannot be cut.
DibBuffer CutFilterPiece(const uint8_t* image, int x, int y, int width, int height);
