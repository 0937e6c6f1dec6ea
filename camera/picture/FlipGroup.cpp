// FlipGroup.cpp - the flip group: reading and writing the mirror state on each road, and the live frame told.
#include "camera/picture/FlipGroup.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "camera/CaptureGroup.h"
#include "camera/RunModeFlags.h"
#include "capture/CameraKind.h"
#include "capture/CaptureFamilyFlags.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

constexpr uint32_t kEngineFlipHorizontal = 0x1;
constexpr uint32_t kEngineFlipVertical = 0x2;
// What message 1154 tells the live frame: which box changed, or 0 after a refresh.
constexpr int kFlipNoticeRefresh = 0;
constexpr int kFlipNoticeHorizontal = 1;
constexpr int kFlipNoticeVertical = 2;

// Each engine family keeps its mirrors in properties of its own, tried in this order; other engine
// devices take the engine's flip bits.
struct EngineFlipRoad {
    uint32_t family;
    int32_t (*get)(FramehubHandle, int32_t, int32_t*);
    int32_t (*put)(FramehubHandle, int32_t, int32_t);
    int32_t horizontal, vertical;
};
constexpr EngineFlipRoad kEngineFlipRoads[] = {
    {kFamilyFbs, framehub_get_fbs, framehub_put_fbs, kFbsMirrorLeftRight, kFbsMirrorTopBottom},
    {kFamilyHis, framehub_get_his, framehub_put_his, kHisMirrorLeftRight, kHisMirrorTopBottom},
    {kFamilySam, framehub_get_sam, framehub_put_sam, kSamMirrorLeftRight, kSamMirrorTopBottom},
};

const EngineFlipRoad* EngineFlipRoadOf(uint32_t family) {
    for (const EngineFlipRoad& road : kEngineFlipRoads)
        if (family & road.family) return &road;
    return nullptr;
}

void TellLiveFrame(int which) {
    if (const auto& flip = CurrentCaptureGroupLink().flip) flip(which);
}

}  // namespace

CCameraFlipDlg::CCameraFlipDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    horizontal_ = new wxCheckBox(this, kFlipHorizontal, "Horizontal");
    vertical_ = new wxCheckBox(this, kFlipVertical, "Vertical");
    row->Add(horizontal_, 1, wxALL, 4);
    row->Add(vertical_, 1, wxALL, 4);
    SetSizer(row);
    horizontal_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { Write(true, event.IsChecked()); });
    vertical_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { Write(false, event.IsChecked()); });
}

bool CCameraFlipDlg::Read(bool horizontal, bool* on) const {
    int32_t value = 0;
    if (ICam* camera = DriverCamera()) {
        if ((horizontal ? camera->get_HFlip(&value) : camera->get_VFlip(&value)) < 0) return false;
    } else if (IsNetwork()) {
        const uint32_t para = horizontal ? kNetParaHorizontalFlip : kNetParaVerticalFlip;
        if (!ParaSupported(int(para)) || !GetPara(para, &value)) return false;
    } else if (State().kind == CameraEngine && State().captureHandle) {
        const auto handle = static_cast<FramehubHandle>(State().captureHandle);
        if (const EngineFlipRoad* road = EngineFlipRoadOf(State().family)) {
            // A failed read leaves the value at 0, so the box is cleared.
            road->get(handle, horizontal ? road->horizontal : road->vertical, &value);
        } else {
            const uint32_t bits = framehub_get_flip(handle);
            value = (bits & (horizontal ? kEngineFlipHorizontal : kEngineFlipVertical)) != 0;
        }
    } else {
        return false;
    }
    *on = value != 0;
    return true;
}

void CCameraFlipDlg::Write(bool horizontal, bool on) {
    const int32_t value = on ? 1 : 0;
    if (ICam* camera = DriverCamera()) {
        horizontal ? camera->put_HFlip(value) : camera->put_VFlip(value);
    } else if (IsNetwork()) {
        // Cameras without the parameters mirror through calls the network library does not offer here.
        const uint32_t para = horizontal ? kNetParaHorizontalFlip : kNetParaVerticalFlip;
        if (!ParaSupported(int(para))) return;
        PutPara(para, value);
    } else if (State().kind == CameraEngine && State().captureHandle) {
        const auto handle = static_cast<FramehubHandle>(State().captureHandle);
        if (const EngineFlipRoad* road = EngineFlipRoadOf(State().family)) {
            road->put(handle, horizontal ? road->horizontal : road->vertical, value);
        } else {
            const uint32_t bit = horizontal ? kEngineFlipHorizontal : kEngineFlipVertical;
            framehub_put_flip(handle, on ? bit : 0, bit);
        }
    } else {
        return;
    }
    TellLiveFrame(horizontal ? kFlipNoticeHorizontal : kFlipNoticeVertical);
}

void CCameraFlipDlg::UpdateControls() {
    const bool enable = State().camera || State().kind == CameraEngine;
    horizontal_->Enable(enable);
    vertical_->Enable(enable);
    bool on = false;
    if (Read(false, &on)) vertical_->SetValue(on);
    if (Read(true, &on)) horizontal_->SetValue(on);
}

void CCameraFlipDlg::RefreshValues(bool) {
    UpdateControls();
    TellLiveFrame(kFlipNoticeRefresh);
}

void CCameraFlipDlg::OnRunModeChanged(uint32_t, uint32_t bits) {
    if (State().kind == CameraEngine && (bits & kRunEngineStateHandled)) UpdateControls();
}

void CCameraFlipDlg::ShowSamFlip() {
    if (State().kind != CameraEngine || !State().captureHandle || !(State().family & kFamilySam)) return;
    const auto handle = static_cast<FramehubHandle>(State().captureHandle);
    int32_t value = 0;
    if (framehub_get_sam(handle, kSamMirrorLeftRight, &value) >= 0) horizontal_->SetValue(value != 0);
    value = 0;
    if (framehub_get_sam(handle, kSamMirrorTopBottom, &value) >= 0) vertical_->SetValue(value != 0);
}

void CCameraFlipDlg::OnNetParaChanged(int para, int32_t value) {
    if (para != int(kNetParaVerticalFlip) && para != int(kNetParaHorizontalFlip)) return;
    (para == int(kNetParaHorizontalFlip) ? horizontal_ : vertical_)->SetValue(value != 0);
    if (IsNetwork() && ParaSupported(int(kNetParaVerticalFlip))) TellLiveFrame(kFlipNoticeVertical);
}

const PaneGroupFactory pane_group::kFlip{"ids_flip", MakePlainGroup<CCameraFlipDlg>};
