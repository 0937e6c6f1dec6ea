// LightSourceGroup.cpp - the lamp's slider, and the camera's notices or polling that it follows.
#include "camera/readout/LightSourceGroup.h"

#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "platform/orielnam/OrielnamParams.h"

CCameraLightSourceDlg::CCameraLightSourceDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context), poll_(this, kPollTimer) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    slider_ = new wxSlider(this, kLightSlider, 0, 0, 1);
    column->Add(slider_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);
    auto* labels = new wxBoxSizer(wxHORIZONTAL);
    labels->Add(new wxStaticText(this, kLightOff, "Off"), 0, wxLEFT, 4);
    labels->AddStretchSpacer();
    level_ = new wxStaticText(this, kLightLevel, "0", wxDefaultPosition, wxSize(FromDIP(40), -1),
                              wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    labels->Add(level_, 0, wxRIGHT, 8);
    labels->Add(new wxStaticText(this, kLightHigh, "High"), 0, wxRIGHT, 4);
    column->Add(labels, 0, wxEXPAND | wxBOTTOM, 4);
    SetSizer(column);
    slider_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnSlider(); });
    // The toolkit's last scroll notice may come after the release: only a held slider marks a drag.
    slider_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        if (const LightPort* lamp = Lamp(); lamp && lamp->LightFollow() == LightPort::Follow::kNotices)
            changing_ = true;
    });
    slider_->Bind(wxEVT_LEFT_UP, &CCameraLightSourceDlg::OnRelease, this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnPoll(); }, kPollTimer);
}

void CCameraLightSourceDlg::InitControls() {
    poll_.Start(kPollMilliseconds);
}

LightPort* CCameraLightSourceDlg::Lamp() const {
    return State().caps[CapSupportLightSource] ? Port<LightPort>() : nullptr;
}

bool CCameraLightSourceDlg::Follows(LightPort::Follow follow) const {
    const LightPort* lamp = Lamp();
    return lamp && lamp->LightFollow() == follow;
}

void CCameraLightSourceDlg::ShowLevel(int32_t level) {
    current_ = level;
    slider_->SetValue(level);
    level_->SetLabel(wxString::Format("%d", level));
}

void CCameraLightSourceDlg::UpdateControls() {
    changing_ = false;
    const LightPort* lamp = Lamp();
    const auto range = lamp ? lamp->LightRange() : std::nullopt;
    if (range) {
        slider_->SetRange(range->minimum, range->maximum);
        current_ = -1;
        if (const auto level = lamp->Light()) ShowLevel(*level);
    }
    slider_->Enable(range.has_value());
}

void CCameraLightSourceDlg::RefreshValues(bool) {
    if (!Follows(LightPort::Follow::kRefresh)) return;
    current_ = -1;
    if (const auto level = Lamp()->Light()) ShowLevel(*level);
}

void CCameraLightSourceDlg::OnSlider() {
    LightPort* lamp = Lamp();
    if (!lamp) return;
    current_ = slider_->GetValue();
    level_->SetLabel(wxString::Format("%d", current_));
    lamp->SetLight(current_);
}

void CCameraLightSourceDlg::OnRelease(wxMouseEvent& event) {
    event.Skip();
    changing_ = false;
    if (!Follows(LightPort::Follow::kNotices)) return;
    // The camera's own value once the user lets go, unless a new drag has begun meanwhile.
    if (const auto level = Lamp()->LightAfterDrag(); level && !changing_) ShowLevel(*level);
}

void CCameraLightSourceDlg::OnPoll() {
    if (!Follows(LightPort::Follow::kPoll) || !IsShown()) return;
    if (const auto level = Lamp()->Light(); level && *level != current_) ShowLevel(*level);
}

void CCameraLightSourceDlg::OnParaChanged(int para, int32_t value) {
    // The notice counts whatever the capability switches say.
    const LightPort* lamp = Port<LightPort>();
    if (para == static_cast<int>(kNetParaLight) && lamp &&
        lamp->LightFollow() == LightPort::Follow::kNotices && !changing_)
        ShowLevel(value);
}

const PaneGroupFactory pane_group::kLightSource{"ids_lightsource", MakePlainGroup<CCameraLightSourceDlg>};
