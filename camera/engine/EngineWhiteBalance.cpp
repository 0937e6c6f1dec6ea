// EngineWhiteBalance.cpp - white balance of the engine's fbs, his and sam devices.
#include "camera/engine/EngineWhiteBalance.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <chrono>
#include <thread>

#include "camera/CameraPane.h"
#include "camera/LiveAreaState.h"
#include "capture/CaptureFamilyFlags.h"
#include "platform/framehub/FramehubEngine.h"

namespace {

// Both timers report to the same handler, which tells them apart by these ids.
constexpr int kEngineWbPollTimer = 1, kEngineWbStartTimer = 2;

// Older his devices pack two gains into one number, red in the low byte and blue above it. 5138 is
// 20 * 256 + 18, so red is 18 and blue is 20.
int32_t EngineWbRed(int32_t packed) {
    return packed & 0xFF;
}

int32_t EngineWbBlue(int32_t packed) {
    return (packed >> 8) & 0xFF;
}

}  // namespace

// Builds the rows shared by the white balance groups. Index 0 is red, 1 green and 2 blue in
// slider_, text_ and shown_. Without the green row index 1 gets no slider, so code that handles
// this layout has to test slider_ before using it.
CEngineWbRows::CEngineWbRows(wxWindow* parent, const CameraGroupContext& context, bool green, bool once)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* modes = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a new group, and the two buttons created after it join in. The creation
    // order therefore matters for the buttons to exclude each other.
    radio_[0] = new wxRadioButton(this, kEngineWbGlobalAuto, "Global Auto", wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP);
    radio_[1] = new wxRadioButton(this, kEngineWbManual, "Manual");
    radio_[2] = new wxRadioButton(this, kEngineWbRoi, "ROI");
    for (wxRadioButton* radio : radio_)
        modes->Add(radio, 1, wxRIGHT, 2);
    column->Add(modes, 0, wxEXPAND | wxALL, 2);
    auto addRow = [&](int channel, int labelId, const char* label, int sliderId, int textId) {
        column->Add(new wxStaticText(this, labelId, label), 0, wxLEFT | wxTOP, 2);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        slider_[channel] = new wxSlider(this, sliderId, 0, 0, 1);
        text_[channel] =
            new wxStaticText(this, textId, "0", wxDefaultPosition, wxSize(50, -1), wxALIGN_RIGHT);
        row->Add(slider_[channel], 1, wxEXPAND);
        row->Add(text_[channel], 0, wxALIGN_CENTER_VERTICAL);
        column->Add(row, 0, wxEXPAND | wxALL, 2);
    };
    addRow(0, 1459, "Red:", kEngineWbRed, kEngineWbRedText);
    if (green) addRow(1, 1457, "Green:", kEngineWbGreen, kEngineWbGreenText);
    addRow(2, 1458, "Blue:", kEngineWbBlue, kEngineWbBlueText);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (once)
        buttons->Add(new wxButton(this, kEngineWbOnce, "White Balance"), 1, wxRIGHT, 2);
    else
        buttons->AddStretchSpacer(1);
    buttons->Add(new wxButton(this, kEngineWbDefaults, "Defaults"), 1);
    column->Add(buttons, 0, wxEXPAND | wxALL, 2);
    SetSizer(column);
}

// Button order and mode numbers differ: Global Auto is button 0 but mode 1, Manual is button 1 but
// mode 0, and ROI is 2 in both. SelectMode does the reverse mapping, so the two must change
// together.
int CEngineWbRows::SelectedMode() const {
    if (radio_[0]->GetValue()) return 1;
    if (radio_[2]->GetValue()) return 2;
    return 0;
}

void* CEngineWbRows::Handle() const {
    return State().kind == CameraEngine ? State().captureHandle : nullptr;
}

// The value is cached before the slider test, so a channel without a row still remembers its gain.
// Nothing is sent to the device here; callers do that themselves.
void CEngineWbRows::ShowGain(int channel, int32_t value) {
    shown_[channel] = value;
    if (!slider_[channel]) return;
    slider_[channel]->SetValue(value);
    text_[channel]->SetLabel(wxString::Format("%u", static_cast<unsigned>(value)));
}

// Any mode other than 0 and 1 selects ROI. That includes the 3 a sam device is sent for a single
// balance. Selecting from code raises no event, so callers update the enabled controls separately.
void CEngineWbRows::SelectMode(int mode) {
    radio_[mode == 1 ? 0 : mode == 0 ? 1 : 2]->SetValue(true);
}

void CEngineWbRows::EnableSliders(bool enable) {
    EnableItems({kEngineWbRed, kEngineWbGreen, kEngineWbBlue}, enable);
}

// The flag chooses between two layouts: with it there is a green row and no one-time button,
// without it the reverse. The two timers get separate ids but share OnTick.
CCameraWBFbsHisBaseDlg::CCameraWBFbsHisBaseDlg(wxWindow* parent, const CameraGroupContext& context,
                                               bool template1607)
    : CEngineWbRows(parent, context, template1607, !template1607),
      template1607_(template1607),
      startTimer_(this, kEngineWbStartTimer),
      pollTimer_(this, kEngineWbPollTimer) {
    Bind(wxEVT_RADIOBUTTON, &CCameraWBFbsHisBaseDlg::OnRadio, this);
    Bind(wxEVT_BUTTON, &CCameraWBFbsHisBaseDlg::OnOnce, this, kEngineWbOnce);
    Bind(wxEVT_BUTTON, &CCameraWBFbsHisBaseDlg::OnDefaults, this, kEngineWbDefaults);
    Bind(wxEVT_SLIDER, &CCameraWBFbsHisBaseDlg::OnSlider, this);
    Bind(wxEVT_SCROLL_THUMBRELEASE, &CCameraWBFbsHisBaseDlg::OnRelease, this);
    Bind(wxEVT_TIMER, &CCameraWBFbsHisBaseDlg::OnTick, this);
}

bool CCameraWBFbsHisBaseDlg::Fbs() const {
    return Handle() && (State().family & kFamilyFbs);
}

bool CCameraWBFbsHisBaseDlg::His() const {
    return Handle() && !(State().family & kFamilyFbs) && (State().family & kFamilyHis);
}

// Needs both the version bit and the layout with a green row. The same device in the other layout
// is handled as an older one, through the packed property, because there is no green slider to
// serve.
bool CCameraWBFbsHisBaseDlg::HisNew() const {
    return His() && (State().family & kFamilyHis10) && template1607_;
}

// Returns the fallback when neither family applies or the call writes nothing, so passing the
// gains on display makes an unanswered read look unchanged.
int32_t CCameraWBFbsHisBaseDlg::Get(int32_t property, int32_t fallback) const {
    auto* handle = static_cast<FramehubHandle>(Handle());
    int32_t value = fallback;
    if (Fbs())
        framehub_get_fbs(handle, property, &value);
    else if (His())
        framehub_get_his(handle, property, &value);
    return value;
}

void CCameraWBFbsHisBaseDlg::Put(int32_t property, int32_t value) const {
    auto* handle = static_cast<FramehubHandle>(Handle());
    if (Fbs())
        framehub_put_fbs(handle, property, value);
    else if (His())
        framehub_put_his(handle, property, value);
}

// Older his devices keep red in the low byte and blue in the next byte of one property.
void CCameraWBFbsHisBaseDlg::PutPacked() const {
    // Both gains travel together, so moving one slider also sends the other from shown_. Red 18
    // and blue 20 give 5138. The caller has to store the new value with ShowGain first.
    Put(14, shown_[2] * 256 + shown_[0]);
}

// Clears the rows and starts the short timer. Its tick reads nothing and only starts the repeating
// one, so the first poll comes about 1.25 seconds after this call.
void CCameraWBFbsHisBaseDlg::InitControls() {
    for (int c = 0; c < 3; ++c)
        if (slider_[c]) {
            slider_[c]->SetRange(0, 0);
            ShowGain(c, 0);
        }
    // A first tick soon after the group appears, then one every second.
    startTimer_.StartOnce(250);
}

// Gains can be set by hand in manual mode only, and the one-time button works in ROI mode only.
// The mode is also passed to the shared state, so this belongs after every mode change.
void CCameraWBFbsHisBaseDlg::ApplyModeEnables(int mode) {
    EnableSliders(mode == 0);
    if (!template1607_) EnableItems({kEngineWbOnce}, mode == 2);
    SyncWhiteBalanceState(State(), mode);
}

// Loads ranges, gains and mode in one of three ways: fixed limits for fbs, one property per
// channel for newer his devices, and a packed property for older ones. All three fill the same
// arrays, so the code after the branches is shared. The mode falls back to 1, global auto, when
// the device gives none.
void CCameraWBFbsHisBaseDlg::UpdateControls() {
    if (!Fbs() && !His()) {
        EnableItems({kEngineWbGlobalAuto, kEngineWbManual, kEngineWbRoi, kEngineWbRed, kEngineWbGreen,
                     kEngineWbBlue, kEngineWbDefaults, kEngineWbOnce},
                    false);
        return;
    }
    int32_t mode = 1;
    int32_t gain[3] = {};
    auto* handle = static_cast<FramehubHandle>(Handle());
    if (Fbs()) {
        gain[0] = Get(69, 0);
        gain[2] = Get(71, 0);
        mode = Get(8, 1);
        minimum_[0] = minimum_[2] = 0;
        maximum_[0] = maximum_[2] = 63;
        default_[0] = 18;
        default_[2] = 20;
    } else if (HisNew()) {
        int32_t low = 0, high = 0;
        framehub_range_his(handle, 16, &low, &high, &defaultMode_);
        for (int c = 0; c < 3; ++c) {
            // Properties 28, 29 and 30 hold red, green and blue in the order of the channel index.
            // OnSlider, OnRelease and OnDefaults compute the property in the same way.
            framehub_range_his(handle, 28 + c, &minimum_[c], &maximum_[c], &default_[c]);
            gain[c] = Get(28 + c, 0);
        }
        mode = Get(16, 1);
    } else {
        int32_t low = 0, high = 0, def = 0;
        // The low, high and default values are packed like the gains themselves, so each one is
        // split into its red and blue byte.
        framehub_range_his(handle, 14, &low, &high, &def);
        minimum_[0] = EngineWbRed(low);
        minimum_[2] = EngineWbBlue(low);
        maximum_[0] = EngineWbRed(high);
        maximum_[2] = EngineWbBlue(high);
        default_[0] = EngineWbRed(def);
        default_[2] = EngineWbBlue(def);
        const int32_t packed = Get(14, 0);
        gain[0] = EngineWbRed(packed);
        gain[2] = EngineWbBlue(packed);
        mode = Get(16, 1);
    }
    EnableItems({kEngineWbGlobalAuto, kEngineWbManual, kEngineWbRoi, kEngineWbDefaults}, true);
    SelectMode(mode);
    for (int c = 0; c < 3; ++c)
        if (slider_[c]) {
            // The range comes first because the 0 to 0 range set by InitControls could not hold
            // the gain.
            slider_[c]->SetRange(minimum_[c], maximum_[c]);
            ShowGain(c, gain[c]);
        }
    ApplyModeEnables(mode);
    ClearTicks();
}

// Reads gains and mode again, for newer his devices only. The ranges stay as UpdateControls loaded
// them.
void CCameraWBFbsHisBaseDlg::RefreshValues(bool) {
    if (!HisNew()) return;
    for (int c = 0; c < 3; ++c)
        ShowGain(c, Get(28 + c, shown_[c]));
    const int32_t mode = Get(16, 1);
    SelectMode(mode);
    ApplyModeEnables(mode);
    ClearTicks();
}

// Reads the gains the device has chosen, without touching mode or ranges. The values on display
// are the fallbacks, and only channels that differ and have a slider are redrawn.
void CCameraWBFbsHisBaseDlg::RefreshGains() {
    int32_t gain[3] = {shown_[0], shown_[1], shown_[2]};
    if (Fbs()) {
        gain[0] = Get(69, gain[0]);
        gain[2] = Get(71, gain[2]);
    } else if (HisNew()) {
        // The device answers one read at a time.
        gain[0] = Get(28, gain[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        gain[2] = Get(30, gain[2]);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        gain[1] = Get(29, gain[1]);
    } else if (His()) {
        // The fallback is packed like a device value, so an unanswered read splits back into the
        // gains already shown.
        const int32_t packed = Get(14, gain[2] * 256 + gain[0]);
        gain[0] = EngineWbRed(packed);
        gain[2] = EngineWbBlue(packed);
    } else {
        return;
    }
    for (int c = 0; c < 3; ++c)
        if (slider_[c] && gain[c] != shown_[c]) ShowGain(c, gain[c]);
}

// Translates the clicked button into its mode number and sends it, to property 8 on fbs and 16 on
// his. OnDefaults also calls it with an event it builds itself, so it must rely on the event's id
// alone.
void CCameraWBFbsHisBaseDlg::OnRadio(wxCommandEvent& event) {
    if (!Fbs() && !His()) return;
    const int mode = event.GetId() == kEngineWbGlobalAuto ? 1 : event.GetId() == kEngineWbManual ? 0 : 2;
    if (mode == 2 && His()) ClearTicks();
    Put(Fbs() ? 8 : 16, mode);
    ApplyModeEnables(mode);
}

void CCameraWBFbsHisBaseDlg::OnOnce(wxCommandEvent&) {
    if (SelectedMode() != 2) return;
    // Writing the ROI mode again starts a new balance on the rectangle.
    if (Fbs()) {
        Put(8, 2);
    } else if (His() && !template1607_) {
        ClearTicks();
        Put(16, 2);
    }
}

// fbs and older his devices get their default gains and keep the current mode. Newer his devices
// get their default mode as well.
void CCameraWBFbsHisBaseDlg::OnDefaults(wxCommandEvent&) {
    if (Fbs()) {
        ShowGain(0, 18);
        ShowGain(2, 20);
        Put(69, 18);
        Put(71, 20);
    } else if (HisNew()) {
        SelectMode(defaultMode_);
        // SelectMode raises no event, so the click is imitated to send the mode and update the
        // controls. The mode goes out before the gains.
        wxCommandEvent radio(wxEVT_RADIOBUTTON, defaultMode_ == 1   ? kEngineWbGlobalAuto
                                                : defaultMode_ == 0 ? kEngineWbManual
                                                                    : kEngineWbRoi);
        OnRadio(radio);
        for (int c = 0; c < 3; ++c) {
            Put(28 + c, default_[c]);
            ShowGain(c, default_[c]);
        }
    } else if (His()) {
        ShowGain(0, default_[0]);
        ShowGain(2, default_[2]);
        PutPacked();
    }
}

void CCameraWBFbsHisBaseDlg::OnSlider(wxCommandEvent& event) {
    if (!Fbs() && !His()) return;
    const int channel = event.GetId() == kEngineWbRed ? 0 : event.GetId() == kEngineWbGreen ? 1 : 2;
    // Ids other than green and red fall through to channel 2 above, so this test is what keeps a
    // foreign slider from being taken for blue.
    if (!slider_[channel] || event.GetId() < kEngineWbRed || event.GetId() > kEngineWbBlue) return;
    ShowGain(channel, slider_[channel]->GetValue());
    if (Fbs()) {
        // fbs has no green gain here, so only red and blue are sent, to 69 and 71.
        if (channel != 1) Put(channel == 0 ? 69 : 71, shown_[channel]);
    } else if (HisNew()) {
        Put(28 + channel, shown_[channel]);
    } else if (channel != 1) {
        PutPacked();
    }
}

void CCameraWBFbsHisBaseDlg::OnRelease(wxScrollEvent& event) {
    const int id = event.GetId();
    if (!His() || id < kEngineWbRed || id > kEngineWbBlue) return;
    // The subtraction works because the red, green and blue slider ids follow one another;
    // renumbering them would break it. The last value is sent once more when the thumb is let go,
    // for his devices only.
    const int channel = id - kEngineWbRed;
    if (HisNew())
        Put(28 + channel, shown_[channel]);
    else if (channel != 1)
        PutPacked();
}

void CCameraWBFbsHisBaseDlg::OnGroupExpandChanged() {
    // The event is built from the poll timer so that it carries that timer's id. OnTick then goes
    // on to read the gains instead of starting the timer again.
    wxTimerEvent tick(pollTimer_);
    OnTick(tick);
}

// Manual mode reads nothing, since the gains then change through the sliders.
void CCameraWBFbsHisBaseDlg::OnTick(wxTimerEvent& event) {
    if (event.GetId() == kEngineWbStartTimer) {
        pollTimer_.Start(1000);
        return;
    }
    if (!Fbs() && !His()) return;
    const int mode = SelectedMode();
    // A collapsed his group is not polled in global automatic mode; the rectangle's balance always is.
    if (mode == 1 && !(His() && !IsShown())) {
        RefreshGains();
    } else if (mode == 2) {
        RefreshGains();
        ++ticks_[1];
    }
}

CCameraWBSamDlg::CCameraWBSamDlg(wxWindow* parent, const CameraGroupContext& context)
    : CEngineWbRows(parent, context, true, true), pollTimer_(this, kEngineWbPollTimer) {
    // These starting gains are the fallbacks for the first read in UpdateControls, and they match
    // the values OnDefaults sends.
    shown_[0] = 128;
    shown_[1] = 64;
    shown_[2] = 128;
    Bind(wxEVT_RADIOBUTTON, &CCameraWBSamDlg::OnRadio, this);
    Bind(wxEVT_BUTTON, &CCameraWBSamDlg::OnOnce, this, kEngineWbOnce);
    Bind(wxEVT_BUTTON, &CCameraWBSamDlg::OnDefaults, this, kEngineWbDefaults);
    Bind(wxEVT_SLIDER, &CCameraWBSamDlg::OnSlider, this);
    Bind(wxEVT_TIMER, &CCameraWBSamDlg::OnTick, this);
}

bool CCameraWBSamDlg::Sam() const {
    return Handle() && (State().family & kFamilySam);
}

// Sets the controls directly instead of calling ShowGain, which would overwrite the starting gains
// in shown_ with 0.
void CCameraWBSamDlg::InitControls() {
    for (int c = 0; c < 3; ++c) {
        slider_[c]->SetRange(0, 0);
        slider_[c]->SetValue(0);
        text_[c]->SetLabel("0");
    }
    pollTimer_.Start(1000);
}

void CCameraWBSamDlg::ApplyModeEnables(int mode) {
    EnableSliders(mode == 0);
    // Written as "neither 0 nor 1" so that a device reporting mode 3 is treated like ROI, as in
    // SelectMode. The Defaults button is available in exactly the other two modes.
    EnableItems({kEngineWbOnce}, mode != 0 && mode != 1);
    EnableItems({kEngineWbDefaults}, mode == 0 || mode == 1);
    SyncWhiteBalanceState(State(), mode);
}

void CCameraWBSamDlg::UpdateControls() {
    if (!Sam()) {
        EnableItems({kEngineWbGlobalAuto, kEngineWbManual, kEngineWbRoi, kEngineWbRed, kEngineWbGreen,
                     kEngineWbBlue, kEngineWbDefaults, kEngineWbOnce},
                    false);
        return;
    }
    auto* handle = static_cast<FramehubHandle>(Handle());
    // Filled with fallbacks first: the gains on display and mode 1. A read that writes nothing
    // leaves them in place.
    int32_t gain[3] = {shown_[0], shown_[1], shown_[2]}, mode = 1;
    framehub_get_sam(handle, 18, &gain[0]);
    framehub_get_sam(handle, 19, &gain[1]);
    framehub_get_sam(handle, 20, &gain[2]);
    framehub_get_sam(handle, 13, &mode);
    // Defaults and the one-time button are missing from this list because ApplyModeEnables decides
    // about them from the mode.
    EnableItems({kEngineWbGlobalAuto, kEngineWbManual, kEngineWbRoi}, true);
    SelectMode(mode);
    for (int c = 0; c < 3; ++c) {
        slider_[c]->SetRange(1, 255);
        ShowGain(c, gain[c]);
    }
    ApplyModeEnables(mode);
}

// Reads red, blue and then green, and redraws only the channels that changed. The order of the
// loop does not affect the result, since each channel has its own property.
void CCameraWBSamDlg::RefreshGains() {
    if (!Sam()) return;
    auto* handle = static_cast<FramehubHandle>(Handle());
    const int32_t properties[3] = {18, 19, 20};
    for (int c : {0, 2, 1}) {
        int32_t value = shown_[c];
        framehub_get_sam(handle, properties[c], &value);
        if (value != shown_[c]) ShowGain(c, value);
    }
}

// The controls follow the button even without a sam device; only the write to property 13 needs
// one.
void CCameraWBSamDlg::OnRadio(wxCommandEvent& event) {
    const int mode = event.GetId() == kEngineWbGlobalAuto ? 1 : event.GetId() == kEngineWbManual ? 0 : 2;
    if (Sam()) framehub_put_sam(static_cast<FramehubHandle>(Handle()), 13, mode);
    ApplyModeEnables(mode);
}

void CCameraWBSamDlg::OnOnce(wxCommandEvent&) {
    // Mode 3 balances once on the rectangle.
    if (Sam() && SelectedMode() == 2) framehub_put_sam(static_cast<FramehubHandle>(Handle()), 13, 3);
}

// The defaults are fixed numbers, not read from the device. Each gain is shown and then sent to
// its own property, 18 to 20; the mode stays as it is.
void CCameraWBSamDlg::OnDefaults(wxCommandEvent&) {
    const int32_t defaults[3] = {128, 64, 128};
    for (int c = 0; c < 3; ++c) {
        ShowGain(c, defaults[c]);
        if (Sam()) framehub_put_sam(static_cast<FramehubHandle>(Handle()), 18 + c, defaults[c]);
    }
}

void CCameraWBSamDlg::OnSlider(wxCommandEvent& event) {
    const int id = event.GetId();
    if (!Sam() || id < kEngineWbRed || id > kEngineWbBlue) return;
    // Relies on consecutive slider ids for red, green and blue, and gives both the array index and
    // the offset from property 18.
    const int channel = id - kEngineWbRed;
    ShowGain(channel, slider_[channel]->GetValue());
    framehub_put_sam(static_cast<FramehubHandle>(Handle()), 18 + channel, shown_[channel]);
}

// Gains are followed in global auto mode only; in manual and ROI mode a tick reads nothing.
void CCameraWBSamDlg::OnTick(wxTimerEvent&) {
    if (Sam() && SelectedMode() == 1) RefreshGains();
}

// Stored in the same named slot as the his group below, so code using engineWhiteBalance works
// with either. The sam group is of a different class and has a slot of its own.
const PaneGroupFactory pane_group::kWhiteBalanceFbsNxp{
    "ids_whitebalance", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        return b.Named().engineWhiteBalance = new CCameraWBFbsNxpDlg(b.Area(), b.Context());
    }};

const PaneGroupFactory pane_group::kWhiteBalanceSam{
    "ids_whitebalance", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        return b.Named().samWhiteBalance = new CCameraWBSamDlg(b.Area(), b.Context());
    }};

const PaneGroupFactory pane_group::kWhiteBalanceHis{
    "ids_whitebalance", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        return b.Named().engineWhiteBalance = new CCameraWBHisDlg(b.Area(), b.Context());
    }};
