// HisDlg.h - the modal histogram dialog of an image: one channel's 256 levels as bars over a colour
// ramp, with the level, count and percentile under the mouse or of a dragged range.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <string>

class wxChoice;
class wxStaticText;

// The counts the dialog shows: red, green, blue and luminance, each with its cumulative sums and maximum.
struct HisCounts {
    static constexpr int kRed = 0, kGreen = 1, kBlue = 2, kLuminance = 3;
    int counts[4][256] = {};
    int cumulative[4][256] = {};
    int maxima[4] = {};
};

// 1-, 4-, 8-bit palette and 24-bit images; other depths leave the tables empty. Luminance is
// trunc((0.36 R + 0.53 G) + 0.11 B).
HisCounts ComputeHisCounts(const uint8_t* image);
// The table of a channel of the dialog's list: 0 luminance, 1 red, 2 green, 3 blue.
int HisTableOfChannel(int channel);

class CHisGraph;

class CHisDlg : public wxDialog {
  public:
    static constexpr int kChannelId = 1143;
    static constexpr int kChartId = 1088;
    static constexpr int kRampId = 1014;
    static constexpr int kLevelId = 1021;
    static constexpr int kCountId = 1033;
    static constexpr int kPercentileId = 1105;
    static constexpr int kPixelsId = 1096;

    CHisDlg(wxWindow* parent, const uint8_t* image);

    const HisCounts& Counts() const { return counts_; }
    int Channel() const { return channel_; }
    CHisGraph* Chart() const { return chart_; }
    // The last range shown while dragging ("low...high").
    const std::string& LastRange() const { return lastRange_; }

    // Readouts, called by the chart.
    void ShowRange(int low, int high);
    void ShowLevel(int level);
    void ClearReadout();

  private:
    HisCounts counts_;
    int channel_ = 0;
    int totalPixels_ = 0;
    std::string lastRange_;
    CHisGraph* chart_ = nullptr;
    wxWindow* ramp_ = nullptr;
    wxStaticText* level_ = nullptr;
    wxStaticText* count_ = nullptr;
    wxStaticText* percentile_ = nullptr;
};
