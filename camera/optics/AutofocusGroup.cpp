// AutofocusGroup.cpp - the autofocus group: modes, the mirrored focus slider, step buttons and the typed
// distance and step of a network camera's focus motor.
#include "camera/optics/AutofocusGroup.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "camera/optics/FocusButtons.h"
#include "camera/optics/FocusEntryDialogs.h"

namespace {

// Network cameras whose device flags carry a focus motor with a distance scale.
constexpr uint32_t kNetDistanceFocusFlag = 0x100;
constexpr int kFirstRepeatMilliseconds = 1000;
enum AfMode : int32_t { kFocusManual = 0, kFocusAuto = 1, kFocusOnce = 2, kFocusConjugate = 3 };

wxString MillimetreText(int micrometres) {
    return wxString::Format("%.2fmm", static_cast<double>(micrometres) / kMicrometresPerMillimetre);
}

}  // namespace

CCameraAfDlg::CCameraAfDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto_ = new wxRadioButton(this, kAfAuto, "Auto", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    manual_ = new wxRadioButton(this, kAfManual, "Manual");
    once_ = new wxButton(this, kAfOnce, "Once");
    conjugate_ = new wxButton(this, kAfConjugate, "Conjugate Calibration");
    for (wxWindow* control : {static_cast<wxWindow*>(auto_), static_cast<wxWindow*>(manual_),
                              static_cast<wxWindow*>(once_), static_cast<wxWindow*>(conjugate_)})
        left->Add(control, 0, wxEXPAND | wxALL, 2);
    left->Add(new wxStaticText(this, kAfMount, "C-Mount 0mm"), 0, wxALL, 2);
    columns->Add(left, 1, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    up_ = new CRepeatButton(this, kAfStepUp, "+");
    down_ = new CRepeatButton(this, kAfStepDown, "-");
    slider_ =
        new wxSlider(this, kAfSlider, 0, 0, 1, wxDefaultPosition, wxSize(-1, FromDIP(120)), wxSL_VERTICAL);
    stepMaximum_ = new wxStaticText(this, kAfStepMaximum, "0");
    stepMinimum_ = new wxStaticText(this, kAfStepMinimum, "0");
    distanceMaximum_ = new wxStaticText(this, kAfDistanceMaximum, "mm");
    distanceMinimum_ = new wxStaticText(this, kAfDistanceMinimum, "mm");
    distance_ = new CAfButton(this, kAfDistance, wxBU_RIGHT);
    step_ = new CAfButton(this, kAfStep, wxBU_LEFT);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(distanceMaximum_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    top->Add(up_, 0);
    top->Add(stepMaximum_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(distance_, 1, wxALIGN_CENTER_VERTICAL);
    middle->Add(slider_, 0, wxEXPAND);
    middle->Add(step_, 1, wxALIGN_CENTER_VERTICAL);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(distanceMinimum_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    bottom->Add(down_, 0);
    bottom->Add(stepMinimum_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    right->Add(top, 0, wxALIGN_CENTER_HORIZONTAL);
    right->Add(middle, 1, wxEXPAND);
    right->Add(bottom, 0, wxALIGN_CENTER_HORIZONTAL);
    columns->Add(right, 1, wxEXPAND);
    SetSizer(columns);

    auto_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        SendMode(kFocusAuto);
        afRunning_ = true;
        EnableFocusControls(false);
    });
    manual_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        SendMode(kFocusManual);
        afRunning_ = false;
        EnableFocusControls(true);
    });
    once_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SendMode(kFocusOnce); });
    conjugate_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        SendMode(kFocusConjugate);
        afRunning_ = true;
        manual_->SetValue(true);
        EnableFocusControls(true);
    });
    slider_->Bind(wxEVT_SCROLL_THUMBRELEASE, [this](wxScrollEvent&) {
        afRunning_ = false;
        ApplyFocusPosition(slider_->GetValue());
    });
    up_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Step(-1); });
    down_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Step(1); });
    distance_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDistance(); });
    step_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStep(); });
}

void CCameraAfDlg::InitControls() {
    up_->SetRepeatDelay(kFirstRepeatMilliseconds);
    down_->SetRepeatDelay(kFirstRepeatMilliseconds);
    distance_->SetLabel(wxString());
    step_->SetLabel(wxString());
}

bool CCameraAfDlg::Applies() const {
    return IsNetwork() && (State().netInfo.flags & kNetDistanceFocusFlag);
}

void CCameraAfDlg::SendMode(int32_t mode) {
    if (Applies() && ParaSupported(kModePara)) PutPara(kModePara, mode);
}

void CCameraAfDlg::EnableFocusControls(bool enable) {
    EnableItems({kAfSlider, kAfStepUp, kAfStepDown, kAfDistance, kAfStep, kAfOnce}, enable);
}

int CCameraAfDlg::FocusOfSlider() const {
    return ranges_.maximum - slider_->GetValue();
}

void CCameraAfDlg::ShowFocusPosition(int value) {
    step_->SetLabel(wxString::Format("%d", value));
    if (Applies()) distance_->SetLabel(FocusDistanceText(ranges_, value));
}

void CCameraAfDlg::ApplyFocusPosition(int position) {
    if (!FocusAvailable()) return;
    const int value = ranges_.maximum - position;
    PutPara(kFocusPara, value);
    ShowFocusPosition(value);
}

void CCameraAfDlg::Step(int delta) {
    afRunning_ = false;
    if (!FocusAvailable()) return;
    const int position = slider_->GetValue() + delta;
    if (position < ranges_.minimum || position > ranges_.maximum) return;
    slider_->SetValue(position);
    ApplyFocusPosition(position);
}

void CCameraAfDlg::OnDistance() {
    afRunning_ = false;
    if (!FocusAvailable()) return;
    const int current = FocusDistanceOfStep(ranges_, FocusOfSlider());
    wxString text = distance_->GetLabel();
    text.Replace("mm", wxString());
    CAf1Dlg dialog(this, ranges_.minDistance, ranges_.maxDistance, current, text);
    if (dialog.ShowModal() != wxID_OK || dialog.Distance() == current) return;
    distance_->SetLabel(dialog.Text());
    const int value = FocusStepOfDistance(ranges_, dialog.Distance());
    slider_->SetValue(ranges_.maximum - value);
    PutPara(kFocusPara, value);
    step_->SetLabel(wxString::Format("%d", value));
}

void CCameraAfDlg::OnStep() {
    afRunning_ = false;
    if (!FocusAvailable()) return;
    const int current = FocusOfSlider();
    CAf2Dlg dialog(this, ranges_.maximum, ranges_.minimum, current);
    if (dialog.ShowModal() != wxID_OK || dialog.Value() == current) return;
    slider_->SetValue(ranges_.maximum - dialog.Value());
    PutPara(kFocusPara, dialog.Value());
    ShowFocusPosition(dialog.Value());
}

void CCameraAfDlg::UpdateControls() {
    afRunning_ = false;
    if (!Applies()) {
        distance_->SetLabel(wxString());
        step_->SetLabel(wxString());
        distanceMaximum_->SetLabel("mm");
        distanceMinimum_->SetLabel("mm");
        stepMaximum_->SetLabel("0");
        stepMinimum_->SetLabel("0");
        EnableFocusControls(false);
        EnableItems({kAfConjugate, kAfAuto, kAfManual}, false);
        return;
    }
    const NetCameraParam* focus = Para(kFocusPara);
    const NetCameraParam* distance = Para(kDistancePara);
    ranges_ = FocusRanges{focus->minimum, focus->maximum, distance->minimum, distance->maximum};
    stepMinimum_->SetLabel(wxString::Format("%d", ranges_.minimum));
    stepMaximum_->SetLabel(wxString::Format("%d", ranges_.maximum));
    distanceMinimum_->SetLabel(MillimetreText(ranges_.minDistance));
    distanceMaximum_->SetLabel(MillimetreText(ranges_.maxDistance));
    slider_->SetRange(ranges_.minimum, ranges_.maximum);
    int32_t mode = Para(kModePara)->defaultValue;
    GetPara(kModePara, &mode);
    const bool autoMode = mode == kFocusAuto;
    EnableFocusControls(!autoMode);
    (autoMode ? auto_ : manual_)->SetValue(true);
    EnableItems({kAfConjugate, kAfAuto, kAfManual}, true);
    int32_t value = focus->defaultValue;
    GetPara(kFocusPara, &value);
    slider_->SetValue(ranges_.maximum - value);
    ShowFocusPosition(value);
    Layout();
}

void CCameraAfDlg::OnNetParaChanged(int para, int32_t value) {
    if (para != static_cast<int>(kFocusPara) || !FocusAvailable() || FocusOfSlider() == value) return;
    slider_->SetValue(ranges_.maximum - value);
    ShowFocusPosition(value);
}
