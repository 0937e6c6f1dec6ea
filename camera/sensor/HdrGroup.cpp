// HdrGroup.cpp - the HDR factors and threshold of a driver camera on three sliders, and their Defaults.
#include "camera/sensor/HdrGroup.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "camera/ports/OptionPort.h"
#include "driver/include/zenvoycam.h"

namespace {

// K counts hundredths, so 25500 stands for 255.00. Staying below 0xFFFF also keeps a word built
// from the K slider different from kHdrRestore, whose high half reads as 65535.
constexpr int32_t kHdrKMinimum = 1, kHdrKMaximum = 25500;
constexpr int32_t kHdrBMaximum = 65535;
constexpr int32_t kHdrThresholdMaximum = 4094;
constexpr double kHdrHundredth = 0.01;
constexpr int kHdrHalfShift = 16;
constexpr uint32_t kHdrHalfMask = 0xFFFF;
// Written to either option, the camera restores its own values.
constexpr int32_t kHdrRestore = -1;

// The shift runs on the unsigned value so that zeros come in from the left: a word of -1 gives
// 65535 here, where a signed shift would give -1.
int32_t HighHalf(int32_t word) {
    return static_cast<int32_t>(static_cast<uint32_t>(word) >> kHdrHalfShift);
}

int32_t LowHalf(int32_t word) {
    return static_cast<int32_t>(static_cast<uint32_t>(word) & kHdrHalfMask);
}

}  // namespace

// K 150 and B 20 make (150 << 16) | 20 = 0x00960014. B is masked so that bits above its 16 cannot
// spill into K; K needs no mask, since the shift pushes its upper bits out of the word.
int32_t HdrKbWord(int32_t k, int32_t b) {
    return static_cast<int32_t>((static_cast<uint32_t>(k) << kHdrHalfShift) |
                                (static_cast<uint32_t>(b) & kHdrHalfMask));
}

wxString HdrKText(int32_t k) {
    return wxString::Format("%.2f", (static_cast<uint32_t>(k) & kHdrHalfMask) * kHdrHundredth);
}

CCameraHdrDlg::CCameraHdrDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    // `slider` and `value` are references to the member pointers, so each call fills in the
    // members that ShowKb and the slide handlers use later. The minimum doubles as the slider's
    // starting position.
    auto addRow = [&](const char* label, int sliderId, int minimum, int maximum, int valueId,
                      wxSlider*& slider, wxStaticText*& value) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        slider = new wxSlider(this, sliderId, minimum, minimum, maximum);
        row->Add(slider, 1, wxEXPAND);
        value = new wxStaticText(this, valueId, "0", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
        row->Add(value, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        column->Add(row, 0, wxEXPAND);
    };
    addRow("K:", kHdrKSlider, kHdrKMinimum, kHdrKMaximum, kHdrKValue, k_, kValue_);
    addRow("B:", kHdrBSlider, 0, kHdrBMaximum, kHdrBValue, b_, bValue_);
    addRow("Threshold:", kHdrThresholdSlider, 0, kHdrThresholdMaximum, kHdrThresholdValue, threshold_,
           thresholdValue_);
    k_->SetToolTip("K");
    b_->SetToolTip("B");
    threshold_->SetToolTip("Threshold");
    auto* defaults = new wxButton(this, kHdrDefaults, "Defaults");
    column->Add(defaults, 0, wxALIGN_CENTER | wxALL, 4);
    SetSizer(column);
    k_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnKbSlide(true); });
    b_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnKbSlide(false); });
    threshold_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnThresholdSlide(); });
    defaults->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); });
}

int32_t CCameraHdrDlg::ReadKb() const {
    int32_t word = 0;
    OptionPort* camera = Port<OptionPort>();
    if (!camera || camera->GetOption(ZENVOYCAM_OPTION_HDR_KB, &word) < 0) return 0;
    return word;
}

void CCameraHdrDlg::ShowKb(int32_t word) {
    k_->SetValue(HighHalf(word));
    kValue_->SetLabel(HdrKText(HighHalf(word)));
    b_->SetValue(LowHalf(word));
    bValue_->SetLabel(wxString::Format("%u", static_cast<unsigned>(LowHalf(word))));
}

// The camera's values go onto the sliders before they are enabled, so the user starts dragging
// from what the camera holds.
void CCameraHdrDlg::UpdateControls() {
    const bool served = State().captureHandle && Port<OptionPort>();
    if (served) RefreshValues(false);
    EnableItems({kHdrKSlider, kHdrBSlider, kHdrThresholdSlider, kHdrDefaults}, served);
}

// K and B are shown first and on their own; when the threshold cannot be read, its slider and text
// keep what they showed before.
void CCameraHdrDlg::RefreshValues(bool) {
    OptionPort* camera = Port<OptionPort>();
    if (!camera) return;
    ShowKb(ReadKb());
    int32_t threshold = 0;
    if (camera->GetOption(ZENVOYCAM_OPTION_HDR_THRESHOLD, &threshold) < 0) return;
    threshold_->SetValue(threshold);
    thresholdValue_->SetLabel(wxString::Format("%u", static_cast<unsigned>(threshold)));
}

void CCameraHdrDlg::OnKbSlide(bool kHalf) {
    OptionPort* camera = Port<OptionPort>();
    if (!camera) return;
    // The camera's word with the moved half replaced: the other half stays as the camera has it.
    const int32_t word = ReadKb();
    // With the camera at 0x00960014, moving B to 30 sends 0x0096001E: K's 150 comes from the word
    // just read, not from the K slider.
    const int32_t next =
        kHalf ? HdrKbWord(k_->GetValue(), LowHalf(word)) : HdrKbWord(HighHalf(word), b_->GetValue());
    if (kHalf)
        kValue_->SetLabel(HdrKText(k_->GetValue()));
    else
        bValue_->SetLabel(wxString::Format("%d", b_->GetValue()));
    camera->PutOption(ZENVOYCAM_OPTION_HDR_KB, next);
}

void CCameraHdrDlg::OnThresholdSlide() {
    OptionPort* camera = Port<OptionPort>();
    if (!camera) return;
    thresholdValue_->SetLabel(wxString::Format("%d", threshold_->GetValue()));
    camera->PutOption(ZENVOYCAM_OPTION_HDR_THRESHOLD, threshold_->GetValue());
}

// The group does not know which values the camera picks for kHdrRestore, so both options are
// written first and then read back to move the sliders.
void CCameraHdrDlg::OnDefaults() {
    OptionPort* camera = Port<OptionPort>();
    if (!camera) return;
    camera->PutOption(ZENVOYCAM_OPTION_HDR_KB, kHdrRestore);
    camera->PutOption(ZENVOYCAM_OPTION_HDR_THRESHOLD, kHdrRestore);
    RefreshValues(false);
}

// A const at namespace scope is local to its source file by default; the extern declaration in the
// header is what lets the pane's layouts link to this one.
const PaneGroupFactory pane_group::kHdr{"ids_hdr", MakePlainGroup<CCameraHdrDlg>};
