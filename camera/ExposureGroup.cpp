// ExposureGroup.cpp - the exposure and gain group of driver and network cameras.
#include "camera/ExposureGroup.h"

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <cmath>

#include "camera/AeOptionDlg.h"
#include "camera/CameraPane.h"
#include "camera/ExposureCountdownLink.h"
#include "camera/ExposureDialogs.h"
#include "camera/ExposureScale.h"
#include "camera/LiveAreaState.h"
#include "camera/RunModeFlags.h"
#include "files/SettingsStore.h"
#include "platform/lingo/Lingo.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// Sent by OnDefaults to driver cameras only. A network camera gets the default of its own
// parameter, and this number is then merely shown if it has neither target parameter. It must stay
// within the 16 to 220 of the target slider.
constexpr uint16_t kDefaultExposureTarget = 120;

wxString GroupLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

wxString LabelOf(const char* key) {
    return wxString::Format("%s:", GroupLingo(key));
}

// The driver's exposure callback: runs on a driver thread and only queues the refresh.
void ExposureChangedCallback(void* context) {
    // The context is the Token() value that UpdateControls registered, cast to a pointer, so it
    // must never be dereferenced here. Widgets belong to the GUI thread, hence the queued call.
    // Kind 0 makes OnRefresh read the target as well as time and gain.
    QueueGroupCall(
        reinterpret_cast<uintptr_t>(context),
        [](CCameraBaseDlg& group, intptr_t) { static_cast<CCameraExposureBaseDlg&>(group).OnRefresh(0); }, 0);
}

}  // namespace

CExposureButton::CExposureButton(wxWindow* parent, int id)
    : wxButton(parent, id, "0", wxDefaultPosition, wxDefaultSize,
               wxBU_RIGHT | wxBU_EXACTFIT | wxBORDER_NONE) {
    // Both hover handlers swap only the border bits and keep the other style flags, such as the
    // right alignment. Skip() passes the event on, so the button's normal mouse handling still
    // runs.
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
        hovered_ = true;
        SetWindowStyleFlag((GetWindowStyleFlag() & ~wxBORDER_MASK) | wxBORDER_DEFAULT);
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        hovered_ = false;
        SetWindowStyleFlag((GetWindowStyleFlag() & ~wxBORDER_MASK) | wxBORDER_NONE);
        Refresh();
        event.Skip();
    });
}

// The minimum width only grows: if the minimum is 90 and the new text needs 110, the minimum
// becomes 110 and the parent is laid out again. A later text needing 80 leaves it at 110.
// InvalidateBestSize has to come before GetBestSize, which could otherwise return the cached size
// of the old text. An unchanged label returns early, which keeps frequent refreshes cheap.
void CExposureButton::SetLabel(const wxString& label) {
    if (label == GetLabel()) return;
    wxButton::SetLabel(label);
    InvalidateBestSize();
    const wxSize best = GetBestSize();
    if (best.x <= GetMinSize().x) return;
    SetMinSize(wxSize(best.x, -1));
    GetParent()->Layout();
}

namespace {

int gainDisplayDefault = 0;

}  // namespace

int GainDisplayDefault() {
    return gainDisplayDefault;
}

// Changes only the fallback used by later ShowGain calls. A gain already on screen keeps its old
// form until it is shown again, for example through RefreshGainText.
void SetGainDisplayDefault(int mode) {
    gainDisplayDefault = mode;
}

// The gain is shown relative to unity, the value that counts as a gain of one. With gain 350 and
// unity 300 the multiple form gives "1.17" and the percent form "116%", because the integer
// division drops the remainder. An unknown display mode falls back to percent. A unity of zero
// would divide by zero, so the raw number is shown instead.
std::string FormatGainText(uint16_t gain, uint16_t unity, int displayMode) {
    if (unity == 0)
        return displayMode == kGainDisplayMultiple || displayMode == kGainDisplayDecibel
                   ? std::to_string(gain)
                   : std::to_string(gain) + "%";
    char text[32];
    if (displayMode == kGainDisplayMultiple)
        std::snprintf(text, sizeof text, "%.2f", double(gain) / unity);
    else if (displayMode == kGainDisplayDecibel)
        std::snprintf(text, sizeof text, "%.2fdB", 10.0 * std::log10(double(gain) / unity));
    else
        std::snprintf(text, sizeof text, "%u%%", unsigned(gain) * 100u / unity);
    return text;
}

// With auto exposure off both controls are free whatever the policy. With it on, policy 2 frees
// the exposure time, policy 0 frees the gain, and other values free neither.
AePolicyFreedom AePolicyLeavesManual(bool autoExposure, int policy) {
    return {!autoExposure || policy == 2, !autoExposure || policy == 0};
}

// Stitching is tested first, so with both bits set only the "Stitch" section counts. Without
// either bit the answer is false and the store is not read. A null store behaves like a store
// without the entry: the default of 1 disables auto exposure.
bool IsAeDisabledByRunMode(uint32_t runMode, const SettingsStore* store) {
    const char* section = (runMode & kRunStitching) ? "Stitch" : (runMode & kRunLiveEdf) ? "Edf" : nullptr;
    if (!section) return false;
    return (store ? store->GetInt(section, "DisableAutoExpo", 1) : 1) != 0;
}

CCameraExposureBaseDlg::CCameraExposureBaseDlg(wxWindow* parent, const CameraGroupContext& context,
                                               bool withOptions)
    : CCameraBaseDlg(parent, context), withOptions_(withOptions) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    autoBox_ = new wxCheckBox(this, kAutoExposureBox, "Auto Exposure");
    column->Add(autoBox_, 0, wxALL, 2);
    targetLabel_ = new wxStaticText(this, kTargetLabel, "Exposure Target:");
    column->Add(targetLabel_, 0, wxLEFT | wxTOP, 2);
    auto* targetRow = new wxBoxSizer(wxHORIZONTAL);
    target_ = new wxSlider(this, kTargetSlider, 120, 16, 220);
    targetValue_ =
        new wxStaticText(this, kTargetValue, "0", wxDefaultPosition, wxSize(40, -1), wxALIGN_RIGHT);
    targetRow->Add(target_, 1, wxEXPAND);
    targetRow->Add(targetValue_, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(targetRow, 0, wxEXPAND | wxALL, 2);
    // The range 0 to 1 is only a placeholder, since no camera limits are known yet; LoadRanges
    // sets the real one. The button's minimum width of 90 is the floor from which
    // CExposureButton::SetLabel grows.
    auto addValueRow = [&](int sliderId, int buttonId, wxSlider** slider, CExposureButton** button) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        *slider = new wxSlider(this, sliderId, 0, 0, 1);
        *button = new CExposureButton(this, buttonId);
        (*button)->SetMinSize(wxSize(90, -1));
        row->Add(*slider, 1, wxEXPAND);
        row->Add(*button, 0, wxALIGN_CENTER_VERTICAL);
        column->Add(row, 0, wxEXPAND | wxALL, 2);
    };
    addValueRow(kExposureSlider, kExposureButton, &exposureSlider_, &exposureButton_);
    addValueRow(kGainSlider, kGainButton, &gainSlider_, &gainButton_);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (withOptions_) buttons->Add(new wxButton(this, kExposureOptions, "Options..."), 1, wxRIGHT, 2);
    buttons->Add(new wxButton(this, kExposureDefaults, "Defaults"), 1);
    column->Add(buttons, 0, wxEXPAND | wxALL, 2);
    SetSizer(column);

    autoBox_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAutoExposure(); });
    // Slider events are command events and travel up to this panel, so one handler serves all
    // three sliders and tells them apart by id. The release handler works the same way and ends
    // what OnSlider started.
    Bind(wxEVT_SLIDER, &CCameraExposureBaseDlg::OnSlider, this);
    Bind(wxEVT_SCROLL_THUMBRELEASE, &CCameraExposureBaseDlg::OnSliderRelease, this);
    Bind(wxEVT_BUTTON, &CCameraExposureBaseDlg::OnExposureButton, this, kExposureButton);
    Bind(wxEVT_BUTTON, &CCameraExposureBaseDlg::OnGainButton, this, kGainButton);
    Bind(wxEVT_BUTTON, &CCameraExposureBaseDlg::OnDefaults, this, kExposureDefaults);
    Bind(wxEVT_BUTTON, &CCameraExposureBaseDlg::OnOptions, this, kExposureOptions);
}

void CCameraExposureBaseDlg::InitTexts() {
    autoBox_->SetLabel(GroupLingo("ids_autoexposure"));
    targetLabel_->SetLabel(LabelOf("ids_expta"));
    // The buttons have no member pointers and are looked up by id. The Options button exists only
    // if the group was built with options, so the lookup may give null.
    if (wxWindow* defaults = FindWindow(kExposureDefaults)) defaults->SetLabel(GroupLingo("ids_defaults"));
    if (wxWindow* options = FindWindow(kExposureOptions)) options->SetLabel(GroupLingo("ids_options"));
}

void CCameraExposureBaseDlg::InitControls() {
    target_->SetRange(16, 220);
}

// Detaches the driver callback first, so that no refresh is queued from it before UpdateControls
// has set up the controls and registered it again.
void CCameraExposureBaseDlg::OnCameraOpened() {
    if (ICam* camera = DriverCamera()) camera->put_ExpoCallback(nullptr, nullptr);
}

// Brings the group into line with the camera now open. manualAllowed_ is decided before
// LoadRanges, because that call ends in RefreshValues, which can reach OnAutoExposureChanged, and
// there the flag decides whether a network camera's manual controls are enabled. The enabling done
// here is therefore provisional and is narrowed by the auto-exposure state read from the camera.
void CCameraExposureBaseDlg::UpdateControls() {
    exposureDragging_ = false;
    manualAllowed_ = false;
    const std::initializer_list<int> all = {kAutoExposureBox,  kTargetSlider,   kExposureSlider,
                                            kGainSlider,       kExposureButton, kGainButton,
                                            kExposureDefaults, kExposureOptions};
    if (!DriverCamera() && !IsNetwork()) {
        EnableItems(all, false);
        // Zeroed limits keep the values of the previous camera from being used once it is gone.
        // The shown time is cleared too, so the next nonzero time counts as new and is written to
        // the button.
        gainMin_ = gainMax_ = gainDefault_ = 0;
        exposureMin_ = exposureMax_ = exposureDefault_ = exposure_ = shownExposure_ = 0;
        return;
    }
    if (ICam* camera = DriverCamera()) {
        manualAllowed_ = true;
        target_->SetRange(16, 220);
        targetLabel_->SetLabel(LabelOf("ids_expta"));
        EnableItems(all, true);
        camera->put_ExpoCallback(&ExposureChangedCallback, reinterpret_cast<void*>(Token()));
    } else {
        // A network camera without an auto-exposure switch gets no manual control at all: its
        // sliders, value buttons and Defaults are disabled, and the writes guarded by
        // manualAllowed_ are skipped.
        const bool hasSwitch = ParaSupported(kNetParaAutoExposure);
        autoBox_->Enable(hasSwitch);
        manualAllowed_ = hasSwitch;
        // The exposure target is preferred, and exposure compensation is used on the same slider
        // only when the target is missing. Zero means neither exists; the slider is then disabled
        // and keeps its old range. OnSlider, OnSliderRelease and OnDefaults choose in the same
        // order and must stay in step with this.
        const int targetPara = ParaSupported(kNetParaAeTarget)               ? kNetParaAeTarget
                               : ParaSupported(kNetParaExposureCompensation) ? kNetParaExposureCompensation
                                                                             : 0;
        targetLabel_->SetLabel(LabelOf(targetPara == 17 ? "ids_ec" : "ids_expta"));
        if (targetPara) target_->SetRange(Para(targetPara)->minimum, Para(targetPara)->maximum);
        target_->Enable(targetPara != 0);
        EnableItems({kExposureSlider, kGainSlider, kExposureButton, kGainButton, kExposureDefaults},
                    manualAllowed_);
        EnableItems({kExposureOptions}, false);
    }
    LoadRanges();
    Layout();
}

// Reads the limits, then the values. The order matters because the slider position is computed
// from the exposure limits, and the gain text uses gainMin_ as its unity. A network parameter that
// is absent leaves the earlier limits in place.
void CCameraExposureBaseDlg::LoadRanges() {
    if (ICam* camera = DriverCamera()) {
        camera->get_ExpoAGainRange(&gainMin_, &gainMax_, &gainDefault_);
        camera->get_ExpTimeRange(&exposureMin_, &exposureMax_, &exposureDefault_);
        camera->get_ExpoTime(&exposure_);
    } else if (IsNetwork()) {
        if (const NetCameraParam* gain = Para(kNetParaGain)) {
            gainMin_ = static_cast<uint16_t>(gain->minimum);
            gainMax_ = static_cast<uint16_t>(gain->maximum);
            gainDefault_ = static_cast<uint16_t>(gain->defaultValue);
        }
        if (const NetCameraParam* time = Para(kNetParaExposureTime)) {
            exposureMin_ = static_cast<uint32_t>(time->minimum);
            exposureMax_ = static_cast<uint32_t>(time->maximum);
            exposureDefault_ = static_cast<uint32_t>(time->defaultValue);
        }
    }
    // The exposure slider runs in positions of the exposure scale, not in microseconds, so its
    // ends are converted from the limits. Both sliders take the larger value as upper end, so the
    // range never runs backwards.
    const ExposureScaleEnds ends = ExposureScaleRange(exposureMin_, exposureMax_);
    exposureSlider_->SetRange(static_cast<int>(ends.lower),
                              static_cast<int>(std::max(ends.lower, ends.upper)));
    gainSlider_->SetRange(gainMin_, std::max(gainMin_, gainMax_));
    RefreshValues(false);
}

// Starts from the requested time, which is also the answer for a network camera, as only a driver
// camera is asked for its real one.
uint32_t CCameraExposureBaseDlg::RealExposure() const {
    uint32_t real = exposure_;
    if (ICam* camera = DriverCamera()) camera->get_RealExpoTime(&real);
    return real;
}

void CCameraExposureBaseDlg::SetTargetShown(int value) {
    target_->SetValue(value);
    targetValue_->SetLabel(wxString::Format("%u", unsigned(value & 0xFF)));
}

// Rereads everything from the camera without writing to it. Each value is handled on its own: a
// failed read leaves the control as it was. The comma expressions widen or narrow the number just
// read and then yield true, so both camera kinds share one condition.
void CCameraExposureBaseDlg::RefreshValues(bool) {
    ICam* camera = DriverCamera();
    int32_t on = 0;
    if (camera ? camera->get_AutoExpoEnable(&on) >= 0 : GetPara(kNetParaAutoExposure, &on)) {
        autoBox_->SetValue(on != 0);
        OnAutoExposureChanged(on != 0);
    }
    uint16_t target16 = 0;
    int32_t target = 0;
    if (camera ? (camera->get_AutoExpoTarget(&target16) >= 0 && ((target = target16), true))
               : GetPara(kNetParaAeTarget, &target))
        SetTargetShown(target);
    int32_t time = 0;
    uint32_t time32 = 0;
    if (camera ? camera->get_ExpoTime(&time32) >= 0
               : (GetPara(kNetParaExposureTime, &time) && ((time32 = uint32_t(time)), true))) {
        exposure_ = time32;
        // Forgetting the shown time makes ShowExposureTime write the label again even if the time
        // is unchanged. For a driver camera this also restarts the countdown.
        shownExposure_ = 0;
        ShowExposureTime();
    }
    uint16_t gain16 = 0;
    int32_t gain = 0;
    if (camera ? camera->get_ExpoAGain(&gain16) >= 0
               : (GetPara(kNetParaGain, &gain) && ((gain16 = uint16_t(gain)), true))) {
        gainSlider_->SetValue(gain16);
        ShowGain(gain16);
    }
}

// Shows what the camera reports rather than what was asked for, so the label can differ from
// exposure_. The label changes only with the value, but the slider is placed on each call, because
// the limits may have changed while the time did not. During a drag it is left alone, otherwise
// the thumb would be pulled away from the mouse.
void CCameraExposureBaseDlg::ShowExposureTime() {
    uint32_t value = exposure_;
    int32_t reported = 0;
    if (DriverCamera())
        value = RealExposure();
    else if (GetPara(kNetParaExposureTime, &reported))
        value = static_cast<uint32_t>(reported);
    if (value != shownExposure_) {
        // A new real exposure of a driver camera restarts the live frame's countdown.
        if (DriverCamera()) NotifyExposureCountdown(value);
        shownExposure_ = value;
        exposureButton_->SetLabel(FormatExposureTime(value));
        exposureButton_->Refresh();
    }
    if (!exposureDragging_)
        exposureSlider_->SetValue(
            static_cast<int>(ExposureTimeToSliderPos(value, exposureMin_, exposureMax_)));
}

void CCameraExposureBaseDlg::RefreshGainText() {
    if (shownGain_) ShowGain(*shownGain_);
}

// Remembers the gain so that RefreshGainText can format it again without asking the camera.
// gainMin_ serves as unity: with a minimum of 100, a gain of 250 in percent form reads "250%".
void CCameraExposureBaseDlg::ShowGain(uint16_t gain) {
    shownGain_ = gain;
    gainButton_->SetLabel(wxString::FromUTF8(
        FormatGainText(gain, gainMin_, ProfileInt("Settings", "GainShow", GainDisplayDefault()))));
    gainButton_->Refresh();
}

// Sends the state of the check box to the camera. wxCheckBox::SetValue raises no event, so code
// that sets the box itself must call this afterwards. It clears aeSuspended_, which means a switch
// by the user cancels a pending restore by OnRunModeChanged.
void CCameraExposureBaseDlg::OnAutoExposure() {
    if (!DriverCamera() && !IsNetwork()) return;
    aeSuspended_ = false;
    const bool on = autoBox_->GetValue();
    if (ICam* camera = DriverCamera())
        camera->put_AutoExpoEnable(on ? 1 : 0);
    else if (ParaSupported(kNetParaAutoExposure))
        PutPara(kNetParaAutoExposure, on ? 1 : 0);
    else
        return;
    OnAutoExposureChanged(on);
}

// Adapts the controls to a state the camera already has and sends no parameter itself, so it also
// suits states read or reported from the camera. The queued refresh of kind 1 rereads time and
// gain but not the switch, so it cannot lead back here in a loop.
void CCameraExposureBaseDlg::OnAutoExposureChanged(bool on) {
    target_->Enable(on && (DriverCamera() || ParaSupported(kNetParaAeTarget) ||
                           ParaSupported(kNetParaExposureCompensation)));
    if (DriverCamera())
        EnableByAePolicy();
    else
        EnableItems({kExposureSlider, kExposureButton, kGainSlider, kGainButton}, !on && manualAllowed_);
    SyncAutoExposureState(State(), on);
    QueueGroupCall(
        Token(),
        [](CCameraBaseDlg& group, intptr_t) { static_cast<CCameraExposureBaseDlg&>(group).OnRefresh(1); }, 1);
}

void CCameraExposureBaseDlg::EnableByAePolicy() {
    ICam* camera = DriverCamera();
    if (!camera) return;
    // If the option cannot be read, policy 1 is assumed, under which auto exposure locks both time
    // and gain.
    int32_t policy = 1;
    if (camera->get_Option(ZENVOYCAM_OPTION_AUTOEXP_POLICY, &policy) < 0) policy = 1;
    const AePolicyFreedom free = AePolicyLeavesManual(autoBox_->GetValue(), policy);
    EnableItems({kExposureSlider, kExposureButton}, free.exposure);
    EnableItems({kGainSlider, kGainButton}, free.gain);
}

// Applies the values while the thumb moves. For a network camera the pending flags make
// OnNetParaChanged ignore reported targets and gains meanwhile, as a late report would move the
// thumb back.
void CCameraExposureBaseDlg::OnSlider(wxCommandEvent& event) {
    ICam* camera = DriverCamera();
    if (!camera && !IsNetwork()) return;
    const int pos = event.GetInt();
    switch (event.GetId()) {
        case kTargetSlider: {
            const uint8_t value = static_cast<uint8_t>(pos);
            targetValue_->SetLabel(wxString::Format("%u", unsigned{value}));
            if (camera) {
                camera->put_AutoExpoTarget(value);
            } else {
                targetPending_ = true;
                if (ParaSupported(kNetParaAeTarget))
                    PutPara(kNetParaAeTarget, value);
                else if (ParaSupported(kNetParaExposureCompensation))
                    PutPara(kNetParaExposureCompensation, value);
            }
            break;
        }
        case kExposureSlider:
            exposureDragging_ = true;
            // Converts the scale position to microseconds with the same limits that
            // ShowExposureTime uses for the way back, so position and time agree.
            exposure_ = SliderPosToExposureTime(static_cast<uint32_t>(pos), exposureMin_, exposureMax_);
            if (camera) {
                camera->put_ExpoTime(exposure_);
                ShowExposureTime();
            } else if (manualAllowed_) {
                PutPara(kNetParaExposureTime, static_cast<int32_t>(exposure_));
                ShowExposureTime();
            }
            break;
        case kGainSlider: {
            const auto gain = static_cast<uint16_t>(pos);
            ShowGain(gain);
            if (camera) {
                camera->put_ExpoAGain(gain);
            } else if (manualAllowed_) {
                gainPending_ = true;
                PutPara(kNetParaGain, gain);
            }
            break;
        }
        default:
            event.Skip();
            break;
    }
}

// Ends the drag and settles each control on the value the camera holds, which may differ from the
// last one sent. exposureDragging_ must be cleared before ShowExposureTime, which otherwise would
// not move the slider.
void CCameraExposureBaseDlg::OnSliderRelease(wxScrollEvent& event) {
    int32_t value = 0;
    switch (event.GetId()) {
        case kExposureSlider:
            exposureDragging_ = false;
            if (GetPara(kNetParaExposureTime, &value)) exposure_ = static_cast<uint32_t>(value);
            ShowExposureTime();
            break;
        case kGainSlider:
            gainPending_ = false;
            if (GetPara(kNetParaGain, &value) && !gainPending_) {
                gainSlider_->SetValue(value);
                ShowGain(static_cast<uint16_t>(value));
            }
            break;
        case kTargetSlider: {
            targetPending_ = false;
            const int para = ParaSupported(kNetParaAeTarget)               ? kNetParaAeTarget
                             : ParaSupported(kNetParaExposureCompensation) ? kNetParaExposureCompensation
                                                                           : 0;
            if (para && GetPara(static_cast<uint32_t>(para), &value)) SetTargetShown(value);
            break;
        }
        default:
            break;
    }
    event.Skip();
}

void CCameraExposureBaseDlg::OnExposureButton(wxCommandEvent&) {
    ICam* camera = DriverCamera();
    if (!camera && !IsNetwork()) return;
    int32_t reported = 0;
    // A network camera may have changed its time since the last refresh, so the dialog starts from
    // the current one.
    if (!camera && GetPara(kNetParaExposureTime, &reported)) exposure_ = static_cast<uint32_t>(reported);
    uint32_t chosen = 0;
    // The limit is 10 s in microseconds. A maximum of 5000000 opens the dialog with a single
    // milliseconds field, while exactly 10000000 already opens the one with separate seconds,
    // milliseconds and microseconds.
    if (exposureMax_ < 10000000) {
        CExposureTimeDlg dialog(this, exposureMin_, exposureMax_, exposure_);
        if (dialog.ShowModal() != wxID_OK) return;
        chosen = dialog.result;
    } else {
        CExposureTimeSecDlg dialog(this, exposureMin_, exposureMax_, exposure_);
        if (dialog.ShowModal() != wxID_OK) return;
        chosen = dialog.result;
    }
    exposure_ = chosen;
    if (camera)
        camera->put_ExpoTime(exposure_);
    else if (ParaSupported(kNetParaAutoExposure))
        PutPara(kNetParaExposureTime, static_cast<int32_t>(exposure_));
    ShowExposureTime();
}

void CCameraExposureBaseDlg::OnGainButton(wxCommandEvent&) {
    ICam* camera = DriverCamera();
    if (!camera && !IsNetwork()) return;
    CGainDlg dialog(this, gainMin_, gainMax_, static_cast<uint16_t>(gainSlider_->GetValue()));
    // Cancelling or confirming the same gain sends nothing. The slider serves as the record of the
    // current gain here.
    if (dialog.ShowModal() != wxID_OK || dialog.result == gainSlider_->GetValue()) return;
    gainSlider_->SetValue(dialog.result);
    ShowGain(dialog.result);
    if (camera) {
        camera->put_ExpoAGain(dialog.result);
    } else if (manualAllowed_) {
        gainPending_ = true;
        PutPara(kNetParaGain, dialog.result);
    }
}

// On a driver camera target, time and gain are reset and the auto-exposure switch stays as it is.
// On a network camera the switch also returns to its default, but only if it differs, and through
// OnAutoExposure so that the camera is told and the controls follow. Without manual control
// nothing is sent or shown.
void CCameraExposureBaseDlg::OnDefaults(wxCommandEvent&) {
    ICam* camera = DriverCamera();
    if (!camera && !IsNetwork()) return;
    int32_t target = kDefaultExposureTarget;
    if (camera) {
        camera->put_AutoExpoTarget(kDefaultExposureTarget);
        camera->put_ExpoTime(exposureDefault_);
        camera->put_ExpoAGain(gainDefault_);
        exposure_ = exposureDefault_;
    } else if (manualAllowed_) {
        if (ParaSupported(kNetParaAeTarget)) {
            target = Para(kNetParaAeTarget)->defaultValue;
            PutPara(kNetParaAeTarget, target);
        } else if (ParaSupported(kNetParaExposureCompensation)) {
            target = Para(kNetParaExposureCompensation)->defaultValue;
            PutPara(kNetParaExposureCompensation, target);
        }
        PutPara(kNetParaExposureTime, static_cast<int32_t>(exposureDefault_));
        PutPara(kNetParaGain, gainDefault_);
        exposure_ = exposureDefault_;
        if (ParaSupported(kNetParaAutoExposure) &&
            autoBox_->GetValue() != (Para(kNetParaAutoExposure)->defaultValue != 0)) {
            autoBox_->SetValue(Para(kNetParaAutoExposure)->defaultValue != 0);
            OnAutoExposure();
        }
    }
    if (!manualAllowed_) return;
    SetTargetShown(target);
    ShowExposureTime();
    ShowGain(gainDefault_);
    gainSlider_->SetValue(gainDefault_);
}

void CCameraExposureBaseDlg::OnOptions(wxCommandEvent&) {
    ICam* camera = DriverCamera();
    if (!camera) return;
    int32_t before = 1;
    // The policy is read before and after the options dialog, and the manual controls are
    // recomputed only if it changed. A failed read counts as 1 both times, so two failures count
    // as no change.
    if (camera->get_Option(ZENVOYCAM_OPTION_AUTOEXP_POLICY, &before) < 0) before = 1;
    RunAeOptions(this, camera, true, Store());
    int32_t after = 1;
    if (camera->get_Option(ZENVOYCAM_OPTION_AUTOEXP_POLICY, &after) < 0) after = 1;
    if (after != before) EnableByAePolicy();
}

void CCameraExposureBaseDlg::OnRefresh(int kind) {
    ICam* camera = DriverCamera();
    if (!camera && !IsNetwork()) return;
    // This kind reads no values itself: it turns auto exposure on for a network camera whose flag
    // is set and returns. OnAutoExposure then queues a refresh of kind 1, which fetches time and
    // gain.
    if (kind == 2) {
        if (IsNetwork() && (State().netInfo.flags & 0x4000)) {
            autoBox_->SetValue(true);
            OnAutoExposure();
        }
        return;
    }
    if (kind == 0) {
        uint16_t target16 = 0;
        int32_t target = 0;
        if (camera ? (camera->get_AutoExpoTarget(&target16) >= 0 && ((target = target16), true))
                   : GetPara(kNetParaAeTarget, &target))
            SetTargetShown(target);
    }
    int32_t time = 0;
    uint32_t time32 = 0;
    if (camera ? camera->get_ExpoTime(&time32) >= 0
               : (GetPara(kNetParaExposureTime, &time) && ((time32 = uint32_t(time)), true))) {
        if (time32 != exposure_) exposure_ = time32;
        ShowExposureTime();
    }
    uint16_t gain16 = 0;
    int32_t gain = 0;
    if (camera ? camera->get_ExpoAGain(&gain16) >= 0
               : (GetPara(kNetParaGain, &gain) && ((gain16 = uint16_t(gain)), true))) {
        gainSlider_->SetValue(gain16);
        ShowGain(gain16);
    }
}

// Turns auto exposure off when stitching or live EDF starts and back on when the mode ends, but
// only if it was this method that turned it off. A change of other mode bits at most reloads the
// ranges, and a DisableAutoExpo of 0 leaves the switch alone.
void CCameraExposureBaseDlg::OnRunModeChanged(uint32_t set, uint32_t changed) {
    if (!DriverCamera() && !IsNetwork()) return;
    if (changed & kRunEngineStateHandled) LoadRanges();
    if (!(changed & (kRunStitching | kRunLiveEdf))) return;
    const char* section = (changed & kRunStitching) ? "Stitch" : "Edf";
    if (ProfileInt(section, "DisableAutoExpo", 1) == 0) return;
    const bool disabled = IsAeDisabledByRunMode(set, Store());
    if (disabled && autoBox_->GetValue()) {
        autoBox_->SetValue(false);
        OnAutoExposure();
        // Must follow OnAutoExposure, which resets the flag. Set before the call it would be lost,
        // and auto exposure would stay off after the mode ends.
        aeSuspended_ = true;
    } else if (!disabled && aeSuspended_ && !autoBox_->GetValue()) {
        autoBox_->SetValue(true);
        OnAutoExposure();
    }
}

// Takes over values reported by a network camera without sending them back. A report is dropped
// while the user is dragging the exposure slider or while the gain or target is marked as pending.
void CCameraExposureBaseDlg::OnNetParaChanged(int para, int32_t value) {
    switch (para) {
        case 1:
            if (!exposureDragging_) {
                exposure_ = static_cast<uint32_t>(value);
                ShowExposureTime();
            }
            break;
        case 2:
            if (!gainPending_) {
                gainSlider_->SetValue(value);
                ShowGain(static_cast<uint16_t>(value));
            }
            break;
        case 3:
        case 17:
            if (!targetPending_) SetTargetShown(value);
            break;
        case 11:
            // Uses OnAutoExposureChanged rather than OnAutoExposure, as the camera has already
            // switched and must not be sent the state again.
            autoBox_->SetValue(value != 0);
            OnAutoExposureChanged(value != 0);
            break;
        default:
            break;
    }
}

void CCameraExposureBaseDlg::ApplyExposure(uint32_t exposure, uint16_t gain, bool automatic) {
    // The switch comes first, so the manual time and gain arrive with auto exposure already off.
    // With automatic true both numbers are ignored.
    if (autoBox_->GetValue() != automatic) {
        autoBox_->SetValue(automatic);
        OnAutoExposure();
    }
    if (!automatic) SetExposureAndGain(exposure, gain);
}

// Time and gain are checked separately, and a value outside its limits is skipped, not clamped.
// With a gain range of 100 to 500, a valid time with gain 600 sets the time and leaves the gain
// unchanged.
void CCameraExposureBaseDlg::SetExposureAndGain(uint32_t exposure, uint16_t gain) {
    ICam* camera = DriverCamera();
    if (exposure >= exposureMin_ && exposure <= exposureMax_) {
        exposure_ = exposure;
        if (camera) {
            camera->put_ExpoTime(exposure);
            ShowExposureTime();
        } else if (manualAllowed_) {
            PutPara(kNetParaExposureTime, static_cast<int32_t>(exposure));
            ShowExposureTime();
        }
    }
    // wxSlider::SetValue raises no slider event, so OnSlider does not run and the gain has to be
    // shown and sent here.
    if (gain >= gainMin_ && gain <= gainMax_) {
        gainSlider_->SetValue(gain);
        ShowGain(gain);
        if (camera) {
            camera->put_ExpoAGain(gain);
        } else if (manualAllowed_) {
            gainPending_ = true;
            PutPara(kNetParaGain, gain);
        }
    }
}

// Both factories store the new group in the same named slot, so code using that slot need not know
// which variant the layout chose. The group is created as a child of the area window, which
// destroys it along with itself.
const PaneGroupFactory pane_group::kExposure{"ids_expandgain", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
                                                 return b.Named().exposure =
                                                            new CCameraExposureDlg(b.Area(), b.Context());
                                             }};

const PaneGroupFactory pane_group::kExposureNet{
    "ids_expandgain", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        return b.Named().exposure = new CCameraExposureOrielnamDlg(b.Area(), b.Context());
    }};
