// HistogramGraph.h - a small histogram chart with draggable low and high level lines, shared by the
// camera pane's live histogram and the counting dialogs.
#pragma once

#include <wx/window.h>

#include <cstdint>
#include <vector>

#include "imaging/analysis/HistogramLevels.h"

// The owner of a histogram graph keeps the levels: the graph reads them to draw and hit-test its
// lines and reports a dragged line back.
class IHistogramGraph {
  public:
    virtual ~IHistogramGraph() = default;
    // Index = channel 0 to 3; an owner of colour channels only fills 0 to 2.
    virtual void GetLevels(uint16_t low[kGraphLevelSlots], uint16_t high[kGraphLevelSlots]) = 0;
    virtual void SetLevels(uint16_t low[kGraphLevelSlots], uint16_t high[kGraphLevelSlots]) = 0;
};

// A histogram of 2^bits bins per channel (luminance, red, green, blue) with the owner's level lines.
// The owner sets the public settings directly and repaints.
class CHistogramGraph : public wxWindow {
  public:
    CHistogramGraph(wxWindow* parent, wxWindowID id, int bitDepth, IHistogramGraph* owner);

    // Copies 4 × bins values in the order luminance, red, green, blue (counts of any scale).
    void SetHistogram(const float* data);

    // The plot area: the client less the axis band below it.
    wxRect PlotRect() const;
    // Which level line lies under a client point; none while levels are not editable.
    LevelLine LineAt(wxPoint point) const;
    int MaxValue() const { return maxValue_; }

    uint8_t channel = kGraphAllColours;
    bool greyLevelsOnly = false;
    bool levelsEditable = false;
    bool curveVisible = false;
    bool allChannels = false;
    bool linear = true;

  private:
    bool MayDrag() const;
    void ReadLevels(uint16_t low[kGraphLevelSlots], uint16_t high[kGraphLevelSlots]) const;
    void OnPaint(wxPaintEvent& event);
    void DrawAxis(wxDC& dc, const wxRect& plot) const;
    bool DrawCurve(wxDC& dc, const wxRect& plot, const std::vector<float>& values,
                   const wxColour& colour) const;
    void DrawLevelLines(wxDC& dc, const wxRect& plot, int curveChannel, bool inverted) const;
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);

    int bitDepth_;
    int maxValue_;
    int binCount_;
    IHistogramGraph* owner_;
    bool draggingLow_ = false;
    bool draggingHigh_ = false;
    int dragX_ = 0;
    std::vector<float> luminance_, red_, green_, blue_;
    wxFont font_;
    int bandHeight_ = 0;
};
