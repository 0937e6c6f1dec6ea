// FilterWheelGroup.cpp - opening the filter wheel, turning it, and polling its position once a second.
#include "camera/optics/FilterWheelGroup.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <vector>

#include "camera/optics/FilterWheelDialog.h"
#include "camera/optics/SlotButtonRow.h"
#include "driver/include/ModelFlags.h"
#include "files/SettingsStore.h"
#include "platform/lingo/Lingo.h"

namespace {

// Drives a filter wheel that the camera driver lists as a device of its own. UpdateControls opens
// the first one found while a CameraDriver camera is active and closes it otherwise; a null wheel_
// is the closed state, and the status timer runs only while a wheel is open. Moves and calibration
// are written to the position option, and RefreshStatus reads that option back to show the state
// and mark the slot. CheckDeviceLost may close the wheel after a driver call, so wheel_ has to be
// tested again before further use. SetWheelDriverCalls must come before opening, since no wheel is
// found without its entry points.
constexpr int kDefaultSlots = 7;
constexpr int kStatusPollMs = 1000;
constexpr uint32_t kListedDevices = 128;
// A flag added to the slot number in the position option, above the bits the slot indices use.
constexpr int32_t kUnidirectional = 0x100;
// The same value as kMoving, told apart by direction: written to the position option it asks for
// calibration, read from it the wheel is still turning.
constexpr int32_t kRehome = -1;
constexpr int32_t kMoving = -1;
// ERROR_GEN_FAILURE and ERROR_BAD_COMMAND as result codes: the wheel is gone.
constexpr int32_t kWheelGone = int32_t(0x8007001F);
constexpr int32_t kWheelRefuses = int32_t(0x80070016);

WheelDriverCalls& Calls() {
    static WheelDriverCalls calls;
    return calls;
}

// Guards both the stored count and the one the wheel reports, so a 0 left by a failed read becomes
// 7.
int ValidSlotCount(int count) {
    return count == 5 || count == 7 || count == 8 ? count : kDefaultSlots;
}

std::string WheelText(const char* key) {
    return lingo_string_utf8(key);
}

}  // namespace

void SetWheelDriverCalls(const WheelDriverCalls& calls) {
    Calls() = calls;
}

// The returned count is clamped to the entries allocated, so the loop can't run past the list. The
// id is copied into the result because the list ends with this function.
std::optional<std::u16string> FindFilterWheel() {
    if (!Calls().enumV2) return std::nullopt;
    std::vector<ZenvoycamDeviceV2> list(kListedDevices);
    const uint32_t count = std::min(Calls().enumV2(list.data()), kListedDevices);
    for (uint32_t i = 0; i < count; ++i)
        if (list[i].model && (list[i].model->flag & ModelFlag::kFilterWheel))
            return std::u16string(list[i].id);
    return std::nullopt;
}

CCameraFwDlg::CCameraFwDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context),
      slotCount_(ValidSlotCount(ProfileInt("Fw", "Slot", kDefaultSlots))),
      timer_(this) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    slots_ = std::make_unique<SlotButtonRow>(this, column);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(this, kWheelDefine, "Define..."), 1, wxALL, 2);
    row->Add(new wxButton(this, kWheelCalibrate, "Calibrate"), 1, wxALL, 2);
    column->Add(row, 0, wxEXPAND);
    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    unidirectional_ = new wxCheckBox(this, kWheelUnidirectional, "Unidirectional");
    lower->Add(unidirectional_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    status_ = new wxStaticText(this, kWheelStatus, "");
    lower->Add(status_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    column->Add(lower, 0, wxEXPAND);
    SetSizer(column);
    // Every button is bound once, even those beyond slotCount_, so a later change of count needs
    // only Layout and UpdateEnables.
    for (int i = 0; i < kSlotButtonCount; ++i)
        slots_->Button(i)->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { MoveToSlot(i); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Calibrate(); }, kWheelCalibrate);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefine(); }, kWheelDefine);
    // Ticking the box only stores the choice; it reaches the wheel with the next MoveToSlot.
    unidirectional_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        WriteProfileInt("Fw", "Dir", unidirectional_->GetValue() ? 1 : 0);
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RefreshStatus(); });
}

CCameraFwDlg::~CCameraFwDlg() {
    CloseWheel();
}

void CCameraFwDlg::InitControls() {
    unidirectional_->SetValue(ProfileInt("Fw", "Dir", 1) != 0);
    LoadSlotNames();
    slots_->Layout(slotCount_);
    UpdateEnables();
}

// Each call closes and reopens the wheel, even if the camera is the same. The closing
// RefreshStatus shows the state at once instead of after the first timer tick.
void CCameraFwDlg::UpdateControls() {
    if (State().camera && State().kind == CameraDriver)
        OpenFilterWheel();
    else
        CloseWheel();
    UpdateEnables();
    RefreshStatus();
}

void CCameraFwDlg::OpenFilterWheel() {
    // A wheel already open is closed before the newest one is opened.
    CloseWheel();
    const std::optional<std::u16string> id = FindFilterWheel();
    if (!id || !Calls().open) return;
    wheel_ = Calls().open(id->c_str());
    if (!wheel_) return;
    // Asked with no output: 0 when the wheel knows its own slot count.
    if (wheel_->get_Option(ZENVOYCAM_OPTION_SETTINGS_VALID, nullptr) == 0) {
        // A wheel that knows its count overrides the stored one, which is updated to match.
        // Otherwise the stored count is sent to the wheel.
        int32_t count = 0;
        wheel_->get_Option(ZENVOYCAM_OPTION_FILTERWHEEL_SLOT, &count);
        const int slots = ValidSlotCount(count);
        WriteProfileInt("Fw", "Slot", slots);
        if (slots != slotCount_) {
            slotCount_ = slots;
            slots_->Layout(slotCount_);
        }
    } else {
        wheel_->put_Option(ZENVOYCAM_OPTION_FILTERWHEEL_SLOT, slotCount_);
    }
    timer_.Start(kStatusPollMs);
}

// Can be called repeatedly: clearing wheel_ keeps the handle from being closed twice, and stopping
// the timer ends the polling.
void CCameraFwDlg::CloseWheel() {
    timer_.Stop();
    if (wheel_) wheel_->Close();
    wheel_ = nullptr;
}

// Slots count from 0: the third button sends 2, or 0x102 when the direction box is ticked.
void CCameraFwDlg::MoveToSlot(int slot) {
    if (!wheel_) return;
    const int32_t result = wheel_->put_Option(ZENVOYCAM_OPTION_FILTERWHEEL_POSITION,
                                              slot | (unidirectional_->GetValue() ? kUnidirectional : 0));
    CheckDeviceLost(result);
    if (result < 0) ShowError(result);
}

void CCameraFwDlg::Calibrate() {
    if (!wheel_) return;
    const int32_t result = wheel_->put_Option(ZENVOYCAM_OPTION_FILTERWHEEL_POSITION, kRehome);
    CheckDeviceLost(result);
    if (result < 0) {
        ShowError(result);
        return;
    }
    RefreshStatus();
}

void CCameraFwDlg::RefreshStatus() {
    std::string state;
    if (!wheel_) {
        state = WheelText("ids_ioctrlnc");
    } else {
        int32_t position = kMoving;
        const int32_t result = wheel_->get_Option(ZENVOYCAM_OPTION_FILTERWHEEL_POSITION, &position);
        // May clear wheel_, so the code below works only from the local result and position.
        CheckDeviceLost(result);
        if (result < 0) {
            state = WheelText("ids_error");
        } else if (position == kMoving) {
            state = WheelText("ids_motion");
        } else {
            state = WheelText("ids_idle");
            // The mark moves only when the wheel has settled; while it turns, or on an error, the
            // marking is left alone.
            slots_->Mark(position);
        }
    }
    status_->SetLabel(wxString::FromUTF8(WheelText("ids_st") + ": " + state));
}

// Other failures leave the wheel open, so a single refused command doesn't end the polling.
void CCameraFwDlg::CheckDeviceLost(int32_t result) {
    if (result != kWheelGone && result != kWheelRefuses) return;
    CloseWheel();
    UpdateEnables();
}

// Depends on wheel_ and slotCount_, so it has to run after either changes.
void CCameraFwDlg::UpdateEnables() {
    for (int i = 0; i < kSlotButtonCount; ++i)
        slots_->Button(i)->Enable(wheel_ && i < slotCount_);
    FindWindow(kWheelCalibrate)->Enable(wheel_ != nullptr);
    FindWindow(kWheelDefine)->Enable(wheel_ != nullptr);
}

void CCameraFwDlg::OnDefine() {
    CFwDlg dialog(wxGetTopLevelParent(this), Store(), slotCount_);
    if (dialog.ShowModal() != wxID_OK) return;
    LoadSlotNames();
    if (dialog.SlotCount() == slotCount_) return;
    slotCount_ = dialog.SlotCount();
    WriteProfileInt("Fw", "Slot", slotCount_);
    slots_->Layout(slotCount_);
    UpdateEnables();
    // The timer keeps firing while the modal dialog is open and may have closed the wheel by now.
    // The new count is already stored and is then sent by a later OpenFilterWheel if that wheel
    // doesn't know its own.
    if (!wheel_) return;
    const int32_t result = wheel_->put_Option(ZENVOYCAM_OPTION_FILTERWHEEL_SLOT, slotCount_);
    CheckDeviceLost(result);
    if (result < 0) ShowError(result);
}

void CCameraFwDlg::LoadSlotNames() {
    for (int i = 0; i < kSlotButtonCount; ++i) {
        const std::string name = Store() ? Store()->GetString("Fw", "Name" + std::to_string(i), "") : "";
        // An unnamed slot shows its number counted from 1, so "Name0" left empty gives "1".
        slots_->Button(i)->SetLabel(wxString::FromUTF8(name.empty() ? std::to_string(i + 1) : name));
    }
}

void CCameraFwDlg::ShowError(int32_t code) {
    if (Calls().showError) Calls().showError(wxGetTopLevelParent(this), code);
}

const PaneGroupFactory pane_group::kFilterWheel{"ids_fw", MakePlainGroup<CCameraFwDlg>};
