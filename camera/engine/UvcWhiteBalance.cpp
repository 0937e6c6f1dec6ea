// UvcWhiteBalance - the temperature slider and automatic switch of UVC cameras' white balance.
#include "camera/engine/UvcWhiteBalance.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "camera/RunModeFlags.h"
#include "capture/CaptureFamilyFlags.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/VideoProcAmp.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// Shows and sets the white-balance temperature and its automatic mode, through an engine camera's
// video amplifier or a network camera's parameters. UpdateControls chooses the source and loads
// range, value and enabled states. For an engine camera it also fills capabilities_, where 1 means
// automatic and 2 manual, and the handlers act only with the matching bit. A timer then follows
// engine cameras, while network cameras report through OnNetParaChanged. held_ records the mouse
// on the slider, and dragging_ keeps notices from moving it during a drag.
constexpr int32_t kUvcWbFallbackKelvin = 6503;

}  // namespace

CCameraWBUvcDlg::CCameraWBUvcDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context), pollTimer_(this) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    autoBox_ = new wxCheckBox(this, kUvcWbAutoBox, "Auto White Balance");
    column->Add(autoBox_, 0, wxALL, 2);
    column->Add(new wxStaticText(this, kUvcWbLabel, "Color Temperature:"), 0, wxLEFT | wxTOP, 2);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    slider_ = new wxSlider(this, kUvcWbSlider, 0, 0, 1);
    text_ = new wxStaticText(this, kUvcWbText, "0", wxDefaultPosition, wxSize(60, -1),
                             wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    row->Add(slider_, 1, wxEXPAND);
    row->Add(text_, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(row, 0, wxEXPAND | wxALL, 2);
    column->Add(new wxButton(this, kUvcWbDefaults, "Defaults"), 0, wxALIGN_CENTER | wxALL, 2);
    SetSizer(column);
    // Setting the box from code raises no event, so FollowDevice can tick it without OnAuto
    // writing back to the camera.
    autoBox_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAuto(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); }, kUvcWbDefaults);
    Bind(wxEVT_SLIDER, &CCameraWBUvcDlg::OnSlider, this, kUvcWbSlider);
    // The mouse holds the slider from the press to the release, wherever it is let go.
    slider_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        held_ = true;
    });
    slider_->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        OnRelease();
    });
    slider_->Bind(wxEVT_SCROLL_THUMBRELEASE, [this](wxScrollEvent& event) {
        event.Skip();
        OnRelease();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FollowDevice(); });
}

bool CCameraWBUvcDlg::EngineUvc() const {
    return State().kind == CameraEngine && State().captureHandle && !(State().family & kFamilyEngineDevices);
}

bool CCameraWBUvcDlg::NetUvc() const {
    return IsNetwork() && (State().netInfo.flags & 0x20);
}

// The result is null for anything but an engine UVC camera, so callers test it before use.
IVideoProcAmp* CCameraWBUvcDlg::Amplifier() const {
    if (!EngineUvc()) return nullptr;
    return static_cast<IVideoProcAmp*>(
        framehub_get_interface(static_cast<FramehubHandle>(State().captureHandle), kIidVideoProcAmp));
}

void CCameraWBUvcDlg::ShowTemperature(int32_t value) {
    text_->SetLabel(wxString::Format("%u", static_cast<unsigned>(value)));
}

void CCameraWBUvcDlg::InitControls() {
    // Gives the slider a usable scale until a camera is loaded. The range has to come first: the
    // slider was created with 0 to 1, which cannot hold 6503.
    slider_->SetRange(2000, 15000);
    slider_->SetValue(kUvcWbFallbackKelvin);
    ShowTemperature(kUvcWbFallbackKelvin);
    pollTimer_.Start(1000);
}

void CCameraWBUvcDlg::UpdateControls() {
    // Drops a drag mark left over from before the reload; if it stayed set, OnNetParaChanged would
    // go on ignoring notices.
    dragging_ = false;
    if (NetUvc()) {
        LoadFromNetwork();
    } else if (EngineUvc()) {
        LoadFromDevice();
    } else {
        // Zero also closes the engine branches of the handlers, not just the controls.
        capabilities_ = 0;
        EnableItems({kUvcWbAutoBox, kUvcWbSlider, kUvcWbDefaults}, false);
    }
}

void CCameraWBUvcDlg::LoadFromDevice() {
    // Cleared first, so a missing amplifier or a failed range query leaves 0, which disables the
    // box, the slider and the button below.
    capabilities_ = 0;
    int32_t minimum = 0, maximum = 0, step = 0, defaultValue = 0, caps = 0, value = 0, flags = 0;
    IVideoProcAmp* amp = Amplifier();
    if (amp && amp->getRange_WhiteBalance(&minimum, &maximum, &step, &defaultValue, &caps) >= 0) {
        capabilities_ = caps;
        // If this read fails, the capabilities still count for the enabling below, while the
        // slider and its text keep their earlier contents.
        if (amp->get_WhiteBalance(&value, &flags) >= 0) {
            slider_->SetRange(minimum, maximum);
            slider_->SetValue(value);
            ShowTemperature(value);
            autoBox_->SetValue((flags & 1) != 0);
        }
    }
    const bool manual = (capabilities_ & 2) != 0;
    // With capabilities 3 the box is enabled, and the slider too while the box is unticked. With 2
    // the box is locked and the slider still works while it is unticked. With 1 both are locked.
    autoBox_->Enable((capabilities_ & 3) == 3);
    if (capabilities_) {
        slider_->Enable(!autoBox_->GetValue() && manual);
    } else {
        autoBox_->SetValue(false);
        slider_->Enable(false);
    }
    FindWindow(kUvcWbDefaults)->Enable(manual);
}

void CCameraWBUvcDlg::LoadFromNetwork() {
    int32_t temperature = 0, automatic = 0;
    GetPara(kNetParaWbTemperature, &temperature);
    const NetCameraParam* range = Para(kNetParaWbTemperature);
    // Range before value, as the old range may not contain the new temperature.
    slider_->SetRange(range->minimum, range->maximum);
    slider_->SetValue(temperature);
    ShowTemperature(temperature);
    // Without the mode parameter the box is locked and shows that parameter's default.
    if (!ParaSupported(kNetParaWbMode)) {
        autoBox_->Enable(false);
        autoBox_->SetValue(Para(kNetParaWbMode)->defaultValue != 0);
    } else {
        autoBox_->Enable(true);
        GetPara(kNetParaWbMode, &automatic);
        autoBox_->SetValue(automatic != 0);
    }
    // Reads the box, so it has to come after the branches above have set it.
    slider_->Enable(ParaSupported(kNetParaWbTemperature) && !autoBox_->GetValue());
    FindWindow(kUvcWbDefaults)->Enable(ParaSupported(kNetParaWbMode) || ParaSupported(kNetParaWbTemperature));
}

// The poll: the device's own automatic white balance moves the temperature.
void CCameraWBUvcDlg::FollowDevice() {
    if (!EngineUvc() || !Colour()) return;
    IVideoProcAmp* amp = Amplifier();
    int32_t value = 0, flags = 0;
    // A failed read changes nothing, so a missed poll does not reset the display.
    if (!amp || amp->get_WhiteBalance(&value, &flags) < 0) return;
    ShowTemperature(value);
    slider_->SetValue(value);
    // The enabled state changes only when the reported mode differs from the box, and flags with
    // neither bit set leave both as they are.
    if ((flags & 1) && !autoBox_->GetValue()) {
        autoBox_->SetValue(true);
        slider_->Enable(false);
    } else if ((flags & 2) && autoBox_->GetValue()) {
        autoBox_->SetValue(false);
        slider_->Enable(true);
    }
}

void CCameraWBUvcDlg::OnRunModeChanged(uint32_t, uint32_t changed) {
    // Re-reads at once instead of waiting for the next timer tick. For a network camera
    // FollowDevice returns without doing anything.
    if (changed & kRunRereadEvents) FollowDevice();
}

void CCameraWBUvcDlg::OnAuto() {
    const bool automatic = autoBox_->GetValue();
    if (EngineUvc() && Colour() && (capabilities_ & 1)) {
        int32_t minimum = 0, maximum = 0, step = 0, defaultValue = 0, caps = 0;
        IVideoProcAmp* amp = Amplifier();
        // The range is queried only for its default, which no field keeps. That default is written
        // in both directions, and the slider catches up on the next poll.
        if (amp && amp->getRange_WhiteBalance(&minimum, &maximum, &step, &defaultValue, &caps) >= 0)
            amp->put_WhiteBalance(defaultValue, automatic ? 1 : 2);
        slider_->Enable(!automatic);
    } else if (NetUvc() && Colour() && ParaSupported(kNetParaWbMode)) {
        // Only the mode is written; the temperature parameter is left alone.
        PutPara(kNetParaWbMode, automatic ? 1 : 0);
        slider_->Enable(!automatic);
    }
}

void CCameraWBUvcDlg::OnDefaults() {
    if (EngineUvc() && Colour() && (capabilities_ & 2)) {
        int32_t minimum = 0, maximum = 0, step = 0, defaultValue = 0, caps = 0;
        IVideoProcAmp* amp = Amplifier();
        if (!amp || amp->getRange_WhiteBalance(&minimum, &maximum, &step, &defaultValue, &caps) < 0) return;
        // A default outside the camera's own range is replaced: with a range of 2800 to 10000 and
        // a default of 0, 6503 is written.
        if (defaultValue < minimum || defaultValue > maximum) defaultValue = kUvcWbFallbackKelvin;
        // Flag 1 asks for automatic mode, so the box is ticked and the slider locked below without
        // waiting for the poll.
        amp->put_WhiteBalance(defaultValue, 1);
        slider_->SetValue(defaultValue);
        ShowTemperature(defaultValue);
        autoBox_->SetValue(true);
        slider_->Enable(false);
    } else if (NetUvc() && Colour()) {
        // Mode and temperature are restored separately, each only if the camera supports it.
        if (ParaSupported(kNetParaWbMode)) {
            PutPara(kNetParaWbMode, Para(kNetParaWbMode)->defaultValue);
            autoBox_->SetValue(Para(kNetParaWbMode)->defaultValue != 0);
        }
        if (ParaSupported(kNetParaWbTemperature)) {
            PutPara(kNetParaWbTemperature, Para(kNetParaWbTemperature)->defaultValue);
            slider_->SetValue(Para(kNetParaWbTemperature)->defaultValue);
            ShowTemperature(Para(kNetParaWbTemperature)->defaultValue);
        }
        if (Para(kNetParaWbMode)->defaultValue != 0) slider_->Enable(false);
    }
}

void CCameraWBUvcDlg::OnSlider(wxCommandEvent& event) {
    const int32_t value = event.GetInt();
    if (EngineUvc() && Colour() && (capabilities_ & 2)) {
        ShowTemperature(value);
        // Flag 2 sends the value as a manual setting.
        if (IVideoProcAmp* amp = Amplifier()) amp->put_WhiteBalance(value, 2);
    } else if (NetUvc() && Colour() && ParaSupported(kNetParaWbMode)) {
        ShowTemperature(value);
        // Only a drag marks the slider: the toolkit's last move after the release must not set it again.
        dragging_ = held_;
        PutPara(kNetParaWbTemperature, value);
    }
}

// The end of a drag on a network camera clears the mark and shows the camera's own value, so its
// later notices move the slider again.
void CCameraWBUvcDlg::OnRelease() {
    // Cleared before the test for a network camera, so a late slider event copies false into
    // dragging_. An engine camera needs no read here because the timer does it.
    held_ = false;
    if (!NetUvc()) return;
    dragging_ = false;
    int32_t value = 0;
    if (!GetPara(kNetParaWbTemperature, &value)) return;
    slider_->SetValue(value);
    ShowTemperature(value);
}

void CCameraWBUvcDlg::OnNetParaChanged(int para, int32_t value) {
    // Notices during a drag are dropped, not stored; OnRelease fetches the current value instead.
    if (para != 4 || dragging_) return;
    slider_->SetValue(value);
    ShowTemperature(value);
}

const PaneGroupFactory pane_group::kWhiteBalanceUvc{"ids_whitebalance", MakePlainGroup<CCameraWBUvcDlg>};
