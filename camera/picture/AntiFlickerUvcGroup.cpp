// AntiFlickerUvcGroup.cpp - three mains-frequency buttons on the road and in the numbers of each device.
#include "camera/picture/AntiFlickerUvcGroup.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

#include <iterator>

#include "camera/CameraPane.h"
#include "camera/ExposureGroup.h"
#include "camera/RunModeFlags.h"
#include "camera/engine/EngineExposureGroup.h"
#include "camera/picture/AntiFlickerGroup.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/VideoProcAmp.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// The values of 50 Hz, 60 Hz and DC on each road, in the order of the roads.
constexpr int32_t kLsRoadValues[4][3] = {{1, 0, 2}, {0, 1, 2}, {1, 0, 2}, {1, 2, 0}};
constexpr int kLsUvcIds[] = {kAntiFlicker50Hz, kAntiFlicker60Hz, kAntiFlickerDc};
constexpr const char* kLsUvcLabels[] = {"AC (50 Hz)", "AC (60 Hz)", "DC"};
constexpr size_t kLsDc = 2;
constexpr int32_t kLsFbsPowerFrequency = 6, kLsHisPowerFrequency = 27;
constexpr uint32_t kLsFamilyFbs = 0x1, kLsFamilyHisFrom10 = 0x10, kLsFamilyHisAbove10 = 0x20;
// Run-mode bits: the live video restarted, the device property dialog closed.
constexpr uint32_t kLsNetAutoExposure = 0x4000;
constexpr int32_t kLsAmpManualFlags = 2;
constexpr int kLsExposureAfterDevice = 1, kLsExposureAfterNetwork = 2;

}  // namespace

CCameraLsUvcDlg::CCameraLsUvcDlg(wxWindow* parent, const CameraGroupContext& context,
                                 std::function<void(int)> exposureChanged)
    : CCameraBaseDlg(parent, context), exposureChanged_(std::move(exposureChanged)) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (size_t i = 0; i < std::size(kLsUvcIds); ++i) {
        buttons_[i] = new wxRadioButton(this, kLsUvcIds[i], kLsUvcLabels[i], wxDefaultPosition, wxDefaultSize,
                                        i == 0 ? wxRB_GROUP : 0);
        row->Add(buttons_[i], 1, wxALL, 4);
        buttons_[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { Choose(i); });
    }
    SetSizer(row);
}

CCameraLsUvcDlg::Road CCameraLsUvcDlg::CurrentRoad() const {
    if (State().kind == CameraNetwork) return IsNetwork() ? kRoadNetwork : kRoadNone;
    if (State().kind != CameraEngine || !State().captureHandle) return kRoadNone;
    if (State().family & kLsFamilyFbs) return kRoadFbs;
    if (State().family & kLsFamilyHisFrom10) return kRoadHis;
    return kRoadAmplifier;
}

void CCameraLsUvcDlg::EnableButtons(bool enable) {
    for (wxRadioButton* button : buttons_)
        button->Enable(enable);
}

void CCameraLsUvcDlg::Tick(Road road, int32_t value) {
    for (size_t i = 0; i < std::size(buttons_); ++i)
        if (kLsRoadValues[road][i] == value) buttons_[i]->SetValue(true);
}

void CCameraLsUvcDlg::Read(bool enable, bool rangeFirst) {
    const Road road = CurrentRoad();
    auto handle = static_cast<FramehubHandle>(State().captureHandle);
    // DC reads 2 on the fbs and his roads, whose failed reads leave it.
    int32_t value = kLsRoadValues[kRoadFbs][kLsDc];
    bool read = false;
    switch (road) {
        case kRoadNetwork:
            read = ParaSupported(kNetParaPowerFrequency) && GetPara(kNetParaPowerFrequency, &value);
            break;
        case kRoadFbs:
        case kRoadHis:
            if (road == kRoadFbs)
                framehub_get_fbs(handle, kLsFbsPowerFrequency, &value);
            else
                framehub_get_his(handle, kLsHisPowerFrequency, &value);
            read = true;
            break;
        case kRoadAmplifier: {
            auto* amp = static_cast<IVideoProcAmp*>(framehub_get_interface(handle, kIidVideoProcAmp));
            int32_t minimum = 0, maximum = 0, step = 0, defaultValue = 0, flags = 0;
            read = amp &&
                   (!rangeFirst || amp->getRange_Property(kAmpPowerLineFrequency, &minimum, &maximum, &step,
                                                          &defaultValue, &flags) >= 0) &&
                   amp->get_Property(kAmpPowerLineFrequency, &value, &flags) >= 0;
            break;
        }
        case kRoadNone:
            break;
    }
    if (read) Tick(road, value);
    if (enable) EnableButtons(read);
}

void CCameraLsUvcDlg::UpdateControls() {
    Read(true, true);
}

void CCameraLsUvcDlg::RefreshValues(bool) {
    if (State().kind == CameraEngine && (State().family & kLsFamilyHisFrom10)) UpdateControls();
}

void CCameraLsUvcDlg::OnRunModeChanged(uint32_t, uint32_t changed) {
    if (State().kind == CameraEngine && (changed & kRunRereadEvents)) Read(false, false);
}

void CCameraLsUvcDlg::OnNetParaChanged(int para, int32_t value) {
    if (para == kNetParaPowerFrequency && CurrentRoad() == kRoadNetwork) Tick(kRoadNetwork, value);
}

void CCameraLsUvcDlg::Choose(size_t button) {
    const Road road = CurrentRoad();
    if (road == kRoadNone) return;
    const int32_t value = kLsRoadValues[road][button];
    auto handle = static_cast<FramehubHandle>(State().captureHandle);
    if (road == kRoadNetwork) {
        if (!ParaSupported(kNetParaPowerFrequency)) return;
        PutPara(kNetParaPowerFrequency, value);
        if (button != kLsDc && (State().netInfo.flags & kLsNetAutoExposure) && exposureChanged_)
            exposureChanged_(kLsExposureAfterNetwork);
        return;
    }
    // Results are not looked at: the exposure group reads the device again either way.
    if (road == kRoadFbs) {
        framehub_put_fbs(handle, kLsFbsPowerFrequency, value);
    } else if (road == kRoadHis) {
        framehub_put_his(handle, kLsHisPowerFrequency, value);
    } else if (auto* amp = static_cast<IVideoProcAmp*>(framehub_get_interface(handle, kIidVideoProcAmp))) {
        amp->put_Property(kAmpPowerLineFrequency, value, kLsAmpManualFlags);
    }
    if ((State().family & kLsFamilyHisAbove10) && exposureChanged_) exposureChanged_(kLsExposureAfterDevice);
}

const PaneGroupFactory pane_group::kPowerUvc{
    "ids_power", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        return new CCameraLsUvcDlg(b.Area(), b.Context(), [&named = b.Named()](int reason) {
            if (named.engineExposure) named.engineExposure->OnExposureChanged();
            if (auto* network = dynamic_cast<CCameraExposureDlg*>(named.exposure)) network->OnRefresh(reason);
        });
    }};
