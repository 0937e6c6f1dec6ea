// AutofocusGroup.cpp - the autofocus group: modes, the mirrored focus slider, step buttons and the typed
// distance and step of a network camera's or a capture-engine device's focus motor, whose position is
// followed once a second while the device focuses by itself.
#include "camera/optics/AutofocusGroup.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "camera/optics/FocusButtons.h"
#include "camera/optics/FocusEntryDialogs.h"
#include "camera/optics/FocusStartLink.h"
#include "camera/optics/SliderSettled.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// Network cameras whose device flags carry a focus motor with a distance scale.
constexpr uint32_t kNetDistanceFocusFlag = 0x100;
// Capture-engine devices whose family word carries the autofocus bit.
constexpr uint32_t kEngineAutofocusBit = 0x40;
// The first poll comes half a second after the group starts, the next ones every second.
constexpr int kFirstFocusPollMilliseconds = 500;
constexpr int kFocusPollMilliseconds = 1000;
constexpr int kFirstRepeatMilliseconds = 1000;
// These numbers go to the device as they are and are compared with what it reports, so they must
// not be renumbered. Only kFocusAuto is told apart on reading; the other modes show as Manual.
enum AfMode : int32_t { kFocusManual = 0, kFocusAuto = 1, kFocusOnce = 2, kFocusConjugate = 3 };

wxString MillimetreText(int micrometres) {
    return wxString::Format("%.2fmm", static_cast<double>(micrometres) / kMicrometresPerMillimetre);
}

}  // namespace

// Builds and wires the controls without reading the device. The slider keeps a placeholder range
// of 0..1 until UpdateControls sets the real one.
CCameraAfDlg::CCameraAfDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context), poll_(this) {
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

    // Auto locks the manual controls, and afRunning_ lets PollEngine move the slider along with
    // the motor.
    auto_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        SendMode(kFocusAuto);
        afRunning_ = true;
        EnableFocusControls(false);
        AutoFocusStarted();
    });
    manual_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        SendMode(kFocusManual);
        afRunning_ = false;
        EnableFocusControls(true);
    });
    // Once leaves the radio buttons and the other controls as they are. Only an engine device is
    // polled, so afRunning_ is set only for one.
    once_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (IsEngine()) afRunning_ = true;
        SendMode(kFocusOnce);
        AutoFocusStarted();
    });
    // The calibration is shown as Manual with the controls usable, while the slider still follows
    // the motor. SetValue on a radio button raises no event, so the Manual handler does not run
    // and clear afRunning_.
    conjugate_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        SendMode(kFocusConjugate);
        afRunning_ = true;
        manual_->SetValue(true);
        EnableFocusControls(true);
    });
    // A slider moved by hand ends the following before the value is sent; otherwise a later poll
    // could move the slider under the user.
    BindSliderSettled(slider_, [this] {
        afRunning_ = false;
        ApplyFocusPosition(slider_->GetValue());
    });
    // The vertical slider has its smallest position at the top and the focus is mirrored on it, so
    // "+" lowers the position. With a range of 0..100, position 70 is focus 30, and one step up
    // gives position 69 and focus 31.
    up_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Step(-1); });
    down_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Step(1); });
    distance_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDistance(); });
    step_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStep(); });
    // The first tick comes from a one-shot timer, which is no longer running when its event
    // arrives; that is the moment to start the periodic one. Later ticks find it running and leave
    // it alone.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!poll_.IsRunning()) poll_.Start(kFocusPollMilliseconds);
        PollEngine();
    });
}

void CCameraAfDlg::InitControls() {
    up_->SetRepeatDelay(kFirstRepeatMilliseconds);
    down_->SetRepeatDelay(kFirstRepeatMilliseconds);
    distance_->SetLabel(wxString());
    step_->SetLabel(wxString());
    // The timer is started whatever the device is and keeps ticking; PollEngine decides at each
    // tick whether there is anything to follow.
    poll_.StartOnce(kFirstFocusPollMilliseconds);
}

// The handle is tested here, so code behind this check casts captureHandle without testing it
// again.
bool CCameraAfDlg::IsEngine() const {
    return State().kind == CameraEngine && State().captureHandle && (State().family & kEngineAutofocusBit);
}

bool CCameraAfDlg::Applies() const {
    return IsEngine() || (IsNetwork() && (State().netInfo.flags & kNetDistanceFocusFlag));
}

// The mode handlers call this without a check of their own, so support is tested here, and a
// device without the mode gets nothing.
void CCameraAfDlg::SendMode(int32_t mode) {
    if (IsEngine())
        framehub_put_his(static_cast<FramehubHandle>(State().captureHandle), kHisFocusMode, mode);
    else if (Applies() && ParaSupported(kNetParaFocusMode))
        PutPara(kNetParaFocusMode, mode);
}

// Anything that is not an engine device is taken for a network camera, so callers check
// FocusAvailable first.
void CCameraAfDlg::SendFocus(int32_t value) {
    if (IsEngine())
        framehub_put_his(static_cast<FramehubHandle>(State().captureHandle), kHisFocus, value);
    else
        PutPara(kNetParaFocus, value);
}

// Reads the motor only while afRunning_ is set. A failed read or an unchanged position leaves the
// slider and labels untouched.
void CCameraAfDlg::PollEngine() {
    if (!IsEngine() || !afRunning_) return;
    int32_t value = 0;
    if (framehub_get_his(static_cast<FramehubHandle>(State().captureHandle), kHisFocus, &value) < 0 ||
        FocusOfSlider() == value)
        return;
    slider_->SetValue(ranges_.maximum - value);
    ShowFocusPosition(value);
}

bool CCameraAfDlg::ReadEngine(int32_t* mode, int32_t* value) {
    const auto handle = static_cast<FramehubHandle>(State().captureHandle);
    int32_t minimum = 0, maximum = 0, defaultValue = 0;
    // Starting from fresh ranges keeps the limits of a previous device from surviving when one of
    // the range queries fails.
    ranges_ = FocusRanges{};
    if (framehub_range_his(handle, kHisFocusDistance, &minimum, &maximum, &defaultValue) >= 0) {
        ranges_.minDistance = minimum;
        ranges_.maxDistance = maximum;
    }
    if (framehub_range_his(handle, kHisFocus, &minimum, &maximum, &defaultValue) >= 0) {
        ranges_.minimum = minimum;
        ranges_.maximum = maximum;
    }
    *mode = kFocusManual;
    // The result is not checked: the mode preset to manual stands unless the call writes another.
    // Only the position read decides the return value.
    framehub_get_his(handle, kHisFocusMode, mode);
    return framehub_get_his(handle, kHisFocus, value) >= 0;
}

// Once is in the list, so it cannot be pressed while Auto is on. The mode controls are not, so the
// user can still leave Auto.
void CCameraAfDlg::EnableFocusControls(bool enable) {
    EnableItems({kAfSlider, kAfStepUp, kAfStepDown, kAfDistance, kAfStep, kAfOnce}, enable);
}

// Inverse of the mirroring used wherever the slider is set: position = maximum - focus, so focus =
// maximum - position.
int CCameraAfDlg::FocusOfSlider() const {
    return ranges_.maximum - slider_->GetValue();
}

void CCameraAfDlg::ShowFocusPosition(int value) {
    step_->SetLabel(wxString::Format("%d", value));
    // A device's distance is known only over a focus range of some width.
    if (Applies() && (!IsEngine() || ranges_.maximum > ranges_.minimum))
        distance_->SetLabel(FocusDistanceText(ranges_, value));
}

// Takes a slider position, not a focus value, and mirrors it before sending. The slider itself is
// not moved here; Step has to do that first.
void CCameraAfDlg::ApplyFocusPosition(int position) {
    if (!FocusAvailable()) return;
    const int value = ranges_.maximum - position;
    SendFocus(value);
    ShowFocusPosition(value);
}

// A step past either end of the slider is dropped, not clamped, so holding a button at the end
// sends nothing more.
void CCameraAfDlg::Step(int delta) {
    afRunning_ = false;
    if (!FocusAvailable()) return;
    const int position = slider_->GetValue() + delta;
    if (position < ranges_.minimum || position > ranges_.maximum) return;
    slider_->SetValue(position);
    ApplyFocusPosition(position);
}

// Timer events still arrive while a modal dialog is open, so the following is stopped before the
// slider is read as the starting value. It stays stopped when the dialog is cancelled.
void CCameraAfDlg::OnDistance() {
    afRunning_ = false;
    if (!FocusAvailable()) return;
    const int current = FocusDistanceOfStep(ranges_, FocusOfSlider());
    wxString text = distance_->GetLabel();
    // The label carries its unit, and the dialog is given the number alone.
    text.Replace("mm", wxString());
    CAf1Dlg dialog(this, ranges_.minDistance, ranges_.maxDistance, current, text);
    if (dialog.ShowModal() != wxID_OK || dialog.Distance() == current) return;
    // The distance label keeps the text from the dialog. ShowFocusPosition is not used below
    // because it would replace that text with the distance worked out from the step.
    distance_->SetLabel(dialog.Text());
    const int value = FocusStepOfDistance(ranges_, dialog.Distance());
    slider_->SetValue(ranges_.maximum - value);
    SendFocus(value);
    step_->SetLabel(wxString::Format("%d", value));
}

// Works like OnDistance but in motor steps, so the distance label can be worked out anew from the
// chosen step. Choosing the current step sends nothing.
void CCameraAfDlg::OnStep() {
    afRunning_ = false;
    if (!FocusAvailable()) return;
    const int current = FocusOfSlider();
    CAf2Dlg dialog(this, ranges_.maximum, ranges_.minimum, current);
    if (dialog.ShowModal() != wxID_OK || dialog.Value() == current) return;
    slider_->SetValue(ranges_.maximum - dialog.Value());
    SendFocus(dialog.Value());
    ShowFocusPosition(dialog.Value());
}

// Rebuilds the group from the device: ranges first, then mode, then position. The following is
// switched off at the start and comes back only for an engine device found in Auto.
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
    int32_t mode = kFocusManual, value = 0;
    bool valueRead = true;
    if (IsEngine()) {
        valueRead = ReadEngine(&mode, &value);
    } else {
        const NetCameraParam* focus = Para(kNetParaFocus);
        const NetCameraParam* distance = Para(kNetParaFocusDistance);
        ranges_ = FocusRanges{focus->minimum, focus->maximum, distance->minimum, distance->maximum};
        // The record's defaults are put in first, so they remain as mode and position if GetPara
        // writes nothing.
        mode = Para(kNetParaFocusMode)->defaultValue;
        GetPara(kNetParaFocusMode, &mode);
        value = focus->defaultValue;
        GetPara(kNetParaFocus, &value);
    }
    stepMinimum_->SetLabel(wxString::Format("%d", ranges_.minimum));
    stepMaximum_->SetLabel(wxString::Format("%d", ranges_.maximum));
    distanceMinimum_->SetLabel(MillimetreText(ranges_.minDistance));
    distanceMaximum_->SetLabel(MillimetreText(ranges_.maxDistance));
    // The range has to be set before the position, which would otherwise be judged by the limits
    // of the previous device.
    slider_->SetRange(ranges_.minimum, ranges_.maximum);
    const bool autoMode = mode == kFocusAuto;
    // A device in Auto focuses by itself: its position is followed.
    if (IsEngine() && autoMode) afRunning_ = true;
    EnableFocusControls(!autoMode);
    (autoMode ? auto_ : manual_)->SetValue(true);
    EnableItems({kAfConjugate, kAfAuto, kAfManual}, true);
    // Without a position the ranges and the mode are still shown, but the slider is not moved to a
    // made-up value of 0.
    if (!valueRead) {
        Layout();
        return;
    }
    slider_->SetValue(ranges_.maximum - value);
    ShowFocusPosition(value);
    Layout();
}

// A report equal to what the slider shows is ignored. Nothing is sent from here, so following a
// report cannot cause another change of focus.
void CCameraAfDlg::OnNetParaChanged(int para, int32_t value) {
    if (para != static_cast<int>(kNetParaFocus) || !FocusAvailable() || FocusOfSlider() == value) return;
    slider_->SetValue(ranges_.maximum - value);
    ShowFocusPosition(value);
}

const PaneGroupFactory pane_group::kAutofocus{"ids_af", MakePlainGroup<CCameraAfDlg>};
