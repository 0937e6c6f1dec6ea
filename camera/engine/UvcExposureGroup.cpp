// UvcExposureGroup - exposure, gain, auto exposure and low-light compensation of UVC cameras.
#include "camera/engine/UvcExposureGroup.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <cmath>

#include "camera/ExposureGroup.h"
#include "camera/ExposureScale.h"
#include "camera/RunModeFlags.h"
#include "capture/CaptureFamilyFlags.h"
#include "platform/framehub/CameraControl.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/VideoProcAmp.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// Runs one set of exposure, gain, auto exposure and low-light controls on either of two back ends.
// UpdateControls picks the back end and loads the ranges, defaults and availability flags that the
// handlers rely on, so it has to run before user input has any effect. User changes go straight to
// the camera; the camera's own changes come back through Poll for an engine camera and through
// OnNetParaChanged for a network one. The exposure slider holds the raw camera value in the first
// case and a scaled position in the second. Run modes can suspend auto exposure, which
// aeSuspended_ remembers.
constexpr int32_t kUvcExposureNoInterface = static_cast<int32_t>(0x80004002);

// Slider ends are 16-bit values.
int UvcSliderEnd(int32_t value) {
    // Only the low 16 bits survive, read as signed: -13 stays -13. The network path sets its
    // slider ends without this step.
    return static_cast<int16_t>(value);
}

}  // namespace

CCameraExposureUvcDlg::CCameraExposureUvcDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context), pollTimer_(this) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The raw pointers kept here own nothing: wxWidgets destroys child windows together with their
    // parent.
    autoBox_ = new wxCheckBox(this, kUvcAutoExposureBox, "Auto Exposure");
    lowLightBox_ = new wxCheckBox(this, kUvcLowLightBox, "Low Light Compensation");
    column->Add(autoBox_, 0, wxALL, 2);
    column->Add(lowLightBox_, 0, wxALL, 2);
    auto addRow = [&](int sliderId, int textId, wxSlider** slider, wxStaticText** text) {
        // The slider range 0 to 1 is a placeholder until InitFromDevice or InitFromNetInfo sets
        // the real one.
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        *slider = new wxSlider(this, sliderId, 0, 0, 1);
        *text = new wxStaticText(this, textId, "0", wxDefaultPosition, wxSize(80, -1),
                                 wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
        row->Add(*slider, 1, wxEXPAND);
        // The text has a fixed width and does not resize with its label, so the slider beside it
        // does not jump as the digits change.
        row->Add(*text, 0, wxALIGN_CENTER_VERTICAL);
        column->Add(row, 0, wxEXPAND | wxALL, 2);
    };
    addRow(kUvcExposureSlider, kUvcExposureText, &exposureSlider_, &exposureText_);
    addRow(kUvcGainSlider, kUvcGainText, &gainSlider_, &gainText_);
    column->Add(new wxButton(this, kUvcExposureDefaults, "Defaults"), 0, wxALIGN_CENTER | wxALL, 2);
    SetSizer(column);
    // wxCheckBox::SetValue raises no wxEVT_CHECKBOX, so only a user's click gets here. Code that
    // ticks the box must call OnAutoExposure itself if the camera should follow, as
    // OnRunModeChanged does; Poll leaves the call out because the camera has already changed.
    autoBox_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAutoExposure(); });
    lowLightBox_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnLowLight(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); }, kUvcExposureDefaults);
    // Slider command events travel up to the dialog, so one handler serves both sliders and tells
    // them apart by id.
    Bind(wxEVT_SLIDER, &CCameraExposureUvcDlg::OnSlider, this);
    // The mouse holds a slider from the press to the release, wherever it is let go.
    for (wxSlider* slider : {exposureSlider_, gainSlider_}) {
        slider->Bind(wxEVT_LEFT_DOWN, [this, slider](wxMouseEvent& event) {
            // Skip passes the press on to the slider itself; without it the thumb would not follow
            // the mouse.
            event.Skip();
            heldSlider_ = slider->GetId();
        });
        slider->Bind(wxEVT_LEFT_UP, [this, slider](wxMouseEvent& event) {
            event.Skip();
            OnRelease(slider->GetId());
        });
        // One drag may end in both this event and the button release. A second OnRelease only
        // clears the same marks and reads the camera again.
        slider->Bind(wxEVT_SCROLL_THUMBRELEASE, [this, slider](wxScrollEvent& event) {
            event.Skip();
            OnRelease(slider->GetId());
        });
    }
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
}

bool CCameraExposureUvcDlg::EngineUvc() const {
    // The handle must be non-null because the interface getters pass it on, and a single bit of
    // kFamilyEngineDevices is enough to rule the camera out.
    return State().kind == CameraEngine && State().captureHandle && !(State().family & kFamilyEngineDevices);
}

// Looks the interface up on each call instead of storing it, so no pointer is kept across a change
// of camera. Callers must test for null, which they get for other kinds of camera.
ICameraControl* CCameraExposureUvcDlg::ExposureControl() const {
    if (!EngineUvc()) return nullptr;
    return static_cast<ICameraControl*>(
        framehub_get_interface(static_cast<FramehubHandle>(State().captureHandle), kIidCameraControl));
}

IAMCameraControl* CCameraExposureUvcDlg::CameraControl() const {
    if (!EngineUvc()) return nullptr;
    return static_cast<IAMCameraControl*>(
        framehub_get_interface(static_cast<FramehubHandle>(State().captureHandle), kIidAMCameraControl));
}

IVideoProcAmp* CCameraExposureUvcDlg::Amplifier() const {
    if (!EngineUvc()) return nullptr;
    return static_cast<IVideoProcAmp*>(
        framehub_get_interface(static_cast<FramehubHandle>(State().captureHandle), kIidVideoProcAmp));
}

// The exposure control is preferred; the general camera control's property 4 stands in without it.
int32_t CCameraExposureUvcDlg::ReadExposure(int32_t* value, int32_t* flags) const {
    // The first interface found decides the result: if its call fails, that error is returned and
    // the general control is not tried. In flags, 1 stands for automatic and 2 for manual.
    if (ICameraControl* control = ExposureControl()) return control->get_Exposure(value, flags);
    if (IAMCameraControl* control = CameraControl())
        return control->Get(kCameraControlExposure, value, flags);
    return kUvcExposureNoInterface;
}

// Keeps the order of ReadExposure, so a value is written through the same interface it is read
// from.
int32_t CCameraExposureUvcDlg::WriteExposure(int32_t value, int32_t flags) const {
    if (ICameraControl* control = ExposureControl()) return control->put_Exposure(value, flags);
    if (IAMCameraControl* control = CameraControl())
        return control->Set(kCameraControlExposure, value, flags);
    return kUvcExposureNoInterface;
}

// Negative values are raised to 0 before the cast; otherwise -1 would turn into 4294967295. The
// position depends on exposureMin_ and exposureMax_, so both must be loaded before the first call.
int CCameraExposureUvcDlg::NetSliderPosition(int32_t microseconds) const {
    return static_cast<int>(ExposureTimeToSliderPos(static_cast<uint32_t>(std::max(0, microseconds)),
                                                    static_cast<uint32_t>(std::max(0, exposureMin_)),
                                                    static_cast<uint32_t>(std::max(0, exposureMax_))));
}

void CCameraExposureUvcDlg::InitControls() {
    // The timer repeats whatever camera is attached; Poll returns at once unless it is an engine
    // camera.
    pollTimer_.Start(1000);
}

void CCameraExposureUvcDlg::UpdateControls() {
    // A suspension belongs to the state before this reload. If the mark stayed, a later run-mode
    // change could switch auto exposure on where no run mode had switched it off.
    aeSuspended_ = false;
    if (EngineUvc()) {
        InitFromDevice();
    } else if (IsNetwork()) {
        InitFromNetInfo();
    } else {
        EnableItems(
            {kUvcAutoExposureBox, kUvcExposureDefaults, kUvcExposureSlider, kUvcGainSlider, kUvcLowLightBox},
            false);
    }
}

void CCameraExposureUvcDlg::InitFromDevice() {
    // Everything goes back to zero first, because a query below may fail and then leaves its
    // fields untouched. A camera without gain thus ends with gainAvailable_ false instead of the
    // previous camera's range.
    gainMin_ = gainMax_ = gainDefault_ = exposureMin_ = exposureMax_ = exposureDefault_ = exposure_ = 0;
    exposureAvailable_ = gainAvailable_ = lowLightAvailable_ = false;
    gainPending_ = exposureDragging_ = false;
    int32_t minimum = 0, maximum = 0, step = 0, defaultValue = 0, caps = 0, flags = 0;
    bool automatic = false;
    ICameraControl* exposureControl = ExposureControl();
    IAMCameraControl* cameraControl = CameraControl();
    // Takes the interfaces in the order ReadExposure does, so range and value come from the same
    // one.
    const int32_t rangeResult =
        exposureControl ? exposureControl->getRange_Exposure(&minimum, &maximum, &step, &defaultValue, &caps)
        : cameraControl
            ? cameraControl->GetRange(kCameraControlExposure, &minimum, &maximum, &step, &defaultValue, &caps)
            : kUvcExposureNoInterface;
    if (rangeResult >= 0) {
        // Only a control that can be both automatic and manual is offered.
        if ((caps & 3) == 3) {
            exposureMin_ = minimum;
            exposureMax_ = maximum;
            exposureDefault_ = defaultValue;
            exposureAvailable_ = true;
        }
        // This read stands outside the test for both modes. With caps 2, for example, exposure
        // stays unavailable, but its value and mode are still read for display.
        if (ReadExposure(&exposure_, &flags) >= 0) automatic = (flags & 1) != 0;
    }
    int32_t gain = 0;
    // The variables of the exposure query are reused from here on, which is why its results had to
    // be copied into fields first.
    if (IVideoProcAmp* amp = Amplifier();
        amp && amp->getRange_Gain(&minimum, &maximum, &step, &defaultValue, &caps) >= 0) {
        gainMin_ = minimum;
        gainMax_ = maximum;
        gainDefault_ = defaultValue;
        gainAvailable_ = true;
        amp->get_Gain(&gain, &flags);
    }
    int32_t lowLight = 0;
    if (cameraControl && cameraControl->GetRange(kCameraControlLowLight, &minimum, &maximum, &step,
                                                 &defaultValue, &caps) >= 0) {
        lowLightAvailable_ = true;
        cameraControl->Get(kCameraControlLowLight, &lowLight, &flags);
    }
    // Ranges go in before values, since a slider cannot hold a value outside its range. The
    // positions are the camera's own numbers, with no scale in between.
    exposureSlider_->SetRange(UvcSliderEnd(exposureMin_), UvcSliderEnd(exposureMax_));
    gainSlider_->SetRange(UvcSliderEnd(gainMin_), UvcSliderEnd(gainMax_));
    exposureSlider_->SetValue(exposure_);
    ShowExposure();
    gainSlider_->SetValue(gain);
    ShowGain(gain);
    autoBox_->SetValue(automatic);
    lowLightBox_->SetValue(lowLight != 0);
    ApplyEnables(automatic);
}

void CCameraExposureUvcDlg::InitFromNetInfo() {
    gainMin_ = gainMax_ = gainDefault_ = exposureMin_ = exposureMax_ = exposureDefault_ = exposure_ = 0;
    exposureAvailable_ = gainAvailable_ = lowLightAvailable_ = false;
    gainPending_ = exposureDragging_ = false;
    int32_t automatic = 0, gain = 0, lowLight = 0;
    // Auto exposure is read only along with the exposure time. Without that parameter, automatic
    // stays 0 and the box shows off.
    if (ParaSupported(kNetParaExposureTime)) {
        exposureMin_ = Para(kNetParaExposureTime)->minimum;
        exposureMax_ = Para(kNetParaExposureTime)->maximum;
        exposureDefault_ = Para(kNetParaExposureTime)->defaultValue;
        exposureAvailable_ = true;
        GetPara(kNetParaExposureTime, &exposure_);
        GetPara(kNetParaAutoExposure, &automatic);
    }
    if (ParaSupported(kNetParaGain)) {
        gainMin_ = Para(kNetParaGain)->minimum;
        gainMax_ = Para(kNetParaGain)->maximum;
        gainDefault_ = Para(kNetParaGain)->defaultValue;
        gainAvailable_ = true;
        GetPara(kNetParaGain, &gain);
    }
    if (ParaSupported(kNetParaExposureCompensation)) {
        lowLightAvailable_ = true;
        GetPara(kNetParaExposureCompensation, &lowLight);
    }
    const uint32_t low = static_cast<uint32_t>(std::max(0, exposureMin_));
    const uint32_t high = static_cast<uint32_t>(std::max(0, exposureMax_));
    const ExposureScaleEnds ends = ExposureScaleRange(low, high);
    // Without an exposure parameter there is no scale to lay out.
    if (exposureAvailable_)
        exposureSlider_->SetRange(static_cast<int>(ends.lower), static_cast<int>(ends.upper));
    else
        exposureSlider_->SetRange(0, 0);
    gainSlider_->SetRange(gainMin_, gainMax_);
    exposureSlider_->SetValue(NetSliderPosition(exposure_));
    ShowExposure();
    gainSlider_->SetValue(gain);
    ShowGain(gain);
    autoBox_->SetValue(automatic != 0);
    lowLightBox_->SetValue(lowLight != 0);
    ApplyEnables(automatic != 0);
}

// Low-light compensation can be changed only with auto exposure on and the exposure slider only
// with it off, so one flag switches the two in opposite directions. Gain does not depend on it.
void CCameraExposureUvcDlg::ApplyEnables(bool automatic) {
    autoBox_->Enable(exposureAvailable_);
    lowLightBox_->Enable(lowLightAvailable_ && automatic);
    exposureSlider_->Enable(exposureAvailable_ && !automatic);
    gainSlider_->Enable(gainAvailable_);
    FindWindow(kUvcExposureDefaults)->Enable(exposureAvailable_ || gainAvailable_);
}

void CCameraExposureUvcDlg::ShowExposure() {
    double milliseconds = 0.0;
    if (IsNetwork()) {
        // On a network camera the label follows the parameter, not the caller: exposure_ is read
        // anew here. A caller with a new value therefore has to use PutPara first. A reading of
        // 20000 µs shows as 20.000ms.
        GetPara(kNetParaExposureTime, &exposure_);
        milliseconds = exposure_ / 1000.0;
    } else {
        // The camera's exposure value is log2 seconds.
        milliseconds = std::ldexp(1000.0, exposure_);
    }
    // Three decimals keep short times readable: an engine value of -13 is 1000 / 8192, shown as
    // 0.122ms, and -6 gives 15.625ms.
    exposureText_->SetLabel(wxString::Format("%.3fms", milliseconds));
}

void CCameraExposureUvcDlg::ShowGain(int32_t gain) {
    gainText_->SetLabel(wxString::Format("%d", gain));
}

void CCameraExposureUvcDlg::OnAutoExposure() {
    // A switch made through here ends a suspension, so a user's own choice is not undone when the
    // run mode ends.
    aeSuspended_ = false;
    if (!exposureAvailable_) return;
    const bool automatic = autoBox_->GetValue();
    exposureSlider_->Enable(!automatic);
    lowLightBox_->Enable(automatic && lowLightAvailable_);
    if (EngineUvc()) {
        // Both directions write the default exposure, so leaving auto exposure starts from the
        // default and not from the value the automatics had reached. The slider is not moved here:
        // exposure_ keeps the old value, and Poll moves the slider once the camera reports
        // another.
        WriteExposure(exposureDefault_, automatic ? 1 : 2);
    } else if (IsNetwork()) {
        PutPara(kNetParaExposureTime, exposureDefault_);
        PutPara(kNetParaAutoExposure, automatic ? 1 : 0);
    }
}

void CCameraExposureUvcDlg::OnLowLight() {
    if (!lowLightAvailable_) return;
    const int32_t on = lowLightBox_->GetValue() ? 1 : 0;
    // CameraControl is null unless an engine camera is attached, so this test also selects the
    // back end.
    if (IAMCameraControl* control = CameraControl())
        control->Set(kCameraControlLowLight, on, 2);
    else if (IsNetwork())
        PutPara(kNetParaExposureCompensation, on);
}

void CCameraExposureUvcDlg::OnDefaults() {
    if (EngineUvc()) {
        if (exposureAvailable_) {
            // Flag 2 asks for manual mode even if auto exposure was on. The box is not touched
            // here; Poll unticks it when the camera reports manual.
            WriteExposure(exposureDefault_, 2);
            exposureSlider_->SetValue(exposureDefault_);
            exposure_ = exposureDefault_;
            ShowExposure();
        }
        if (gainAvailable_) {
            if (IVideoProcAmp* amp = Amplifier()) amp->put_Gain(gainDefault_, 2);
            ShowGain(gainDefault_);
            gainSlider_->SetValue(gainDefault_);
        }
    } else if (IsNetwork()) {
        if (exposureAvailable_) {
            // Only exposure time and gain go back to their defaults; the auto exposure parameter
            // is not written.
            PutPara(kNetParaExposureTime, exposureDefault_);
            exposureSlider_->SetValue(NetSliderPosition(exposureDefault_));
            exposure_ = exposureDefault_;
            ShowExposure();
        }
        if (gainAvailable_) {
            PutPara(kNetParaGain, gainDefault_);
            ShowGain(gainDefault_);
            gainSlider_->SetValue(gainDefault_);
        }
    } else {
        EnableItems({kUvcAutoExposureBox, kUvcExposureDefaults, kUvcExposureSlider, kUvcGainSlider}, false);
    }
}

void CCameraExposureUvcDlg::OnSlider(wxCommandEvent& event) {
    const int position = event.GetInt();
    const bool exposure = event.GetId() == kUvcExposureSlider;
    if (event.GetId() != kUvcExposureSlider && event.GetId() != kUvcGainSlider) return;
    if (EngineUvc()) {
        if (exposure && exposureAvailable_) {
            // exposure_ takes the new value before the write, so once the camera has accepted it
            // Poll finds no difference and leaves the slider alone.
            exposure_ = position;
            ShowExposure();
            WriteExposure(exposure_, 2);
        } else if (!exposure && gainAvailable_) {
            ShowGain(position);
            if (IVideoProcAmp* amp = Amplifier()) amp->put_Gain(position, 2);
        }
        return;
    }
    if (!IsNetwork()) return;
    if (exposure) {
        // The inverse of NetSliderPosition, on the same range: the position turns back into
        // microseconds.
        exposure_ = static_cast<int32_t>(SliderPosToExposureTime(
            static_cast<uint32_t>(position), static_cast<uint32_t>(std::max(0, exposureMin_)),
            static_cast<uint32_t>(std::max(0, exposureMax_))));
        if (!exposureAvailable_) return;
        // Only a drag marks the slider: the toolkit's last move after the release must not set it again.
        exposureDragging_ = heldSlider_ == kUvcExposureSlider;
        PutPara(kNetParaExposureTime, exposure_);
        ShowExposure();
        return;
    }
    ShowGain(position);
    if (!gainAvailable_) return;
    // While this mark is set, gain notices do not move the slider. A move by keyboard leaves
    // heldSlider_ at 0, so the mark stays false and notices keep working.
    gainPending_ = heldSlider_ == kUvcGainSlider;
    PutPara(kNetParaGain, position);
}

// The end of a drag on a network camera: the camera's own value is read back.
void CCameraExposureUvcDlg::OnRelease(int sliderId) {
    // Cleared before anything else, so a slider event that arrives after the release finds nothing
    // held and cannot set a drag mark that no release would clear.
    heldSlider_ = 0;
    if (!IsNetwork()) return;
    int32_t value = 0;
    if (sliderId == kUvcExposureSlider) {
        exposureDragging_ = false;
        // If the read fails, the slider stays where the user left it; the mark is already cleared,
        // so the next notice can still move it.
        if (!GetPara(kNetParaExposureTime, &value)) return;
        exposure_ = value;
        exposureSlider_->SetValue(NetSliderPosition(value));
        ShowExposure();
    } else if (sliderId == kUvcGainSlider) {
        gainPending_ = false;
        if (!GetPara(kNetParaGain, &value)) return;
        gainSlider_->SetValue(value);
        ShowGain(value);
    }
}

// Only reads: nothing here writes to the camera, so following its automatics does not interfere
// with them.
void CCameraExposureUvcDlg::Poll() {
    if (!EngineUvc()) return;
    int32_t value = 0, flags = 0;
    if (lowLightAvailable_) {
        IAMCameraControl* control = CameraControl();
        if (control && control->Get(kCameraControlLowLight, &value, &flags) >= 0 &&
            lowLightBox_->GetValue() != (value != 0))
            lowLightBox_->SetValue(value != 0);
    }
    // Up to here flags may still hold the low-light result; going on after a failed read would
    // take that for the exposure mode.
    if (!exposureAvailable_ || ReadExposure(&value, &flags) < 0) return;
    if (value != exposure_) {
        exposure_ = value;
        ShowExposure();
        exposureSlider_->SetValue(value);
    }
    // Flags with neither bit set leave the box as it is. With flag 1 and an unticked box, the box
    // is ticked, the slider locked and low light opened if available, matching ApplyEnables(true).
    if ((flags & 1) && !autoBox_->GetValue()) {
        autoBox_->SetValue(true);
        exposureSlider_->Enable(false);
        lowLightBox_->Enable(lowLightAvailable_);
    } else if ((flags & 2) && autoBox_->GetValue()) {
        autoBox_->SetValue(false);
        exposureSlider_->Enable(true);
        lowLightBox_->Enable(false);
    }
}

void CCameraExposureUvcDlg::OnRunModeChanged(uint32_t set, uint32_t changed) {
    if (!EngineUvc()) return;
    // The reload comes first so that the suspension steps below see the camera's present mode in
    // the box, not an older one.
    if (changed & (kRunEngineStateHandled | kRunFirstPropertyDialogClosed)) InitFromDevice();
    if (!(changed & (kRunStitching | kRunLiveEdf))) return;
    // If both bits changed in one call, the stitching section decides.
    const char* section = (changed & kRunStitching) ? "Stitch" : "Edf";
    // The default of 1 keeps the suspension on unless the profile says 0.
    if (ProfileInt(section, "DisableAutoExpo", 1) == 0) return;
    const bool disabled = IsAeDisabledByRunMode(set, Store());
    // Suspends only if auto exposure was on. If it was already off, no mark is set here and it is
    // not switched on afterwards.
    if (disabled && autoBox_->GetValue()) {
        autoBox_->SetValue(false);
        OnAutoExposure();
        // Set after OnAutoExposure, which clears the mark; in the other order it would be lost and
        // auto exposure would stay off after the run.
        aeSuspended_ = true;
    } else if (!disabled && aeSuspended_ && !autoBox_->GetValue()) {
        autoBox_->SetValue(true);
        OnAutoExposure();
    }
}

void CCameraExposureUvcDlg::OnNetParaChanged(int para, int32_t value) {
    // A notice during a drag is dropped, not queued; OnRelease reads the current value instead.
    if (para == 1 && !exposureDragging_) {
        exposure_ = value;
        exposureSlider_->SetValue(NetSliderPosition(value));
        ShowExposure();
    } else if (para == 2 && !gainPending_) {
        gainSlider_->SetValue(value);
        ShowGain(value);
    } else if (para == 11) {
        autoBox_->SetValue(value != 0);
    } else if (para == 17) {
        lowLightBox_->SetValue(value != 0);
    }
}

const PaneGroupFactory pane_group::kExposureUvc{"ids_expandgain", MakePlainGroup<CCameraExposureUvcDlg>};
