// CameraHistogramDlg.cpp - the live histogram group of the camera pane.
#include "camera/levels/CameraHistogramDlg.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstring>
#include <initializer_list>
#include <thread>
#include <utility>

#include "camera/EntryChecks.h"
#include "camera/RunModeFlags.h"
#include "controls/ControlMetrics.h"
#include "driver/include/ModelFlags.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/lingo/Lingo.h"

namespace {

constexpr int kLevelDigits = 3;
constexpr int kLiveGap = 4;
constexpr int kGraphHeight = 110;
// Modes of the driver's LevelRangeV2 calls. ApplyLevelRange sends kRangeFull for the Disabled
// entry, and RefreshValues maps a reported kRangeFull back to that entry.
constexpr uint16_t kRangeManual = 0;
constexpr uint16_t kRangeOnce = 1;
constexpr uint16_t kRangeContinuous = 2;
constexpr uint16_t kRangeFull = 0xFFFE;
// Passed together with the callback in InstallCallback: a null callback goes with kDeliverNone, a
// real one with kDeliverEveryFrame.
constexpr uint32_t kDeliverEveryFrame = 3;
constexpr uint32_t kDeliverNone = 0;
// Positions in the mode list, in the order in which UpdateControls appends the texts. Entry 3
// exists only for a camera with a hardware level range, so the order there and these numbers must
// change together.
constexpr int kModeDisabled = 0, kModeManual = 1, kModeOnce = 2, kModeContinuous = 3;
constexpr auto kInFlightPoll = std::chrono::milliseconds(1);
// The family bit of the capture engine's sam devices.
constexpr uint32_t kSamFamilyFlag = 0x8;
// A sam device takes its four levels as one 32-bit value, eight bits per level; PackLevels and
// UnpackLevels convert.
constexpr int kLevelBits = 8;
constexpr uint32_t kLevelByte = 0xFF;
constexpr int32_t kSamLevelOnce = 0;

wxString LiveText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

void LiveHistogramCallback(const float* histograms[4], void* context) {
    // A call racing the callback's removal may come without its context.
    if (context) static_cast<CCameraHistogramDlg*>(context)->OnCameraHistogram(histograms);
}

// Turns the engine's integer counts into the float rows that OnCameraHistogram expects. The rows
// live on this call's stack, which is enough because OnCameraHistogram copies them before it
// returns.
void SamHistogramCallback(const uint32_t* counts[4], void* context) {
    if (!context) return;
    float histograms[CCameraHistogramDlg::kHistograms][CCameraHistogramDlg::kHistogramBins];
    const float* rows[CCameraHistogramDlg::kHistograms];
    for (int k = 0; k < CCameraHistogramDlg::kHistograms; ++k) {
        for (int i = 0; i < CCameraHistogramDlg::kHistogramBins; ++i)
            histograms[k][i] = float(counts[k][i]);
        rows[k] = histograms[k];
    }
    static_cast<CCameraHistogramDlg*>(context)->OnCameraHistogram(rows);
}

// The camera may switch colour and monochrome on any thread; the group, if still there, follows.
void ChromeChangedCallback(void* context) {
    // The context is the group's token cast to a pointer, not the group itself, so it must never
    // be dereferenced here. The queued call finds the group by the token and runs on the group
    // only if it still exists.
    QueueGroupCall(
        reinterpret_cast<uintptr_t>(context),
        [](CCameraBaseDlg& group, intptr_t) { static_cast<CCameraHistogramDlg&>(group).OnChromeChanged(); },
        0);
}

// Level 0 goes into the lowest byte: levels 1, 2, 3, 4 become 0x04030201. Each level is cut to
// eight bits, so a value of 256 would be packed as 0; callers keep levels within 0 to 255.
uint32_t PackLevels(const uint16_t levels[4]) {
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i)
        packed |= (uint32_t(levels[i]) & kLevelByte) << (kLevelBits * i);
    return packed;
}

// The reverse of PackLevels: 0x04030201 gives levels 1, 2, 3, 4.
void UnpackLevels(uint32_t packed, uint16_t levels[4]) {
    for (int i = 0; i < 4; ++i)
        levels[i] = uint16_t((packed >> (kLevelBits * i)) & kLevelByte);
}

// Gives null both without a camera and when the camera does not offer the internal interface;
// InstallCallback then leaves the callback as not taken.
IInternal* InternalOf(ICam* camera) {
    void* internal = nullptr;
    if (!camera || camera->QueryInterface(ZenvoycamIid::Internal, &internal) < 0) return nullptr;
    return static_cast<IInternal*>(internal);
}

}  // namespace

// Builds the controls and binds their events, without touching a device. The scale list is filled
// by InitTexts, and the mode and channel lists by UpdateControls and the methods it calls, since
// they depend on the camera. The child windows belong to this window, which destroys them.
CCameraHistogramDlg::CCameraHistogramDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    graph_ = new CHistogramGraph(this, kLiveHistGraph, 8, this);
    graph_->SetMinSize(FromDIP(wxSize(-1, kGraphHeight)));
    column->Add(graph_, 0, wxEXPAND | wxALL, kLiveGap);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    channel_ = new wxChoice(this, kLiveHistChannel);
    scale_ = new wxChoice(this, kLiveHistScale);
    // A read-only combo box reports its list closing, which repeats a one-shot request on the same entry.
    mode_ = new wxComboBox(this, kLiveHistMode, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           wxCB_READONLY);
    for (wxWindow* list : std::initializer_list<wxWindow*>{channel_, scale_, mode_})
        lists->Add(list, 1, wxRIGHT, kLiveGap);
    column->Add(lists, 0, wxEXPAND | wxLEFT | wxRIGHT, kLiveGap);
    // Left and right level one under the other: side by side the second spin button was cut off at the
    // pane's default width.
    auto* edits = new wxFlexGridSizer(3, wxSize(kLiveGap, kLiveGap));
    // Makes one row of label, edit and spin button, and stores the two controls through the given
    // member addresses.
    const auto addEdit = [&](const char* label, int editId, int spinId, wxTextCtrl** edit,
                             wxSpinButton** spin) {
        edits->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        *edit =
            new wxTextCtrl(this, editId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
        (*edit)->SetMaxLength(kLevelDigits);
        FitEditToDigits(*edit, kLevelDigits);
        *spin = new wxSpinButton(this, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        (*spin)->SetRange(0, int(kLiveLevelTop));
        edits->Add(*edit, 0, wxALIGN_CENTER_VERTICAL);
        edits->Add(*spin, 0, wxALIGN_CENTER_VERTICAL);
    };
    addEdit("Left:", kLiveHistLowEdit, kLiveHistLowSpin, &lowEdit_, &lowSpin_);
    addEdit("Right:", kLiveHistHighEdit, kLiveHistHighSpin, &highEdit_, &highSpin_);
    column->Add(edits, 0, wxALL, kLiveGap);
    SetSizer(column);
    lowEdit_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { EnterLevel(true); });
    highEdit_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { EnterLevel(false); });
    // A spin step is written into the edit and then entered as if typed, so both ways share the
    // check and the apply in EnterLevel. ChangeValue raises no text event.
    const auto spun = [this](bool low, int position) {
        (low ? lowEdit_ : highEdit_)->ChangeValue(wxString::Format("%d", position));
        EnterLevel(low);
    };
    lowSpin_->Bind(wxEVT_SPIN, [spun](wxSpinEvent& e) { spun(true, e.GetPosition()); });
    highSpin_->Bind(wxEVT_SPIN, [spun](wxSpinEvent& e) { spun(false, e.GetPosition()); });
    channel_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        // A monochrome camera has one entry, which stands for the graph's channel kLiveAllColours
        // - 1. For a colour camera entries 0 to 2 are the channel numbers themselves and entry 3
        // is all colours together. A selection of -1 changes nothing.
        if (graph_->greyLevelsOnly) {
            graph_->channel = kLiveAllColours - 1;
        } else if (e.GetSelection() >= 0) {
            graph_->channel = uint8_t(e.GetSelection() == 3 ? kLiveAllColours : e.GetSelection());
        }
        graph_->Refresh();
    });
    scale_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        // InitTexts reads this value back, so the scale outlives the group: 0 is linear, 1
        // logarithmic.
        WriteProfileInt("CameraHistogram", "Type", e.GetSelection());
        graph_->linear = e.GetSelection() == 0;
        graph_->Refresh();
    });
    // Disabled, manual and continuous act when chosen; once acts each time the list closes on it.
    mode_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
        const int entry = e.GetSelection();
        if (entry == kModeDisabled) {
            EnableLevelControls(false);
            // The default levels go to the device but not into levels_, so choosing Manual
            // afterwards sends whatever range levels_ still holds.
            ApplyLevelRange(LiveLevels{}, true);
        } else if (entry == kModeManual) {
            EnableLevelControls(true);
            ApplyLevelRange(levels_, false);
        } else if (entry == kModeContinuous) {
            EnableLevelControls(false);
            if (ICam* camera = DriverCamera(); camera && HardwareLevelRange())
                camera->put_LevelRangeV2(kRangeContinuous, nullptr, nullptr, nullptr);
        }
    });
    // The toolkit reports the list closing before the entry chosen in it, so the entry is read afterwards.
    mode_->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) { CallAfter([this] { ListClosedUp(); }); });
}

// Runs after the mode list has closed and acts only when Once is the selected entry. A hardware
// level range is answered later by an event, so the edits stay off until then; the other devices
// are asked, read back and shown at once.
void CCameraHistogramDlg::ListClosedUp() {
    if (mode_->GetSelection() != kModeOnce) return;
    ICam* camera = DriverCamera();
    if (!camera && !SamDevice()) return;
    if (camera && HardwareLevelRange()) {
        // The device's answer comes with its level-range event (OnDeviceLevelRange).
        camera->put_LevelRangeV2(kRangeOnce, nullptr, nullptr, nullptr);
        // OnDeviceLevelRange clears this and enables the edits again; UpdateControls drops it when
        // the group is set up anew.
        oncePending_ = true;
        EnableLevelControls(false);
        return;
    }
    if (camera)
        camera->LevelRangeAuto();
    else
        framehub_put_sam(SamDevice(), kSamAutoLevel, kSamLevelOnce);
    if (ReadLevelRange(levels_)) ShowLevels();
    graph_->Refresh();
    EnableLevelControls(true);
}

CCameraHistogramDlg::~CCameraHistogramDlg() {
    // The chrome callback stays with the camera: it only queues a call, which is dropped once the group is
    // gone, and the camera may be closed by now.
    InstallCallback(false);
}

// Needs both the engine as the camera kind and the family bit. Many methods test this first and
// fall back to DriverCamera, so a null here does not mean that the pane has no camera.
FramehubHandle CCameraHistogramDlg::SamDevice() const {
    return State().kind == CameraEngine && (State().family & kSamFamilyFlag)
               ? static_cast<FramehubHandle>(State().captureHandle)
               : nullptr;
}

// True when the device itself finds the level range, which selects the LevelRangeV2 calls and adds
// the Continuous entry. A sam device has no driver camera and gives false.
bool CCameraHistogramDlg::HardwareLevelRange() const {
    return DriverCamera() && (State().model.flag & ModelFlag::kLevelRangeHardware) != 0;
}

// Puts the channel back to its default, so a channel the user had picked is lost on each call. The
// level edits depend on the channel, so callers show the levels afterwards.
void CCameraHistogramDlg::ShowChrome(bool colour) {
    graph_->greyLevelsOnly = !colour;
    graph_->channel = uint8_t(colour ? kLiveAllColours : kLiveAllColours - 1);
    // Zeros in the layout of one buffer, four rows of 256 values. They wipe the curves drawn in
    // the former colour mode until the next histogram comes.
    static const float kNoCounts[kHistograms * kHistogramBins] = {};
    graph_->SetHistogram(kNoCounts);
    FillChannelList(colour);
}

void CCameraHistogramDlg::OnChromeChanged() {
    // Starts as monochrome, so a camera without the colour capability, whose chrome is not asked,
    // is shown with the grey channel.
    int32_t mono = 1;
    if (FramehubHandle sam = SamDevice()) {
        mono = framehub_get_chrome(sam);
    } else if (ICam* camera = DriverCamera()) {
        if (State().caps[CapColorMode]) camera->get_Chrome(&mono);
    } else {
        return;
    }
    ShowChrome(mono == 0);
    ShowLevels();
}

void CCameraHistogramDlg::InitTexts() {
    scale_->Append(LiveText("ids_linear"));
    scale_->Append(LiveText("ids_log"));
    // Any stored value other than 0 counts as logarithmic, so an odd setting still selects a valid
    // entry.
    const int type = ProfileInt("CameraHistogram", "Type", 0);
    graph_->linear = type == 0;
    scale_->SetSelection(type ? 1 : 0);
}

// The order of the entries is what the channel handler in the constructor relies on: the first
// three are taken as channel numbers, the fourth as all colours.
void CCameraHistogramDlg::FillChannelList(bool colour) {
    channel_->Clear();
    if (colour) {
        for (const char* key : {"ids_blue", "ids_green", "ids_red", "ids_rgb"})
            channel_->Append(LiveText(key));
        channel_->SetSelection(3);
    } else {
        channel_->Append(LiveText("ids_gray"));
        channel_->SetSelection(0);
    }
}

// Switches the edits and spin buttons together with the graph's own level editing, so the range
// cannot be changed in one place while it is locked in the other.
void CCameraHistogramDlg::EnableLevelControls(bool on) {
    EnableItems({kLiveHistLowEdit, kLiveHistHighEdit, kLiveHistLowSpin, kLiveHistHighSpin}, on);
    graph_->levelsEditable = on;
    graph_->Refresh();
}

// Sets the group up for the pane's present camera, or for none. The mode list is rebuilt, the
// callback installed if the group is open, and the values read last, when the list they select
// from exists.
void CCameraHistogramDlg::UpdateControls() {
    ICam* camera = DriverCamera();
    FramehubHandle sam = SamDevice();
    // An answer still awaited from an earlier setup must not enable the edits later.
    oncePending_ = false;
    EnableItems({kLiveHistLowEdit, kLiveHistHighEdit, kLiveHistLowSpin, kLiveHistHighSpin, kLiveHistChannel,
                 kLiveHistScale, kLiveHistMode},
                camera || sam);
    if (!camera && !sam) {
        // Without a device the curve is hidden too, and the callback is removed, which also waits
        // for a call still running.
        graph_->levelsEditable = false;
        graph_->curveVisible = false;
        graph_->Refresh();
        InstallCallback(false);
        return;
    }
    mode_->Clear();
    for (const char* key : {"ids_dis", "ids_mau", "ids_once"})
        mode_->Append(LiveText(key));
    // Appended last, so leaving it out does not shift the entries before it.
    if (HardwareLevelRange()) mode_->Append(LiveText("ids_cont"));
    if (camera) {
        // The token is passed instead of a pointer to the group, since this callback is not
        // removed when the group goes.
        camera->put_ChromeCallback(&ChromeChangedCallback, reinterpret_cast<void*>(Token()));
    } else {
        // RefreshValues returns early for a sam device, so the mode, curve and channels that it
        // sets for a driver camera are set here.
        mode_->SetSelection(kModeManual);
        graph_->curveVisible = true;
        ShowChrome(framehub_get_chrome(sam) == 0);
        EnableLevelControls(true);
    }
    OnGroupExpandChanged();
    RefreshValues(false);
}

// Reads the driver camera's mode, chrome and range into the controls. The chrome comes before the
// levels, because ShowLevels picks the values of the graph's current channel.
void CCameraHistogramDlg::RefreshValues(bool) {
    if (SamDevice()) {
        // The device's range arrives with the engine's next notification.
        levels_ = LiveLevels{};
        ShowLevels();
        return;
    }
    ICam* camera = DriverCamera();
    if (!camera) return;
    bool levelsOn = true;
    if (HardwareLevelRange()) {
        uint16_t mode = kRangeManual;
        ZenvoycamRect rect{};
        uint16_t low[4], high[4];
        camera->get_LevelRangeV2(&mode, &rect, low, high);
        mode_->SetSelection(mode == kRangeContinuous ? kModeContinuous
                            : mode == kRangeFull     ? kModeDisabled
                                                     : kModeManual);
        // The edits are open only while the device reports the manual mode; in continuous or full
        // mode the range is not the user's to set.
        levelsOn = mode == kRangeManual;
    } else {
        mode_->SetSelection(kModeManual);
    }
    int32_t mono = 1;
    if (State().caps[CapColorMode]) camera->get_Chrome(&mono);
    graph_->curveVisible = true;
    ShowChrome(mono == 0);
    EnableLevelControls(levelsOn);
    if (ReadLevelRange(levels_)) ShowLevels();
}

// A change of recording or engine state leads to a fresh installation of the callback, or its
// removal if the group is hidden.
void CCameraHistogramDlg::OnRunModeChanged(uint32_t, uint32_t changed) {
    if (Served() && (changed & (kRunRecording | kRunEngineStateHandled))) OnGroupExpandChanged();
}

// Histograms are delivered only while the group is visible and has a device, so a closed group
// costs the camera no histogram work.
void CCameraHistogramDlg::OnGroupExpandChanged() {
    InstallCallback(Served() && IsShown());
}

// Installs or removes the histogram callback on whichever device is present. After a removal
// returns, no camera thread is inside OnCameraHistogram, which the destructor depends on.
void CCameraHistogramDlg::InstallCallback(bool deliver) {
    // Nothing to remove when nothing was installed: the camera may be closed by now.
    if (!deliver && !delivering_) return;
    bool taken = false;
    if (FramehubHandle sam = SamDevice()) {
        // Removing waits in the engine for a call under way.
        taken =
            framehub_hist_sam(sam, deliver ? &SamHistogramCallback : nullptr, deliver ? this : nullptr) >= 0;
    } else if (IInternal* internal = InternalOf(DriverCamera())) {
        // The callback goes with mode 0: the driver keeps delivering a mode once asked for until it has none.
        taken = internal->put_HistogramCallback(deliver ? &LiveHistogramCallback : nullptr,
                                                deliver ? this : nullptr,
                                                deliver ? kDeliverEveryFrame : kDeliverNone) >= 0;
    }
    // Stays false when the device refused the callback, so a later removal knows that there is
    // nothing to take back.
    delivering_ = deliver && taken;
    if (deliver) return;
    // A call already running finishes before the group may go away.
    while (inFlight_.load() != 0)
        std::this_thread::sleep_for(kInFlightPoll);
}

// Copies the histograms into one of two buffers and queues a call that shows it on the
// user-interface thread. It never waits for that queued call; if it did, it would lock up with
// InstallCallback, which waits on that thread for inFlight_ to reach 0.
void CCameraHistogramDlg::OnCameraHistogram(const float* histograms[4]) {
    ++inFlight_;
    const int target = NextLiveBuffer(pending_.load());
    {
        std::lock_guard<std::mutex> guard(bufferLock_[target]);
        for (int k = 0; k < kHistograms; ++k)
            std::memcpy(buffers_[target][k], histograms[k], sizeof buffers_[target][k]);
    }
    // Set once the buffer is full but before the call is queued. The other way round, ShowBuffer
    // could clear the bit first and it would then stay set with nothing left to show. Buffer 1
    // sets the value 2.
    pending_ |= 1u << target;
    QueueGroupCall(
        Token(),
        [](CCameraBaseDlg& group, intptr_t index) {
            static_cast<CCameraHistogramDlg&>(group).ShowBuffer(int(index));
        },
        target);
    // Must remain the last use of a member: as soon as the count is 0, the destructor may go on
    // and the group may vanish.
    --inFlight_;
}

void CCameraHistogramDlg::ShowBuffer(int index) {
    if (index < 0 || index > 1) return;
    {
        // The buffer is never shown while the camera thread fills it.
        std::lock_guard<std::mutex> guard(bufferLock_[index]);
        graph_->SetHistogram(&buffers_[index][0][0]);
    }
    // Freed only after the graph has been given the data. With both buffers pending the value is
    // 3, and showing buffer 1 leaves 1.
    pending_ &= ~(1u << index);
    ++shownCount_;
}

// Reads the range in the form the device has: packed bytes from a sam device, LevelRangeV2 from a
// hardware range, plain LevelRange otherwise. False means that there is no camera or that the
// driver call failed, and the callers then show nothing new.
bool CCameraHistogramDlg::ReadLevelRange(LiveLevels& levels) const {
    if (FramehubHandle sam = SamDevice()) {
        int32_t low = 0, high = 0;
        framehub_get_sam(sam, kSamLevelLow, &low);
        framehub_get_sam(sam, kSamLevelHigh, &high);
        UnpackLevels(uint32_t(low), levels.low);
        UnpackLevels(uint32_t(high), levels.high);
        return true;
    }
    ICam* camera = DriverCamera();
    if (!camera) return false;
    if (HardwareLevelRange()) {
        uint16_t mode = 0;
        // The V2 call also reports the mode and a rectangle, which are not used here.
        ZenvoycamRect rect{};
        return camera->get_LevelRangeV2(&mode, &rect, levels.low, levels.high) >= 0;
    }
    return camera->get_LevelRange(levels.low, levels.high) >= 0;
}

// Sends the given levels and leaves levels_ alone. The full flag matters only for a hardware level
// range, where it selects the mode; for the other devices the levels themselves must carry the
// meaning.
void CCameraHistogramDlg::ApplyLevelRange(const LiveLevels& levels, bool full) const {
    if (FramehubHandle sam = SamDevice()) {
        framehub_put_sam(sam, kSamLevelLow, int32_t(PackLevels(levels.low)));
        framehub_put_sam(sam, kSamLevelHigh, int32_t(PackLevels(levels.high)));
        return;
    }
    ICam* camera = DriverCamera();
    if (!camera) return;
    if (HardwareLevelRange())
        camera->put_LevelRangeV2(full ? kRangeFull : kRangeManual, nullptr, levels.low, levels.high);
    else
        camera->put_LevelRange(levels.low, levels.high);
}

void CCameraHistogramDlg::OnLevelRangeChanged() {
    // The sam test comes first, so for a driver camera levels_ is not read again here.
    if (!SamDevice() || !ReadLevelRange(levels_)) return;
    ShowLevels();
    graph_->Refresh();
}

void CCameraHistogramDlg::OnDeviceLevelRange() {
    if (!HardwareLevelRange()) return;
    // Read into a copy, so that a failed read leaves levels_ untouched and an unchanged range
    // causes no redraw.
    LiveLevels reported;
    if (ReadLevelRange(reported) && !(reported == levels_)) {
        levels_ = reported;
        ShowLevels();
        graph_->Refresh();
    }
    // Also when the range came out as before: the edits were only waiting for the answer.
    if (std::exchange(oncePending_, false)) EnableLevelControls(true);
}

// Shows the pair of levels that belongs to the graph's current channel.
void CCameraHistogramDlg::ShowLevels() {
    unsigned low = 0, high = 0;
    ShownLiveLevels(levels_, graph_->channel, &low, &high);
    const auto write = [](wxTextCtrl* edit, unsigned value) {
        const wxString text = wxString::Format("%u", value);
        // Writing the same text again would disturb the caret of a user who is typing. ChangeValue
        // raises no text event, so this does not lead back into the handlers.
        if (edit->GetValue() != text) edit->ChangeValue(text);
    };
    write(lowEdit_, low);
    write(highEdit_, high);
}

// Common end of Enter and of a spin step: check the text, put the value into levels_ for the
// current channel, send the range, and show what levels_ now holds. A refused text changes neither
// levels_ nor the device.
void CCameraHistogramDlg::EnterLevel(bool lowEdit) {
    if (!Served()) return;
    uint32_t value = 0;
    // The whole text is read: "-1", "300" or "12a" are refused with a message, never wrapped.
    if (!GetDlgItemUIntChecked(this, lowEdit ? kLiveHistLowEdit : kLiveHistHighEdit, &value, 0,
                               kLiveLevelTop))
        return;
    const LiveLevels before = levels_;
    TypeLiveLevel(levels_, graph_->channel, lowEdit, value);
    ApplyLevelRange(levels_, false);
    ShowLevels();
    if (!(before == levels_)) graph_->Refresh();
}

// Together with SetLevels this is how the graph reaches the range, through IHistogramGraph. The
// size is taken from the member array, because an array parameter is only a pointer.
void CCameraHistogramDlg::GetLevels(uint16_t low[4], uint16_t high[4]) {
    std::memcpy(low, levels_.low, sizeof levels_.low);
    std::memcpy(high, levels_.high, sizeof levels_.high);
}

void CCameraHistogramDlg::SetLevels(uint16_t low[4], uint16_t high[4]) {
    std::memcpy(levels_.low, low, sizeof levels_.low);
    std::memcpy(levels_.high, high, sizeof levels_.high);
    ShowLevels();
    // Sent as a manual range, so levels set through the graph reach the device just as typed ones
    // do.
    ApplyLevelRange(levels_, false);
}

// Besides making the group, this leaves its token with the pane's build, so that the group can be
// addressed later without holding a pointer to it.
const PaneGroupFactory pane_group::kHistogram{"ids_histogram", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
                                                  auto* histogram =
                                                      new CCameraHistogramDlg(b.Area(), b.Context());
                                                  *b.HistogramToken() = histogram->Token();
                                                  return histogram;
                                              }};
