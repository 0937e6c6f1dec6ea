// AutofocusZoomGroup.cpp - the autofocus-and-zoom group: the mirrored focus and zoom sliders, their step
// buttons and typed values, the modes, and a Reset that ends when the focus reaches its default; a
// capture-engine device's focus is followed once a second while it focuses by itself.
#include "camera/optics/AutofocusZoomGroup.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "camera/optics/FocusButtons.h"
#include "camera/optics/FocusEntryDialogs.h"
#include "camera/optics/FocusScale.h"
#include "camera/optics/FocusStartLink.h"
#include "camera/optics/SliderSettled.h"
#include "capture/CaptureFamilyFlags.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// Network cameras whose device flags carry a motorised zoom lens.
constexpr uint32_t kNetZoomFlag = 0x8000;
// Given to all four step buttons in InitControls.
constexpr int kZoomFirstRepeatMilliseconds = 1000;
// The first poll comes half a second after the group starts, the next ones every second.
constexpr int kFirstZoomPollMilliseconds = 500;
constexpr int kZoomPollMilliseconds = 1000;
// The numbers are sent to the device unchanged. The mode property is the one the autofocus group
// uses, but 3 is Reset here and the conjugate calibration there, so the two enums cannot be
// merged.
enum AfzMode : int32_t { kAfzModeManual = 0, kAfzModeAuto = 1, kAfzModeOnce = 2, kAfzModeReset = 3 };

}  // namespace

CCameraAfdmDlg::CCameraAfdmDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context), poll_(this) {
    const wxSize sliderSize(-1, FromDIP(120));
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    // Builds one column and hands its four controls back through the pointers, because zoom and
    // focus differ only in label, ids and members. Both calls must come before the Bind calls
    // below, which use those members.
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

    // ShowAutoState is called directly, as FollowZoomChange also needs it without a click.
    auto_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (!Applies()) return;
        SendMode(kAfzModeAuto);
        ShowAutoState();
    });
    // Here afRunning_ is cleared before the controls are released, so a poll does not move the
    // slider the user is about to take over.
    manual_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (!ModeAvailable()) return;
        afRunning_ = false;
        EnableFocusControls(true);
        SendMode(kAfzModeManual);
    });
    // Once and Reset have no member pointers, so their clicks are caught at the group by id;
    // button events travel up from the child window to its parent.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (IsEngine()) afRunning_ = true;
            SendMode(kAfzModeOnce);
            AutoFocusStarted();
        },
        kAfzOnce);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); }, kAfzReset);
    BindSliderSettled(focusSlider_, [this] {
        afRunning_ = false;
        ApplyFocusPosition(focusSlider_->GetValue());
    });
    // Unlike the focus slider, this one does not clear afRunning_: a zoom change puts the group
    // into Auto, where the focus is followed.
    BindSliderSettled(zoomSlider_, [this] { ApplyZoomPosition(zoomSlider_->GetValue()); });
    // Up is -1 because the top of a vertical slider is its smallest position and the focus is
    // mirrored: with a maximum of 100, moving from position 40 to 39 raises the focus from 60 to
    // 61.
    focusUp_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StepFocus(-1); });
    focusDown_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StepFocus(1); });
    zoomUp_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StepZoom(-1); });
    zoomDown_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StepZoom(1); });
    focusValue_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFocusValue(); });
    zoomValue_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnZoomValue(); });
    // Turns the one-shot first poll into a periodic one. After a Reset the timer is already
    // periodic and is left as it is.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!poll_.IsRunning()) poll_.Start(kZoomPollMilliseconds);
        PollEngine();
    });
}

void CCameraAfdmDlg::InitControls() {
    for (CRepeatButton* button : {focusUp_, focusDown_, zoomUp_, zoomDown_})
        button->SetRepeatDelay(kZoomFirstRepeatMilliseconds);
    focusValue_->SetLabel(wxString());
    zoomValue_->SetLabel(wxString());
    poll_.StartOnce(kFirstZoomPollMilliseconds);
}

// The family bit tested here is the one for zoom and focus together, not the autofocus bit that
// the autofocus group tests.
bool CCameraAfdmDlg::IsEngine() const {
    return State().kind == CameraEngine && State().captureHandle && (State().family & kFamilyZoomFocus);
}

bool CCameraAfdmDlg::Applies() const {
    return IsEngine() || (IsNetwork() && (State().netInfo.flags & kNetZoomFlag));
}

// Narrower than Applies for a network camera: the zoom flag alone is not enough, the focus mode
// parameter must be supported too.
bool CCameraAfdmDlg::ModeAvailable() const {
    return IsEngine() || (Applies() && ParaSupported(kNetParaFocusMode));
}

void CCameraAfdmDlg::SendMode(int32_t mode) {
    if (IsEngine())
        framehub_put_his(static_cast<FramehubHandle>(State().captureHandle), kHisFocusMode, mode);
    else if (ModeAvailable())
        PutPara(kNetParaFocusMode, mode);
}

// Has no check of its own: whatever is not an engine device is written as a network camera, so
// callers test Applies first. SendZoom relies on the same.
void CCameraAfdmDlg::SendFocus(int32_t value) {
    if (IsEngine())
        framehub_put_his(static_cast<FramehubHandle>(State().captureHandle), kHisFocus, value);
    else
        PutPara(kNetParaFocus, value);
}

void CCameraAfdmDlg::SendZoom(int32_t zoom) {
    if (IsEngine())
        framehub_put_his(static_cast<FramehubHandle>(State().captureHandle), kHisZoom, zoom);
    else
        PutPara(kNetParaZoom, zoom);
}

int CCameraAfdmDlg::FocusOfSlider() const {
    return focus_.maximum - focusSlider_->GetValue();
}

// ZoomSliderPosition is used in both directions, from slider to zoom here and from zoom to slider
// wherever the slider is set, so it must stay its own inverse.
int CCameraAfdmDlg::ZoomOfSlider() const {
    return ZoomSliderPosition(zoomSlider_->GetValue());
}

void CCameraAfdmDlg::ShowFocus(int value) {
    focusValue_->SetLabel(wxString::Format("%d", value));
}

void CCameraAfdmDlg::ShowZoom(int zoom) {
    zoomValue_->SetLabel(ZoomText(zoom));
}

// The zoom controls are left out on purpose of this list's use: they stay usable in Auto, and only
// Reset or a device that does not apply locks them.
void CCameraAfdmDlg::EnableFocusControls(bool enable) {
    EnableItems({kAfzFocusSlider, kAfzFocusUp, kAfzFocusDown, kAfzFocusValue, kAfzOnce}, enable);
}

void CCameraAfdmDlg::ShowAutoState() {
    afRunning_ = true;
    EnableFocusControls(false);
    AutoFocusStarted();
}

// Undoes the lock that OnReset put on the whole group. Only the controls and afRunning_ change; no
// mode is sent.
void CCameraAfdmDlg::SetManualMode() {
    manual_->SetValue(true);
    afRunning_ = false;
    EnableFocusControls(true);
    EnableItems({kAfzZoomSlider, kAfzZoomUp, kAfzZoomDown, kAfzZoomValue, kAfzReset, kAfzAuto, kAfzManual},
                true);
}

// Shows Auto after the user changes the zoom. SetValue raises no event, so the state is set by
// hand and no mode is sent. If Auto is already selected, nothing is started a second time.
void CCameraAfdmDlg::FollowZoomChange() {
    if (auto_->GetValue()) return;
    auto_->SetValue(true);
    ShowAutoState();
}

// The argument is a slider position; the device and the label get the mirrored focus value.
void CCameraAfdmDlg::ApplyFocusPosition(int position) {
    if (!Applies()) return;
    const int value = focus_.maximum - position;
    SendFocus(value);
    ShowFocus(value);
}

// The zoom is sent before the group turns to Auto, so the focus is followed from the new zoom
// onwards.
void CCameraAfdmDlg::ApplyZoomPosition(int position) {
    if (!Applies()) return;
    const int zoom = ZoomSliderPosition(position);
    SendZoom(zoom);
    ShowZoom(zoom);
    FollowZoomChange();
}

// Ends the following even when the step is then refused at the end of the range. A refused step
// sends nothing.
void CCameraAfdmDlg::StepFocus(int delta) {
    afRunning_ = false;
    if (!Applies()) return;
    const int position = focusSlider_->GetValue() + delta;
    if (position < focus_.minimum || position > focus_.maximum) return;
    focusSlider_->SetValue(position);
    ApplyFocusPosition(position);
}

// Sets the slider itself, since ApplyZoomPosition only converts, sends and shows the position it
// is given.
void CCameraAfdmDlg::StepZoom(int delta) {
    if (!Applies()) return;
    const int position = zoomSlider_->GetValue() + delta;
    if (position < zoom_.minimum || position > zoom_.maximum) return;
    zoomSlider_->SetValue(position);
    ApplyZoomPosition(position);
}

// Starts a reset that finishes later, in FollowFocus. The zoom is shown at its default at once,
// while the focus slider follows the motor. All controls stay locked until the focus reports its
// default or UpdateControls runs.
void CCameraAfdmDlg::OnReset() {
    if (!ModeAvailable()) return;
    SendMode(kAfzModeReset);
    zoomSlider_->SetValue(ZoomSliderPosition(zoom_.defaultValue));
    ShowZoom(zoom_.defaultValue);
    EnableFocusControls(false);
    EnableItems({kAfzAuto, kAfzManual, kAfzZoomSlider, kAfzZoomUp, kAfzZoomDown, kAfzZoomValue, kAfzReset},
                false);
    // Both flags are needed: afRunning_ lets PollEngine read an engine device, and resetPending_
    // makes FollowFocus look for the default value.
    afRunning_ = true;
    resetPending_ = true;
    // Restarting the timer gives the device a full second before the first reading after the
    // command.
    poll_.Start(kZoomPollMilliseconds);
}

// The following is stopped before the dialog opens, because timer events still arrive during a
// modal dialog and could move the slider away from the value it started with.
void CCameraAfdmDlg::OnFocusValue() {
    afRunning_ = false;
    if (!Applies()) return;
    const int current = FocusOfSlider();
    CAf2Dlg dialog(this, focus_.maximum, focus_.minimum, current);
    if (dialog.ShowModal() != wxID_OK || dialog.Value() == current) return;
    focusSlider_->SetValue(focus_.maximum - dialog.Value());
    SendFocus(dialog.Value());
    ShowFocus(dialog.Value());
}

// The dialog works in zoom values, so the result is converted only for the slider; the device and
// the label take it as it is. An unchanged value returns early and so does not switch to Auto.
void CCameraAfdmDlg::OnZoomValue() {
    if (!Applies()) return;
    const int current = ZoomOfSlider();
    CZoomDlg dialog(this, zoom_.maximum, zoom_.minimum, current);
    if (dialog.ShowModal() != wxID_OK || dialog.Value() == current) return;
    zoomSlider_->SetValue(ZoomSliderPosition(dialog.Value()));
    SendZoom(dialog.Value());
    ShowZoom(dialog.Value());
    FollowZoomChange();
}

// The default value matters as much as the limits: ReadCamera starts from it, and the end of a
// reset is recognised by it.
CCameraAfdmDlg::Range CCameraAfdmDlg::EngineRange(int32_t property) const {
    Range range;
    framehub_range_his(static_cast<FramehubHandle>(State().captureHandle), property, &range.minimum,
                       &range.maximum, &range.defaultValue);
    return range;
}

// Ranges are read first, because their defaults are the values that remain when a current value is
// not written. The results of the reads are not checked.
void CCameraAfdmDlg::ReadCamera(int32_t* mode, int32_t* focus, int32_t* zoom) {
    *mode = kAfzModeManual;
    if (IsEngine()) {
        const auto handle = static_cast<FramehubHandle>(State().captureHandle);
        focus_ = EngineRange(kHisFocus);
        zoom_ = EngineRange(kHisZoom);
        *focus = focus_.defaultValue;
        *zoom = zoom_.defaultValue;
        framehub_get_his(handle, kHisFocusMode, mode);
        framehub_get_his(handle, kHisFocus, focus);
        framehub_get_his(handle, kHisZoom, zoom);
        return;
    }
    const NetCameraParam* focusRecord = Para(kNetParaFocus);
    const NetCameraParam* zoomRecord = Para(kNetParaZoom);
    focus_ = Range{focusRecord->minimum, focusRecord->maximum, focusRecord->defaultValue};
    zoom_ = Range{zoomRecord->minimum, zoomRecord->maximum, zoomRecord->defaultValue};
    *focus = focus_.defaultValue;
    *zoom = zoom_.defaultValue;
    GetPara(kNetParaFocusMode, mode);
    GetPara(kNetParaFocus, focus);
    GetPara(kNetParaZoom, zoom);
}

// Also drops a pending reset, so a focus report that comes later cannot switch the refreshed group
// to Manual.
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
    int32_t mode = kAfzModeManual, value = 0, zoomValue = 0;
    ReadCamera(&mode, &value, &zoomValue);
    // The ranges must be in place before the positions are set further down, as the sliders may
    // still hold the limits of another device.
    focusSlider_->SetRange(focus_.minimum, focus_.maximum);
    zoomSlider_->SetRange(zoom_.minimum, zoom_.maximum);
    const bool autoMode = mode == kAfzModeAuto;
    // A device in Auto focuses by itself: its position is followed.
    if (IsEngine() && autoMode) afRunning_ = true;
    // The focus controls follow the mode, while the list below is enabled in either mode, which
    // also lifts a lock left by a reset.
    EnableFocusControls(!autoMode);
    (autoMode ? auto_ : manual_)->SetValue(true);
    EnableItems({kAfzReset, kAfzAuto, kAfzManual, kAfzZoomSlider, kAfzZoomUp, kAfzZoomDown, kAfzZoomValue},
                true);
    focusSlider_->SetValue(focus_.maximum - value);
    ShowFocus(value);
    zoomSlider_->SetValue(ZoomSliderPosition(zoomValue));
    ShowZoom(zoomValue);
    Layout();
}

// Shared by the engine poll and the network reports, so a reset ends in the same way for both
// kinds of device.
void CCameraAfdmDlg::FollowFocus(int32_t value) {
    if (FocusOfSlider() != value) {
        focusSlider_->SetValue(focus_.maximum - value);
        ShowFocus(value);
    }
    // Tested apart from the slider update: if the slider already shows the default, the value
    // brings no change, yet the reset must still end. With a default of 50, the first reading of
    // 50 unlocks the controls.
    if (resetPending_ && value == focus_.defaultValue) {
        resetPending_ = false;
        SetManualMode();
    }
}

// An unchanged value is passed on as well, since it may be the one that ends a reset.
void CCameraAfdmDlg::PollEngine() {
    if (!IsEngine() || !afRunning_) return;
    int32_t value = 0;
    if (framehub_get_his(static_cast<FramehubHandle>(State().captureHandle), kHisFocus, &value) < 0) return;
    FollowFocus(value);
}

// Each focus report goes to FollowFocus, even an unchanged one, for the sake of a pending reset. A
// reported zoom only moves the slider and label; it does not switch to Auto as a change by the
// user does.
void CCameraAfdmDlg::OnNetParaChanged(int para, int32_t value) {
    if (!IsNetwork() || !Applies()) return;
    if (para == static_cast<int>(kNetParaFocus)) {
        FollowFocus(value);
    } else if (para == static_cast<int>(kNetParaZoom) && ZoomOfSlider() != value) {
        zoomSlider_->SetValue(ZoomSliderPosition(value));
        ShowZoom(value);
    }
}

// Carries the same "ids_af" string as pane_group::kAutofocus, so the string alone does not tell
// the two factories apart.
const PaneGroupFactory pane_group::kZoomFocus{"ids_af", MakePlainGroup<CCameraAfdmDlg>};
