// HisDlg.cpp - the histogram dialog: counting, the bar chart, the colour ramp and the readouts.
#include "imaging/analysis/HisDlg.h"

#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "imaging/ops/DibAccess.h"
#include "imaging/ops/DibPixelWalk.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Counts the image once while the dialog is constructed and answers every later paint and readout
// from those tables. The chart and the ramp hold a pointer back to the dialog and ask it for the
// current channel when they paint, so changing the channel needs only a repaint. In the other
// direction, the chart turns mouse positions into levels and hands them to the dialog, which fills
// the text fields. Channel numbers follow the list, not the count tables, and go through
// HisTableOfChannel before they index a table.
constexpr int kHisDialogId = 500;
constexpr int kLevels = 256;
constexpr int kTop = 255;
constexpr int kTables = 4;
constexpr int kHisGap = 6;
const wxSize kChartSize(320, 200);
const wxSize kRampSize(320, 16);
const wxSize kFieldSize(90, -1);
constexpr int kLevelLabelId = 1141;
constexpr int kCountLabelId = 1177;
constexpr int kPercentileLabelId = 1182;
constexpr int kPixelsLabelId = 1145;

// The sunken frame of the chart and the ramp; the inside, one pixel in, is what they draw on.
wxRect DrawSunkenFrame(wxDC& dc, wxSize client) {
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(0, 0, client.x - 1, 0);
    dc.DrawLine(0, 0, 0, client.y - 1);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
    dc.DrawLine(client.x - 1, 0, client.x - 1, client.y);
    dc.DrawLine(0, client.y - 1, client.x, client.y - 1);
    // A client of 320 by 200 leaves 318 by 198 inside; the lower bound keeps a tiny window from
    // giving a negative size.
    return wxRect(1, 1, std::max(0, client.x - 2), std::max(0, client.y - 2));
}

}  // namespace

// A null image or an unsupported depth returns all zeros, which the chart shows as empty through
// its maximum of 0.
HisCounts ComputeHisCounts(const uint8_t* image) {
    HisCounts h;
    if (!image) return h;
    const int bits = DibHeader(image)->biBitCount;
    if (!IsPaletteDepth(bits) && bits != 24) return h;
    ForEachPixelColour(image, [&h](int b, int g, int r) {
        ++h.counts[HisCounts::kRed][r];
        ++h.counts[HisCounts::kGreen][g];
        ++h.counts[HisCounts::kBlue][b];
        // The weights add up to 1, so the index stays a level. Red 200, green 100, blue 50 give 72
        // + 53 + 5.5 = 130.5, counted at level 130.
        ++h.counts[HisCounts::kLuminance][int((0.36 * r + 0.53 * g) + 0.11 * b)];
    });
    for (int c = 0; c < kTables; ++c) {
        h.maxima[c] = *std::max_element(h.counts[c], h.counts[c] + kLevels);
        h.cumulative[c][0] = h.counts[c][0];
        // Entry i holds the number of pixels at level i or below, so the last entry is the number
        // of pixels counted.
        for (int i = 1; i < kLevels; ++i)
            h.cumulative[c][i] = h.cumulative[c][i - 1] + h.counts[c][i];
    }
    return h;
}

// A channel outside 1 to 3, including a list without a selection (-1), falls back to luminance.
int HisTableOfChannel(int channel) {
    return channel == 1   ? HisCounts::kRed
           : channel == 2 ? HisCounts::kGreen
           : channel == 3 ? HisCounts::kBlue
                          : HisCounts::kLuminance;
}

// The bar chart: one column per pixel, the level under the mouse read out on hover and over a drag.
class CHisGraph : public wxWindow {
  public:
    CHisGraph(CHisDlg* dialog) : wxWindow(dialog, CHisDlg::kChartId), dialog_(dialog) {
        // wxAutoBufferedPaintDC requires this background style.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetCursor(wxCursor(wxCURSOR_CROSS));
        Bind(wxEVT_PAINT, &CHisGraph::OnPaint, this);
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            Refresh();
            e.Skip();
        });
        Bind(wxEVT_LEFT_DOWN, &CHisGraph::OnLeftDown, this);
        Bind(wxEVT_MOTION, &CHisGraph::OnMotion, this);
        Bind(wxEVT_LEFT_UP, &CHisGraph::OnLeftUp, this);
        // wxWidgets expects a window that captures the mouse to handle losing it. Without this the
        // chart would go on treating itself as being dragged.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { dragging_ = false; });
    }

    // Leaves out the two frame pixels; at least 1, because LevelAt divides by it.
    int InnerWidth() const { return std::max(1, GetClientSize().x - 2); }
    // During a drag the captured mouse can be outside the window, so x is clamped first. With an
    // inner width of 318, x = 159 gives trunc(127.5) = 127 and anything from 318 on gives 255.
    int LevelAt(int x) const {
        return std::min(kTop, int(double(std::clamp(x, 0, InnerWidth())) / InnerWidth() * kTop));
    }

  private:
    void OnPaint(wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        const wxRect inner = DrawSunkenFrame(dc, GetClientSize());
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
        dc.DrawRectangle(inner);
        const int table = HisTableOfChannel(dialog_->Channel());
        const HisCounts& h = dialog_->Counts();
        // An empty table has no scale, and the bar height below divides by the maximum.
        if (h.maxima[table] > 0) {
            dc.SetPen(*wxBLACK_PEN);
            for (int i = 0; i < inner.width; ++i) {
                // The column is always less than the width, so the level stays below 256: at a
                // width of 318, column 317 maps to 255.
                const int level = int(double(i) / inner.width * kLevels);
                // The product needs 64 bits: 20 million pixels in one level times a height of 198
                // exceeds a 32-bit int. The fullest level reaches the full height.
                const int bar = int(int64_t(h.counts[table][level]) * inner.height / h.maxima[table]);
                if (bar > 0) dc.DrawLine(i, inner.height, i, inner.height - bar);
            }
        }
        if (dragging_) {
            // The dragged band, from the anchor to the mouse.
            dc.SetLogicalFunction(wxINVERT);
            dc.SetBrush(*wxBLACK_BRUSH);
            // The added width is about that of one level, so a press without movement already
            // shows a band.
            dc.DrawRectangle(std::min(anchorX_, dragX_), inner.y,
                             std::abs(dragX_ - anchorX_) + inner.width / kTop, inner.height);
            dc.SetLogicalFunction(wxCOPY);
        }
    }

    void OnLeftDown(wxMouseEvent& event) {
        // Capture keeps the motion and the release coming to the chart when the mouse leaves it.
        if (!HasCapture()) CaptureMouse();
        dragging_ = true;
        anchorX_ = dragX_ = event.GetX();
        anchor_ = low_ = high_ = LevelAt(event.GetX());
        dialog_->ShowRange(low_, high_);
        Refresh(false);
    }

    void OnMotion(wxMouseEvent& event) {
        if (dragging_ && event.LeftIsDown()) {
            dragX_ = event.GetX();
            const int level = LevelAt(event.GetX());
            // The anchor stays fixed while the mouse may cross it; swapping here keeps low at or
            // below high, as ShowRange requires.
            if (level < anchor_) {
                low_ = level;
                high_ = anchor_;
            } else {
                low_ = anchor_;
                high_ = level;
            }
            dialog_->ShowRange(low_, high_);
            Refresh(false);
            return;
        }
        dialog_->ShowLevel(LevelAt(event.GetX()));
    }

    void OnLeftUp(wxMouseEvent&) {
        dragging_ = false;
        dialog_->ClearReadout();
        // The capture may already have been lost, and releasing one that isn't held is an error in
        // wxWidgets.
        if (HasCapture()) ReleaseMouse();
        Refresh(false);
    }

    CHisDlg* dialog_;
    bool dragging_ = false;
    int anchorX_ = 0, dragX_ = 0;
    int anchor_ = 0, low_ = 0, high_ = 0;
};

namespace {

// The colour ramp under the chart in the colour of the channel.
class CRefGraph : public wxWindow {
  public:
    CRefGraph(CHisDlg* dialog) : wxWindow(dialog, CHisDlg::kRampId), dialog_(dialog) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            const wxRect inner = DrawSunkenFrame(dc, GetClientSize());
            const int channel = dialog_->Channel();
            for (int i = 0; i < inner.width; ++i) {
                // The remainder keeps the value a valid colour component should the float product
                // round up to 256.
                const int v = int(float(i) * (float(kLevels) / float(inner.width))) % kLevels;
                const wxColour colour = channel == 1   ? wxColour(v, 0, 0)
                                        : channel == 2 ? wxColour(0, v, 0)
                                        : channel == 3 ? wxColour(0, 0, v)
                                                       : wxColour(v, v, v);
                dc.SetPen(wxPen(colour));
                dc.DrawLine(inner.x + i, inner.y, inner.x + i, inner.GetBottom() + 1);
            }
        });
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            Refresh();
            e.Skip();
        });
    }

  private:
    CHisDlg* dialog_;
};

}  // namespace

// The image pointer is not kept, so the image has to stay alive only until the constructor
// returns.
CHisDlg::CHisDlg(wxWindow* parent, const uint8_t* image)
    : wxDialog(parent, kHisDialogId, "Histogram", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      counts_(ComputeHisCounts(image)) {
    if (image) totalPixels_ = DibHeader(image)->biWidth * int(DibHeight(*DibHeader(image)));
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* channelBox = new wxStaticBoxSizer(wxVERTICAL, this, "Channel");
    auto* channel = new wxChoice(channelBox->GetStaticBox(), kChannelId);
    channelBox->Add(channel, 0, wxEXPAND | wxALL, kHisGap);
    content->Add(channelBox, 0, wxEXPAND | wxALL, kHisGap);
    chart_ = new CHisGraph(this);
    chart_->SetMinSize(FromDIP(kChartSize));
    content->Add(chart_, 1, wxEXPAND | wxLEFT | wxRIGHT, kHisGap);
    ramp_ = new CRefGraph(this);
    ramp_->SetMinSize(FromDIP(kRampSize));
    content->Add(ramp_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kHisGap);
    auto* fields = new wxFlexGridSizer(4, kHisGap, kHisGap);
    const auto field = [&](int labelId, const char* label, int valueId) {
        fields->Add(new wxStaticText(this, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
        // The fixed width leaves room for later values, as the readouts change without a new
        // layout.
        auto* value = new wxStaticText(this, valueId, wxString(), wxDefaultPosition, FromDIP(kFieldSize));
        fields->Add(value, 0, wxALIGN_CENTER_VERTICAL);
        return value;
    };
    level_ = field(kLevelLabelId, "Level:", kLevelId);
    count_ = field(kCountLabelId, "Count:", kCountId);
    percentile_ = field(kPercentileLabelId, "Percentile:", kPercentileId);
    wxStaticText* pixels = field(kPixelsLabelId, "Pixels:", kPixelsId);
    content->Add(fields, 0, wxALL, kHisGap);
    content->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, kHisGap);
    SetSizerAndFit(content);
    lingo_dialog(this, "IDD_HISTOGRAM");
    pixels->SetLabel(wxString::Format("%d", totalPixels_));
    // The order of these entries defines the channel numbers, so it must match HisTableOfChannel
    // and the ramp's colour choice.
    for (const char* key : {"ids_pdluminosity", "ids_red", "ids_green", "ids_blue"})
        channel->Append(wxString::FromUTF8(lingo_string_utf8(key)));
    channel->SetSelection(0);
    channel->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        if (e.GetSelection() == channel_) return;
        channel_ = e.GetSelection();
        // Refreshing the dialog repaints its children too, so the chart and the ramp both pick up
        // the new channel.
        Refresh();
    });
    // Mouse events don't travel from a child to its parent, so this runs when the mouse is over
    // the dialog's own surface and has left the chart.
    Bind(wxEVT_MOTION, [this](wxMouseEvent&) { ClearReadout(); });
    CentreOnParent();
}

// Both ends count. The difference of the sums leaves out level `low`, so its count is added back,
// which also avoids reading index -1 when low is 0. With 5, 7 and 9 pixels at levels 10 to 12 and
// none below, the range 10 to 12 gives 21 - 5 + 5 = 21.
void CHisDlg::ShowRange(int low, int high) {
    const int table = HisTableOfChannel(channel_);
    const int count =
        counts_.cumulative[table][high] - counts_.cumulative[table][low] + counts_.counts[table][low];
    const double percentile = totalPixels_ ? count * 100.0 / totalPixels_ : 0.0;
    lastRange_ = wxString::Format("%d...%d", low, high).utf8_string();
    level_->SetLabel(wxString::FromUTF8(lastRange_));
    percentile_->SetLabel(wxString::Format("%.2f %%", percentile));
    count_->SetLabel(wxString::Format("%d", count));
}

// The percentile here is the share of pixels at this level or below, while the count is for the
// level alone. For a range, both describe the same pixels.
void CHisDlg::ShowLevel(int level) {
    const int table = HisTableOfChannel(channel_);
    const double percentile = totalPixels_ ? counts_.cumulative[table][level] * 100.0 / totalPixels_ : 0.0;
    percentile_->SetLabel(wxString::Format("%.2f %%", percentile));
    count_->SetLabel(wxString::Format("%d", counts_.counts[table][level]));
    level_->SetLabel(wxString::Format("%d", level));
}

// The stored last range is kept, so LastRange() still answers after the drag has ended.
void CHisDlg::ClearReadout() {
    for (wxStaticText* field : {level_, count_, percentile_})
        field->SetLabel(wxString());
}
