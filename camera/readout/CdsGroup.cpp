// CdsGroup.cpp - the CDS level slider between off and the model's maximum.
#include "camera/readout/CdsGroup.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "camera/ports/OptionPort.h"
#include "platform/lingo/Lingo.h"

CCameraCdsDlg::CCameraCdsDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    value_ = new wxStaticText(this, kCdsValue, "0", wxDefaultPosition, wxSize(FromDIP(40), -1),
                              wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    column->Add(value_, 0, wxALIGN_RIGHT | wxRIGHT | wxTOP, 4);
    slider_ = new wxSlider(this, kCdsSlider, 0, 0, 1);
    column->Add(slider_, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    auto* ends = new wxBoxSizer(wxHORIZONTAL);
    low_ = new wxStaticText(this, kCdsLow, "0");
    high_ = new wxStaticText(this, kCdsHigh, "0");
    ends->Add(low_, 0, wxLEFT, 4);
    ends->AddStretchSpacer();
    ends->Add(high_, 0, wxRIGHT, 4);
    column->Add(ends, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    disable_ = new wxButton(this, kCdsDisable, "Disable");
    defaults_ = new wxButton(this, kCdsDefaults, "Defaults");
    buttons->Add(disable_, 1, wxALL, 4);
    buttons->Add(defaults_, 1, wxALL, 4);
    column->Add(buttons, 0, wxEXPAND);
    SetSizer(column);
    slider_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        if (!Port<OptionPort>()) return;
        Write(slider_->GetValue());
        value_->SetLabel(wxString::Format("%d", slider_->GetValue()));
    });
    disable_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (!Port<OptionPort>()) return;
        slider_->SetValue(0);
        Write(0);
        // The left end's label already says the sampling is off.
        value_->SetLabel("");
    });
    defaults_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        OptionPort* camera = Port<OptionPort>();
        if (!camera) return;
        int32_t level = 0;
        camera->QueryFeature("defCDS", &level);
        slider_->SetValue(level);
        Write(level);
        value_->SetLabel(wxString::Format("%d", level));
    });
}

void CCameraCdsDlg::Write(int32_t level) {
    Port<OptionPort>()->PutOption(ZENVOYCAM_OPTION_CDS, level);
}

void CCameraCdsDlg::InitControls() {
    low_->SetLabel(wxString::Format("%u (%s)", 0u, wxString::FromUTF8(lingo_string_utf8("ids_dis"))));
}

void CCameraCdsDlg::UpdateControls() {
    OptionPort* camera = Port<OptionPort>();
    int32_t level = 0;
    if (camera) {
        int32_t maximum = 0;
        camera->QueryFeature("maxCDS", &maximum);
        slider_->SetRange(0, maximum);
        high_->SetLabel(wxString::Format("%d", maximum));
    }
    const bool read = camera && camera->GetOption(ZENVOYCAM_OPTION_CDS, &level) >= 0;
    if (read) {
        slider_->SetValue(level);
        value_->SetLabel(wxString::Format("%d", level));
    } else if (State().captureHandle) {
        slider_->SetValue(0);
        value_->SetLabel("0");
    }
    for (wxWindow* control : {static_cast<wxWindow*>(slider_), static_cast<wxWindow*>(disable_),
                              static_cast<wxWindow*>(defaults_)})
        control->Enable(read);
}

const PaneGroupFactory pane_group::kCds{"ids_cds", MakePlainGroup<CCameraCdsDlg>};
