// FlipGroup.cpp - the flip group: the camera's mirrors read and set through its port, and the live frame
// told.
#include "camera/picture/FlipGroup.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "camera/CaptureGroup.h"
#include "camera/RunModeFlags.h"
#include "camera/ports/FlipPort.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// What message 1154 tells the live frame: which box changed, or 0 after a refresh.
constexpr int kFlipNoticeRefresh = 0;
constexpr int kFlipNoticeHorizontal = 1;
constexpr int kFlipNoticeVertical = 2;

// The link is fetched for every notice, so the handler installed at that moment is used; with none
// installed the notice is dropped.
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

// The live frame hears of the change only after the port accepted it. A missing port or a refused
// mirror ends the call without a notice.
void CCameraFlipDlg::Write(bool horizontal, bool on) {
    FlipPort* flip = Port<FlipPort>();
    if (!flip || !flip->SetMirror(horizontal, on)) return;
    TellLiveFrame(horizontal ? kFlipNoticeHorizontal : kFlipNoticeVertical);
}

void CCameraFlipDlg::UpdateControls() {
    const FlipPort* flip = Port<FlipPort>();
    horizontal_->Enable(flip != nullptr);
    vertical_->Enable(flip != nullptr);
    if (!flip) return;
    // The condition tests whether a value was read, not whether the mirror is on; an empty result
    // leaves the box as it was. Setting a box from code raises no event, so nothing is written
    // back.
    if (const auto on = flip->Mirror(false)) vertical_->SetValue(*on);
    if (const auto on = flip->Mirror(true)) horizontal_->SetValue(*on);
}

// The notice goes out even when the camera has no flip port.
void CCameraFlipDlg::RefreshValues(bool) {
    UpdateControls();
    TellLiveFrame(kFlipNoticeRefresh);
}

// Reads the boxes again after the engine state was handled, but only for a port whose mirrors
// follow a restart.
void CCameraFlipDlg::OnRunModeChanged(uint32_t, uint32_t bits) {
    const FlipPort* flip = Port<FlipPort>();
    if (flip && flip->MirrorsFollowRestart() && (bits & kRunEngineStateHandled)) UpdateControls();
}

// Takes the reported mirrors rather than Mirror(), and sends no notice to the live frame.
void CCameraFlipDlg::OnMirrorsReported() {
    const FlipPort* flip = Port<FlipPort>();
    if (!flip) return;
    if (const auto on = flip->ReportedMirror(true)) horizontal_->SetValue(*on);
    if (const auto on = flip->ReportedMirror(false)) vertical_->SetValue(*on);
}

// Called for other parameters as well, which are dropped here. A value other than 0 ticks the box.
void CCameraFlipDlg::OnNetParaChanged(int para, int32_t value) {
    if (para != int(kNetParaVerticalFlip) && para != int(kNetParaHorizontalFlip)) return;
    (para == int(kNetParaHorizontalFlip) ? horizontal_ : vertical_)->SetValue(value != 0);
    const FlipPort* flip = Port<FlipPort>();
    if (flip && flip->HasMirror(false)) TellLiveFrame(kFlipNoticeVertical);
}

const PaneGroupFactory pane_group::kFlip{"ids_flip", MakePlainGroup<CCameraFlipDlg>};
