// CountHistogramGraph.h - the histogram graph of the counting histogram page: the curves of three
// channels and two handles for the lower and upper bound of the selected channel, dragged with the mouse.
#pragma once

#include <wx/panel.h>

#include <array>
#include <cstdint>
#include <vector>

// What the graph asks of and reports to its owner; bounds are indexed by channel 0, 1, 2.
class ICountHistogramOwner {
  public:
    virtual ~ICountHistogramOwner() = default;
    virtual void GetRange(std::array<uint16_t, 3>& low, std::array<uint16_t, 3>& high) const = 0;
    virtual void OnRangeChanged(const std::array<uint16_t, 3>& low, const std::array<uint16_t, 3>& high,
                                int32_t maximum) = 0;
};

class CCountHistogramGraph : public wxPanel {
  public:
    // `levels` sample values per channel (the maximum is levels - 1).
    CCountHistogramGraph(wxWindow* parent, int id, int32_t levels, ICountHistogramOwner* owner);

    // Three blocks of `levels` counts: channel 2, channel 1, channel 0.
    void SetHistogram(const std::vector<uint32_t>& counts);
    // 0, 1, 2 one channel; the handles belong to it.
    void SetSelectedChannel(int channel) { channel_ = channel; }
    int SelectedChannel() const { return channel_; }
    void SetShowAll(bool all) { showAll_ = all; }
    bool ShowAll() const { return showAll_; }
    void SetLinear(bool linear) { linear_ = linear; }
    bool Linear() const { return linear_; }
    void SetInteractive(bool interactive) { interactive_ = interactive; }
    int32_t Maximum() const { return levels_ - 1; }
    // The x of a bound's handle in client pixels.
    int HandleX(int32_t bound, bool lower) const;

  private:
    void OnPaint(wxPaintEvent&);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    // Which handle is near x: 0 lower, 1 upper, -1 none.
    int HandleAt(int x) const;

    int32_t levels_;
    ICountHistogramOwner* owner_;
    std::vector<uint32_t> counts_;
    int channel_ = 2;
    bool showAll_ = true;
    bool linear_ = false;
    bool interactive_ = false;
    int dragging_ = -1;
    int dragX_ = 0;
};
