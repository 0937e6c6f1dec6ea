// AutofocusZoomGroup.cpp - the autofocus-and-zoom group: the mirrored focus and zoom sliders, their step
// buttons and typed values, the modes, and a Reset that ends when the focus reaches its default.
#include "camera/optics/AutofocusZoomGroup.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "camera/optics/FocusButtons.h"
#include "camera/optics/FocusEntryDialogs.h"
#include "camera/optics/FocusScale.h"

namespace {

// Network cameras whose device flags carry a motorised zoom lens.
constexpr uint32_t kNetZoomFlag = 0x8000;
constexpr int kZoomFirstRepeatMilliseconds = 1000;
enum AfzMode : int32_t { kAfzModeManual = 0, kAfzModeAuto = 1, kAfzModeOnce = 2, kAfzModeReset = 3 };

}  // namespace

CCameraAfdmDlg::CCameraAfdmDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    const wxSize sliderSize(-1, FromDIP(120));
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto column = [&](const char* label, int sliderId, int upId, int downId, int valueId, wxSlider** slider,
                      CRepeatButton** up, CRepeatButton** down, CAfButton** value) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_HORIZONTAL);
        *up = new CRepeatButton(this, upId, "+");
        *slider = new wxSlider(this, sliderId, 0, 0, 1, wxDefaultPosition, sliderSize, wxSL_VERTICAL);
        *down = new CRepeatButton(this, downId, "-");
        *value = new CAfButton(this, valueId, 0);
        sizer->Add(*up, 0, wxALIGN_CENTER_HORIZONTAL);
        sizer->Add(*slider, 1, wxALIGN_CENTER_HORIZONTAL);
        sizer->Add(*down, 0, wxALIGN_CENTER_HORIZONTAL);
        sizer->Add(*value, 0, wxEXPAND);
        columns->Add(sizer, 1, wxEXPAND | wxALL, 2);
    };
    column("Zoom", kAfzZoomSlider, kAfzZoomUp, kAfzZoomDown, kAfzZoomValue, &zoomSlider_, &zoomUp_,
           &zoomDown_, &zoomValue_);
    column("Focus", kAfzFocusSlider, kAfzFocusUp, kAfzFocusDown, kAfzFocusValue, &focusSlider_, &focusUp_,
           &focusDown_, &focusValue_);
    auto* modes = new wxBoxSizer(wxVERTICAL);
    auto_ = new wxRadioButton(this, kAfzAuto, "Auto", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    manual_ = new wxRadioButton(this, kAfzManual, "Manual");
    modes->Add(auto_, 0, wxALL, 2);
    modes->Add(manual_, 0, wxALL, 2);
    modes->Add(new wxButton(this, kAfzOnce, "Once"), 0, wxEXPAND | wxALL, 2);
    modes->Add(new wxButton(this, kAfzReset, "Reset"), 0, wxEXPAND | wxALL, 2);
    columns->Add(modes, 1, wxEXPAND);
    SetSizer(columns);

    auto_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (!Applies()) return;
        SendMode(kAfzModeAuto);
        ShowAutoState();
    });
    manual_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (!Applies() || !ParaSupported(kModePara)) return;
        afRunning_ = false;
        EnableFocusControls(true);
        SendMode(kAfzModeManual);
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { SendMode(kAfzModeOnce); }, kAfzOnce);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); }, kAfzReset);
    focusSlider_->Bind(wxEVT_SCROLL_THUMBRELEASE, [this](wxScrollEvent&) {
        afRunning_ = false;
        ApplyFocusPosition(focusSlider_->GetValue());
    });
    zoomSlider_->Bind(wxEVT_SCROLL_THUMBRELEASE,
                      [this](wxScrollEvent&) { ApplyZoomPosition(zoomSlider_->GetValue()); });
    focusUp_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StepFocus(-1); });
    focusDown_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StepFocus(1); });
    zoomUp_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StepZoom(-1); });
    zoomDown_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StepZoom(1); });
    focusValue_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFocusValue(); });
    zoomValue_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnZoomValue(); });
}

void CCameraAfdmDlg::InitControls() {
    for (CRepeatButton* button : {focusUp_, focusDown_, zoomUp_, zoomDown_})
        button->SetRepeatDelay(kZoomFirstRepeatMilliseconds);
    focusValue_->SetLabel(wxString());
    zoomValue_->SetLabel(wxString());
}

bool CCameraAfdmDlg::Applies() const {
    return IsNetwork() && (State().netInfo.flags & kNetZoomFlag);
}

void CCameraAfdmDlg::SendMode(int32_t mode) {
    if (Applies() && ParaSupported(kModePara)) PutPara(kModePara, mode);
}

int CCameraAfdmDlg::FocusOfSlider() const {
    return focus_.maximum - focusSlider_->GetValue();
}

int CCameraAfdmDlg::ZoomOfSlider() const {
    return ZoomSliderPosition(zoomSlider_->GetValue());
}

void CCameraAfdmDlg::ShowFocus(int value) {
    focusValue_->SetLabel(wxString::Format("%d", value));
}

void CCameraAfdmDlg::ShowZoom(int zoom) {
    zoomValue_->SetLabel(ZoomText(zoom));
}

void CCameraAfdmDlg::EnableFocusControls(bool enable) {
    EnableItems({kAfzFocusSlider, kAfzFocusUp, kAfzFocusDown, kAfzFocusValue, kAfzOnce}, enable);
}

void CCameraAfdmDlg::ShowAutoState() {
    afRunning_ = true;
    EnableFocusControls(false);
}

void CCameraAfdmDlg::SetManualMode() {
    manual_->SetValue(true);
    afRunning_ = false;
    EnableFocusControls(true);
    EnableItems({kAfzZoomSlider, kAfzZoomUp, kAfzZoomDown, kAfzZoomValue, kAfzReset, kAfzAuto, kAfzManual},
                true);
}

void CCameraAfdmDlg::FollowZoomChange() {
    if (auto_->GetValue()) return;
    auto_->SetValue(true);
    ShowAutoState();
}

void CCameraAfdmDlg::ApplyFocusPosition(int position) {
    if (!Applies()) return;
    const int value = focus_.maximum - position;
    PutPara(kFocusPara, value);
    ShowFocus(value);
}

void CCameraAfdmDlg::ApplyZoomPosition(int position) {
    if (!Applies()) return;
    const int zoom = ZoomSliderPosition(position);
    PutPara(kZoomPara, zoom);
    ShowZoom(zoom);
    FollowZoomChange();
}

void CCameraAfdmDlg::StepFocus(int delta) {
    afRunning_ = false;
    if (!Applies()) return;
    const int position = focusSlider_->GetValue() + delta;
    if (position < focus_.minimum || position > focus_.maximum) return;
    focusSlider_->SetValue(position);
    ApplyFocusPosition(position);
}

void CCameraAfdmDlg::StepZoom(int delta) {
    if (!Applies()) return;
    const int position = zoomSlider_->GetValue() + delta;
    if (position < zoom_.minimum || position > zoom_.maximum) return;
    zoomSlider_->SetValue(position);
    ApplyZoomPosition(position);
}

void CCameraAfdmDlg::OnReset() {
    if (!Applies() || !ParaSupported(kModePara)) return;
    PutPara(kModePara, kAfzModeReset);
    zoomSlider_->SetValue(ZoomSliderPosition(zoom_.defaultValue));
    ShowZoom(zoom_.defaultValue);
    EnableFocusControls(false);
    EnableItems({kAfzAuto, kAfzManual, kAfzZoomSlider, kAfzZoomUp, kAfzZoomDown, kAfzZoomValue, kAfzReset},
                false);
    afRunning_ = true;
    resetPending_ = true;
}

void CCameraAfdmDlg::OnFocusValue() {
    afRunning_ = false;
    if (!Applies()) return;
    const int current = FocusOfSlider();
    CAf2Dlg dialog(this, focus_.maximum, focus_.minimum, current);
    if (dialog.ShowModal() != wxID_OK || dialog.Value() == current) return;
    focusSlider_->SetValue(focus_.maximum - dialog.Value());
    PutPara(kFocusPara, dialog.Value());
    ShowFocus(dialog.Value());
}

void CCameraAfdmDlg::OnZoomValue() {
    if (!Applies()) return;
    const int current = ZoomOfSlider();
    CZoomDlg dialog(this, zoom_.maximum, zoom_.minimum, current);
    if (dialog.ShowModal() != wxID_OK || dialog.Value() == current) return;
    zoomSlider_->SetValue(ZoomSliderPosition(dialog.Value()));
    PutPara(kZoomPara, dialog.Value());
    ShowZoom(dialog.Value());
    FollowZoomChange();
}

void CCameraAfdmDlg::UpdateControls() {
    afRunning_ = false;
    resetPending_ = false;
    if (!Applies()) {
        EnableFocusControls(false);
        EnableItems(
            {kAfzZoomSlider, kAfzZoomUp, kAfzZoomDown, kAfzZoomValue, kAfzReset, kAfzAuto, kAfzManual},
            false);
        return;
    }
    const NetCameraParam* focus = Para(kFocusPara);
    const NetCameraParam* zoom = Para(kZoomPara);
    focus_ = Range{focus->minimum, focus->maximum, focus->defaultValue};
    zoom_ = Range{zoom->minimum, zoom->maximum, zoom->defaultValue};
    focusSlider_->SetRange(focus_.minimum, focus_.maximum);
    zoomSlider_->SetRange(zoom_.minimum, zoom_.maximum);
    int32_t mode = kAfzModeManual;
    GetPara(kModePara, &mode);
    const bool autoMode = mode == kAfzModeAuto;
    EnableFocusControls(!autoMode);
    (autoMode ? auto_ : manual_)->SetValue(true);
    EnableItems({kAfzReset, kAfzAuto, kAfzManual, kAfzZoomSlider, kAfzZoomUp, kAfzZoomDown, kAfzZoomValue},
                true);
    int32_t value = focus_.defaultValue;
    GetPara(kFocusPara, &value);
    focusSlider_->SetValue(focus_.maximum - value);
    ShowFocus(value);
    int32_t zoomValue = zoom_.defaultValue;
    GetPara(kZoomPara, &zoomValue);
    zoomSlider_->SetValue(ZoomSliderPosition(zoomValue));
    ShowZoom(zoomValue);
    Layout();
}

void CCameraAfdmDlg::OnNetParaChanged(int para, int32_t value) {
    if (!Applies()) return;
    if (para == static_cast<int>(kFocusPara)) {
        if (FocusOfSlider() != value) {
            focusSlider_->SetValue(focus_.maximum - value);
            ShowFocus(value);
        }
        if (resetPending_ && value == focus_.defaultValue) {
            resetPending_ = false;
            SetManualMode();
        }
    } else if (para == static_cast<int>(kZoomPara) && ZoomOfSlider() != value) {
        zoomSlider_->SetValue(ZoomSliderPosition(value));
        ShowZoom(value);
    }
}
