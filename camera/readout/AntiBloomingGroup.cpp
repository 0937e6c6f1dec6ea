// AntiBloomingGroup.cpp - the anti-blooming level slider between off and the model's maximum.
#include "camera/readout/AntiBloomingGroup.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "camera/ports/OptionPort.h"
#include "platform/lingo/Lingo.h"

namespace {

// The slider takes the maximum's low half; the label shows it whole.
constexpr uint32_t kBloomRangeMask = 0xFFFF;

}  // namespace

// Both handlers ask for the port at each event instead of keeping it, and do nothing while there
// is none.
CCameraAntiBloomingDlg::CCameraAntiBloomingDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    value_ = new wxStaticText(this, kBloomValue, "0", wxDefaultPosition, wxSize(FromDIP(40), -1),
                              wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    column->Add(value_, 0, wxALIGN_RIGHT | wxRIGHT | wxTOP, 4);
    // The range 0 to 1 is a placeholder until UpdateControls sets the camera's own.
    slider_ = new wxSlider(this, kBloomSlider, 0, 0, 1, wxDefaultPosition, wxDefaultSize,
                           wxSL_HORIZONTAL | wxSL_TOP | wxSL_AUTOTICKS);
    column->Add(slider_, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    auto* ends = new wxBoxSizer(wxHORIZONTAL);
    low_ = new wxStaticText(this, kBloomLow, "0");
    high_ = new wxStaticText(this, kBloomHigh, "0");
    ends->Add(low_, 0, wxLEFT, 4);
    ends->AddStretchSpacer();
    ends->Add(high_, 0, wxRIGHT, 4);
    column->Add(ends, 0, wxEXPAND);
    defaults_ = new wxButton(this, kBloomDefaults, "Defaults");
    column->Add(defaults_, 0, wxALIGN_CENTER | wxALL, 4);
    SetSizer(column);
    slider_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        OptionPort* camera = Port<OptionPort>();
        if (!camera) return;
        value_->SetLabel(wxString::Format("%d", slider_->GetValue()));
        camera->PutOption(ZENVOYCAM_OPTION_ANTI_BLOOMING, slider_->GetValue());
    });
    // Shows the model's default level and sends it. The level starts at 0, which is off, in case
    // the query writes nothing. Moving the slider from code raises no slider event, so the option
    // has to be written here as well.
    defaults_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        OptionPort* camera = Port<OptionPort>();
        if (!camera) return;
        int32_t level = 0;
        camera->QueryFeature("defAntiBlooming", &level);
        ShowLevel(level);
        camera->PutOption(ZENVOYCAM_OPTION_ANTI_BLOOMING, level);
    });
}

void CCameraAntiBloomingDlg::ShowLevel(int32_t level) {
    slider_->SetValue(level);
    value_->SetLabel(wxString::Format("%d", level));
}

void CCameraAntiBloomingDlg::InitControls() {
    low_->SetLabel(wxString::Format("0 (%s)", wxString::FromUTF8(lingo_string_utf8("ids_dis"))));
}

// Both the maximum and the level must be read for the controls to be enabled; one failure disables
// slider and button together.
void CCameraAntiBloomingDlg::UpdateControls() {
    OptionPort* camera = Port<OptionPort>();
    int32_t maximum = 0, level = 0;
    const bool read = camera && camera->GetOption(ZENVOYCAM_OPTION_ANTI_BLOOMING_MAX, &maximum) >= 0 &&
                      camera->GetOption(ZENVOYCAM_OPTION_ANTI_BLOOMING, &level) >= 0;
    if (read) {
        // Set before ShowLevel, so that the level falls into the new range. A maximum of 65636
        // (0x10064) gives a slider range of 100, while the label shows 65636.
        slider_->SetRange(0, static_cast<int>(static_cast<uint32_t>(maximum) & kBloomRangeMask));
        high_->SetLabel(wxString::Format("%d", maximum));
        ShowLevel(level);
    } else if (State().captureHandle) {
        // With a capture open but no reading, the slider goes back to 0. Without a capture it
        // keeps its last position, disabled.
        slider_->SetValue(0);
    }
    slider_->Enable(read);
    defaults_->Enable(read);
}

// Follows the level alone; the range and the enabled state stay as UpdateControls left them. If
// the read fails, the last level stays on show.
void CCameraAntiBloomingDlg::RefreshValues(bool) {
    int32_t level = 0;
    if (OptionPort* camera = Port<OptionPort>();
        camera && camera->GetOption(ZENVOYCAM_OPTION_ANTI_BLOOMING, &level) >= 0)
        ShowLevel(level);
}

const PaneGroupFactory pane_group::kAntiBlooming{"ids_antiblooming", MakePlainGroup<CCameraAntiBloomingDlg>};
