// FlipGroup.cpp - where each kind of camera keeps its flips, and the flip group's boxes.
#include "camera/picture/FlipGroup.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "capture/CameraKind.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/FramehubEngine.h"

namespace {

std::function<void(int)>& LiveFlipHandler() {
    static std::function<void(int)> handler;
    return handler;
}

// Network parameters of the flips.
constexpr uint32_t kNetHorizontal = 37, kNetVertical = 36;
// Engine families and their flip properties.
constexpr uint32_t kFamilyFbs = 0x1, kFamilyHis = 0x2, kFamilySam = 0x8;
constexpr int32_t kFbsHorizontal = 3, kFbsVertical = 4;
constexpr int32_t kHisHorizontal = 2, kHisVertical = 3;
constexpr int32_t kSamHorizontal = 22, kSamVertical = 21;
// The engine's flip bits of other devices.
constexpr uint32_t kEngineHorizontalBit = 0x1, kEngineVerticalBit = 0x2;
constexpr int kChangedNone = 0, kChangedHorizontal = 1, kChangedVertical = 2;
constexpr uint32_t kFlipRunModeRestarted = 0x2;

void PostLiveFlip(int changed) {
    if (LiveFlipHandler()) LiveFlipHandler()(changed);
}

}  // namespace

void SetLiveFlipLink(std::function<void(int changed)> link) {
    LiveFlipHandler() = std::move(link);
}

CCameraFlipDlg::CCameraFlipDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    horizontal_ = new wxCheckBox(this, kFlipHorizontal, "Horizontal");
    vertical_ = new wxCheckBox(this, kFlipVertical, "Vertical");
    row->Add(horizontal_, 1, wxALL, 4);
    row->Add(vertical_, 1, wxALL, 4);
    SetSizer(row);
    horizontal_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnClick(true); });
    vertical_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnClick(false); });
}

bool CCameraFlipDlg::Write(bool horizontal, int32_t value) {
    const CameraState& state = State();
    if (ICam* camera = DriverCamera()) {
        horizontal ? camera->put_HFlip(value) : camera->put_VFlip(value);
        return true;
    }
    if (IsNetwork()) {
        PutPara(horizontal ? kNetHorizontal : kNetVertical, value);
        return true;
    }
    if (state.kind != CameraEngine || !state.captureHandle) return false;
    auto* handle = static_cast<FramehubHandle>(state.captureHandle);
    if (state.family & kFamilyFbs)
        framehub_put_fbs(handle, horizontal ? kFbsHorizontal : kFbsVertical, value);
    else if (state.family & kFamilyHis)
        framehub_put_his(handle, horizontal ? kHisHorizontal : kHisVertical, value);
    else if (state.family & kFamilySam)
        framehub_put_sam(handle, horizontal ? kSamHorizontal : kSamVertical, value);
    else {
        const uint32_t bit = horizontal ? kEngineHorizontalBit : kEngineVerticalBit;
        framehub_put_flip(handle, value ? bit : 0, bit);
    }
    return true;
}

bool CCameraFlipDlg::Read(bool horizontal, int32_t* value) const {
    const CameraState& state = State();
    if (ICam* camera = DriverCamera())
        return (horizontal ? camera->get_HFlip(value) : camera->get_VFlip(value)) >= 0;
    if (IsNetwork()) return GetPara(horizontal ? kNetHorizontal : kNetVertical, value);
    if (state.kind != CameraEngine || !state.captureHandle) return false;
    auto* handle = static_cast<FramehubHandle>(state.captureHandle);
    *value = 0;
    if (state.family & kFamilyFbs)
        return framehub_get_fbs(handle, horizontal ? kFbsHorizontal : kFbsVertical, value) >= 0;
    if (state.family & kFamilyHis)
        return framehub_get_his(handle, horizontal ? kHisHorizontal : kHisVertical, value) >= 0;
    if (state.family & kFamilySam)
        return framehub_get_sam(handle, horizontal ? kSamHorizontal : kSamVertical, value) >= 0;
    *value = (framehub_get_flip(handle) & (horizontal ? kEngineHorizontalBit : kEngineVerticalBit)) != 0;
    return true;
}

void CCameraFlipDlg::OnClick(bool horizontal) {
    const bool ticked = (horizontal ? horizontal_ : vertical_)->GetValue();
    if (Write(horizontal, ticked ? 1 : 0)) PostLiveFlip(horizontal ? kChangedHorizontal : kChangedVertical);
}

void CCameraFlipDlg::ReadEngine() {
    int32_t value = 0;
    Read(false, &value);
    vertical_->SetValue(value != 0);
    value = 0;
    Read(true, &value);
    horizontal_->SetValue(value != 0);
}

void CCameraFlipDlg::UpdateControls() {
    const bool engine = State().kind == CameraEngine;
    const bool enable = State().camera != nullptr || engine;
    horizontal_->Enable(enable);
    vertical_->Enable(enable);
    if (State().camera) {
        int32_t value = 0;
        if (Read(false, &value)) vertical_->SetValue(value != 0);
        if (!Read(true, &value)) return;
        horizontal_->SetValue(value != 0);
    } else if (engine) {
        ReadEngine();
    }
}

void CCameraFlipDlg::RefreshValues(bool) {
    UpdateControls();
    PostLiveFlip(kChangedNone);
}

void CCameraFlipDlg::OnRunModeChanged(uint32_t, uint32_t changed) {
    if (State().kind == CameraEngine && (changed & kFlipRunModeRestarted)) ReadEngine();
}
