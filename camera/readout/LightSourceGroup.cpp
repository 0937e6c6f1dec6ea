// LightSourceGroup.cpp - the lamp's slider on each road, its notices and the engine devices' polling.
#include "camera/readout/LightSourceGroup.h"

#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "capture/CameraKind.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

constexpr uint32_t kLightFamilyHis = 0x2;
constexpr uint32_t kLightFamilySam = 0x8;

}  // namespace

CCameraLightSourceDlg::CCameraLightSourceDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context), poll_(this, kPollTimer) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    slider_ = new wxSlider(this, kLightSlider, 0, 0, 1);
    column->Add(slider_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);
    auto* labels = new wxBoxSizer(wxHORIZONTAL);
    labels->Add(new wxStaticText(this, kLightOff, "Off"), 0, wxLEFT, 4);
    labels->AddStretchSpacer();
    level_ = new wxStaticText(this, kLightLevel, "0", wxDefaultPosition, wxSize(FromDIP(40), -1),
                              wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    labels->Add(level_, 0, wxRIGHT, 8);
    labels->Add(new wxStaticText(this, kLightHigh, "High"), 0, wxRIGHT, 4);
    column->Add(labels, 0, wxEXPAND | wxBOTTOM, 4);
    SetSizer(column);
    slider_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnSlider(); });
    // The toolkit's last scroll notice may come after the release: only a held slider marks a drag.
    slider_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        if (CurrentRoad() == Road::Network) changing_ = true;
    });
    slider_->Bind(wxEVT_LEFT_UP, &CCameraLightSourceDlg::OnRelease, this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnPoll(); }, kPollTimer);
}

void CCameraLightSourceDlg::InitControls() {
    poll_.Start(kPollMilliseconds);
}

CCameraLightSourceDlg::Road CCameraLightSourceDlg::CurrentRoad() const {
    if (!State().caps[CapSupportLightSource]) return Road::None;
    if (DriverCamera()) return Road::Driver;
    if (IsNetwork()) return Road::Network;
    if (State().kind != CameraEngine || !State().captureHandle) return Road::None;
    if (State().family & kLightFamilySam) return Road::Sam;
    return State().family & kLightFamilyHis ? Road::His : Road::None;
}

bool CCameraLightSourceDlg::ReadEngineLevel(Road road, int32_t* value) const {
    auto* handle = static_cast<FramehubHandle>(State().captureHandle);
    return road == Road::Sam ? framehub_get_sam(handle, kSamLightSource, value) >= 0
                             : framehub_get_his(handle, kHisLightSource, value) >= 0;
}

void CCameraLightSourceDlg::ShowLevel(int32_t level) {
    current_ = level;
    slider_->SetValue(level);
    level_->SetLabel(wxString::Format("%d", level));
}

void CCameraLightSourceDlg::UpdateControls() {
    changing_ = false;
    const Road road = CurrentRoad();
    bool enable = false;
    int32_t minimum = 0, maximum = 0, standard = 0, value = 0;
    if (road == Road::Driver) {
        ICam* camera = DriverCamera();
        enable = camera->get_Option(ZENVOYCAM_OPTION_LIGHTSOURCE_MAX, &maximum) >= 0;
        if (enable) {
            slider_->SetRange(0, maximum);
            current_ = -1;
            if (camera->get_Option(ZENVOYCAM_OPTION_LIGHTSOURCE, &value) >= 0) ShowLevel(value);
        }
    } else if (road == Road::Sam || road == Road::His) {
        auto* handle = static_cast<FramehubHandle>(State().captureHandle);
        enable = road == Road::Sam
                     ? framehub_range_sam(handle, kSamLightSource, &minimum, &maximum, &standard) >= 0
                     : framehub_range_his(handle, kHisLightSource, &minimum, &maximum, &standard) >= 0 &&
                           minimum < maximum;
        if (enable) {
            slider_->SetRange(minimum, maximum);
            current_ = -1;
            if (ReadEngineLevel(road, &value)) ShowLevel(value);
        }
    } else if (road == Road::Network) {
        const NetCameraParam* record = Para(kNetParaLight);
        enable = record != nullptr;
        if (enable) {
            slider_->SetRange(record->minimum, record->maximum);
            current_ = -1;
            if (GetPara(kNetParaLight, &value)) ShowLevel(value);
        }
    }
    slider_->Enable(enable);
}

void CCameraLightSourceDlg::RefreshValues(bool) {
    int32_t value = 0;
    if (CurrentRoad() != Road::Driver) return;
    current_ = -1;
    if (DriverCamera()->get_Option(ZENVOYCAM_OPTION_LIGHTSOURCE, &value) >= 0) ShowLevel(value);
}

void CCameraLightSourceDlg::OnSlider() {
    const Road road = CurrentRoad();
    if (road == Road::None) return;
    current_ = slider_->GetValue();
    level_->SetLabel(wxString::Format("%d", current_));
    auto* handle = static_cast<FramehubHandle>(State().captureHandle);
    if (road == Road::Sam) {
        framehub_put_sam(handle, kSamLightSource, current_);
    } else if (road == Road::His) {
        framehub_put_his(handle, kHisLightSource, current_);
    } else if (road == Road::Network) {
        PutPara(kNetParaLight, current_);
    } else {
        DriverCamera()->put_Option(ZENVOYCAM_OPTION_LIGHTSOURCE, current_);
    }
}

void CCameraLightSourceDlg::OnRelease(wxMouseEvent& event) {
    event.Skip();
    changing_ = false;
    if (CurrentRoad() != Road::Network || !ParaSupported(kNetParaLight)) return;
    int32_t value = 0;
    // The camera's own value once the user lets go, unless a new drag has begun meanwhile.
    if (GetPara(kNetParaLight, &value) && IsNetwork() && !changing_) ShowLevel(value);
}

void CCameraLightSourceDlg::OnPoll() {
    const Road road = CurrentRoad();
    if ((road != Road::Sam && road != Road::His) || !IsShown()) return;
    int32_t value = 0;
    if (ReadEngineLevel(road, &value) && value != current_) ShowLevel(value);
}

void CCameraLightSourceDlg::OnParaChanged(int para, int32_t value) {
    if (para == static_cast<int>(kNetParaLight) && IsNetwork() && !changing_) ShowLevel(value);
}

const PaneGroupFactory pane_group::kLightSource{"ids_lightsource", MakePlainGroup<CCameraLightSourceDlg>};
