// LiveOverlayCommands.cpp - the reticle, watermark and marker commands of a live frame, and the reticle
// and automatic grid drawn over its video.
#include <wx/dc.h>

#include <algorithm>

#include "app/AppState.h"
#include "app/MainFrame.h"
#include "app/live/LiveGrid.h"
#include "app/live/VideoFrame.h"
#include "app/live/WatermarkDlg.h"
#include "camera/CameraPane.h"
#include "capture/CameraKind.h"
#include "capture/LiveReticle.h"
#include "capture/LiveVideoGeometry.h"
#include "commands/CommandNames.h"
#include "files/SettingsStore.h"
#include "measure/layers/LengthUnits.h"
#include "platform/framehub/FramehubMarkers.h"
#include "platform/framehub/FramehubOverlays.h"
#include "view/geometry/GridGeometry.h"

namespace {

// Ctrl+Shift+Left/Right turn the watermark by one degree (thousandths of a degree).
constexpr int32_t kWatermarkTurnStep = 1000;

// The centre command has no kind of its own and falls to kOverlayNone, so callers test for it
// separately.
int ReticleKindOfCommand(int command) {
    switch (command) {
        case kCmdReticleCrosshairs:
            return kOverlayCrosshairs;
        case kCmdReticleCircle:
            return kOverlayCircle;
        case kCmdReticleHollowCircle:
            return kOverlayHollowCircle;
        default:
            return kOverlayNone;
    }
}

// Null while there is no main frame or camera pane; callers then use their defaults and store
// nothing.
SettingsStore* OverlaySettings() {
    return g_mainFrame && g_mainFrame->cameraPane() ? g_mainFrame->cameraPane()->Settings() : nullptr;
}

}  // namespace

void CVideoFrame::BindOverlayCommands() {
    Bind(wxEVT_MENU, &CVideoFrame::OnReticleCommand, this, kCmdReticleCrosshairs);
    Bind(wxEVT_MENU, &CVideoFrame::OnReticleCommand, this, kCmdReticleCircle);
    Bind(wxEVT_MENU, &CVideoFrame::OnReticleCommand, this, kCmdReticleHollowCircle);
    Bind(wxEVT_MENU, &CVideoFrame::OnReticleCommand, this, kCmdReticleCenter);
    for (int id : {kCmdReticleCrosshairs, kCmdReticleCircle, kCmdReticleHollowCircle, kCmdReticleCenter})
        updateUi_.Add([this](wxUpdateUIEvent& e) { OnUpdateReticle(e); }, id);
    Bind(wxEVT_MENU, &CVideoFrame::OnVideoWatermark, this, kCmdVideoWatermark);
    updateUi_.Add([this](wxUpdateUIEvent& e) { OnUpdateVideoWatermark(e); }, kCmdVideoWatermark);
}

// The centre is kept in unzoomed video pixels, so it stays on the same picture point when the zoom
// changes. Choosing another reticle moves it only if it lies outside the video; switching the
// current one off leaves it alone.
void CVideoFrame::OnReticleCommand(wxCommandEvent& event) {
    const int kind = ReticleKindOfCommand(event.GetId());
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const bool centreInside =
        reticleX_ >= 0 && reticleY_ >= 0 && reticleX_ < GetVideoWidth(g) && reticleY_ < GetVideoHeight(g);
    if (event.GetId() == kCmdReticleCenter || (kind != reticleKind_ && !centreInside)) {
        // The middle of the visible part of the video.
        const wxSize client = View()->GetClientSize();
        const int shownWidth = std::min(client.x, GetZoomedVideoWidth(g));
        const int shownHeight = std::min(client.y, GetZoomedVideoHeight(g));
        // Dividing the zoom out gives video pixels: with 800 pixels shown at zoom 1/2, the middle
        // 400 becomes 800. Without a zoom the centre is -1, which DrawReticle takes as nothing to
        // draw.
        reticleX_ = g.zoomNum ? double(shownWidth / 2) * g.zoomDen / g.zoomNum : -1;
        reticleY_ = g.zoomNum ? double(shownHeight / 2) * g.zoomDen / g.zoomNum : -1;
    }
    // Choosing the reticle already shown switches it off; the centre command leaves the kind as it
    // is.
    if (event.GetId() != kCmdReticleCenter) reticleKind_ = kind == reticleKind_ ? kOverlayNone : kind;
    View()->Refresh(false);
}

void CVideoFrame::OnUpdateReticle(wxUpdateUIEvent& event) {
    event.Enable(capture_ != nullptr && source_.kind != CameraVideoFile);
    // The centre command is an action, not a state, so it gets no check mark.
    if (event.GetId() != kCmdReticleCenter) event.Check(ReticleKindOfCommand(event.GetId()) == reticleKind_);
}

void CVideoFrame::DrawReticle(wxDC& dc, int left, int top, int width, int height) {
    if (reticleKind_ == kOverlayNone || reticleX_ < 0 || reticleY_ < 0 || width <= 0 || height <= 0) return;
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    // Applies the zoom that OnReticleCommand divided out: 800 at zoom 1/2 lands 400 pixels right
    // of the picture's left edge.
    const int cx = static_cast<int>(reticleX_ * g.zoomNum / std::max(1, g.zoomDen)) + left;
    const int cy = static_cast<int>(reticleY_ * g.zoomNum / std::max(1, g.zoomDen)) + top;
    const ReticleShapes shapes =
        LiveReticleShapes(reticleKind_, cx, cy, left, top, width, height, View()->FromDIP(3));
    const SettingsStore* settings = OverlaySettings();
    const auto bgr =
        static_cast<uint32_t>(settings ? settings->GetInt("Ruler", "clrReticule", 0x0000FF) : 0x0000FF);
    // The stored colour has red in its lowest byte, so the default 0x0000FF is pure red.
    dc.SetPen(wxPen(wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF), 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (const ReticleLine& l : shapes.lines)
        dc.DrawLine(l.x0, l.y0, l.x1, l.y1);
    for (const ReticleCircle& c : shapes.circles)
        dc.DrawCircle(c.cx, c.cy, c.radius);
}

void CVideoFrame::OnVideoWatermark(wxCommandEvent&) {
    if (!capture_) return;
    SettingsStore* settings = OverlaySettings();
    // The key's spelling must match the write below, or the stored value is no longer found.
    const int stored = settings ? settings->GetInt("Water", "Transparnet", 50) : 50;
    CWatermarkDlg dialog(this, capture_, WatermarkTransparencyFromProfile(stored));
    if (dialog.ShowModal() == wxID_OK && settings)
        settings->WriteInt("Water", "Transparnet", dialog.transparency);
    // Redraws after a cancel as well, since the dialog was given the running capture.
    View()->Refresh(false);
}

void CVideoFrame::OnUpdateVideoWatermark(wxUpdateUIEvent& event) {
    // State 1 is the running state that Freeze also tests for, so a frozen video disables the
    // command.
    event.Enable(capture_ != nullptr && framehub_get_state(capture_) == 1);
}

// Draws only in automatic grid mode. A scale of 0 makes LiveGridOffsets take its uncalibrated
// branch, which is how the pixel grid is selected.
void CVideoFrame::DrawLiveGrid(wxDC& dc, int left, int top, int width, int height) {
    if (View()->GetGridMode() != GridAuto || width <= 0 || height <= 0) return;
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    // Astronomy mode and the pixel unit draw the pixel grid.
    const double unitsPerMetre =
        state_.astronomy() || CurrentLengthUnit() == 0 ? 0 : CurrentLengthUnitEntry().scale;
    const int dpi = View()->GetDPI().y > 0 ? View()->GetDPI().y : 96;
    dc.SetPen(GridProfilePen());
    // The offsets cover the whole zoomed video, which can be larger than the area drawn here, so
    // lines beyond the width are skipped.
    for (int x : LiveGridOffsets(g, true, unitsPerMetre, dpi))
        if (x < width) dc.DrawLine(left + x, top, left + x, top + height);
    for (int y : LiveGridOffsets(g, false, unitsPerMetre, dpi))
        if (y < height) dc.DrawLine(left, top + y, left + width, top + y);
}

// Returns true only when an overlay took the key, so the caller can tell an unused key apart.
bool CVideoFrame::LiveOverlayKey(int dx, int dy, bool control, bool shift) {
    if (!capture_) return false;
    const bool water = framehub_water_can(capture_);
    // The order of the tests decides shared keys. Ctrl+Shift with a horizontal step turns the
    // watermark, and dx -1 gives -1000, one degree the other way. A vertical step with both keys
    // moves the marker if there is one, otherwise the watermark.
    if (control && shift && dx && water) {
        framehub_water_rotate(capture_, dx * kWatermarkTurnStep);
    } else if (control && framehub_markergeo_can(capture_)) {
        framehub_markergeo_move(capture_, dx, dy);
    } else if (shift && water) {
        framehub_water_move(capture_, dx, dy);
    } else {
        return false;
    }
    View()->Refresh(false);
    return true;
}

// Copies the shared marker settings into the running capture: 1 stands for the geometry, 2 for the
// text. Other values only redraw the view.
void CVideoFrame::OnOverlaySettingsChanged(int what) {
    if (!capture_) return;
    if (what == 1) {
        MarkerGeometry geometry{};
        marker_get_geo(&geometry);
        framehub_put_markergeo(capture_, &geometry);
    } else if (what == 2) {
        MarkerText text{};
        marker_get_txt(&text);
        framehub_put_markertxt(capture_, &text);
    }
    View()->Refresh(false);
}
