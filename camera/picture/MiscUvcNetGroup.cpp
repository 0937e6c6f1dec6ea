// MiscUvcNetGroup.cpp - the misc group's sharpness, denoise, negative and defaults on each road.
#include "camera/picture/MiscUvcNetGroup.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "camera/RunModeFlags.h"
#include "capture/CameraKind.h"
#include "capture/CaptureFamilyFlags.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/VideoProcAmp.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// Family bits of the engine's devices.
// Run-mode bits after which the state is read again: the video restarted, a device dialog closed.
// The his properties of denoise and (from version 10) sharpness.
constexpr int32_t kHisDenoise = 5;
// Used only where HisSharpness() holds; the other devices on the HisSam road have their sharpness
// read and written through the amplifier.
constexpr int32_t kHisSharpness = 22;
// The network camera's parameters.
// The amplifier's flags for a control set by hand; its sharpness counts only when that is all it offers.
constexpr int32_t kAmpManual = 2;

}  // namespace

CCameraMiscUvcNetDlg::CCameraMiscUvcNetDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The sliders are created with the placeholder range 0 to 1; the loop below collapses it to 0
    // to 0, and UpdateControls sets the real range once a camera answers.
    auto addSlider = [&](const char* label, int sliderId, int valueId, wxStaticText** value) {
        column->Add(new wxStaticText(this, wxID_ANY, label), 0, wxLEFT | wxTOP, 4);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* slider = new wxSlider(this, sliderId, 0, 0, 1);
        row->Add(slider, 1, wxEXPAND);
        *value = new wxStaticText(this, valueId, "0", wxDefaultPosition, wxSize(FromDIP(40), -1),
                                  wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
        row->Add(*value, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        column->Add(row, 0, wxEXPAND);
        return slider;
    };
    sharpness_ = addSlider("Sharpness:", kMiscSharpness, kMiscSharpnessValue, &sharpnessValue_);
    denoise_ = addSlider("Denoise:", kMiscDenoise, kMiscDenoiseValue, &denoiseValue_);
    negative_ = new wxCheckBox(this, kMiscNegative, "Negative");
    column->Add(negative_, 0, wxALL, 4);
    defaults_ = new wxButton(this, kMiscDefaults, "Defaults");
    column->Add(defaults_, 0, wxALIGN_CENTER | wxALL, 4);
    SetSizer(column);
    for (wxSlider* slider : {sharpness_, denoise_}) {
        slider->SetRange(0, 0);
        // The toolkit's last scroll notice comes after the release: only a held slider is the user's.
        slider->Bind(wxEVT_LEFT_DOWN, [this, slider](wxMouseEvent& event) {
            // Skip passes the press on to the native slider, which needs it to start dragging the
            // thumb.
            event.Skip();
            (slider == sharpness_ ? sharpnessHeld_ : denoiseHeld_) = true;
        });
        // Mouse events do not propagate to the parent, so press and release are bound on each
        // slider. The slider's command event does propagate, which is why one binding on the panel
        // serves both.
        slider->Bind(wxEVT_LEFT_UP, &CCameraMiscUvcNetDlg::OnRelease, this);
    }
    Bind(wxEVT_SLIDER, &CCameraMiscUvcNetDlg::OnSlider, this);
    negative_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        if (NegativeApplies())
            framehub_put_negative(static_cast<FramehubHandle>(State().captureHandle),
                                  event.IsChecked() ? 1 : 0);
    });
    defaults_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Defaults(); });
}

// Decides which calls every read and write uses, and is worked out afresh each time, so it follows
// the current camera. The order matters: network cameras are taken out before the engine-kind
// test, which would turn them into None, and a his or sam bit wins over an fbs bit.
CCameraMiscUvcNetDlg::Road CCameraMiscUvcNetDlg::CurrentRoad() const {
    if (IsNetwork()) return Road::Network;
    if (State().kind != CameraEngine || !State().captureHandle) return Road::None;
    const uint32_t family = State().family;
    if (family & (kFamilyHis | kFamilySam)) return Road::HisSam;
    return family & kFamilyFbs ? Road::None : Road::Amplifier;
}

// Kept apart from the road because the negative takes the same engine call for network and engine
// cameras alike. The handle is tested first, as callers pass it straight to that call.
bool CCameraMiscUvcNetDlg::NegativeApplies() const {
    if (!State().captureHandle) return false;
    return State().kind == CameraNetwork || (State().kind == CameraEngine && !(State().family & kFamilyFbs));
}

// Tests the family bit alone; callers must already know, or check as well, that the road is
// HisSam.
bool CCameraMiscUvcNetDlg::HisSharpness() const {
    return (State().family & kFamilyHis10) != 0;
}

// Looked up for each use and not cached, so the pointer belongs to the handle now open. Callers
// reach it only on the Amplifier and HisSam roads, where CurrentRoad has found a handle.
IVideoProcAmp* CCameraMiscUvcNetDlg::Amplifier() const {
    return static_cast<IVideoProcAmp*>(
        framehub_get_interface(static_cast<FramehubHandle>(State().captureHandle), kIidVideoProcAmp));
}

void CCameraMiscUvcNetDlg::ShowSharpness(int32_t value) {
    sharpness_->SetValue(value);
    sharpnessValue_->SetLabel(wxString::Format("%d", value));
}

void CCameraMiscUvcNetDlg::ShowDenoise(int32_t value) {
    denoise_->SetValue(value);
    denoiseValue_->SetLabel(wxString::Format("%d", value));
}

// Sets support, default, range and value together. The flags must equal kAmpManual exactly: a
// control reporting 3 has the manual bit but also another, so it counts as unsupported and the
// slider drops to 0 to 0. A null amplifier ends the test before getRange_Property, so the later
// get_Property runs only with a valid pointer.
void CCameraMiscUvcNetDlg::ReadAmplifierSharpness() {
    IVideoProcAmp* amp = Amplifier();
    int32_t minimum = 0, maximum = 0, step = 1, flags = 0;
    sharpnessSupported_ =
        amp &&
        amp->getRange_Property(kAmpSharpness, &minimum, &maximum, &step, &sharpnessDefault_, &flags) >= 0 &&
        flags == kAmpManual;
    if (!sharpnessSupported_) {
        sharpness_->SetRange(0, 0);
        ShowSharpness(0);
        return;
    }
    // The range goes in before the value, because a slider keeps its position within its range: a
    // 4 set while the range is still 0 to 0 would not hold.
    sharpness_->SetRange(minimum, maximum);
    int32_t value = 0;
    if (amp->get_Property(kAmpSharpness, &value, &flags) >= 0) ShowSharpness(value);
}

// Sharpness has two sources here, the device's own property or the amplifier, while denoise exists
// only with the kFamilyHis bit, so a sam device without it gets a disabled denoise slider.
void CCameraMiscUvcNetDlg::ReadHisSam() {
    const auto handle = static_cast<FramehubHandle>(State().captureHandle);
    if (HisSharpness()) {
        int32_t minimum = 0, maximum = 0, value = 0;
        sharpnessSupported_ =
            framehub_range_his(handle, kHisSharpness, &minimum, &maximum, &sharpnessDefault_) >= 0;
        sharpness_->SetRange(sharpnessSupported_ ? minimum : 0, sharpnessSupported_ ? maximum : 0);
        if (!sharpnessSupported_)
            ShowSharpness(0);
        else if (framehub_get_his(handle, kHisSharpness, &value) >= 0)
            ShowSharpness(value);
    } else {
        ReadAmplifierSharpness();
    }
    int32_t minimum = 0, maximum = 0, value = 0;
    // Denoise support rests on reading the value, unlike sharpness above, where the range query
    // decides. The range is asked for only after that read succeeds, and a failure there collapses
    // it to 0 to 0.
    denoiseSupported_ = (State().family & kFamilyHis) && framehub_get_his(handle, kHisDenoise, &value) >= 0;
    if (denoiseSupported_ &&
        framehub_range_his(handle, kHisDenoise, &minimum, &maximum, &denoiseDefault_) < 0)
        minimum = maximum = 0;
    denoise_->SetRange(minimum, maximum);
    ShowDenoise(denoiseSupported_ ? value : 0);
}

// The same steps serve both parameters, with the members to fill passed by pointer. The record is
// dereferenced only when ParaSupported agrees; otherwise default, range and value all become 0.
void CCameraMiscUvcNetDlg::ReadNetwork() {
    auto read = [this](uint32_t para, bool* supported, int32_t* defaultValue, wxSlider* slider,
                       void (CCameraMiscUvcNetDlg::*show)(int32_t)) {
        const NetCameraParam* record = Para(int(para));
        *supported = ParaSupported(int(para));
        *defaultValue = *supported ? record->defaultValue : 0;
        slider->SetRange(*supported ? record->minimum : 0, *supported ? record->maximum : 0);
        int32_t value = 0;
        if (*supported) GetPara(para, &value);
        (this->*show)(value);
    };
    read(kNetParaSharpness, &sharpnessSupported_, &sharpnessDefault_, sharpness_,
         &CCameraMiscUvcNetDlg::ShowSharpness);
    read(kNetParaDenoise, &denoiseSupported_, &denoiseDefault_, denoise_, &CCameraMiscUvcNetDlg::ShowDenoise);
}

void CCameraMiscUvcNetDlg::UpdateControls() {
    // Everything is cleared first because not every road fills every field: the amplifier road
    // never sets denoise support, and None sets nothing. Without this, support and defaults of the
    // previous camera would carry over and enable the wrong sliders.
    sharpnessSupported_ = denoiseSupported_ = false;
    sharpnessDefault_ = denoiseDefault_ = 0;
    sharpnessChanging_ = denoiseChanging_ = false;
    const Road road = CurrentRoad();
    if (road == Road::Amplifier) {
        ReadAmplifierSharpness();
        denoise_->SetRange(0, 0);
        ShowDenoise(0);
    } else if (road == Road::HisSam) {
        ReadHisSam();
    } else if (road == Road::Network) {
        ReadNetwork();
    }
    sharpness_->Enable(sharpnessSupported_);
    denoise_->Enable(denoiseSupported_);
    defaults_->Enable(road != Road::None);
    negative_->Enable(NegativeApplies());
    // The short-circuit keeps the engine from being asked when there is no handle or the device
    // has no negative; the box is then unticked.
    negative_->SetValue(NegativeApplies() &&
                        framehub_get_negative(static_cast<FramehubHandle>(State().captureHandle)) != 0);
}

// Only his devices with their own sharpness property are read again here; the other roads keep
// what they show.
void CCameraMiscUvcNetDlg::RefreshValues(bool) {
    if (CurrentRoad() == Road::HisSam && HisSharpness()) UpdateControls();
}

// Network cameras are left out, as their changes arrive through OnNetParaChanged.
void CCameraMiscUvcNetDlg::OnRunModeChanged(uint32_t, uint32_t bits) {
    if (State().kind == CameraEngine && !(State().family & kFamilyFbs) && (bits & kRunRereadEvents))
        UpdateControls();
}

// Does nothing for an unsupported control, so Defaults can call it unconditionally. The last
// branch serves plain UVC devices as well as HisSam devices without their own sharpness property;
// on road None the pointer is null and nothing is written.
void CCameraMiscUvcNetDlg::WriteSharpness(int32_t value) {
    if (!sharpnessSupported_) return;
    const Road road = CurrentRoad();
    if (road == Road::Network) {
        PutPara(kNetParaSharpness, value);
    } else if (road == Road::HisSam && HisSharpness()) {
        framehub_put_his(static_cast<FramehubHandle>(State().captureHandle), kHisSharpness, value);
    } else if (IVideoProcAmp* amp = road == Road::None ? nullptr : Amplifier()) {
        amp->put_Property(kAmpSharpness, value, kAmpManual);
    }
}

// The amplifier road needs no branch, since UpdateControls leaves denoise unsupported there.
void CCameraMiscUvcNetDlg::WriteDenoise(int32_t value) {
    if (!denoiseSupported_) return;
    const Road road = CurrentRoad();
    if (road == Road::Network)
        PutPara(kNetParaDenoise, value);
    else if (road == Road::HisSam)
        framehub_put_his(static_cast<FramehubHandle>(State().captureHandle), kHisDenoise, value);
}

// Receives both sliders' events from the panel binding and tells them apart by id. The label is
// updated before the write, so it follows the thumb during a drag.
void CCameraMiscUvcNetDlg::OnSlider(wxCommandEvent& event) {
    const bool sharp = event.GetId() == kMiscSharpness;
    wxSlider* slider = sharp ? sharpness_ : denoise_;
    const int32_t value = slider->GetValue();
    (sharp ? sharpnessValue_ : denoiseValue_)->SetLabel(wxString::Format("%d", value));
    // Copies the held flag instead of setting true: an event arriving after the release finds held
    // already false, so the changing flag cannot stick and shut out later camera reports. Moves by
    // keyboard do not block reports either.
    if (IsNetwork()) (sharp ? sharpnessChanging_ : denoiseChanging_) = sharp ? sharpnessHeld_ : denoiseHeld_;
    sharp ? WriteSharpness(value) : WriteDenoise(value);
}

void CCameraMiscUvcNetDlg::OnRelease(wxMouseEvent& event) {
    // The native slider must also see the release to end its drag.
    event.Skip();
    const bool sharp = event.GetEventObject() == sharpness_;
    (sharp ? sharpnessHeld_ : denoiseHeld_) = false;
    bool& changing = sharp ? sharpnessChanging_ : denoiseChanging_;
    changing = false;
    if (IsNetwork() && (sharp ? sharpnessSupported_ : denoiseSupported_)) {
        // What the camera took; a failed read leaves the slider where the user put it.
        int32_t value = 0;
        // The flag was cleared just above, so testing it again matters only if it is set while
        // GetPara runs; the user's new position then wins.
        if (GetPara(sharp ? kNetParaSharpness : kNetParaDenoise, &value) && !changing)
            sharp ? ShowSharpness(value) : ShowDenoise(value);
    } else if (!sharp && CurrentRoad() == Road::HisSam) {
        // Sends the final denoise position once more when the button goes up; WriteDenoise ignores
        // it when the device has no denoise.
        WriteDenoise(denoise_->GetValue());
    }
}

// Each parameter checks only its own slider's flag, so dragging sharpness does not hold back a
// denoise report.
void CCameraMiscUvcNetDlg::OnNetParaChanged(int para, int32_t value) {
    if (!IsNetwork()) return;
    if (para == int(kNetParaSharpness) && !sharpnessChanging_) ShowSharpness(value);
    if (para == int(kNetParaDenoise) && !denoiseChanging_) ShowDenoise(value);
}

// Unsupported controls show 0 and their writes return early. With sharpness supported at default 3
// and denoise unsupported, 3 is written and shown, and denoise only shows 0.
void CCameraMiscUvcNetDlg::Defaults() {
    if (CurrentRoad() == Road::None) return;
    const int32_t sharpness = sharpnessSupported_ ? sharpnessDefault_ : 0;
    WriteSharpness(sharpness);
    ShowSharpness(sharpness);
    const int32_t denoise = denoiseSupported_ ? denoiseDefault_ : 0;
    WriteDenoise(denoise);
    ShowDenoise(denoise);
    // Setting a checkbox from code raises no event, so the handler bound in the constructor does
    // not run and the engine has to be told separately.
    negative_->SetValue(false);
    if (NegativeApplies()) framehub_put_negative(static_cast<FramehubHandle>(State().captureHandle), 0);
}

const PaneGroupFactory pane_group::kMiscUvcNet{"ids_misc", MakePlainGroup<CCameraMiscUvcNetDlg>};
