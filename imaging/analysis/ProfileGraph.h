// ProfileGraph.h - the line-profile chart: up to four curves (red, green, blue, luminance) of up to
// 524,288 samples with axes, a dotted grid, an optional statistics line, zoom steps, panning and a
// picture of itself.
#pragma once

#include <wx/window.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/ops/ProfileSampling.h"
#include "platform/picfile/DibLayout.h"

// The chart's view range arithmetic without a window: the visible sample and value ranges, the zoom
// steps and the new profile rules.
class GraphRange {
  public:
    static constexpr int kMaxSamples = 524288;

    // False (nothing changes) above kMaxSamples. True when the view range was reset: a new count or a
    // new maximum shows everything; the same keeps the zoom. A maximum of 0 keeps the old one.
    bool SetShape(int count, int maximum);
    void ZoomIn(bool xAxis);
    void ZoomOut(bool xAxis);
    bool CanZoomIn(bool xAxis) const;
    bool CanZoomOut(bool xAxis) const;
    void ResetZoom();
    // Pans by a drag of (dx, dy) pixels over a plot of this size from the range at the drag's start.
    void Pan(const GraphRange& start, int dx, int dy, int plotWidth, int plotHeight);
    // The tick steps for a plot of this size; false when there are none.
    bool UpdateTickSteps(int plotWidth, int plotHeight, int dpi);

    int count = 0, lastIndex = 0, first = 0, last = 0;
    int valueMinimum = 0, valueMaximum = 255, low = 0, high = 255;
    int xStep = -1, yStep = -1;

  private:
    void Store(bool xAxis, int lo, int hi);
    void Narrowed(bool xAxis, int lo, int hi, int* outLo, int* outHi) const;
};

// Channel statistics of a profile: maximum, minimum, mean and population deviation.
struct GraphChannelStatistics {
    unsigned maximum = 0;
    unsigned minimum = 0;
    double mean = 0;
    double deviation = 0;
};
GraphChannelStatistics ComputeChannelStatistics(const int* values, int count);

class CGraphImpl : public wxWindow {
  public:
    CGraphImpl(wxWindow* parent, wxWindowID id, bool statisticsShown);

    bool SetSamples(const int* red, const int* green, const int* blue, const int* luminance, int count,
                    uint16_t maximum, uint64_t tag);
    // The samples as the host gave them, the value maximum and the tag.
    std::vector<ProfileSample> GetSamples(int* maximum, uint64_t* tag) const;
    bool HasSamples() const { return range_.count > 0; }
    bool IsColoured() const;
    void ZoomIn(bool xAxis);
    void ZoomOut(bool xAxis);
    bool CanZoomIn(bool xAxis) const { return range_.CanZoomIn(xAxis); }
    bool CanZoomOut(bool xAxis) const { return range_.CanZoomOut(xAxis); }
    void ResetZoom();
    bool IsStatisticsShown() const { return statisticsShown_; }
    void ShowStatistics(bool shown);
    void SetBackColor(const wxColour& colour);
    wxColour GetBackColor() const { return background_; }
    const GraphRange& Range() const { return range_; }
    const std::string& StatisticsText() const { return statisticsText_; }
    // The statistics' lines as drawn at the chart's width: one while they fit, else wrapped between them.
    std::vector<wxString> StatisticsLines() const;
    // The chart drawn off screen as a bottom-up 24-bit packed image; null when it has no size.
    DibBuffer RenderToDib();

  private:
    wxRect PlotRect(wxSize client) const;
    // Maximum, minimum, mean and deviation, each with its label; none while hidden or without samples.
    std::vector<std::string> StatisticsParts() const;
    std::vector<wxString> StatisticsLines(int width) const;
    void Draw(wxDC& dc, wxSize client);
    void DrawCurve(wxDC& dc, const wxRect& plot, const std::vector<int>& values) const;
    void UpdateTicks();

    GraphRange range_;
    GraphRange dragStart_;
    wxPoint dragFrom_;
    bool dragging_ = false;
    bool statisticsShown_;
    wxColour background_ = *wxWHITE;
    std::vector<int> red_, green_, blue_, luminance_;
    uint64_t tag_ = 0;
    std::string statisticsText_;
    wxFont font_;
    int lineHeight_ = 0;
    int leftBand_ = 0;
};

// Four channel arrays from colour samples (luminance the truncated 0.299 R + 0.587 G + 0.114 B) handed
// to the chart; true when its range was reset.
bool SetGraphRgbSamples(CGraphImpl& graph, const std::vector<ProfileSample>& samples, unsigned maximum,
                        uint64_t tag);
