// SpeedGroups.cpp - the speed and frame-rate groups of driver cameras and the bandwidth group of network
// cameras.
#include "camera/SpeedGroups.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>

#include "camera/RunModeFlags.h"
#include "capture/CameraKind.h"
#include "capture/CaptureFamilyFlags.h"
#include "driver/include/ModelFlags.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// The bandwidth property of a his device from version 10.
constexpr int32_t kHisBandwidth = 50;

}  // namespace

// Tenths become a decimal by dividing by 10.0, so 255 gives "25.5" and 0 gives "0.0". An integer
// division would drop the tenth.
std::string FormatFrameRateTenths(int tenths) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    return text;
}

// Both bounds get one decimal, so 10 and 300 give "[1.0, 30.0]". The buffer has room for two ints
// of any size.
std::string FormatFrameRateRange(int lower, int upper) {
    char text[64];
    std::snprintf(text, sizeof text, "[%.1f, %.1f]", lower / 10.0, upper / 10.0);
    return text;
}

CCameraSpeedDlg::CCameraSpeedDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The range 0..1 is a placeholder: UpdateControls sets the real one once a camera that this
    // group serves is attached.
    slider_ = new wxSlider(this, kSpeedSlider, 0, 0, 1);
    row->Add(new wxStaticText(this, wxID_ANY, "Low"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row->Add(slider_, 1, wxEXPAND);
    row->Add(new wxStaticText(this, kSpeedHigh, "High"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    column->Add(row, 0, wxEXPAND);
    SetSizer(column);
    // Slider events travel up from the child, so binding on the group is enough. The low byte of
    // the position is what goes to the driver, so positions up to 255 arrive unchanged.
    Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        if (Serves()) DriverCamera()->put_Speed(static_cast<uint16_t>(slider_->GetValue() & 0xFF));
    });
}

// The exact opposite of the flag test in CCameraFramerateDlg::Serves: for one driver camera just
// one of the two groups is active.
bool CCameraSpeedDlg::Serves() const {
    return DriverCamera() && !(State().model.flag & ModelFlag::kPrecise);
}

void CCameraSpeedDlg::UpdateControls() {
    slider_->Enable(Serves());
    if (!Serves()) return;
    // The range comes before the value, because a slider holds only positions inside its range. A
    // reported maximum of 0 still gives the range 0..1, so the slider keeps two positions.
    slider_->SetRange(0, std::max(1, static_cast<int>(DriverCamera()->get_MaxSpeed())));
    RefreshValues(false);
}

// Setting the slider from code raises no slider event, so the level read here is not sent back to
// the camera. When the read fails the slider stays where it was.
void CCameraSpeedDlg::RefreshValues(bool) {
    uint16_t speed = 0;
    if (Serves() && DriverCamera()->get_Speed(&speed) >= 0) slider_->SetValue(speed);
}

// Without `bandwidth` the bandwidth slider and its label are not created and their pointers stay
// null. The other methods therefore test bandwidthSlider_, which also stands for the label, as the
// two are made together.
CCameraFramerateDlg::CCameraFramerateDlg(wxWindow* parent, const CameraGroupContext& context, bool bandwidth)
    : CCameraBaseDlg(parent, context), bandwidth_(bandwidth) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    if (bandwidth_) {
        auto* head = new wxBoxSizer(wxHORIZONTAL);
        head->Add(new wxStaticText(this, wxID_ANY, "Bandwidth:"), 0, wxALL, 2);
        bandwidthValue_ = new wxStaticText(this, kBandwidthValue, "0");
        head->Add(bandwidthValue_, 1, wxALL, 2);
        column->Add(head, 0, wxEXPAND);
        bandwidthSlider_ = new wxSlider(this, kBandwidthSlider, 1, 1, 100);
        column->Add(bandwidthSlider_, 0, wxEXPAND);
    }
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(new wxStaticText(this, wxID_ANY, "Frame Rate:"), 0, wxALL, 2);
    rateValue_ = new wxStaticText(this, kFrameRateValue, "0");
    rateRange_ = new wxStaticText(this, kFrameRateRange, "");
    head->Add(rateValue_, 1, wxALL, 2);
    head->Add(rateRange_, 0, wxALL, 2);
    column->Add(head, 0, wxEXPAND);
    rate_ = new wxSlider(this, kSpeedSlider, 0, 0, 1);
    column->Add(rate_, 0, wxEXPAND);
    SetSizer(column);
    // One handler takes both sliders and tells them apart by control id, so the two ids must stay
    // different within this group.
    Bind(wxEVT_SLIDER, &CCameraFramerateDlg::OnScroll, this);
}

bool CCameraFramerateDlg::Serves() const {
    return DriverCamera() && (State().model.flag & ModelFlag::kPrecise);
}

void CCameraFramerateDlg::InitControls() {
    // The percentage has fixed bounds, unlike the frame rate, whose range RefreshValues reads from
    // the camera each time.
    if (bandwidthSlider_) bandwidthSlider_->SetRange(1, 100);
}

// Disabled sliders keep their last positions, as RefreshValues returns at once when the group does
// not serve the camera.
void CCameraFramerateDlg::UpdateControls() {
    rate_->Enable(Serves());
    if (bandwidthSlider_) bandwidthSlider_->Enable(Serves());
    RefreshValues(false);
}

// Reads the bounds, the current rate and, where shown, the bandwidth. With bounds of 10 and 300
// and a rate of 255 the labels read "[1.0, 30.0]" and "25.5".
void CCameraFramerateDlg::RefreshValues(bool) {
    if (!Serves()) return;
    ICam* camera = DriverCamera();
    // Values that cannot be read (the bounds before the camera runs) show as 0.
    int lower = 0, upper = 0, value = 0, bandwidth = 0;
    camera->get_Option(ZENVOYCAM_OPTION_MIN_PRECISE_FRAMERATE, &lower);
    camera->get_Option(ZENVOYCAM_OPTION_MAX_PRECISE_FRAMERATE, &upper);
    // The upper end is kept from falling below the lower one: bounds of 10 and 0 give the range
    // 10..10. The range must be set before the value, or the slider would confine the new rate to
    // the old range.
    rate_->SetRange(lower, std::max(lower, upper));
    rateRange_->SetLabel(FormatFrameRateRange(lower, upper));
    camera->get_Option(ZENVOYCAM_OPTION_PRECISE_FRAMERATE, &value);
    rate_->SetValue(value);
    // The label is made from the value read, not from the slider, so it shows the camera's rate
    // even if that lies outside the range.
    rateValue_->SetLabel(FormatFrameRateTenths(value));
    if (bandwidthSlider_) {
        camera->get_Option(ZENVOYCAM_OPTION_BANDWIDTH, &bandwidth);
        bandwidthSlider_->SetValue(bandwidth);
        bandwidthValue_->SetLabel(wxString::Format("%d%%", bandwidth));
    }
    // The labels change width with their texts, so the sizer has to place them again.
    Layout();
}

// Other changes of the run mode leave the values alone. This one calls for a new read, since
// bounds that showed as 0 before the camera ran may now be available.
void CCameraFramerateDlg::OnRunModeChanged(uint32_t, uint32_t changed) {
    if (changed & kRunEngineStateHandled) RefreshValues(false);
}

void CCameraFramerateDlg::OnScroll(wxCommandEvent& event) {
    if (!Serves()) return;
    if (event.GetId() == kSpeedSlider) {
        // The label follows the slider at once and shows the requested rate; the rate is not read
        // back here.
        rateValue_->SetLabel(FormatFrameRateTenths(rate_->GetValue()));
        DriverCamera()->put_Option(ZENVOYCAM_OPTION_PRECISE_FRAMERATE, rate_->GetValue());
    } else if (event.GetId() == kBandwidthSlider) {
        // The bandwidth bounds the frame rate: its range is read again.
        DriverCamera()->put_Option(ZENVOYCAM_OPTION_BANDWIDTH, bandwidthSlider_->GetValue());
        // This also writes the bandwidth label, which the branch does not set itself, and moves
        // both sliders to the values the camera reports.
        RefreshValues(false);
    }
}

std::string FormatBandwidthText(int32_t value, bool hisDevice) {
    // Zero is handled first, or a network camera's 0 would print as "0.0". Otherwise 2560 gives
    // "2.5" for a network camera and "2560" for a his device.
    if (value == 0) return "0";
    char text[32];
    if (hisDevice)
        std::snprintf(text, sizeof text, "%d", value);
    else
        std::snprintf(text, sizeof text, "%.1f", value / 1024.0);
    return text;
}

CCameraBpsDlg::CCameraBpsDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    slider_ = new wxSlider(this, kSpeedSlider, 0, 0, 1);
    column->Add(slider_, 0, wxEXPAND);
    auto* limits = new wxBoxSizer(wxHORIZONTAL);
    minimum_ = new wxStaticText(this, kBpsMinimum, "0");
    value_ =
        new wxStaticText(this, kBpsValue, "0", wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    maximum_ = new wxStaticText(this, kBpsMaximum, "0", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    limits->Add(minimum_, 0, wxALL, 2);
    limits->Add(value_, 1, wxALL, 2);
    limits->Add(maximum_, 0, wxALL, 2);
    column->Add(limits, 0, wxEXPAND);
    column->Add(new wxButton(this, kBpsDefaults, "Defaults"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    SetSizer(column);
    Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        // The his device is tried first and returns, so the code after this block deals with
        // network cameras only.
        if (FramehubHandle his = HisDevice()) {
            ShowValue(slider_->GetValue());
            framehub_put_his(his, kHisBandwidth, slider_->GetValue());
            return;
        }
        if (!Serves()) return;
        ShowValue(slider_->GetValue());
        PutPara(kNetParaBandwidth, slider_->GetValue());
    });
    // The mouse holds the slider from the press to the release, wherever it is let go.
    slider_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // Skipping lets the slider handle the press itself; without it the thumb would not follow
        // the mouse. The flag is set for network cameras only.
        event.Skip();
        changing_ = Serves();
    });
    slider_->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        OnRelease();
    });
    // A release may be reported by the mouse event, by this one or by both. A second call of
    // OnRelease just reads the value once more.
    slider_->Bind(wxEVT_SCROLL_THUMBRELEASE, [this](wxScrollEvent& event) {
        event.Skip();
        OnRelease();
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // A his device's default as it gives it now.
            int32_t minimum = 0, maximum = 0, his = 0;
            // Having no his device, or failing to get its range, leads on to the network branch,
            // which has its own test.
            if (HisDevice() &&
                framehub_range_his(HisDevice(), kHisBandwidth, &minimum, &maximum, &his) >= 0) {
                ShowValue(his);
                slider_->SetValue(his);
                framehub_put_his(HisDevice(), kHisBandwidth, his);
                return;
            }
            if (!Serves()) return;
            // Para() is dereferenced without a null test because Serves() has just found the
            // parameter supported.
            const int32_t def = Para(kNetParaBandwidth)->defaultValue;
            ShowValue(def);
            slider_->SetValue(def);
            PutPara(kNetParaBandwidth, def);
        },
        kBpsDefaults);
}

bool CCameraBpsDlg::Serves() const {
    return IsNetwork() && ParaSupported(kNetParaBandwidth);
}

// The capture handle is taken as a Framehub handle only when the engine kind, the family bit and
// the capability all agree. Callers use the result both as a yes-or-no test and as the handle to
// call with.
FramehubHandle CCameraBpsDlg::HisDevice() const {
    return State().kind == CameraEngine && (State().family & kFamilyHis10) && State().caps[CapSupportBps]
               ? static_cast<FramehubHandle>(State().captureHandle)
               : nullptr;
}

void CCameraBpsDlg::ShowValue(int32_t value) {
    // The unit depends on the attached device, so it is looked up again at each call instead of
    // being passed in.
    value_->SetLabel(FormatBandwidthText(value, HisDevice() != nullptr));
    Layout();
}

// Sets the limits first and the current value second, for a his device, a network camera or
// neither.
void CCameraBpsDlg::UpdateControls() {
    EnableItems({kSpeedSlider, kBpsDefaults}, Serves() || HisDevice());
    if (FramehubHandle his = HisDevice()) {
        int32_t minimum = 0, maximum = 0, def = 0, value = 0;
        framehub_range_his(his, kHisBandwidth, &minimum, &maximum, &def);
        maximum_->SetLabel(FormatBandwidthText(maximum, true));
        minimum_->SetLabel(FormatBandwidthText(minimum, true));
        slider_->SetRange(minimum, std::max(minimum, maximum));
        // If the value cannot be read, the new limits stay in place while the value label keeps
        // its earlier text.
        if (framehub_get_his(his, kHisBandwidth, &value) < 0) return;
        slider_->SetValue(value);
        ShowValue(value);
        return;
    }
    // With nothing to serve, the labels fall back to "0" and the slider, disabled above, keeps its
    // position.
    if (!Serves()) {
        for (wxStaticText* label : {minimum_, maximum_, value_})
            label->SetLabel("0");
        return;
    }
    const NetCameraParam& limits = *Para(kNetParaBandwidth);
    maximum_->SetLabel(FormatBandwidthText(limits.maximum, false));
    minimum_->SetLabel(FormatBandwidthText(limits.minimum, false));
    // The same guard as for a his device: a maximum below the minimum gives a range of one
    // position, not a reversed one.
    slider_->SetRange(limits.minimum, std::max(limits.minimum, limits.maximum));
    int32_t value = 0;
    if (!GetPara(kNetParaBandwidth, &value)) return;
    slider_->SetValue(value);
    ShowValue(value);
}

void CCameraBpsDlg::OnRelease() {
    // The flag is cleared before the read, so notices are accepted again while it runs. It is
    // tested once more afterwards: if a new drag has begun, the value read is dropped.
    changing_ = false;
    if (!Serves()) return;
    int32_t value = 0;
    // The camera may have adjusted the value; a notice that came meanwhile is already shown.
    if (GetPara(kNetParaBandwidth, &value) && IsNetwork() && !changing_) {
        slider_->SetValue(value);
        ShowValue(value);
    }
}

void CCameraBpsDlg::OnNetParaChanged(int para, int32_t value) {
    // The value comes with the notice and is shown without another read. The slider's range is
    // left as UpdateControls last set it.
    if (!IsNetwork() || para != static_cast<int>(kNetParaBandwidth) || changing_) return;
    slider_->SetValue(value);
    ShowValue(value);
}

const PaneGroupFactory pane_group::kSpeed{"ids_framerate", MakePlainGroup<CCameraSpeedDlg>};

// This group and kFrameRate are the same class and differ only in the last argument, which adds
// the bandwidth slider. Both pass through FollowFrameRate, which kSpeed does not.
const PaneGroupFactory pane_group::kPrecise{
    "ids_framerate", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        return b.FollowFrameRate(new CCameraFramerateDlg(b.Area(), b.Context(), true));
    }};

const PaneGroupFactory pane_group::kFrameRate{
    "ids_framerate", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        return b.FollowFrameRate(new CCameraFramerateDlg(b.Area(), b.Context(), false));
    }};

const PaneGroupFactory pane_group::kBandwidth{"ids_bpsmb", MakePlainGroup<CCameraBpsDlg>};
