// LevelPlot.h - the histogram plot of the Range and Binary dialogs with the level markers the user drags.
#pragma once

#include <wx/window.h>

#include <functional>

#include "imaging/analysis/LevelRequests.h"

// Draws one (luminance) or four histograms with axes and one marker (threshold) or two (low and high)
// that the mouse drags; the band between two markers drags both.
class CLevelPlot : public wxWindow {
  public:
    enum Display { kNothing = 0, kOne = 1, kFour = 4 };

    CLevelPlot(wxWindow* parent, wxWindowID id, bool twoMarkers, const LevelHistogramTable* histograms);

    void SetDisplay(Display display);
    void SetValues(int low, int high);
    int Low() const { return low_; }
    int High() const { return high_; }
    // The client x of a level.
    int LevelX(int level) const;
    wxRect PlotArea() const;

    // Called with the new values after the mouse moved a marker.
    std::function<void(int low, int high)> changed;

  private:
    enum Drag { kNone, kLow, kHigh, kBand };
    double Scale() const;
    int LevelAt(int x) const;
    bool InZone(int x, int level) const;
    void OnPaint(wxPaintEvent& event);
    void DrawCurve(wxDC& dc, const wxRect& plot, const int* counts, int top) const;
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);

    bool twoMarkers_;
    const LevelHistogramTable* histograms_;
    Display display_ = kNothing;
    int low_ = 0;
    int high_ = kTopLevel;
    Drag drag_ = kNone;
    int startX_ = 0, startLow_ = 0, startHigh_ = 0;
    wxFont font_;
};
