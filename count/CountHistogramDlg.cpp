// CountHistogramDlg.cpp - the histogram page's bounds (graph handles, edits with Enter and spins), its
// channel, scale and show-all choices, the readout and the hand-back to the counting dialog.
#include "count/CountHistogramDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include "count/CountAutoDlg.h"
#include "count/CountOptionDlg.h"
#include "count/CountViewHost.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/picfile/DibLayout.h"
#include "platform/registry/Utf16Text.h"

namespace {

// Lets the user bound each of three colour channels on a histogram and previews the resulting
// category on the image. Bounds change through the graph, the edits, the spins or a preset; all
// end in UpdateRange, which shows the current channel's pair and reruns the segmentation with the
// record from GetMethodRecord. graph_->channel is the one record of the current channel and must
// be set before UpdateRange reads it. As long as owner_ is set a result is due, and Finish or the
// destructor delivers it once.
constexpr const char* kHistogramSection = "CountHistogramDlg";
// Each mode keeps its own presets; both share the files' tag.
constexpr const char* kRgbPresetSection = "CountHistogramRGBDlg";
constexpr const char* kHsvPresetSection = "CountHistogramHSVDlg";
constexpr const char* kHistogramPresetExtension = ".chpst";
constexpr int kHistogramChannels = 3;
constexpr int kLastChannel = 2;
constexpr int kGraphWidth = 256;
constexpr int kGraphHeight = 120;
// The position is the channel index used throughout: in low_, high_ and graph_->channel, 0 is blue
// and 2 is red.
constexpr const char* kRgbChannelKeys[kHistogramChannels] = {"ids_blue", "ids_green", "ids_red"};
constexpr const char* kHsvChannelKeys[kHistogramChannels] = {"ids_hue", "ids_sat", "ids_counthisv"};

wxString ChannelText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

std::optional<int64_t> BoundNumber(const wxString& text) {
    // Only length and digits are judged here; a number above the channel maximum passes and meets
    // that limit in ApplyEditedBound.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int64_t value = 0;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + int64_t(c - '0');
    }
    return value;
}

// The text set only when it differs, so that an unchanged number sends no change.
void SetUIntIfChanged(wxTextCtrl* edit, unsigned value) {
    const wxString text = wxString::Format("%u", value);
    // ChangeValue sends no text event. Skipping equal text also leaves the insertion point where
    // it was.
    if (edit->GetValue() != text) edit->ChangeValue(text);
}

}  // namespace

CCountHistogramDlg::CCountHistogramDlg(CCountAutoDlg* owner, bool rgb, int index,
                                       const std::array<uint16_t, 3>& low,
                                       const std::array<uint16_t, 3>& high, const std::u16string& name,
                                       uint32_t colour, const CountOptions& options)
    : wxDialog(owner, wxID_ANY, "Histogram"),
      owner_(owner),
      rgb_(rgb),
      index_(index),
      low_(low),
      high_(high),
      name_(name),
      colour_(colour),
      options_(options),
      presets_(owner->View(), rgb ? kRgbPresetSection : kHsvPresetSection, kPagePresetValue,
               kHistogramPresetExtension, WriteHistogramPresetBlob, ReadHistogramPresetBlob) {
    CountViewHost* view = owner_->View();
    const uint8_t* image = view->CountImage();
    depth_ = CountDepthOf(image ? DibHeader(image)->biBitCount : 0);
    // Levels run from 0 to the maximum inclusive, so a maximum of 255 means 256 of them.
    const int32_t levels = depth_.channelMax + 1;

    // bit_width turns the maximum into bits per channel: 255 gives 8 and 65535 gives 16. The
    // dialog passes itself as the last argument.
    graph_ = new CHistogramGraph(this, kGraphId, std::bit_width(uint32_t(depth_.channelMax)), this);
    graph_->SetMinSize(FromDIP(wxSize(kGraphWidth, kGraphHeight)));
    // Without wxTE_PROCESS_ENTER the edit would not send the wxEVT_TEXT_ENTER on which a typed
    // bound is applied.
    lower_ = new wxTextCtrl(this, kLowerId, wxString(), wxDefaultPosition, FromDIP(wxSize(64, -1)),
                            wxTE_PROCESS_ENTER);
    lowerSpin_ = new wxSpinButton(this, kLowerSpinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    upper_ = new wxTextCtrl(this, kUpperId, wxString(), wxDefaultPosition, FromDIP(wxSize(64, -1)),
                            wxTE_PROCESS_ENTER);
    upperSpin_ = new wxSpinButton(this, kUpperSpinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    channel_ = new wxChoice(this, kChannelId);
    scale_ = new wxChoice(this, kScaleId);
    showAll_ = new wxCheckBox(this, kShowAllId, "Show All");
    readout_ = new wxStaticText(this, kReadoutId, "RGB:");
    nameEdit_ = new wxTextCtrl(this, kNameId, wxString());
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    auto* optionsButton = new wxButton(this, kOptionsId, "Options...");
    auto* preset = new wxButton(this, kPresetId, "Preset");
    ok_ = ok;

    auto* bounds = new wxBoxSizer(wxHORIZONTAL);
    bounds->Add(lower_, 0, wxALIGN_CENTER_VERTICAL);
    bounds->Add(lowerSpin_, 0, wxALIGN_CENTER_VERTICAL);
    bounds->AddStretchSpacer();
    bounds->Add(channel_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, FromDIP(4));
    bounds->Add(scale_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    bounds->Add(showAll_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    bounds->AddStretchSpacer();
    bounds->Add(upper_, 0, wxALIGN_CENTER_VERTICAL);
    bounds->Add(upperSpin_, 0, wxALIGN_CENTER_VERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_ANY, "Category:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                 FromDIP(5));
    nameRow->Add(nameEdit_, 1, wxEXPAND);
    nameRow->Add(readout_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(8));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(preset);
    buttons->Add(optionsButton, 0, wxLEFT, FromDIP(5));
    buttons->AddStretchSpacer();
    buttons->Add(ok);
    buttons->Add(cancel, 0, wxLEFT, FromDIP(5));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(graph_, 1, wxEXPAND | wxALL, FromDIP(8));
    sizer->Add(bounds, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    sizer->Add(nameRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(8));
    sizer->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(sizer);

    lingo_dialog(this, "IDD_COUNT_HISTORGRAM");
    lowerSpin_->SetRange(0, depth_.channelMax);
    upperSpin_->SetRange(0, depth_.channelMax);
    const int digits = int(std::to_string(depth_.channelMax).size());
    lower_->SetMaxLength(digits);
    upper_->SetMaxLength(digits);
    for (const char* key : rgb_ ? kRgbChannelKeys : kHsvChannelKeys)
        channel_->Append(ChannelText(key));
    scale_->Append(ChannelText("ids_linear"));
    scale_->Append(ChannelText("ids_log"));
    // The profile keeps "Log" while the graph keeps the opposite, so a stored 0 means linear. With
    // nothing stored the scale is logarithmic.
    graph_->linear = view->ReadCountProfile(kHistogramSection, "Log").value_or(1) == 0;
    graph_->allChannels = view->ReadCountProfile(kHistogramSection, "ShowAll").value_or(1) != 0;
    // Follows the order of the two Append calls above: linear is 0, logarithmic 1.
    scale_->SetSelection(graph_->linear ? 0 : 1);

    // Three blocks of `levels` counts one after another: with 256 levels, level 10 of block 2 sits
    // at 2 * 256 + 10 = 522.
    std::vector<uint32_t> counts(size_t(levels) * kHistogramChannels, 0);
    std::array<int32_t, 3> starts{};
    view->StartSegmentation();
    // Asked for only after StartSegmentation. With no run the counts stay zero, the graph is flat
    // and the bounds remain as they were passed in.
    if (PwxSegm run = view->CountRun()) {
        // The thresholds come in the opposite channel order to high_, so starts[0] goes to
        // high_[2] and starts[2] to high_[0]. An edited category, with an index of 0 or more,
        // keeps its own bounds.
        const int32_t found = rgb_ ? pwx_segm_histogram_rgb(run, counts.data(), starts.data())
                                   : pwx_segm_histogram_hsv(run, counts.data(), starts.data());
        // A new category starts with each channel's own threshold as its upper bound.
        if (found == 0 && index_ < 0)
            for (size_t c = 0; c < kHistogramChannels; ++c)
                high_[kLastChannel - c] = uint16_t(starts[c]);
    }
    graph_->levelsEditable = true;
    graph_->curveVisible = true;
    // The graph takes a luminance block (none here) before the three channel blocks, in the same order.
    std::vector<float> curves(size_t(levels) * kGraphLevelSlots, 0.0f);
    // Skips the first block: with 256 levels the channel counts fill elements 256 to 1023 and the
    // first 256 stay zero.
    std::copy(counts.begin(), counts.end(), curves.begin() + levels);
    graph_->SetHistogram(curves.data());
    // Each mode remembers its own channel. The clamp matters because the value later indexes
    // arrays of three.
    const int selected = int(std::clamp<int64_t>(
        view->ReadCountProfile(kHistogramSection, rgb_ ? "RgbChannel" : "HsvChannel").value_or(0), 0,
        kLastChannel));
    graph_->channel = uint8_t(selected);
    channel_->SetSelection(selected);
    showAll_->SetValue(graph_->allChannels);
    ShowPixelValue(-1, -1, -1);
    nameEdit_->SetValue(wxString::FromUTF8(registry::Utf16ToUtf8(name_)));
    // Needs graph_->channel from above; it also runs the first preview.
    UpdateRange();
    graph_->Refresh();

    // Typed bounds wait for Enter, so typing "120" does not first apply 1 and 12.
    lower_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ApplyEditedBound(true); });
    upper_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ApplyEditedBound(false); });
    lowerSpin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
        // ChangeValue sends nothing, so the bound is applied by the explicit call that follows,
        // which reads the number back from the edit.
        lower_->ChangeValue(wxString::Format("%d", e.GetPosition()));
        ApplyEditedBound(true);
    });
    upperSpin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
        upper_->ChangeValue(wxString::Format("%d", e.GetPosition()));
        ApplyEditedBound(false);
    });
    channel_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SelectChannel(channel_->GetSelection()); });
    scale_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        graph_->linear = scale_->GetSelection() == 0;
        graph_->Refresh();
    });
    showAll_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        graph_->allChannels = showAll_->GetValue();
        graph_->Refresh();
    });
    nameEdit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ok_->Enable(); });
    preset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPresetButton(); });
    optionsButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Unlike the colour-cube page, accepted options are previewed at once; a cancelled options
        // dialog leaves everything alone.
        if (!owner_ || !RunCountOptionDlg(this, owner_->View(), colour_, options_)) return;
        ok_->Enable();
        UpdateRange();
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(true); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(false); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Finish(false); });
}

int CCountHistogramDlg::ImageBits() const {
    const uint8_t* image = owner_ ? owner_->View()->CountImage() : nullptr;
    return image ? int(DibHeader(image)->biBitCount) : 0;
}

std::unique_ptr<wxMenu> CCountHistogramDlg::BuildPresetMenu() const {
    // Bounds are levels of one particular depth, so only presets with the image's own bit count
    // are listed.
    const int bits = ImageBits();
    return presets_.Build([bits](const CountHistogramSave& preset) { return preset.bits == bits; });
}

void CCountHistogramDlg::OnPresetButton() {
    if (!owner_) return;
    std::unique_ptr<wxMenu> menu = BuildPresetMenu();
    wxWindow* button = FindWindow(kPresetId);
    const int command =
        GetPopupMenuSelectionFromUser(*menu, button->GetPosition() + wxPoint(0, button->GetSize().y));
    wxString typed = nameEdit_->GetValue();
    typed.Trim(true).Trim(false);
    const std::u16string category = registry::Utf8ToUtf16(typed.utf8_string());
    // Run gets one callback that packs the present bounds, colour and options, and one that loads
    // a preset. The first refers to `category` by reference and so is valid only during this call.
    presets_.Run(
        this, command, category,
        [&](std::u16string name) {
            return CountHistogramSave{std::move(name), category, ImageBits(), colour_, low_, high_, options_};
        },
        [this](const CountHistogramSave& preset) {
            // The category takes the preset's category name, not the preset's own.
            name_ = preset.category;
            colour_ = preset.color;
            low_ = preset.low;
            high_ = preset.high;
            options_ = preset.extra;
            // SetValue sends wxEVT_TEXT if the text changes, and the handler of the name edit then
            // enables OK.
            nameEdit_->SetValue(wxString::FromUTF8(registry::Utf16ToUtf8(name_)));
            UpdateRange();
            graph_->Refresh();
        });
}

// Reports a cancelled result if the dialog goes away without Finish; after Finish or ForgetOwner
// the pointer is null and nothing is sent.
CCountHistogramDlg::~CCountHistogramDlg() {
    if (CCountAutoDlg* owner = std::exchange(owner_, nullptr)) owner->ApplyHistogramResult(false);
}

// Fills the graph's slots from the three channel bounds. The page holds no luminance bounds, so
// that slot is given the full range, from 0 to the channel maximum.
void CCountHistogramDlg::GetLevels(uint16_t low[kGraphLevelSlots], uint16_t high[kGraphLevelSlots]) {
    std::copy(low_.begin(), low_.end(), low);
    std::copy(high_.begin(), high_.end(), high);
    low[kGraphLuminance] = 0;
    high[kGraphLuminance] = uint16_t(depth_.channelMax);
}

// Takes over the three channel bounds and ignores the luminance slot.
void CCountHistogramDlg::SetLevels(uint16_t low[kGraphLevelSlots], uint16_t high[kGraphLevelSlots]) {
    std::array<uint16_t, 3> newLow{}, newHigh{};
    std::copy(low, low + newLow.size(), newLow.begin());
    std::copy(high, high + newHigh.size(), newHigh.begin());
    // Unchanged bounds stop here, so a handle that moves without reaching a new level does not
    // start another segmentation.
    if (newLow == low_ && newHigh == high_) return;
    low_ = newLow;
    high_ = newHigh;
    ok_->Enable();
    UpdateRange();
}

void CCountHistogramDlg::ShowPixelValue(int32_t a, int32_t b, int32_t c) {
    const char* kind = rgb_ ? "RGB" : "HSV";
    // Only the first value is tested; a negative one clears the numbers and leaves the prefix of
    // the mode.
    readout_->SetLabel(a < 0
                           ? wxString::Format("%s: ", kind)
                           : wxString::Format("%s: %u, %u, %u", kind, unsigned(a), unsigned(b), unsigned(c)));
}

SegmentParams CCountHistogramDlg::GetMethodRecord() const {
    SegmentParams params;
    params.enable = 1;
    params.method = rgb_ ? kSegmRgbHistogram : kSegmHsvHistogram;
    // Puts the smaller bound first, so crossed bounds still describe a range: low 200 and high 50
    // give 50 to 200. low_ and high_ themselves stay as they were set.
    const auto pair = [&](size_t channel, size_t slot) {
        params.range[slot] = std::min(low_[channel], high_[channel]);
        params.range[slot + 1] = std::max(low_[channel], high_[channel]);
    };
    // The record lists the channels in reverse of the page's index: in RGB mode red takes slots 0
    // and 1, green 2 and 3, blue 4 and 5.
    pair(2, 0);
    pair(1, 2);
    pair(0, 4);
    return params;
}

// Neither ChangeValue nor SetValue on a spin button sends an event, so refreshing the controls
// does not lead back into ApplyEditedBound.
void CCountHistogramDlg::UpdateRange() {
    const size_t c = size_t(graph_->channel);
    SetUIntIfChanged(lower_, low_[c]);
    SetUIntIfChanged(upper_, high_[c]);
    lowerSpin_->SetValue(low_[c]);
    upperSpin_->SetValue(high_[c]);
    // After ForgetOwner the controls are still updated, but there is no view left to preview on.
    if (owner_)
        owner_->View()->RunSegmentation(GetMethodRecord(),
                                        BuildSegmClassFilter(colour_, options_, depth_.scale));
}

void CCountHistogramDlg::ApplyEditedBound(bool lower) {
    const std::optional<int64_t> value = BoundNumber((lower ? lower_ : upper_)->GetValue());
    // Unreadable text leaves the bounds, the preview and the text itself as they are.
    if (!value) return;
    const size_t c = size_t(graph_->channel);
    // Works on the current channel's pair only. A false result ends the edit here, with no preview
    // and OK untouched.
    if (!EditChannelBound(lower, *value, depth_.channelMax, low_[c], high_[c])) return;
    ok_->Enable();
    UpdateRange();
    graph_->Refresh();
}

void CCountHistogramDlg::SelectChannel(int channel) {
    // Rejects wxNOT_FOUND, which is -1, before the number becomes an array index.
    if (channel < 0 || channel > kLastChannel) return;
    graph_->channel = uint8_t(channel);
    graph_->Refresh();
    if (owner_)
        owner_->View()->WriteCountProfile(kHistogramSection, rgb_ ? "RgbChannel" : "HsvChannel", channel);
    // Comes after the new channel is set, so the edits and spins show that channel's pair instead
    // of the previous one.
    UpdateRange();
    graph_->Refresh();
}

// Common end of OK, Cancel and closing. The scale and show-all choices are stored only when
// accepted, whereas the channel was stored as soon as it was selected.
void CCountHistogramDlg::Finish(bool accepted) {
    if (accepted) {
        // These writes go through owner_ and so must come before it is cleared below.
        owner_->View()->WriteCountProfile(kHistogramSection, "ShowAll", graph_->allChannels ? 1 : 0);
        owner_->View()->WriteCountProfile(kHistogramSection, "Log", graph_->linear ? 0 : 1);
        wxString text = nameEdit_->GetValue();
        text.Trim(true).Trim(false);
        name_ = registry::Utf8ToUtf16(text.utf8_string());
    }
    Hide();
    // name_ is set by now, and owner_ is cleared before the calls, so the destructor that runs
    // later finds null and does not report a second result.
    if (CCountAutoDlg* owner = std::exchange(owner_, nullptr)) {
        owner->ShowPixelColor(-1, -1, -1);
        owner->ApplyHistogramResult(accepted);
    }
    // The deletion is put off until pending events are handled, so the button or close handler can
    // still return.
    Destroy();
}
