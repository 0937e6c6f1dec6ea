// EngineExposureGroup.cpp - exposure, gain and auto exposure of the engine's fbs, his and sam devices.
#include "camera/engine/EngineExposureGroup.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "camera/CameraPane.h"
#include "camera/ExposureDialogs.h"
#include "camera/ExposureGroup.h"
#include "camera/ExposureScale.h"
#include "camera/LiveAreaState.h"
#include "camera/RunModeFlags.h"
#include "camera/engine/EngineExposureDialogs.h"
#include "capture/CaptureFamilyFlags.h"
#include "measure/layers/LengthUnits.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/VideoProcAmp.h"
#include "platform/lingo/Lingo.h"

namespace {

// Looks up a text by its key and appends a colon. The lookup returns UTF-8, so it goes through
// FromUTF8; the local narrow encoding could garble accented letters.
wxString EngineExposureLabel(const char* key) {
    return wxString::Format("%s:", wxString::FromUTF8(lingo_string_utf8(key)));
}

}  // namespace

// Turns microseconds into a short millisecond text by cutting digits, never by rounding. Below 10
// three decimals are kept, so 5 gives "0.005ms"; from 10 to 99 two, so 57 gives "0.05ms"; from 100
// on at most one, so 1570 gives "1.5ms". When the part below a millisecond is under 100, no
// decimal is shown, so 1050 gives "1ms".
std::string FormatSamExposureText(uint32_t v, char separator) {
    char text[32];
    if (v == 0)
        std::snprintf(text, sizeof text, "0");
    else if (v <= 9)
        std::snprintf(text, sizeof text, "0.00%u", v);
    else if (v <= 99)
        std::snprintf(text, sizeof text, "0.0%u", v / 10);
    else if (v % 1000 > 99)
        std::snprintf(text, sizeof text, "%u.%u", v / 1000, v % 1000 / 100);
    else
        std::snprintf(text, sizeof text, "%u", v / 1000);
    std::string shown = text;
    const size_t point = shown.find('.');
    // The branches for zero and whole milliseconds produce no point, so the search may find
    // nothing and the text then stays as it is.
    if (point != std::string::npos && separator != '.') shown[point] = separator;
    return shown + "ms";
}

// Builds the controls with placeholder ranges and connects their events. No device value is read
// here: InitControls clears the controls and starts the timer, and UpdateControls fills them from
// the device. The timer is owned by this window, so its ticks arrive at the handler bound below.
CCameraExposureFbsHisSamDlg::CCameraExposureFbsHisSamDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context), pollTimer_(this) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    autoBox_ = new wxCheckBox(this, kAutoExposureBox, "Auto Exposure");
    column->Add(autoBox_, 0, wxALL, 2);
    targetLabel_ = new wxStaticText(this, kTargetLabel, "Exposure Target:");
    column->Add(targetLabel_, 0, wxLEFT | wxTOP, 2);
    auto* targetRow = new wxBoxSizer(wxHORIZONTAL);
    target_ = new wxSlider(this, kTargetSlider, 0, 0, 1);
    targetValue_ =
        new wxStaticText(this, kTargetValue, "0", wxDefaultPosition, wxSize(40, -1), wxALIGN_RIGHT);
    targetRow->Add(target_, 1, wxEXPAND);
    targetRow->Add(targetValue_, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(targetRow, 0, wxEXPAND | wxALL, 2);
    // Exposure and gain share one layout, a slider with a value button beside it. The new controls
    // are handed back through the pointers, so the members are set once the calls below have run.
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
    column->Add(new wxButton(this, kExposureDefaults, "Defaults"), 0, wxALIGN_CENTER | wxALL, 2);
    SetSizer(column);
    autoBox_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAutoExposure(); });
    // One handler serves the three sliders and tells them apart by id. Slider and thumb release
    // events travel up from the child controls, so binding them on the group is enough.
    Bind(wxEVT_SLIDER, &CCameraExposureFbsHisSamDlg::OnSlider, this);
    Bind(wxEVT_SCROLL_THUMBRELEASE, &CCameraExposureFbsHisSamDlg::OnRelease, this);
    Bind(wxEVT_BUTTON, &CCameraExposureFbsHisSamDlg::OnExposureButton, this, kExposureButton);
    Bind(wxEVT_BUTTON, &CCameraExposureFbsHisSamDlg::OnGainButton, this, kGainButton);
    Bind(wxEVT_BUTTON, &CCameraExposureFbsHisSamDlg::OnDefaults, this, kExposureDefaults);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
}

// Gives null unless the pane's camera is an engine device. The family tests below include this
// check, so a family test that succeeds also means that a handle exists.
void* CCameraExposureFbsHisSamDlg::Handle() const {
    return State().kind == CameraEngine ? State().captureHandle : nullptr;
}

bool CCameraExposureFbsHisSamDlg::Fbs() const {
    return Handle() && (State().family & kFamilyFbs);
}

// The family tests exclude each other in the order fbs, his, sam. A device whose bits name several
// families is treated as the first of them, and so one property numbering applies to it
// throughout.
bool CCameraExposureFbsHisSamDlg::His() const {
    return Handle() && !(State().family & kFamilyFbs) && (State().family & kFamilyHis);
}

bool CCameraExposureFbsHisSamDlg::Sam() const {
    return Handle() && !(State().family & (kFamilyFbs | kFamilyHis)) && (State().family & kFamilySam);
}

// his devices of version 2 and later switch auto exposure by their property 19.
bool CCameraExposureFbsHisSamDlg::HisAeProperty() const {
    // Other his devices have no property 19 in this group: their box starts cleared, and clicking
    // it changes which controls are enabled without writing to the device.
    return His() && (State().family & (kFamilyHisEarly | kFamilyHis10));
}

IVideoProcAmp* CCameraExposureFbsHisSamDlg::Amplifier() const {
    return static_cast<IVideoProcAmp*>(
        framehub_get_interface(static_cast<FramehubHandle>(Handle()), kIidVideoProcAmp));
}

// Reads a property through the call of the active family. The variable starts as the fallback, so
// the caller gets its own value back when no family applies or the call writes nothing. Poll
// depends on this: it passes the values on display, and a read without an answer then looks like
// no change.
int32_t CCameraExposureFbsHisSamDlg::Get(int32_t property, int32_t fallback) const {
    auto* handle = static_cast<FramehubHandle>(Handle());
    int32_t value = fallback;
    if (Fbs())
        framehub_get_fbs(handle, property, &value);
    else if (His())
        framehub_get_his(handle, property, &value);
    else if (Sam())
        framehub_get_sam(handle, property, &value);
    return value;
}

// Counterpart of Get. Property numbers differ between the families, so callers take them from
// ExposureProperty, GainProperty and TargetProperty, or test the family first. Without an engine
// device nothing is sent.
void CCameraExposureFbsHisSamDlg::Put(int32_t property, int32_t value) const {
    auto* handle = static_cast<FramehubHandle>(Handle());
    if (Fbs())
        framehub_put_fbs(handle, property, value);
    else if (His())
        framehub_put_his(handle, property, value);
    else if (Sam())
        framehub_put_sam(handle, property, value);
}

// fbs and sam keep the gain in a property, his in the video amplifier interface. If that interface
// is not available the value stays untouched, so callers must fill it in before the call.
void CCameraExposureFbsHisSamDlg::ReadGain(int32_t* gain) const {
    if (!His()) {
        *gain = Get(GainProperty(), *gain);
        return;
    }
    int32_t flags = 0;
    if (IVideoProcAmp* amp = Amplifier()) amp->get_Gain(gain, &flags);
}

// The flags reach the device on the his path alone; for fbs and sam they have no effect. Callers
// that leave them out send 2.
void CCameraExposureFbsHisSamDlg::WriteGain(uint32_t gain, int32_t flags) const {
    if (!His()) {
        Put(GainProperty(), static_cast<int32_t>(gain));
        return;
    }
    if (IVideoProcAmp* amp = Amplifier()) amp->put_Gain(static_cast<int32_t>(gain), flags);
}

// Maps an exposure in the family's own unit to a slider position. fbs positions are the
// milliseconds themselves. The scale functions are fed microseconds, so his values and both limits
// are multiplied by 1000 first: 16 ms goes in as 16000. Sam values are microseconds already. The
// limits must be loaded before this is called.
uint32_t CCameraExposureFbsHisSamDlg::SliderPosition(uint32_t exposure) const {
    if (Fbs()) return exposure;
    if (His()) return ExposureTimeToSliderPos(exposure * 1000, exposureMin_ * 1000, exposureMax_ * 1000);
    return ExposureTimeToSliderPos(exposure, exposureMin_, exposureMax_);
}

// Puts the sliders into an empty 0 to 0 state until UpdateControls loads real ranges. The timer
// runs from here on, whatever the device; Poll itself returns early while there is no engine
// device or auto exposure is off.
void CCameraExposureFbsHisSamDlg::InitControls() {
    for (wxSlider* slider : {target_, exposureSlider_, gainSlider_}) {
        slider->SetRange(0, 0);
        slider->SetValue(0);
    }
    targetValue_->SetLabel("0");
    ShowExposure();
    ShowGain();
    pollTimer_.Start(1000);
}

void CCameraExposureFbsHisSamDlg::UpdateControls() {
    // Cached values and limits are cleared first, so that nothing of a previous device survives
    // when the new one belongs to another family or to none. A pending suspension is dropped too;
    // otherwise the end of a run could switch on auto exposure on a device that never had it
    // suspended.
    exposure_ = gain_ = 0;
    exposureMin_ = exposureMax_ = exposureDefault_ = 0;
    gainMin_ = gainMax_ = gainDefault_ = 0;
    aeSuspended_ = false;
    if (Fbs()) {
        InitFbs();
    } else if (His() || Sam()) {
        InitHisSam();
        // The sam state is passed on after InitHisSam, because only then does the box show what
        // the device reported.
        if (Sam()) SyncFramehubAutoExposureState(autoBox_->GetValue());
    } else {
        EnableItems({kAutoExposureBox, kExposureDefaults, kExposureSlider, kGainSlider, kTargetSlider,
                     kExposureButton, kGainButton},
                    false);
    }
}

// Manual controls and the target slider exclude each other: auto exposure works towards the
// target, while exposure and gain can be set by hand only when it is off.
void CCameraExposureFbsHisSamDlg::EnableByAuto(bool on) {
    EnableItems({kExposureSlider, kGainSlider, kExposureButton, kGainButton}, !on);
    EnableItems({kTargetSlider}, on);
}

// Loads the group for an fbs device. The limits are fixed numbers here and are not asked from the
// device; the current values are read from it. Setting controls from code raises no wx event, so
// nothing is written back to the device while the group fills.
void CCameraExposureFbsHisSamDlg::InitFbs() {
    exposureMin_ = 1;
    exposureMax_ = 999;
    exposureDefault_ = 16;
    gainMin_ = 0;
    gainMax_ = 63;
    // Ranges are set before the values, since the 0 to 0 range left by InitControls could not hold
    // them.
    target_->SetRange(0, 19);
    exposureSlider_->SetRange(1, 999);
    gainSlider_->SetRange(0, 63);
    const bool on = Get(7, 0) != 0;
    exposure_ = static_cast<uint32_t>(Get(12, 0));
    gain_ = static_cast<uint32_t>(Get(14, 0));
    const int32_t target = Get(68, 9);
    exposureSlider_->SetValue(static_cast<int>(exposure_));
    gainSlider_->SetValue(static_cast<int>(gain_));
    target_->SetValue(target);
    targetValue_->SetLabel(wxString::Format("%d", target));
    ShowExposure();
    ShowGain();
    autoBox_->SetValue(on);
    EnableItems({kAutoExposureBox, kExposureDefaults}, true);
    EnableByAuto(on);
}

// Loads the group for a his or sam device: limits first, then the slider ranges derived from them,
// then the current values. SliderPosition uses the exposure limits, so they must be stored before
// the exposure slider is placed. It also runs again from OnRunModeChanged, to pick up changes made
// elsewhere.
void CCameraExposureFbsHisSamDlg::InitHisSam() {
    auto* handle = static_cast<FramehubHandle>(Handle());
    targetLabel_->SetLabel(EngineExposureLabel(His() ? "ids_ec" : "ids_expta"));
    int32_t low = 0, high = 0, def = 0;
    if (His())
        framehub_range_his(handle, 17, &low, &high, &def);
    else
        framehub_range_sam(handle, 6, &low, &high, &def);
    // Negative limits become 0 before the conversion to unsigned; otherwise -1 would turn into a
    // limit above four billion. The values are stored at once because low and high are reused for
    // another range below.
    exposureMin_ = static_cast<uint32_t>(std::max(0, low));
    exposureMax_ = static_cast<uint32_t>(std::max(0, high));
    exposureDefault_ = static_cast<uint32_t>(std::max(0, def));
    // A sam device keeps this target range of 16 to 208. For his it is only the starting value,
    // and the range of property 4 is requested over it.
    int32_t targetLow = 16, targetHigh = 208;
    if (Sam()) {
        framehub_range_sam(handle, 5, &gainMin_, &gainMax_, &gainDefault_);
    } else {
        // Only the default of property 19 is kept, for OnDefaults. The low and high ends are
        // discarded, as is the default that property 4 returns in def.
        framehub_range_his(handle, 19, &low, &high, &aeDefault_);
        framehub_range_his(handle, 4, &targetLow, &targetHigh, &def);
        int32_t step = 0, flags = 0;
        if (IVideoProcAmp* amp = Amplifier())
            amp->getRange_Gain(&gainMin_, &gainMax_, &step, &gainDefault_, &flags);
    }
    target_->SetRange(static_cast<int16_t>(targetLow), static_cast<int16_t>(targetHigh));
    // The his limits are milliseconds and the scale works in microseconds, the same conversion as
    // in SliderPosition. Both places must agree, or the thumb would not match the slider's range.
    const uint32_t scale = His() ? 1000 : 1;
    const ExposureScaleEnds ends = ExposureScaleRange(exposureMin_ * scale, exposureMax_ * scale);
    // The upper end is held at or above the lower one, so a device that reports empty or reversed
    // limits gives a slider with a single position instead of an inverted range. The gain range
    // gets the same treatment.
    exposureSlider_->SetRange(static_cast<int>(ends.lower),
                              static_cast<int>(std::max(ends.lower, ends.upper)));
    gainSlider_->SetRange(gainMin_, std::max(gainMin_, gainMax_));
    // The stand-in's sam devices report their auto exposure in property 7, which also switches it.
    const bool on = (HisAeProperty() || Sam()) && Get(His() ? 19 : 7, 0) != 0;
    exposure_ = static_cast<uint32_t>(Get(ExposureProperty(), 0));
    // Starts at 0 because ReadGain leaves the variable alone when a his device offers no
    // amplifier. Negative gains are raised to 0 before they go into the unsigned field.
    int32_t gain = 0;
    ReadGain(&gain);
    gain_ = static_cast<uint32_t>(std::max(0, gain));
    const int32_t target = Get(TargetProperty(), 0);
    exposureSlider_->SetValue(static_cast<int>(SliderPosition(exposure_)));
    ShowExposure();
    gainSlider_->SetValue(static_cast<int>(gain_));
    ShowGain();
    autoBox_->SetValue(on);
    target_->SetValue(target);
    targetValue_->SetLabel(wxString::Format("%d", target));
    EnableItems({kAutoExposureBox, kExposureDefaults}, true);
    EnableByAuto(on);
}

// Writes the button text and, for his devices with the kFamilyHisAbove10 bit, first reads the
// exposure back into exposure_. The displayed value is then what the device holds, which can
// differ from what was requested. Because of this read, a new exposure must be sent to such a
// device before this is called; the old value would otherwise replace the new one.
void CCameraExposureFbsHisSamDlg::ShowExposure() {
    if (Sam()) {
        exposureButton_->SetLabel(FormatSamExposureText(exposure_, DecimalSeparator()));
    } else {
        if (His() && (State().family & kFamilyHisAbove10))
            exposure_ = static_cast<uint32_t>(Get(17, static_cast<int32_t>(exposure_)));
        exposureButton_->SetLabel(wxString::Format("%dms", static_cast<int>(exposure_)));
    }
    exposureButton_->Refresh();
}

void CCameraExposureFbsHisSamDlg::ShowGain() {
    gainButton_->SetLabel(wxString::Format("%u", gain_));
    gainButton_->Refresh();
}

// Applies the state of the box to the controls and the device. It is called for clicks and also
// after code has changed the box, since SetValue raises no event of its own.
void CCameraExposureFbsHisSamDlg::OnAutoExposure() {
    if (!Engine()) return;
    // Every switch ends a suspension, including one the user makes during a run. OnRunModeChanged
    // therefore sets the flag after calling this method, not before.
    aeSuspended_ = false;
    const bool on = autoBox_->GetValue();
    EnableByAuto(on);
    if (Fbs() || Sam())
        Put(7, on ? 1 : 0);
    else if (HisAeProperty())
        Put(19, on ? 1 : 0);
    if (Sam()) SyncFramehubAutoExposureState(on);
}

// Runs for every step of a drag, so the device follows the thumb. Each case updates the cached
// value, the text and the device.
void CCameraExposureFbsHisSamDlg::OnSlider(wxCommandEvent& event) {
    if (!Engine()) return;
    const auto pos = static_cast<uint32_t>(std::max(0, event.GetInt()));
    switch (event.GetId()) {
        case kExposureSlider:
            // The scale returns microseconds, and his devices take whole milliseconds, so the rest
            // is cut off: a result of 16700 becomes 16 ms. Sam devices keep the microseconds.
            if (His())
                exposure_ = SliderPosToExposureTime(pos, exposureMin_ * 1000, exposureMax_ * 1000) / 1000;
            else if (Sam())
                exposure_ = SliderPosToExposureTime(pos, exposureMin_, exposureMax_);
            else
                exposure_ = pos;
            // Sent before ShowExposure, which may read the exposure back from the device.
            Put(ExposureProperty(), static_cast<int32_t>(exposure_));
            ShowExposure();
            break;
        case kGainSlider:
            gain_ = pos;
            ShowGain();
            WriteGain(gain_);
            break;
        case kTargetSlider:
            targetValue_->SetLabel(wxString::Format("%u", pos));
            Put(TargetProperty(), static_cast<int32_t>(pos));
            break;
        default:
            break;
    }
}

void CCameraExposureFbsHisSamDlg::OnRelease(wxScrollEvent& event) {
    // The final value is sent once more; fbs devices take every step already.
    if (!His() && !Sam()) return;
    // exposure_ already holds the value converted by the last slider event, so the position is not
    // converted again. The target has no cached field and is taken from its slider.
    if (event.GetId() == kExposureSlider) Put(ExposureProperty(), static_cast<int32_t>(exposure_));
    if (event.GetId() == kTargetSlider) Put(TargetProperty(), target_->GetValue());
}

// Lets the user type an exposure. Sam gets a dialog of its own because its values are
// microseconds; fbs and his share one in milliseconds. Cancelling leaves both the group and the
// device as they were.
void CCameraExposureFbsHisSamDlg::OnExposureButton(wxCommandEvent&) {
    if (!Engine()) return;
    if (Sam()) {
        CExposureTimeSamDlg dialog(this, exposureMin_, exposureMax_, exposure_);
        if (dialog.ShowModal() != wxID_OK) return;
        exposure_ = dialog.result;
    } else {
        CExposureTimeFbsHisDlg dialog(this, Fbs() ? 1 : exposureMin_, Fbs() ? 999 : exposureMax_, exposure_);
        if (dialog.ShowModal() != wxID_OK) return;
        exposure_ = dialog.result;
    }
    // Moving the slider from code raises no event, so the new exposure has to be sent explicitly
    // on the next line.
    exposureSlider_->SetValue(static_cast<int>(SliderPosition(exposure_)));
    Put(ExposureProperty(), static_cast<int32_t>(exposure_));
    ShowExposure();
}

void CCameraExposureFbsHisSamDlg::OnGainButton(wxCommandEvent&) {
    if (!Engine()) return;
    const int32_t low = Fbs() ? 0 : gainMin_, high = Fbs() ? 63 : gainMax_;
    // The dialog takes 16-bit limits, so they are clamped before the cast. A maximum of 70000
    // becomes 65535; a plain cast would wrap it to 4464.
    CGainDlg dialog(this, static_cast<uint16_t>(std::clamp(low, 0, 65535)),
                    static_cast<uint16_t>(std::clamp(high, 0, 65535)), static_cast<uint16_t>(gain_));
    // Confirming an unchanged gain sends nothing to the device.
    if (dialog.ShowModal() != wxID_OK || dialog.result == gain_) return;
    gain_ = dialog.result;
    gainSlider_->SetValue(static_cast<int>(gain_));
    ShowGain();
    WriteGain(gain_);
}

// Restores target, exposure and gain. fbs uses fixed numbers, his and sam the defaults their
// ranges report. The auto exposure box is left alone except on his devices with the kFamilyHis10
// bit, where its own default is restored too.
void CCameraExposureFbsHisSamDlg::OnDefaults(wxCommandEvent&) {
    if (Fbs()) {
        target_->SetValue(9);
        targetValue_->SetLabel("9");
        Put(68, 9);
        exposure_ = 16;
        exposureSlider_->SetValue(16);
        ShowExposure();
        Put(12, 16);
        gain_ = 0;
        gainSlider_->SetValue(0);
        ShowGain();
        Put(14, 0);
        return;
    }
    if (!His() && !Sam()) return;
    auto* handle = static_cast<FramehubHandle>(Handle());
    // The target default is asked for here because InitHisSam does not keep it. Only the third
    // result is used.
    int32_t low = 0, high = 0, target = 0;
    if (His())
        framehub_range_his(handle, 4, &low, &high, &target);
    else
        framehub_range_sam(handle, 8, &low, &high, &target);
    target_->SetValue(target);
    targetValue_->SetLabel(wxString::Format("%d", target));
    Put(TargetProperty(), target);
    // Taken before the his branch below can change the box, so the gain flags further down follow
    // the state the user had when pressing the button.
    const bool on = autoBox_->GetValue();
    exposure_ = exposureDefault_;
    Put(ExposureProperty(), static_cast<int32_t>(exposure_));
    ShowExposure();
    if (Sam()) {
        exposureSlider_->SetValue(static_cast<int>(SliderPosition(exposure_)));
        gain_ = static_cast<uint32_t>(gainDefault_);
        ShowGain();
        gainSlider_->SetValue(gainDefault_);
        Put(5, gainDefault_);
        return;
    }
    if (State().family & kFamilyHis10) {
        // The box is set first and OnAutoExposure then reads it, which brings the enabled controls
        // into line and ends any suspension.
        Put(19, aeDefault_);
        autoBox_->SetValue(aeDefault_ != 0);
        OnAutoExposure();
    }
    // Placed after ShowExposure, so the thumb follows the value that a device may have reported
    // back.
    exposureSlider_->SetValue(static_cast<int>(SliderPosition(exposure_)));
    gain_ = static_cast<uint32_t>(std::max(0, gainDefault_));
    WriteGain(gain_, on ? 1 : 2);
    ShowGain();
    gainSlider_->SetValue(static_cast<int>(gain_));
}

// Follows the values the device chooses while auto exposure is on. With the box cleared there is
// nothing to follow, because exposure and gain then change through this group. Only values that
// differ are redrawn, which avoids needless repainting every second.
void CCameraExposureFbsHisSamDlg::Poll() {
    if (!Engine() || !autoBox_->GetValue()) return;
    // A collapsed his group is not polled.
    if (His() && !IsShown()) return;
    const auto exposure = static_cast<uint32_t>(Get(ExposureProperty(), static_cast<int32_t>(exposure_)));
    // Leaves a short gap between two successive reads of a his device, as the white balance group
    // does. It blocks the interface thread, so it has to stay this brief.
    if (His()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int32_t gain = static_cast<int32_t>(gain_);
    ReadGain(&gain);
    if (exposure != exposure_) {
        exposure_ = exposure;
        exposureSlider_->SetValue(static_cast<int>(SliderPosition(exposure_)));
        ShowExposure();
    }
    if (static_cast<uint32_t>(gain) != gain_) {
        gain_ = static_cast<uint32_t>(gain);
        gainSlider_->SetValue(gain);
        ShowGain();
    }
}

void CCameraExposureFbsHisSamDlg::OnGroupExpandChanged() {
    // Brings the display up to date at once instead of waiting for the next tick. For a his group
    // that is now hidden, Poll returns without reading.
    Poll();
}

// Reads the current values again without asking for ranges, so UpdateControls must have run
// before. It applies only to his devices with the kFamilyHis10 bit. The values on display serve as
// fallbacks, and nothing is written to the device.
void CCameraExposureFbsHisSamDlg::RefreshValues(bool) {
    if (!His() || !(State().family & kFamilyHis10)) return;
    const bool on = Get(19, 0) != 0;
    exposure_ = static_cast<uint32_t>(Get(17, static_cast<int32_t>(exposure_)));
    int32_t gain = static_cast<int32_t>(gain_);
    ReadGain(&gain);
    gain_ = static_cast<uint32_t>(std::max(0, gain));
    const int32_t target = Get(4, target_->GetValue());
    exposureSlider_->SetValue(static_cast<int>(SliderPosition(exposure_)));
    ShowExposure();
    gainSlider_->SetValue(static_cast<int>(gain_));
    ShowGain();
    autoBox_->SetValue(on);
    target_->SetValue(target);
    targetValue_->SetLabel(wxString::Format("%d", target));
    EnableItems({kAutoExposureBox, kExposureDefaults}, true);
    EnableByAuto(on);
}

void CCameraExposureFbsHisSamDlg::OnExposureChanged() {
    if (His() && (State().family & kFamilyHisAbove10)) ShowExposure();
}

void CCameraExposureFbsHisSamDlg::SetExposureAndGain(uint32_t exposure, uint32_t gain) {
    if (!Engine()) return;
    // The argument is in microseconds; fbs and his cut it to whole milliseconds, so 16500 becomes
    // 16. On an fbs device 900 becomes 0, lies below the minimum of 1 and is skipped. Exposure and
    // gain are tested separately, so one can be applied while the other is skipped.
    const uint32_t v = Sam() ? exposure : exposure / 1000;
    if (v >= exposureMin_ && v <= exposureMax_) {
        exposure_ = v;
        exposureSlider_->SetValue(static_cast<int>(SliderPosition(v)));
        Put(ExposureProperty(), static_cast<int32_t>(v));
        ShowExposure();
    }
    // Compared in 64 bits because the gain is unsigned and its limits are signed. With a minimum
    // of -10, an unsigned comparison would turn the limit into a huge number and reject a gain of
    // 5.
    if (static_cast<int64_t>(gain) >= gainMin_ && static_cast<int64_t>(gain) <= gainMax_) {
        gain_ = gain;
        gainSlider_->SetValue(static_cast<int>(gain_));
        ShowGain();
        WriteGain(gain_);
    }
}

// The mode is switched before the values are sent, since auto exposure that is still running could
// overwrite them. When the automatic mode is requested, exposure and gain are ignored.
void CCameraExposureFbsHisSamDlg::ApplyExposure(uint32_t exposure, uint32_t gain, bool automatic) {
    if (autoBox_->GetValue() != automatic) {
        autoBox_->SetValue(automatic);
        OnAutoExposure();
    }
    if (!automatic) SetExposureAndGain(exposure, gain);
}

// Has two independent jobs: loading the values again after certain state changes, and suspending
// auto exposure during stitching or live EDF. A reload keeps aeSuspended_, unlike UpdateControls,
// so a run in progress can still restore the box when it ends.
void CCameraExposureFbsHisSamDlg::OnRunModeChanged(uint32_t set, uint32_t changed) {
    if (State().kind == CameraEngine &&
        (changed & (kRunEngineStateHandled | kRunFirstPropertyDialogClosed))) {
        if (Fbs())
            InitFbs();
        else if (His() || Sam())
            InitHisSam();
    }
    if (!Engine() || !(changed & (kRunStitching | kRunLiveEdf))) return;
    // If both bits changed in the same call, the "Stitch" setting decides. A stored 0 leaves auto
    // exposure running; a missing entry counts as 1.
    const char* section = (changed & kRunStitching) ? "Stitch" : "Edf";
    if (ProfileInt(section, "DisableAutoExpo", 1) == 0) return;
    const bool disabled = IsAeDisabledByRunMode(set, Store());
    if (disabled && autoBox_->GetValue()) {
        autoBox_->SetValue(false);
        OnAutoExposure();
        // Set after OnAutoExposure, which clears it. The flag records that this method switched
        // the box off, so auto exposure the user had already turned off is not switched on when
        // the run ends.
        aeSuspended_ = true;
    } else if (!disabled && aeSuspended_ && !autoBox_->GetValue()) {
        autoBox_->SetValue(true);
        OnAutoExposure();
    }
}

// The new group is also stored in the pane's named groups, so other code can reach it by its real
// type and not just as a CCameraBaseDlg.
const PaneGroupFactory pane_group::kExposureEngine{
    "ids_expandgain", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        return b.Named().engineExposure = new CCameraExposureFbsHisSamDlg(b.Area(), b.Context());
    }};
