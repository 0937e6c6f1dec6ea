// NetGainWhiteBalance.cpp - the gain white-balance groups of network cameras.
#include "camera/engine/NetGainWhiteBalance.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <tuple>

#include "camera/LiveAreaState.h"
#include "camera/WhiteBalanceGains.h"
#include "camera/WhiteBalanceGroup.h"
#include "camera/engine/EngineWhiteBalance.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// Shows and sets the white-balance gains and mode of network cameras through camera parameters,
// with a common base and three variants: a one-push button, an automatic check box and three mode
// buttons. Each variant's UpdateControls first calls UpdateGainControls, which fills supported_
// and the sliders from the camera, and then enables its own controls. User changes leave through
// PutPara, and values reported by the camera arrive in OnNetParaChanged. A row being dragged
// ignores those reports until OnRelease clears its marks and reads the gain again.
constexpr uint32_t kNetWbModesFlag = 0x800, kNetWbSwitchFlag = 0x10;
// The mode of each radio button: Global Auto, Manual, ROI.
constexpr int kNetWbModeOfButton[3] = {1, 0, 2};

// This is the reverse of kNetWbModeOfButton: mode 0 is found at button 1. A mode without a button
// gives -1, on which SelectMode leaves the selection alone.
int NetWbButtonOfMode(int mode) {
    for (int i = 0; i < 3; ++i)
        if (kNetWbModeOfButton[i] == mode) return i;
    return -1;
}

}  // namespace

CCameraNetGainWBDlg::CCameraNetGainWBDlg(wxWindow* parent, const CameraGroupContext& context, Extra extra)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < 3; ++i) {
        std::tie(sliders_[i], texts_[i]) = AddWhiteBalanceGainRow(this, column, i, true);
        // The mouse holds the slider from the press to the release, wherever it is let go; the toolkit's
        // last scroll notice comes after the release and sets no mark.
        sliders_[i]->Bind(wxEVT_LEFT_DOWN, [this, i](wxMouseEvent& event) {
            // Skipping passes the press on to the slider's own handling, without which the thumb
            // could not be dragged.
            event.Skip();
            held_[i] = true;
        });
        sliders_[i]->Bind(wxEVT_LEFT_UP, [this, i](wxMouseEvent& event) {
            event.Skip();
            OnRelease(i);
        });
        // A single drag can reach OnRelease both here and through the mouse release; the second
        // call only clears the marks and reads the gain again.
        sliders_[i]->Bind(wxEVT_SCROLL_THUMBRELEASE, [this, i](wxScrollEvent& event) {
            event.Skip();
            OnRelease(i);
        });
    }
    if (extra == Extra::OnePush) {
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(new wxButton(this, kWbOnce, "White Balance"), 1, wxRIGHT, 2);
        buttons->Add(new wxButton(this, kWbDefaults, "Defaults"), 1);
        column->Add(buttons, 0, wxEXPAND | wxALL, 2);
    } else {
        column->Add(new wxButton(this, kWbDefaults, "Defaults"), 0, wxALIGN_CENTER | wxALL, 2);
    }
    SetSizer(column);
    // Slider events propagate from the rows up to this window, so one handler serves all three and
    // OnSlider finds the row by the event's object.
    Bind(wxEVT_SLIDER, &CCameraNetGainWBDlg::OnSlider, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); }, kWbDefaults);
}

void CCameraNetGainWBDlg::InitControls() {
    for (int i = 0; i < 3; ++i) {
        // This range holds only until UpdateGainControls finds a parameter whose minimum is below
        // its maximum.
        sliders_[i]->SetRange(-127, 127);
        ShowGain(i, 0);
    }
}

void CCameraNetGainWBDlg::ShowGain(int row, int32_t value) {
    sliders_[row]->SetValue(value);
    texts_[row]->SetLabel(wxString::Format("%d", value));
}

// Support is rebuilt from nothing on each call and must be complete before EnableGainsForMode,
// which combines it with the mode. Outside gain mode it stays all false, and that makes OnSlider
// and OnDefaults ignore the rows.
void CCameraNetGainWBDlg::UpdateGainControls() {
    const uint32_t flags = State().netInfo.flags;
    supported_ = {};
    if (GainMode()) {
        for (int i = 0; i < 3; ++i) {
            // The three gains must have consecutive parameter numbers in row order, here and
            // wherever a row is added to kNetParaGainRed.
            const uint32_t para = kNetParaGainRed + i;
            const NetCameraParam* p = Para(static_cast<int>(para));
            supported_[i] = p && p->unsupported == 0;
            if (p && p->minimum < p->maximum) sliders_[i]->SetRange(p->minimum, p->maximum);
            int32_t value = 0;
            if (GetPara(para, &value)) ShowGain(i, value);
        }
        int32_t mode = 0;
        if ((flags & kNetWbModesFlag) && GetPara(kNetParaWbMode, &mode)) {
            EnableGainsForMode(mode);
            SelectMode(mode);
        }
        EnableItems({kWbDefaults}, ParaSupported(kNetParaWbMode) || AnyGainSupported());
    } else {
        EnableItems({kWbDefaults}, false);
    }
    // Without the mode flag no mode restricts the sliders, so each follows its own support alone.
    if (!(flags & kNetWbModesFlag))
        for (int i = 0; i < 3; ++i)
            sliders_[i]->Enable(supported_[i]);
}

// Gains can be moved by hand only in mode 0; modes 1 and 2 disable all three rows.
void CCameraNetGainWBDlg::EnableGainsForMode(int mode) {
    for (int i = 0; i < 3; ++i)
        sliders_[i]->Enable(mode == 0 && supported_[i]);
}

// A hidden group passes mode 0, so its own mode does not affect the shared white-balance state.
void CCameraNetGainWBDlg::SyncWhiteBalanceArea(int mode) {
    SyncWhiteBalanceState(State(), IsShown() ? mode : 0);
}

void CCameraNetGainWBDlg::OnDefaults() {
    if (!GainMode()) return;
    for (int i = 0; i < 3; ++i) {
        if (!supported_[i]) continue;
        // The pointer is used untested because supported_ was set only for rows whose parameter
        // existed at the last update.
        const int32_t value = Para(static_cast<int>(kNetParaGainRed + i))->defaultValue;
        ShowGain(i, value);
        PutPara(kNetParaGainRed + i, value);
    }
    if (!ParaSupported(kNetParaWbMode)) return;
    const int defaultMode = Para(kNetParaWbMode)->defaultValue;
    const int shown = ShownMode();
    // A negative shown mode stands for no selection and is treated as the default, so no mode is
    // sent. With default 1 and shown mode 0, the code goes on to select mode 1, disable the
    // sliders and send 1.
    if ((shown < 0 ? defaultMode : shown) == defaultMode) return;
    SelectMode(defaultMode);
    EnableGainsForMode(defaultMode);
    SyncWhiteBalanceArea(defaultMode);
    PutPara(kNetParaWbMode, defaultMode);
}

void CCameraNetGainWBDlg::OnSlider(wxCommandEvent& event) {
    for (int i = 0; i < 3; ++i) {
        if (event.GetEventObject() != sliders_[i]) continue;
        if (!GainMode() || !supported_[i]) return;
        // Only a change made while the mouse button is down counts as a drag. A keyboard step
        // leaves the mark false, so camera reports keep updating the row.
        dragging_[i] = held_[i];
        const int32_t value = sliders_[i]->GetValue();
        texts_[i]->SetLabel(wxString::Format("%d", value));
        PutPara(kNetParaGainRed + i, value);
    }
}

// The marks are cleared before any early return, since a mark left set would make the row ignore
// camera reports from then on.
void CCameraNetGainWBDlg::OnRelease(int row) {
    held_[row] = false;
    dragging_[row] = false;
    if (!GainMode()) return;
    const uint32_t para = kNetParaGainRed + row;
    const NetCameraParam* p = Para(static_cast<int>(para));
    int32_t value = p ? p->defaultValue : 0;
    if (GetPara(para, &value) && !dragging_[row]) ShowGain(row, value);
}

// Parameters outside the three gains give a row below 0 or above 2 and are dropped, a mode change
// among them.
void CCameraNetGainWBDlg::OnNetParaChanged(int para, int32_t value) {
    const int row = para - static_cast<int>(kNetParaGainRed);
    if (row >= 0 && row < 3 && !dragging_[row]) ShowGain(row, value);
}

CCameraNetOnceGainWBDlg::CCameraNetOnceGainWBDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraNetGainWBDlg(parent, context, Extra::OnePush) {
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (OnePushAllowed()) PutPara(kNetParaWbMode, 1);
        },
        kWbOnce);
}

// The click handler and UpdateControls share this test. It needs kNetWbSwitchFlag clear, whereas
// the check box variant needs it set, so the two never act on the same camera flags.
bool CCameraNetOnceGainWBDlg::OnePushAllowed() const {
    return GainMode() && ParaSupported(kNetParaWbMode) && !(State().netInfo.flags & kNetWbSwitchFlag) &&
           AnyGainSupported();
}

void CCameraNetOnceGainWBDlg::UpdateControls() {
    UpdateGainControls();
    EnableItems({kWbOnce}, OnePushAllowed());
}

CCameraNetCheckGainWBDlg::CCameraNetCheckGainWBDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraNetGainWBDlg(parent, context, Extra::AutoSwitch) {
    autoBox_ = new wxCheckBox(this, kWbAuto, "Auto White Balance");
    // The base constructor has already set the sizer, so position 0 puts the box above the gain
    // rows.
    GetSizer()->Insert(0, autoBox_, 0, wxALL, 2);
    autoBox_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        if (GainMode() && (State().netInfo.flags & kNetWbSwitchFlag) && ParaSupported(kNetParaWbMode))
            PutPara(kNetParaWbMode, autoBox_->GetValue() ? 1 : 0);
    });
}

void CCameraNetCheckGainWBDlg::UpdateControls() {
    UpdateGainControls();
    autoBox_->Enable(GainMode() && ParaSupported(kNetParaWbMode) &&
                     (State().netInfo.flags & kNetWbSwitchFlag) && AnyGainSupported());
}

CCameraNetHisWBDlg::CCameraNetHisWBDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraNetGainWBDlg(parent, context, Extra::Modes) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const int ids[3] = {kEngineWbGlobalAuto, kEngineWbManual, kEngineWbRoi};
    const char* labels[3] = {"Global Auto", "Manual", "ROI"};
    for (int i = 0; i < 3; ++i) {
        // wxRB_GROUP on the first button alone makes the three one exclusive set.
        modes_[i] = new wxRadioButton(this, ids[i], labels[i], wxDefaultPosition, wxDefaultSize,
                                      i == 0 ? wxRB_GROUP : 0);
        row->Add(modes_[i], 1, wxRIGHT, 2);
        modes_[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { OnMode(kNetWbModeOfButton[i]); });
    }
    GetSizer()->Insert(0, row, 0, wxEXPAND | wxALL, 2);
}

void CCameraNetHisWBDlg::UpdateControls() {
    UpdateGainControls();
    const bool modes = IsNetwork() && (State().netInfo.flags & kNetWbModesFlag);
    for (wxRadioButton* mode : modes_)
        mode->Enable(modes);
}

int CCameraNetHisWBDlg::ShownMode() const {
    for (int i = 0; i < 3; ++i)
        if (modes_[i]->GetValue()) return kNetWbModeOfButton[i];
    return -1;
}

// SetValue raises no radio event, so showing a mode read from the camera does not run OnMode and
// send it back.
void CCameraNetHisWBDlg::SelectMode(int mode) {
    const int button = NetWbButtonOfMode(mode);
    if (button >= 0) modes_[button]->SetValue(true);
}

// This handler does not check the flags itself; it relies on UpdateControls disabling the buttons
// when the camera lacks the mode flag.
void CCameraNetHisWBDlg::OnMode(int mode) {
    PutPara(kNetParaWbMode, mode);
    EnableGainsForMode(mode);
    SyncWhiteBalanceArea(mode);
}

// The three factories share one string and differ only in the group they create, so a layout has
// to pick the right object.
const PaneGroupFactory pane_group::kWhiteBalanceNetModes{"ids_whitebalance",
                                                         MakePlainGroup<CCameraNetHisWBDlg>};

const PaneGroupFactory pane_group::kWhiteBalanceNetOnceGain{"ids_whitebalance",
                                                            MakePlainGroup<CCameraNetOnceGainWBDlg>};

const PaneGroupFactory pane_group::kWhiteBalanceNetCheckGain{"ids_whitebalance",
                                                             MakePlainGroup<CCameraNetCheckGainWBDlg>};
