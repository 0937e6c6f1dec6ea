// LiveRoi.cpp - the region of interest of a live frame: its selection, applying it to the camera and
// returning to the full frame.
#include <wx/generic/msgdlgg.h>

#include "app/live/VideoFrame.h"
#include "camera/RoiGroup.h"
#include "capture/CameraKind.h"
#include "capture/LiveVideoGeometry.h"
#include "driver/include/zenvoycam.h"
#include "platform/lingo/Lingo.h"

namespace {

// Stores a ROI into the geometry: anything but the whole video at the origin is a ROI.
void StoreLiveRoiState(LiveVideoGeometry& g, int width, int height, int x, int y) {
    const bool roi = width != g.videoWidth || height != g.videoHeight || x != 0 || y != 0;
    g.roiActive = roi;
    g.roiWidth = roi ? width : 0;
    g.roiHeight = roi ? height : 0;
    g.roiX = roi ? x : 0;
    g.roiY = roi ? y : 0;
}

}  // namespace

bool CVideoFrame::RoiSelection(LiveRect* selection) const {
    const bool shown = liveAreas_.shown[kAreaRoiSelection] && TheLiveVideoGeometry().roiAreaAvailable;
    if (!capture_ || !shown || !camera_ || source_.kind != CameraDriver) return false;
    *selection = liveAreas_.rect[kAreaRoiSelection];
    return true;
}

void CVideoFrame::SetRoiSelection(const LiveRect& selection) {
    liveAreas_.rect[kAreaRoiSelection] = selection;
    View()->Refresh(false);
}

void CVideoFrame::SetLiveRoi(bool set) {
    auto* camera = source_.kind == CameraDriver ? static_cast<ICam*>(camera_) : nullptr;
    if (!capture_ || !camera) return;
    LiveVideoGeometry& g = TheLiveVideoGeometry();
    if (set) {
        int32_t h = 0, v = 0;
        const bool hflip = camera->get_HFlip(&h) >= 0 && h != 0;
        const bool vflip = camera->get_VFlip(&v) >= 0 && v != 0;
        LiveIntRect rect{};
        if (!RoiFromSelection(g, hflip, vflip, liveAreas_.rect[kAreaRoiSelection], &rect)) {
            wxGenericMessageDialog box(this, wxString::FromUTF8(lingo_string_utf8("ids_roitosmall")),
                                       wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                                       wxOK | wxICON_ERROR);
            box.ShowModal();
            return;
        }
        ApplyLiveRoi(rect);
        return;
    }
    if (!g.roiActive) return;
    const int oldWidth = GetVideoWidth(g), oldHeight = GetVideoHeight(g);
    StoreLiveRoiState(g, g.videoWidth, g.videoHeight, 0, 0);
    if (GetVideoWidth(g) != oldWidth || GetVideoHeight(g) != oldHeight)
        framehub_put_size(capture_, GetVideoWidth(g), GetVideoHeight(g));
    camera->put_Roi(0, 0, 0, 0);
    AfterLiveRoiChange();
}

void CVideoFrame::ApplyLiveRoi(const LiveIntRect& rect) {
    auto* camera = source_.kind == CameraDriver ? static_cast<ICam*>(camera_) : nullptr;
    if (!capture_ || !camera) return;
    LiveVideoGeometry& g = TheLiveVideoGeometry();
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    int left = rect.left, top = rect.top;
    // A preset of four zeros stands for the whole frame.
    if (width <= 0 || height <= 0) {
        left = top = 0;
        width = g.videoWidth;
        height = g.videoHeight;
    }
    uint32_t x = 0, y = 0, w = 0, h = 0;
    if (camera->get_Roi(&x, &y, &w, &h) >= 0 && int(x) == left && int(y) == top && int(w) == width &&
        int(h) == height)
        return;
    const int oldWidth = GetVideoWidth(g), oldHeight = GetVideoHeight(g);
    StoreLiveRoiState(g, width, height, left, top);
    if (GetVideoWidth(g) != oldWidth || GetVideoHeight(g) != oldHeight)
        framehub_put_size(capture_, GetVideoWidth(g), GetVideoHeight(g));
    camera->put_Roi(static_cast<uint32_t>(left), static_cast<uint32_t>(top), static_cast<uint32_t>(width),
                    static_cast<uint32_t>(height));
    AfterLiveRoiChange();
}

void CVideoFrame::RefreshLiveRoiState() {
    LiveVideoGeometry& g = TheLiveVideoGeometry();
    auto* camera = source_.kind == CameraDriver ? static_cast<ICam*>(camera_) : nullptr;
    uint32_t x = 0, y = 0, w = 0, h = 0;
    if (camera && camera->get_Roi(&x, &y, &w, &h) >= 0 && w && h)
        StoreLiveRoiState(g, int(w), int(h), int(x), int(y));
    else
        StoreLiveRoiState(g, g.videoWidth, g.videoHeight, 0, 0);
}

void CVideoFrame::AfterLiveRoiChange() {
    SyncLiveAreasFromCamera();
    FitLiveVideo();
    InvalidateRulersAndView();
}

void ConnectRoiGroupToLiveFrames() {
    auto live = [] {
        CVideoFrame* frame = ActiveVideoFrame();
        return frame && frame->CaptureHandle() ? frame : nullptr;
    };
    SetRoiGroupLink({[live] { return live() != nullptr; },
                     [live](LiveRect* selection) {
                         CVideoFrame* frame = live();
                         return frame && frame->RoiSelection(selection);
                     },
                     [live](const LiveRect& selection) {
                         if (CVideoFrame* frame = live()) frame->SetRoiSelection(selection);
                     },
                     [live](bool apply) {
                         if (CVideoFrame* frame = live()) frame->SetLiveRoi(apply);
                     },
                     [live](const LiveIntRect& rect) {
                         if (CVideoFrame* frame = live()) frame->ApplyLiveRoi(rect);
                     }});
}
