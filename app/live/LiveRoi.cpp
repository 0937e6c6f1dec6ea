// LiveRoi.cpp - the region of interest of a live frame: its selection, applying it to the camera and
// returning to the full frame.
#include <wx/generic/msgdlgg.h>

#include "app/live/VideoFrame.h"
#include "camera/RoiGroup.h"
#include "capture/CameraKind.h"
#include "capture/LiveVideoGeometry.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/lingo/Lingo.h"

namespace {

// Stores a ROI into the geometry: anything but the whole video at the origin is a ROI.
void StoreLiveRoiState(LiveVideoGeometry& g, int width, int height, int x, int y) {
    // For a 1920 x 1080 video, 1920 x 1080 at (0, 0) clears the flag and stores four zeros, while
    // the same size at (8, 0) counts as a ROI. The stored size and offset thus never keep values
    // of an earlier ROI.
    const bool roi = width != g.videoWidth || height != g.videoHeight || x != 0 || y != 0;
    g.roiActive = roi;
    g.roiWidth = roi ? width : 0;
    g.roiHeight = roi ? height : 0;
    g.roiX = roi ? x : 0;
    g.roiY = roi ? y : 0;
}

// The engine's mirror bits.
constexpr uint32_t kRoiMirrorLeftRight = 1;
constexpr uint32_t kRoiMirrorTopBottom = 2;

}  // namespace

// A driver camera also needs its own pointer, while an engine camera is reached through the
// capture handle alone. SetLiveRoi uses both pointers unchecked once this holds.
bool CVideoFrame::RoiCamera() const {
    return capture_ && ((source_.kind == CameraDriver && camera_) || source_.kind == CameraEngine);
}

// The outputs are written only on success. The capture handle is not tested here, so callers ask
// RoiCamera first.
bool CVideoFrame::ReadCameraRoi(int* x, int* y, int* width, int* height) const {
    if (source_.kind == CameraEngine) {
        int32_t ex = 0, ey = 0, ew = 0, eh = 0;
        if (framehub_get_roi(capture_, &ex, &ey, &ew, &eh) < 0) return false;
        *x = ex, *y = ey, *width = ew, *height = eh;
        return true;
    }
    // The driver reports unsigned values, so they are read into separate variables and converted
    // only after the call succeeds.
    uint32_t dx = 0, dy = 0, dw = 0, dh = 0;
    auto* camera = source_.kind == CameraDriver ? static_cast<ICam*>(camera_) : nullptr;
    if (!camera || camera->get_Roi(&dx, &dy, &dw, &dh) < 0) return false;
    *x = int(dx), *y = int(dy), *width = int(dw), *height = int(dh);
    return true;
}

// The driver branch casts to unsigned, where a negative coordinate would wrap to a huge one;
// callers must pass values of 0 or more.
void CVideoFrame::WriteCameraRoi(int x, int y, int width, int height) {
    if (source_.kind == CameraEngine) {
        framehub_put_roi(capture_, x, y, width, height);
        return;
    }
    if (auto* camera = source_.kind == CameraDriver ? static_cast<ICam*>(camera_) : nullptr)
        camera->put_Roi(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(width),
                        static_cast<uint32_t>(height));
}

// When this returns false, *selection is left untouched.
bool CVideoFrame::RoiSelection(LiveRect* selection) const {
    const bool shown = liveAreas_.shown[kAreaRoiSelection] && TheLiveVideoGeometry().roiAreaAvailable;
    if (!shown || !RoiCamera()) return false;
    *selection = liveAreas_.rect[kAreaRoiSelection];
    return true;
}

// Only moves the drawn selection and repaints; the camera keeps its ROI until SetLiveRoi(true)
// turns the selection into a rectangle.
void CVideoFrame::SetRoiSelection(const LiveRect& selection) {
    liveAreas_.rect[kAreaRoiSelection] = selection;
    View()->Refresh(false);
}

void CVideoFrame::SetLiveRoi(bool set) {
    if (!RoiCamera()) return;
    LiveVideoGeometry& g = TheLiveVideoGeometry();
    if (set) {
        // The mirror state is read afresh from whichever side owns the camera, because
        // RoiFromSelection needs it to convert the selection. A driver getter that fails counts as
        // not mirrored.
        bool hflip = false, vflip = false;
        if (source_.kind == CameraEngine) {
            const uint32_t bits = framehub_get_flip(capture_);
            hflip = (bits & kRoiMirrorLeftRight) != 0;
            vflip = (bits & kRoiMirrorTopBottom) != 0;
        } else {
            auto* camera = static_cast<ICam*>(camera_);
            int32_t h = 0, v = 0;
            hflip = camera->get_HFlip(&h) >= 0 && h != 0;
            vflip = camera->get_VFlip(&v) >= 0 && v != 0;
        }
        LiveIntRect rect{};
        // On failure neither the geometry nor the camera has been touched yet, so the previous ROI
        // stays in force after the message.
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
    // With no ROI stored, there is nothing to undo, and the camera is not written.
    if (!g.roiActive) return;
    // The old size must be taken before StoreLiveRoiState changes g in place; afterwards there
    // would be nothing to compare with.
    const int oldWidth = GetVideoWidth(g), oldHeight = GetVideoHeight(g);
    // The video's own size at the origin is the case StoreLiveRoiState treats as no ROI, so this
    // clears all five fields.
    StoreLiveRoiState(g, g.videoWidth, g.videoHeight, 0, 0);
    // The engine learns the new size from its own device.
    if (source_.kind == CameraDriver && (GetVideoWidth(g) != oldWidth || GetVideoHeight(g) != oldHeight))
        framehub_put_size(capture_, GetVideoWidth(g), GetVideoHeight(g));
    // The return to the full frame is sent as four zeros, whereas ApplyLiveRoi sends the full
    // width and height written out.
    WriteCameraRoi(0, 0, 0, 0);
    AfterLiveRoiChange();
}

// Serves both a converted selection from SetLiveRoi and a rectangle handed in through the ROI
// group's link.
void CVideoFrame::ApplyLiveRoi(const LiveIntRect& rect) {
    if (!RoiCamera()) return;
    LiveVideoGeometry& g = TheLiveVideoGeometry();
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    int left = rect.left, top = rect.top;
    // A preset of four zeros stands for the whole frame.
    if (width <= 0 || height <= 0) {
        // One empty side is enough: on a 1920 x 1080 video both {0, 0, 0, 0} and {50, 50, 50, 90}
        // become 1920 x 1080 at (0, 0), the offset being dropped too.
        left = top = 0;
        width = g.videoWidth;
        height = g.videoHeight;
    }
    int x = 0, y = 0, w = 0, h = 0;
    // A camera already at this ROI is left alone, with no refit or repaint. If the ROI cannot be
    // read, it is written anyway.
    if (ReadCameraRoi(&x, &y, &w, &h) && x == left && y == top && w == width && h == height) return;
    const int oldWidth = GetVideoWidth(g), oldHeight = GetVideoHeight(g);
    StoreLiveRoiState(g, width, height, left, top);
    // A driver camera's new size goes to the engine before the camera gets the ROI, and only if
    // the size changed; moving a ROI of equal size skips this.
    if (source_.kind == CameraDriver && (GetVideoWidth(g) != oldWidth || GetVideoHeight(g) != oldHeight))
        framehub_put_size(capture_, GetVideoWidth(g), GetVideoHeight(g));
    WriteCameraRoi(left, top, width, height);
    AfterLiveRoiChange();
}

// Takes the camera's state into the geometry without writing to the camera. A failed read or a
// zero width or height is stored as the full frame.
void CVideoFrame::RefreshLiveRoiState() {
    LiveVideoGeometry& g = TheLiveVideoGeometry();
    int x = 0, y = 0, w = 0, h = 0;
    if (RoiCamera() && ReadCameraRoi(&x, &y, &w, &h) && w && h)
        StoreLiveRoiState(g, w, h, x, y);
    else
        StoreLiveRoiState(g, g.videoWidth, g.videoHeight, 0, 0);
}

// Runs last in both paths, once the geometry has been stored and the ROI sent, since the areas and
// the fit follow from them.
void CVideoFrame::AfterLiveRoiChange() {
    SyncLiveAreasFromCamera();
    FitLiveVideo();
    InvalidateRulersAndView();
}

// Each callback looks up the active frame when it is called instead of keeping a pointer, so the
// link follows a change of frame and does nothing while none is live.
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
