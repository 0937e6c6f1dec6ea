// GradientStrip.h - a strip that paints a colour map or a two-colour blend across its width.
#pragma once

#include <wx/window.h>

#include <cstdint>

#include "imaging/analysis/Colormaps.h"

// The owner sets the three members and refreshes the strip to show a change.
class CPddllGradient : public wxWindow {
  public:
    CPddllGradient(wxWindow* parent, wxWindowID id);

    // kTwoColourMap: the blend from the left to the right colour; 1 … 26 that colour map; anything else
    // draws nothing.
    int colorMap = 0;
    // Colour references (red in the low byte).
    uint32_t rightColor = 0;
    uint32_t leftColor = 0;

    // n samples of 0 … 255 from the left end; empty when there is nothing to draw.
    ColorRamp BuildRamp(int n) const;

  private:
    void OnPaint(wxPaintEvent& event);
};
