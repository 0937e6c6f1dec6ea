// HistogramCtrl.h - the histogram pane's drawing control: curves, axis, statistics line, zoom and pan.
#pragma once

#include <wx/window.h>

#include <climits>
#include <cstdint>
#include <string>

#include "imaging/analysis/HistogramPool.h"

// Draws the shown histogram of its pool, linear or logarithmic, zoomed and panned in percent steps,
// with an optional statistics line on top that also reads out the hovered bin.
class CHistogramCtrl : public wxWindow {
  public:
    static constexpr int kMaxZoom = 10000;
    static constexpr int kNoZoom = 100;

    explicit CHistogramCtrl(wxWindow* parent, wxWindowID id);

    // Empties the control and shapes it for histograms of 2^bits bins per channel; bits 0 leaves it empty.
    void Reset(int bits, bool mono, bool live);
    // Hands one histogram of the control's shape over (through the pool when live) and repaints.
    void PushHistogram(const uint32_t* counts);
    // Camera thread: a histogram with the driver's flags (low byte bit depth, bit 15 one channel).
    void OnCameraHistogram(const uint32_t* counts, uint32_t flags);

    HistogramPool& Pool() { return pool_; }
    bool HasHistogram() const { return pool_.Current() != nullptr; }
    int Bits() const { return pool_.Bits(); }

    int ZoomX() const { return zoomX_; }
    int ZoomY() const { return zoomY_; }
    void ZoomIn(bool xAxis);
    void ZoomOut(bool xAxis);
    void ResetZoom();

    // The statistics line as last drawn; empty while none is shown.
    const std::string& ShownStatistics() const { return shownStatistics_; }

    bool linear = true;
    bool statisticsShown = false;

  private:
    wxRect PlotRect() const;
    void ClampOffsets();
    void OnPaint(wxPaintEvent& event);
    void DrawCurves(wxDC& dc, const wxRect& plot, const uint32_t* counts, bool& drawn);
    void DrawAxis(wxDC& dc, const wxRect& plot) const;
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void PanTo(wxPoint point);
    void Zoom(bool xAxis, int next);

    HistogramPool pool_;
    wxFont font_;
    int bandHeight_ = 0;
    bool panning_ = false;
    int zoomX_ = kNoZoom, zoomY_ = kNoZoom;
    int offsetX_ = 0, offsetY_ = 0;
    wxPoint dragStart_;
    int dragOffsetX_ = 0, dragOffsetY_ = 0;
    wxPoint mouse_{INT_MIN, INT_MIN};
    std::string shownStatistics_;
};
