// HueStripCtrl.h - the hue strip control: every hue of its held colour, left to right.
#pragma once

#include <wx/window.h>

#include "imaging/multi/composite/HueStrip.h"

// A horizontal strip whose pixel columns show the strip colours of the held colour, spread over its width.
class CGradient : public wxWindow {
  public:
    CGradient(wxWindow* parent, int id, uint32_t held, const wxSize& size);

    const HueStripColours& GetColors() const { return strip_; }

  private:
    void OnPaint(wxPaintEvent& event);

    HueStripColours strip_;
};
