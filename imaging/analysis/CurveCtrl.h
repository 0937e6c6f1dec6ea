// CurveCtrl.h - the 256 x 256 tone-curve editor of the Curves dialog: control points placed, dragged and
// removed with the mouse in curve mode, the curve drawn by hand in freehand mode.
#pragma once

#include <wx/window.h>

#include "imaging/analysis/CurveTones.h"

class CCurve3Ctrl : public wxWindow {
  public:
    // The plot, one unit per level, inside a margin of this many units.
    static constexpr int kMargin = 2;
    static constexpr int kSide = kLevelBins + 2 * kMargin;

    CCurve3Ctrl(wxWindow* parent, wxWindowID id, CurveState& state);

    // The client pixel where the plot shows this input and output level.
    wxPoint ClientPointOf(int input, int output) const;
    int Selection() const { return selected_; }
    // Recomputes the tables and previews them on the image; nothing when they cannot be computed.
    void NotifyPreview();

  private:
    // The mouse position on the plot: x the input level, y the screen row (255 - output level).
    CurvePoint PlotPosition(const wxPoint& client) const;
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);

    CurveState& state_;
    int selected_ = -1;
    CurvePoint last_;
};
