// LensGroup.cpp - the lens group: polling the lens twice a second, its focus and aperture sliders and
// step buttons, the lens AF modes with the working-distance limits, and the stored limits; a driver
// camera's lens through its lens calls, the others' through their lens properties or parameters.
#include "camera/optics/LensGroup.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <string>

#include "camera/RunModeFlags.h"
#include "camera/optics/FocusButtons.h"
#include "capture/CaptureFamilyFlags.h"
#include "driver/include/zenvoycam.h"
#include "files/SettingsStore.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/lingo/Lingo.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

constexpr uint32_t kDefaultFocusStep = 5;
// One name lookup and one step serve all lens groups. While the lookup is null, the records
// composed from properties or parameters get an empty name.
LensNameLookup lensNames = nullptr;
uint32_t lensFocusStep = kDefaultFocusStep;

// Network cameras with a lens carry this device flag.
constexpr uint32_t kNetLensFlag = 0x10000;

constexpr int kPollMilliseconds = 500;
// How long a slider keeps the user's value before it returns to the polled one. It covers the time
// in which a poll may still report where the lens was before the move.
constexpr int kFocusSettleMilliseconds = 2000;
constexpr int kApertureSettleMilliseconds = 500;
constexpr int kFocusRepeatMilliseconds = 250;
constexpr int kApertureRepeatMilliseconds = 1000;
constexpr int kFocusTickFrequency = 200;
constexpr const char* kSection = "CameraAf";
// The driver's autofocus state: the mode in force, the last search's result, the aperture table built.
constexpr size_t kDriverAfStateWords = 3;

// A stored limit is restored only when it is a whole decimal number.
bool IsWholeNumber(const std::string& text) {
    // The loop below finds nothing wrong in an empty text, so it is refused here. A sign, a space
    // or a decimal point fails in the loop.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

wxString Decimal(int32_t value) {
    return wxString::Format("%d", value);
}

}  // namespace

// Steps read the focus step at the moment of the press and polls pass the lookup on at each read,
// so a call takes effect on groups that already exist.
void SetLensLibrary(LensNameLookup names, uint32_t focusStep) {
    lensNames = names;
    lensFocusStep = focusStep;
}

// The three timers are owned by this window, so their events all arrive at the one timer handler
// bound at the end of the constructor, which tells them apart by their ids.
CCameraEflDlg::CCameraEflDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context), poll_(this), focusSettle_(this), apertureSettle_(this) {
    auto* rows = new wxBoxSizer(wxVERTICAL);
    auto readOnly = [this](int id) {
        return new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    };
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_ANY, "Lens:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    name_ = readOnly(kLensName);
    nameRow->Add(name_, 1);
    rows->Add(nameRow, 0, wxEXPAND | wxALL, 2);

    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    calibrate_ = new wxButton(this, kLensCalibrate, "Calibrate");
    auto* eflLabel = new wxStaticText(this, wxID_ANY, "EFL:");
    focal_ = readOnly(kLensFocal);
    type_ = readOnly(kLensType);
    typeRow->Add(calibrate_, 1);
    typeRow->Add(eflLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    typeRow->Add(focal_, 1);
    typeRow->Add(new wxStaticText(this, wxID_ANY, "MF/AF:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT,
                 4);
    typeRow->Add(type_, 1);
    rows->Add(typeRow, 0, wxEXPAND | wxALL, 2);

    // A slider between its "-" and "+" under a row of first, current and last values.
    auto sliderRows = [&](const char* label, int sliderId, int downId, int upId, int firstId, int currentId,
                          int lastId, wxSlider** slider, CRepeatButton** down, CRepeatButton** up,
                          wxStaticText** first, wxStaticText** current, wxStaticText** last) {
        // The range of 0 to 1 given to the new slider only fills the time until the first poll:
        // ShowFocusRange and ShowApertureList set the real one.
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        *down = new CRepeatButton(this, downId, "-");
        *slider = new wxSlider(this, sliderId, 0, 0, 1);
        *up = new CRepeatButton(this, upId, "+");
        line->Add(*down, 0);
        line->Add(*slider, 1, wxEXPAND);
        line->Add(*up, 0);
        // Clear of the pane's scroll bar, which overlays the right edge while the pointer is near it.
        line->AddSpacer(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
        rows->Add(line, 0, wxEXPAND | wxALL, 2);
        auto* values = new wxBoxSizer(wxHORIZONTAL);
        *first = new wxStaticText(this, firstId, wxString());
        *current = new wxStaticText(this, currentId, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
        *last = new wxStaticText(this, lastId, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
        values->Add(*first, 1);
        values->Add(*current, 1);
        values->Add(*last, 1);
        rows->Add(values, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
    };
    sliderRows("F#", kLensApertureSlider, kLensApertureDown, kLensApertureUp, kLensApertureFirst,
               kLensApertureCurrent, kLensApertureLast, &aperture_, &apertureDown_, &apertureUp_,
               &apertureFirst_, &apertureCurrent_, &apertureLast_);
    sliderRows("Focus", kLensFocusSlider, kLensFocusDown, kLensFocusUp, kLensFocusMinimum, kLensFocusPosition,
               kLensFocusMaximum, &focus_, &focusDown_, &focusUp_, &focusMinimum_, &focusPosition_,
               &focusMaximum_);

    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    modeRow->Add(new wxStaticText(this, wxID_ANY, "Mode"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    manual_ = new wxRadioButton(this, kLensManual, "Manual", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto_ = new wxRadioButton(this, kLensAuto, "Auto");
    once_ = new wxButton(this, kLensOnce, "Once");
    modeRow->Add(manual_, 1, wxALIGN_CENTER_VERTICAL);
    modeRow->Add(auto_, 1, wxALIGN_CENTER_VERTICAL);
    modeRow->Add(once_, 1);
    rows->Add(modeRow, 0, wxEXPAND | wxALL, 2);

    auto* distanceRow = new wxBoxSizer(wxHORIZONTAL);
    fixedDistance_ = new wxCheckBox(this, kLensFixedDistance, "WD(cm)");
    const wxTextValidator digits(wxFILTER_DIGITS);
    near_ = new wxTextCtrl(this, kLensNear, wxString(), wxDefaultPosition, wxDefaultSize, 0, digits);
    far_ = new wxTextCtrl(this, kLensFar, wxString(), wxDefaultPosition, wxDefaultSize, 0, digits);
    distanceRow->Add(fixedDistance_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    distanceRow->Add(new wxStaticText(this, wxID_ANY, "Near"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    distanceRow->Add(near_, 1);
    distanceRow->Add(new wxStaticText(this, wxID_ANY, "Far"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT,
                     4);
    distanceRow->Add(far_, 1);
    rows->Add(distanceRow, 0, wxEXPAND | wxALL, 2);
    SetSizer(rows);

    fixedDistance_->SetToolTip(wxString::FromUTF8(lingo_string_utf8("ids_workd")));
    const wxString eflTip = wxString::FromUTF8(lingo_string_utf8("ids_efl"));
    eflLabel->SetToolTip(eflTip);
    focal_->SetToolTip(eflTip);

    // Tested at each event, not once at construction, because the group stays while the camera
    // state changes. With needsLens set, input is also refused until a poll has shown the lens,
    // since before that the ranges and the F-number list are empty.
    auto applies = [this](bool needsLens) { return Applies() && (!needsLens || lensShown_); };
    auto_->Bind(wxEVT_RADIOBUTTON, [this, applies](wxCommandEvent&) {
        if (applies(true)) SetLensMode(kHisLensAuto);
    });
    manual_->Bind(wxEVT_RADIOBUTTON, [this, applies](wxCommandEvent&) {
        if (applies(true)) SetLensMode(kHisLensManual);
    });
    once_->Bind(wxEVT_BUTTON, [this, applies](wxCommandEvent&) {
        if (applies(true)) OnOnce();
    });
    calibrate_->Bind(wxEVT_BUTTON, [this, applies](wxCommandEvent&) {
        if (!applies(false)) return;
        // Cleared before the mode is sent, so the first poll after calibration goes through
        // ShowFirstPoll and fills in the whole group again. Calibrate itself asks for no shown
        // lens, so it also works while none has been read.
        lensShown_ = false;
        SetLensMode(kHisLensCalibrate);
    });
    focusUp_->Bind(wxEVT_BUTTON, [this, applies](wxCommandEvent&) {
        if (applies(true)) StepFocus(1);
    });
    focusDown_->Bind(wxEVT_BUTTON, [this, applies](wxCommandEvent&) {
        if (applies(true)) StepFocus(-1);
    });
    apertureUp_->Bind(wxEVT_BUTTON, [this, applies](wxCommandEvent&) {
        if (applies(true)) StepAperture(1);
    });
    apertureDown_->Bind(wxEVT_BUTTON, [this, applies](wxCommandEvent&) {
        if (applies(true)) StepAperture(-1);
    });
    focus_->Bind(wxEVT_SLIDER, [this, applies](wxCommandEvent&) {
        if (!applies(true)) return;
        // From here until the timer fires, polls leave the slider alone, except during a search or
        // a change of range. Each further movement restarts the timer, so the wait counts from the
        // last one.
        focusSettled_ = false;
        focusPosition_->SetLabel(Decimal(focus_->GetValue()));
        SendFocus(focus_->GetValue());
        focusSettle_.StartOnce(kFocusSettleMilliseconds);
    });
    aperture_->Bind(wxEVT_SLIDER, [this, applies](wxCommandEvent&) {
        const int index = aperture_->GetValue();
        // The slider's starting range allows 1 while the list is still empty, so the index is
        // checked before FNumberText uses it.
        if (!applies(true) || index < 0 || index >= shown_.Steps()) return;
        apertureSettled_ = false;
        apertureCurrent_->SetLabel(shown_.FNumberText(index));
        SendAperture(index);
        apertureSettle_.StartOnce(kApertureSettleMilliseconds);
    });
    // When a wait ends the slider takes the last polled value, not the one that was sent. If the
    // user asked for 900 and the lens stopped at 850, the slider returns to 850. A timer whose
    // flag has been set again meanwhile changes nothing.
    Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
        if (event.GetTimer().GetId() == poll_.GetId()) {
            Poll();
        } else if (event.GetTimer().GetId() == focusSettle_.GetId() && !focusSettled_) {
            focusSettled_ = true;
            focus_->SetValue(read_.focusPosition);
            focusPosition_->SetLabel(Decimal(read_.focusPosition));
        } else if (event.GetTimer().GetId() == apertureSettle_.GetId() && !apertureSettled_) {
            apertureSettled_ = true;
            ShowApertureIndex(read_.current);
        }
    });
}

void CCameraEflDlg::InitControls() {
    if (Store()) {
        const std::string nearText = Store()->GetString(kSection, "Near", "");
        const std::string farText = Store()->GetString(kSection, "Far", "");
        // A stored text that is not a whole number leaves the field as it was. ChangeValue sets it
        // without sending a text event.
        if (IsWholeNumber(nearText)) near_->ChangeValue(nearText);
        if (IsWholeNumber(farText)) far_->ChangeValue(farText);
    }
    fixedDistance_->SetValue(ProfileInt(kSection, "WD", 0) != 0);
    // Kept because ShowModeControls replaces the caption with the stop text while a one-shot run
    // lasts, and puts this one back afterwards.
    onceCaption_ = once_->GetLabel();
    for (wxStaticText* value :
         {apertureFirst_, apertureCurrent_, apertureLast_, focusMinimum_, focusPosition_, focusMaximum_})
        value->SetLabel(wxString());
    focusUp_->SetRepeatDelay(kFocusRepeatMilliseconds);
    focusDown_->SetRepeatDelay(kFocusRepeatMilliseconds);
    apertureUp_->SetRepeatDelay(kApertureRepeatMilliseconds);
    apertureDown_->SetRepeatDelay(kApertureRepeatMilliseconds);
    // The timer runs from here on whatever camera is shown; Poll returns at once while the group
    // does not apply.
    poll_.Start(kPollMilliseconds);
}

// An engine device or a driver camera needs both an open handle or camera and the lens family
// flag. A network camera is judged by its device flags alone.
bool CCameraEflDlg::Applies() const {
    if (State().kind == CameraEngine) return State().captureHandle && (State().family & kFamilyLens);
    if (State().kind == CameraDriver) return State().camera && (State().family & kFamilyLens);
    return IsNetwork() && (State().netInfo.flags & kNetLensFlag);
}

// Callers pass both codes of a value and the camera kind picks one: the engine property for a
// capture-engine device, else the network parameter. Driver cameras are answered by their own
// calls before the callers get here.
bool CCameraEflDlg::Read(uint32_t engineProperty, uint32_t netPara, int32_t* value) const {
    if (State().kind == CameraEngine)
        return framehub_get_his(static_cast<FramehubHandle>(State().captureHandle),
                                static_cast<int32_t>(engineProperty), value) >= 0;
    return GetPara(netPara, value);
}

void CCameraEflDlg::Write(uint32_t engineProperty, uint32_t netPara, int32_t value) const {
    if (State().kind == CameraEngine)
        framehub_put_his(static_cast<FramehubHandle>(State().captureHandle),
                         static_cast<int32_t>(engineProperty), value);
    else
        PutPara(netPara, value);
}

bool CCameraEflDlg::ReadModeInForce(int32_t* state) const {
    if (ICam* camera = DriverCamera()) {
        // The call is given room for all three state words, though only the first, the mode, is
        // used. The caller's state is written only after the call succeeded.
        int32_t words[kDriverAfStateWords] = {};
        if (camera->get_AFState(words) < 0) return false;
        *state = words[0];
        return true;
    }
    return Read(kHisLensMode, kNetParaLensMode, state);
}

// Any other mode, calibration among them, counts as a failed read. Poll then stops before it reads
// the lens, so nothing is shown until the calibration is over.
bool CCameraEflDlg::ReadState(int32_t* state) const {
    return ReadModeInForce(state) &&
           (*state == kHisLensManual || *state == kHisLensOnce || *state == kHisLensAuto);
}

bool CCameraEflDlg::ReadLens(LensRecord* record) const {
    if (ICam* camera = DriverCamera()) {
        uint8_t bytes[kDriverLensRecordBytes] = {};
        return camera->get_LensInfo(bytes) >= 0 && ReadDriverLensRecord(bytes, record);
    }
    // The composers ask with a single code. It goes into the slot that belongs to the camera kind;
    // the 0 in the other slot is not looked at by Read.
    const LensRead read = [this](uint32_t code, int32_t* value) {
        return State().kind == CameraEngine ? Read(code, 0, value) : Read(0, code, value);
    };
    return State().kind == CameraEngine ? ComposeEngineLensRecord(read, lensNames, record)
                                        : ComposeNetworkLensRecord(read, lensNames, record);
}

// Sends the mode together with the working-distance limits, then shows it at once without waiting
// for a poll. An empty distance field counts as 0.
void CCameraEflDlg::SetLensMode(int32_t mode) {
    long nearValue = 0, farValue = 0;
    near_->GetValue().ToLong(&nearValue);
    far_->GetValue().ToLong(&farValue);
    if (ICam* camera = DriverCamera()) {
        // The driver takes mode, limit switch and distances in one call, so no order has to be
        // kept here as it does for the other cameras below.
        camera->put_AFMode(uint32_t(mode), fixedDistance_->GetValue() ? 1 : 0, uint32_t(nearValue),
                           uint32_t(farValue));
        ShowModeControls(mode);
        return;
    }
    // The limits go out before the mode, so they are in place when the mode write starts a search.
    // Manual focus and calibration leave the camera's limits as they are.
    if (mode == kHisLensOnce || mode == kHisLensAuto) {
        Write(kHisLensNear, kNetParaLensNear, static_cast<int32_t>(nearValue));
        Write(kHisLensFar, kNetParaLensFar, static_cast<int32_t>(farValue));
        Write(kHisLensFixedDistance, kNetParaLensFixed, fixedDistance_->GetValue() ? 1 : 0);
    }
    Write(kHisLensMode, kNetParaLensMode, mode);
    // The pane's focus state, which the live view shows: read again once the lens focuses by itself,
    // none under manual focus and during calibration.
    int32_t focusState = 0;
    const bool focusing = mode == kHisLensOnce || mode == kHisLensAuto;
    State().focusPosition =
        focusing && Read(kHisFocusState, kNetParaFocusState, &focusState) && focusState > 0 ? focusState : 0;
    ShowModeControls(mode);
}

// The sliders and their step buttons are usable only in manual mode; in the other modes the lens
// is moving by itself.
void CCameraEflDlg::EnableLensControls(bool enable) {
    EnableItems({kLensFocusSlider, kLensApertureSlider, kLensFocusUp, kLensFocusDown, kLensApertureUp,
                 kLensApertureDown},
                enable);
}

void CCameraEflDlg::EnableModeControls(bool enable) {
    EnableItems({kLensCalibrate, kLensManual, kLensAuto, kLensOnce, kLensFixedDistance, kLensNear, kLensFar},
                enable);
}

// Sets the controls for a mode but sends nothing to the camera. The mode is remembered because
// ShowLaterPoll needs it to notice that a search or calibration has ended.
void CCameraEflDlg::ShowModeControls(int32_t mode) {
    modeShown_ = mode;
    switch (mode) {
        // A radio group keeps one choice selected: during calibration and a one-shot run both are
        // disabled instead of cleared.
        case kHisLensCalibrate:
            EnableLensControls(false);
            EnableModeControls(false);
            break;
        case kHisLensManual:
            EnableLensControls(true);
            EnableItems({kLensManual, kLensAuto, kLensOnce}, true);
            manual_->SetValue(true);
            break;
        case kHisLensOnce:
            EnableLensControls(false);
            // The Once button is left as it is, since during the run it serves as the stop button.
            EnableItems({kLensManual, kLensAuto}, false);
            once_->SetLabel(wxString::FromUTF8(lingo_string_utf8("ids_stop")));
            // Returns instead of breaking, because the line after the switch would put the normal
            // caption back over the stop text.
            return;
        case kHisLensAuto:
            EnableLensControls(false);
            // Manual stays enabled as the way out of Auto, while Once is blocked until then.
            EnableItems({kLensManual}, true);
            EnableItems({kLensOnce}, false);
            auto_->SetValue(true);
            break;
        default:
            break;
    }
    once_->SetLabel(onceCaption_);
}

// The button starts and stops a run. The camera is asked which applies, not the caption, as the
// run may have ended since the last poll. If the mode cannot be read, a new run is started.
void CCameraEflDlg::OnOnce() {
    int32_t state = 0;
    if (ReadModeInForce(&state) && state == kHisLensOnce)
        SetLensMode(kHisLensManual);
    else
        SetLensMode(kHisLensOnce);
}

void CCameraEflDlg::SendFocus(int position) {
    if (ICam* camera = DriverCamera())
        camera->put_AFFMPos(position);
    else
        Write(kHisLensFocus, kNetParaFocus, position);
}

// With a smallest F-number index of 7 and the slider at 3, a driver camera is sent 3 and the
// others 10.
void CCameraEflDlg::SendAperture(int index) {
    // The driver takes the place in its own F-number list; other cameras the F-number index itself: the
    // smallest plus the slider's.
    if (ICam* camera = DriverCamera())
        camera->put_AFAperture(index);
    else
        Write(kHisLensAperture, kNetParaLensAperture, shown_.smallest + index);
}

void CCameraEflDlg::StepFocus(int direction) {
    // Made signed before it is multiplied: -1 times an unsigned 5 would wrap to a huge number.
    const int step = static_cast<int>(lensFocusStep);
    const int position = focus_->GetValue() + direction * step;
    // A step that would leave the range does not move the slider. With a minimum of 0 and the
    // slider at 3, a step of 5 down gives -2: the slider stays at 3 and -2 is still sent. When the
    // wait ends, the slider shows where the lens really went.
    if (position >= shown_.focusMinimum && position <= shown_.focusMaximum) {
        focus_->SetValue(position);
        focusPosition_->SetLabel(Decimal(position));
    }
    focusSettled_ = false;
    focusSettle_.StartOnce(kFocusSettleMilliseconds);
    // The lens is asked even past the slider's end: it stops at its own limit.
    SendFocus(position);
}

void CCameraEflDlg::StepAperture(int direction) {
    const int index = aperture_->GetValue() + direction;
    // Unlike a focus step, a step past either end is dropped: nothing is sent and no wait begins.
    // With 15 steps, "+" at index 14 gives 15 and returns here.
    if (direction > 0 ? index >= shown_.Steps() : index < 0) return;
    ShowApertureIndex(index);
    apertureSettled_ = false;
    apertureSettle_.StartOnce(kApertureSettleMilliseconds);
    SendAperture(index);
}

void CCameraEflDlg::ShowFocusRange(const LensRecord& lens) {
    // The range is set before the value, since the new position may lie outside the old range.
    focus_->SetRange(lens.focusMinimum, lens.focusMaximum);
    focus_->SetTickFreq(kFocusTickFrequency);
    focusMaximum_->SetLabel(Decimal(lens.focusMaximum));
    focusMinimum_->SetLabel(Decimal(lens.focusMinimum));
    // While the user's own move is settling only the range and its labels change; the timer brings
    // the position up to date later.
    if (focusSettled_) {
        focus_->SetValue(lens.focusPosition);
        focusPosition_->SetLabel(Decimal(lens.focusPosition));
    }
}

// Checks against shown_, not against the record the caller holds, so shown_ must already be the
// new record. Both poll methods assign it before they show anything. Out-of-range indexes change
// nothing.
void CCameraEflDlg::ShowApertureIndex(int index) {
    if (index < 0 || index >= shown_.Steps()) return;
    aperture_->SetValue(index);
    apertureCurrent_->SetLabel(shown_.FNumberText(index));
}

void CCameraEflDlg::ShowApertureList(const LensRecord& lens) {
    // Slider places are indexes into the record's own F-number list and start at 0, whatever the
    // camera's smallest index is.
    aperture_->SetRange(0, lens.Steps() - 1);
    apertureLast_->SetLabel(lens.FNumberText(lens.Steps() - 1));
    apertureFirst_->SetLabel(lens.FNumberText(0));
    ShowApertureIndex(lens.current);
}

// Reads lensShown_, so ShowFirstPoll sets that first; otherwise an autofocus lens would be shown
// with its controls disabled. A manual-focus lens gets all mode and lens controls disabled, the
// aperture ones included.
void CCameraEflDlg::ShowLensType(const LensRecord& lens, int32_t state) {
    type_->ChangeValue(lens.manualFocus ? "MF" : "AF");
    const bool autofocusLens = !lens.manualFocus && lensShown_;
    // Enables the whole mode row first, and ShowModeControls then disables what the mode forbids.
    // In the opposite order this call would undo that choice.
    EnableModeControls(autofocusLens);
    if (autofocusLens)
        ShowModeControls(state);
    else
        EnableLensControls(false);
}

void CCameraEflDlg::ShowFirstPoll(int32_t state) {
    lensShown_ = true;
    // Copied before the Show calls, because ShowApertureIndex checks its index against shown_.
    shown_ = read_;
    if (!read_.name.empty()) name_->ChangeValue(wxString::FromUTF8(read_.name));
    ShowFocusRange(read_);
    ShowApertureList(read_);
    ShowLensType(read_, state);
    focal_->ChangeValue(wxString::Format("%umm", read_.focal));
    // ShowLensType passes over ShowModeControls for a manual-focus lens, so the radio buttons are
    // set here for either type.
    if (state == kHisLensAuto) auto_->SetValue(true);
    if (state == kHisLensManual) manual_->SetValue(true);
}

// Touches only the controls whose values differ from the record shown before, so an unchanged lens
// causes no redrawing twice a second.
void CCameraEflDlg::ShowLaterPoll(int32_t state) {
    // The radios cannot show "none", so the mode last shown tells whether a search or calibration ended.
    if (state == kHisLensManual && modeShown_ != kHisLensManual) ShowModeControls(kHisLensManual);
    // During a search the lens moves by itself, so the sliders follow it even if a wait from an
    // earlier user move is still running.
    const bool following = state == kHisLensOnce || state == kHisLensAuto;
    if (read_.focal != shown_.focal) focal_->ChangeValue(wxString::Format("%umm", read_.focal));
    // The old record is kept for the comparisons, while shown_ must already be the new one for
    // ShowApertureIndex. A change held back by a running wait is therefore not found again by the
    // next poll; the timer handler shows it from read_.
    const LensRecord before = shown_;
    shown_ = read_;
    if (read_.fNumbers != before.fNumbers)
        ShowApertureList(read_);
    else if (read_.current != before.current && (apertureSettled_ || following))
        ShowApertureIndex(read_.current);
    // A new range also sets the position, through ShowFocusRange, so the position is compared on
    // its own only when the range stayed the same.
    if (read_.focusMaximum != before.focusMaximum || read_.focusMinimum != before.focusMinimum) {
        ShowFocusRange(read_);
    } else if (read_.focusPosition != before.focusPosition && (focusSettled_ || following)) {
        focus_->SetValue(read_.focusPosition);
        focusPosition_->SetLabel(Decimal(read_.focusPosition));
    }
    if (read_.manualFocus != before.manualFocus) ShowLensType(read_, state);
}

void CCameraEflDlg::Poll() {
    if (!Applies()) return;
    int32_t state = 0;
    // The mode is read first, so the lens record is not requested while the lens calibrates. If
    // the record fails, shown_ and the controls stay as they were, and the next good poll compares
    // with the last lens really shown.
    if (!ReadState(&state) || !ReadLens(&read_)) return;
    if (lensShown_)
        ShowLaterPoll(state);
    else
        ShowFirstPoll(state);
}

// Starts over for the current camera. With lensShown_ cleared, slider, step and mode input is
// refused until a poll succeeds, and that poll fills in every value.
void CCameraEflDlg::UpdateControls() {
    if (!Applies()) {
        EnableModeControls(false);
        EnableLensControls(false);
        return;
    }
    // A wait still running from before finds its flag set when it fires and leaves the sliders
    // alone.
    focusSettled_ = apertureSettled_ = true;
    read_ = shown_ = LensRecord{};
    lensShown_ = false;
    // A driver camera's lens is woken and calibrated; the polls show it once it is in manual mode.
    if (ICam* camera = DriverCamera()) camera->put_AFMode(kHisLensCalibrate, 0, 0, 0);
}

void CCameraEflDlg::OnRunModeChanged(uint32_t, uint32_t bits) {
    if (!Applies()) return;
    // A geometry change ends autofocus on a driver camera. Before a lens is shown only the radio
    // button changes, so a calibration in progress is not interrupted by a mode command.
    if ((bits & kRunGeometryChanged) && DriverCamera()) {
        manual_->SetValue(true);
        if (lensShown_) SetLensMode(kHisLensManual);
    }
    if (!(bits & kRunFrameClosing) || !Store()) return;
    // The distances are stored as they stand in the fields, empty ones too; InitControls checks
    // them when it reads them back.
    Store()->WriteString(kSection, "Near", near_->GetValue().ToStdString());
    Store()->WriteString(kSection, "Far", far_->GetValue().ToStdString());
    WriteProfileInt(kSection, "WD", fixedDistance_->GetValue() ? 1 : 0);
}

const PaneGroupFactory pane_group::kLens{"ids_af", MakePlainGroup<CCameraEflDlg>};
