// WhiteBalanceGains.cpp - white balance of colour driver cameras by red, green and blue gains.
#include "camera/WhiteBalanceGains.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <tuple>

#include "camera/CameraPane.h"
#include "camera/WhiteBalanceGroup.h"

namespace {

// The driver's one-push result in gain mode: runs on a driver thread and only queues a re-read.
void WbGainsCallback(const int32_t*, void* context) {
    // The gains handed to the callback are ignored; RefreshGains reads them again later. The
    // context is the group's Token() as OnOnce passed it, and it is not dereferenced here. The
    // cast to CCameraWBRgbgainDlg holds because only that class's OnOnce registers this callback.
    QueueGroupCall(
        reinterpret_cast<uintptr_t>(context),
        [](CCameraBaseDlg& group, intptr_t) { static_cast<CCameraWBRgbgainDlg&>(group).RefreshGains(); }, 0);
}

}  // namespace

std::pair<wxSlider*, wxStaticText*> AddWhiteBalanceGainRow(wxWindow* parent, wxSizer* column, int colour,
                                                           bool fixedTextSize) {
    // The ids are fixed for each colour, so a parent should get each colour's row once: OnSlider
    // finds the moved slider by its id.
    static constexpr struct {
        int label, slider, text;
        const char* caption;
    } kRows[3] = {{1459, kWbGainRed, kWbGainRedText, "Red:"},
                  {1457, kWbGainGreen, kWbGainGreenText, "Green:"},
                  {1458, kWbGainBlue, kWbGainBlueText, "Blue:"}};
    // `colour` indexes the table directly and must be 0, 1 or 2.
    const auto& ids = kRows[colour];
    column->Add(new wxStaticText(parent, ids.label, ids.caption), 0, wxLEFT | wxTOP, 2);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* slider = new wxSlider(parent, ids.slider, 0, -127, 127);
    // A static text normally resizes to fit a new label. The no-autoresize style turns that off,
    // so the width of 50 stays.
    auto* text = new wxStaticText(parent, ids.text, "0", wxDefaultPosition, wxSize(50, -1),
                                  wxALIGN_RIGHT | (fixedTextSize ? wxST_NO_AUTORESIZE : 0));
    row->Add(slider, 1, wxEXPAND);
    row->Add(text, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(row, 0, wxEXPAND | wxALL, 2);
    return {slider, text};
}

CCameraWBRgbgainDlg::CCameraWBRgbgainDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The index is the colour, 0 red to 2 blue, and the same order is used for the gain arrays
    // exchanged with the driver.
    for (int i = 0; i < 3; ++i)
        std::tie(sliders_[i], texts_[i]) = AddWhiteBalanceGainRow(this, column, i, false);
    continuous_ = new wxCheckBox(this, kWbContinuous, "Continuous mode");
    column->Add(continuous_, 0, wxEXPAND | wxALL, 2);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kWbOnce, "Once"), 1, wxRIGHT, 2);
    buttons->Add(new wxButton(this, kWbDefaults, "Defaults"), 1, wxRIGHT, 2);
    buttons->Add(new wxButton(this, kWbOptions, "Options..."), 1);
    column->Add(buttons, 0, wxEXPAND | wxALL, 2);
    SetSizer(column);
    Bind(wxEVT_SLIDER, &CCameraWBRgbgainDlg::OnSlider, this);
    Bind(wxEVT_BUTTON, &CCameraWBRgbgainDlg::OnOnce, this, kWbOnce);
    Bind(wxEVT_BUTTON, &CCameraWBRgbgainDlg::OnDefaults, this, kWbDefaults);
    Bind(wxEVT_BUTTON, &CCameraWBRgbgainDlg::OnOptions, this, kWbOptions);
    Bind(wxEVT_CHECKBOX, &CCameraWBRgbgainDlg::OnContinuous, this, kWbContinuous);
}

// Joins two tests in one pointer: null means either no driver camera or one without colour, and
// callers need to check only that.
ICam* CCameraWBRgbgainDlg::ColourCamera() const {
    return State().caps[CapColorMode] != 0 ? DriverCamera() : nullptr;
}

// Shows neutral gains without sending them, so a camera's own gains are left alone.
void CCameraWBRgbgainDlg::InitControls() {
    const int32_t neutral[3] = {0, 0, 0};
    ShowGains(neutral);
}

// Setting a slider from code raises no slider event, so showing gains does not send them back to
// the camera.
void CCameraWBRgbgainDlg::ShowGains(const int32_t gains[3]) {
    for (int i = 0; i < 3; ++i) {
        sliders_[i]->SetValue(gains[i]);
        texts_[i]->SetLabel(wxString::Format("%d", gains[i]));
    }
}

void CCameraWBRgbgainDlg::UpdateControls() {
    EnableItems({kWbGainRed, kWbGainGreen, kWbGainBlue, kWbOnce, kWbDefaults, kWbOptions, kWbContinuous},
                ColourCamera() != nullptr);
    // Without a colour camera this returns at once, and the disabled controls keep what they last
    // showed.
    RefreshValues(false);
}

void CCameraWBRgbgainDlg::RefreshValues(bool) {
    ICam* camera = ColourCamera();
    if (!camera) return;
    // The starting values are what shows if a read fills in nothing: neutral gains and an unticked
    // box.
    int32_t gains[3] = {0, 0, 0}, interval = 0;
    camera->get_WhiteBalanceGain(gains);
    camera->get_Option(ZENVOYCAM_OPTION_AWB_CONTINUOUS, &interval);
    ShowGains(gains);
    // The option holds an interval, not a switch: 0 is off and any other value counts as on.
    continuous_->SetValue(interval != 0);
}

// Leaves the continuous box alone, unlike RefreshValues. The call may have waited in the queue, so
// the camera can be gone by now and is looked up afresh.
void CCameraWBRgbgainDlg::RefreshGains() {
    ICam* camera = DriverCamera();
    if (!camera) return;
    int32_t gains[3] = {0, 0, 0};
    camera->get_WhiteBalanceGain(gains);
    ShowGains(gains);
}

void CCameraWBRgbgainDlg::OnSlider(wxCommandEvent& event) {
    int moved = -1;
    for (int i = 0; i < 3; ++i)
        if (sliders_[i]->GetId() == event.GetId()) moved = i;
    ICam* camera = ColourCamera();
    // An event from a slider outside the three rows leaves `moved` at -1 and is ignored.
    if (moved < 0 || !camera) return;
    texts_[moved]->SetLabel(wxString::Format("%d", sliders_[moved]->GetValue()));
    // The driver takes the three gains together, so the two sliders that did not move are sent as
    // they stand. Green moved to 20 with red at 5 and blue at -3 sends {5, 20, -3}.
    const int32_t gains[3] = {sliders_[0]->GetValue(), sliders_[1]->GetValue(), sliders_[2]->GetValue()};
    camera->put_WhiteBalanceGain(gains);
}

void CCameraWBRgbgainDlg::OnOnce(wxCommandEvent&) {
    // The result does not come back from this call: the callback queues RefreshGains, and the
    // token tells it which group to reach.
    if (ICam* camera = ColourCamera()) camera->AwbInit(&WbGainsCallback, reinterpret_cast<void*>(Token()));
}

void CCameraWBRgbgainDlg::OnDefaults(wxCommandEvent&) {
    const int32_t neutral[3] = {0, 0, 0};
    if (ICam* camera = DriverCamera()) {
        // Continuous mode goes off first, since it would otherwise go on adjusting and could
        // replace the neutral gains.
        camera->put_Option(ZENVOYCAM_OPTION_AWB_CONTINUOUS, 0);
        camera->put_WhiteBalanceGain(neutral);
    }
    // The controls return to neutral even when no camera is attached.
    ShowGains(neutral);
    continuous_->SetValue(false);
}

void CCameraWBRgbgainDlg::OnContinuous(wxCommandEvent&) {
    // Ticking sends the stored interval, limited to 100..600000 ms; unticking sends 0.
    if (ICam* camera = DriverCamera())
        camera->put_Option(ZENVOYCAM_OPTION_AWB_CONTINUOUS,
                           continuous_->GetValue() ? WbContinuousInterval(Store()) : 0);
}

void CCameraWBRgbgainDlg::OnOptions(wxCommandEvent&) {
    // The key written here is the one WbContinuousInterval reads. Its spelling must stay the same
    // in both places, or the chosen interval would not be found again.
    RunWbIntervalOptions(this, DriverCamera(), Store(), continuous_->GetValue(),
                         [this](int interval) { WriteProfileInt("CameraWB", "AwbContinous", interval); });
}

const PaneGroupFactory pane_group::kWhiteBalanceGains{
    "ids_whitebalance", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        // The assignment records the group in Named() and also yields the pointer to return.
        return b.Named().whiteBalanceGains = new CCameraWBRgbgainDlg(b.Area(), b.Context());
    }};
