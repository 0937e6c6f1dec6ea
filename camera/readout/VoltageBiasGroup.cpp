// VoltageBiasGroup.cpp - the voltage-bias slider over the range the camera reports in one word.
#include "camera/readout/VoltageBiasGroup.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include "camera/ports/OptionPort.h"

namespace {

// The range word: the minimum in the low half, the maximum in the high half.
constexpr int kBiasHalfBits = 16;
// Sixteen ones, so the AND drops the high half before the minimum is used.
constexpr uint32_t kBiasHalfMask = 0xFFFF;

}  // namespace

// The slider starts on the placeholder range 0 to 1, and the real ends come with the first
// UpdateControls that can read them. Both handlers ask for the port at each event instead of
// keeping it, so an event without a camera does nothing.
CCameraVoltageBiasDlg::CCameraVoltageBiasDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    value_ = new wxStaticText(this, kBiasValue, "0", wxDefaultPosition, wxSize(FromDIP(60), -1),
                              wxALIGN_CENTER_HORIZONTAL | wxST_NO_AUTORESIZE);
    column->Add(value_, 0, wxALIGN_CENTER | wxTOP, 4);
    slider_ = new wxSlider(this, kBiasSlider, 0, 0, 1);
    column->Add(slider_, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    auto* ends = new wxBoxSizer(wxHORIZONTAL);
    low_ = new wxStaticText(this, kBiasLow, "0");
    high_ = new wxStaticText(this, kBiasHigh, "0");
    ends->Add(low_, 0, wxLEFT, 4);
    ends->AddStretchSpacer();
    ends->Add(high_, 0, wxRIGHT, 4);
    column->Add(ends, 0, wxEXPAND);
    defaults_ = new wxButton(this, kBiasDefaults, "Defaults");
    column->Add(defaults_, 0, wxALIGN_CENTER | wxALL, 4);
    SetSizer(column);
    // Each slider event writes the option at once. The label takes the slider's own position, not
    // a value read back from the camera.
    slider_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        OptionPort* camera = Port<OptionPort>();
        if (!camera) return;
        value_->SetLabel(wxString::Format("%u", static_cast<unsigned>(slider_->GetValue())));
        camera->PutOption(ZENVOYCAM_OPTION_VOLTAGE_BIAS, slider_->GetValue());
    });
    // The default comes from the camera by feature name, is written like a slider move and is then
    // shown. ShowBias is needed because the write alone moves neither the slider nor the label.
    defaults_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        OptionPort* camera = Port<OptionPort>();
        if (!camera) return;
        int32_t bias = 0;
        camera->QueryFeature("voltagebiasdef", &bias);
        camera->PutOption(ZENVOYCAM_OPTION_VOLTAGE_BIAS, bias);
        ShowBias(bias);
    });
}

// wxSlider::SetValue sends no wxEVT_SLIDER, so showing a bias that came from the camera does not
// write it back.
void CCameraVoltageBiasDlg::ShowBias(int32_t bias) {
    slider_->SetValue(bias);
    value_->SetLabel(wxString::Format("%u", static_cast<unsigned>(bias)));
}

void CCameraVoltageBiasDlg::UpdateControls() {
    OptionPort* camera = State().captureHandle ? Port<OptionPort>() : nullptr;
    int32_t range = 0;
    const bool read = camera && camera->GetOption(ZENVOYCAM_OPTION_VOLTAGE_BIAS_RANGE, &range) >= 0;
    if (read) {
        // The word goes unsigned before the shift, so a maximum of 0x8000 or more is not
        // sign-extended. The word 0x00640014 gives low 0x14 = 20 and high 0x64 = 100.
        const auto word = static_cast<uint32_t>(range);
        const int low = static_cast<int>(word & kBiasHalfMask),
                  high = static_cast<int>(word >> kBiasHalfBits);
        high_->SetLabel(wxString::Format("%d", high));
        low_->SetLabel(wxString::Format("%d", low));
        // The range must be set before ShowBias, because the slider holds a value to the range it
        // has at that moment.
        slider_->SetRange(low, high);
        int32_t bias = 0;
        if (camera->GetOption(ZENVOYCAM_OPTION_VOLTAGE_BIAS, &bias) >= 0) ShowBias(bias);
    }
    // Only the range read decides whether the controls are usable. If just the bias read fails,
    // they are enabled all the same.
    slider_->Enable(read);
    defaults_->Enable(read);
}

// Reads only the bias again. The range and the enabled state stay as UpdateControls left them, and
// a failed read keeps the bias shown before.
void CCameraVoltageBiasDlg::RefreshValues(bool) {
    int32_t bias = 0;
    if (OptionPort* camera = Port<OptionPort>();
        camera && camera->GetOption(ZENVOYCAM_OPTION_VOLTAGE_BIAS, &bias) >= 0)
        ShowBias(bias);
}

const PaneGroupFactory pane_group::kVoltageBias{"ids_vbias", MakePlainGroup<CCameraVoltageBiasDlg>};
