// DenoiseGroup.cpp - the denoise slider: the driver option read, written and shown.
#include "camera/sensor/DenoiseGroup.h"

#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "camera/ports/OptionPort.h"
#include "driver/include/zenvoycam.h"
#include "platform/lingo/Lingo.h"

namespace {

// Sets both the slider's upper end and the number printed under it, so the two cannot drift apart.
constexpr int kDenoiseMaximum = 100;

}  // namespace

// The left end says plain "0" until InitTexts adds the translated word. The right end needs no
// later change, so no pointer to it is kept.
CCameraNrDlg::CCameraNrDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    slider_ = new wxSlider(this, kDenoiseSlider, 0, 0, kDenoiseMaximum);
    top->Add(slider_, 1, wxEXPAND);
    value_ = new wxStaticText(this, kDenoiseValue, "0", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    top->Add(value_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    column->Add(top, 0, wxEXPAND);
    auto* ends = new wxBoxSizer(wxHORIZONTAL);
    low_ = new wxStaticText(this, kDenoiseLow, "0");
    ends->Add(low_, 0, wxLEFT, 4);
    ends->AddStretchSpacer();
    ends->Add(new wxStaticText(this, kDenoiseHigh, wxString::Format("%u", unsigned{kDenoiseMaximum}),
                               wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
              0, wxRIGHT, 4);
    column->Add(ends, 0, wxEXPAND);
    SetSizer(column);
    slider_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnSlide(); });
}

void CCameraNrDlg::InitTexts() {
    // The left end reads as 0 with the word for off.
    low_->SetLabel(wxString::Format("%u (%s)", 0u, wxString::FromUTF8(lingo_string_utf8("ids_dis"))));
}

// There are three outcomes. A successful read enables the slider and shows the value. A failed
// read with a capture open disables it and shows 0. With no capture open it is disabled too, but
// the last value stays visible.
void CCameraNrDlg::UpdateControls() {
    OptionPort* camera = Port<OptionPort>();
    int32_t value = 0;
    if (camera && camera->GetOption(ZENVOYCAM_OPTION_DENOISE, &value) >= 0) {
        slider_->Enable();
        // Setting the value from code sends no slider event, so OnSlide does not run and nothing
        // is written back.
        slider_->SetValue(value);
        value_->SetLabel(wxString::Format("%d", value));
        return;
    }
    if (State().captureHandle) {
        slider_->SetValue(0);
        value_->SetLabel("0");
    }
    slider_->Disable();
}

// Without a camera the label keeps its text although the slider has moved. Otherwise the position
// is written first and then shown as it stands, without reading the camera again.
void CCameraNrDlg::OnSlide() {
    OptionPort* camera = Port<OptionPort>();
    if (!camera) return;
    camera->PutOption(ZENVOYCAM_OPTION_DENOISE, slider_->GetValue());
    value_->SetLabel(wxString::Format("%d", slider_->GetValue()));
}

const PaneGroupFactory pane_group::kDenoise{"ids_den", MakePlainGroup<CCameraNrDlg>};
