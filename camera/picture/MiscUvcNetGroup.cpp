// MiscUvcNetGroup.cpp - the misc group's Negative box on the engine's own devices.
#include "camera/picture/MiscUvcNetGroup.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "capture/CameraKind.h"
#include "platform/framehub/FramehubEngine.h"

namespace {

// Family bits of the his and sam devices, whose negative the engine makes.
constexpr uint32_t kFamilyHisSam = 0x2 | 0x8;
// Run-mode bits after which the state is read again: the video restarted, a device dialog closed.
constexpr uint32_t kRunModeRereadBits = 0x2 | 0x20;

}  // namespace

CCameraMiscUvcNetDlg::CCameraMiscUvcNetDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    negative_ = new wxCheckBox(this, kMiscNegative, "Negative");
    column->Add(negative_, 0, wxALL, 4);
    SetSizer(column);
    negative_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        if (EngineNegative())
            framehub_put_negative(static_cast<FramehubHandle>(State().captureHandle),
                                  event.IsChecked() ? 1 : 0);
    });
}

bool CCameraMiscUvcNetDlg::EngineNegative() const {
    return State().kind == CameraEngine && State().captureHandle && (State().family & kFamilyHisSam);
}

void CCameraMiscUvcNetDlg::UpdateControls() {
    negative_->Enable(EngineNegative());
    negative_->SetValue(EngineNegative() &&
                        framehub_get_negative(static_cast<FramehubHandle>(State().captureHandle)) != 0);
}

void CCameraMiscUvcNetDlg::OnRunModeChanged(uint32_t, uint32_t bits) {
    if (bits & kRunModeRereadBits) UpdateControls();
}
