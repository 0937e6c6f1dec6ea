// FormatDialogsGroup.cpp - the Properties and Format buttons of video-class devices.
#include "camera/picture/FormatDialogsGroup.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>

#include "camera/CaptureGroup.h"
#include "capture/CameraKind.h"
#include "commands/CommandNames.h"

namespace {

// Family bits of the engine's fbs, his and sam devices, which have groups of their own.
constexpr uint32_t kFormatEngineFamilies = 0x1 | 0x2 | 0x8;

}  // namespace

CCameraFormatDlg::CCameraFormatDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    properties_ = new wxButton(this, kFormatProperties, "Properties");
    formats_ = new wxButton(this, kFormatFormats, "Format");
    properties_->SetBitmap(wxArtProvider::GetBitmap(wxART_REPORT_VIEW, wxART_BUTTON));
    formats_->SetBitmap(wxArtProvider::GetBitmap(wxART_LIST_VIEW, wxART_BUTTON));
    row->Add(properties_, 1, wxALL, 4);
    row->Add(formats_, 1, wxALL, 4);
    SetSizer(row);
    properties_->Disable();
    formats_->Disable();
    properties_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Open(kCmdDeviceDialog0); });
    formats_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Open(kCmdDeviceDialog1); });
}

bool CCameraFormatDlg::PlainDevice() const {
    return State().captureHandle && State().kind == CameraEngine && !(State().family & kFormatEngineFamilies);
}

void CCameraFormatDlg::UpdateControls() {
    properties_->Enable(PlainDevice());
    formats_->Enable(PlainDevice());
}

void CCameraFormatDlg::Open(int command) {
    if (!PlainDevice()) return;
    // The dialog is modal: it opens after this click has been handled, as a command the main frame got.
    CallAfter([command] {
        if (const auto& open = CurrentCaptureGroupLink().command) open(command);
    });
}

const PaneGroupFactory pane_group::kEngineFormat{"ids_propfmt", MakePlainGroup<CCameraFormatDlg>};
