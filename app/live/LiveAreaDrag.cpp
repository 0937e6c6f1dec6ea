// LiveAreaDrag.cpp - the measuring areas over the live video dragged with the mouse and sent to the camera.
#include "app/live/LiveAreaDrag.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/LibraryApi.h"
#include "app/MainFrame.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "camera/RoiGroup.h"
#include "camera/engine/EngineWhiteBalance.h"
#include "capture/CameraKind.h"
#include "capture/CaptureFamilyFlags.h"
#include "driver/include/ModelFlags.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/FramehubEngine.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {

constexpr uint32_t kLiveAreaNetFocus = 0x10000;
constexpr int32_t kLiveAreaFocusVersion = 80;
constexpr uint32_t kLiveAreaNetOwnWb = 0x800;

// Presses try the areas in this order, the hover in the second; the grey-calibration area comes first.
constexpr int kLiveAreaPressOrder[] = {kAreaGreyCalibration, kAreaWhiteBalance, kAreaBlackBalance,
                                       kAreaAutoExposure,    kAreaFocus,        kAreaRoiSelection};
constexpr int kLiveAreaHoverOrder[] = {kAreaGreyCalibration, kAreaWhiteBalance, kAreaAutoExposure,
                                       kAreaFocus,           kAreaBlackBalance, kAreaRoiSelection};

CCameraPane* LiveAreaPane() {
    return g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
}

AreaRect LiveAreaToAreaRect(const LiveRect& r) {
    AreaRect a;
    a.left = r.left;
    a.top = r.top;
    a.right = r.right;
    a.bottom = r.bottom;
    return a;
}

}  // namespace

bool StepLiveAreaDrag(double dx, double dy, int& handle, LiveRect& area, LiveAreaResize rule,
                      double minimumWidth, double width, double height) {
    if (std::fabs(dx) < 0.01 && std::fabs(dy) < 0.01) return false;
    AreaRect r = LiveAreaToAreaRect(area);
    if (handle == 0)
        OffsetAreaRect(dx, dy, r, width, height);
    else if (rule == LiveAreaResize::Free)
        ResizeAreaRectFlip(dx, dy, handle, r, width, height);
    else if (rule == LiveAreaResize::Clamped)
        ResizeAreaRect(dx, dy, handle, r, minimumWidth, width, height);
    const LiveRect moved{r.left, r.top, r.right, r.bottom};
    if (moved == area) return false;
    area = moved;
    return true;
}

LiveAreaCamera CVideoFrame::LiveAreasCamera() const {
    LiveAreaCamera camera;
    camera.kind = capture_ ? source_.kind : 0;
    camera.engine = capture_;
    if (camera.kind == CameraDriver) camera.driver = static_cast<ICam*>(camera_);
    if (const CCameraPane* pane = LiveAreaPane()) {
        camera.family = camera.kind == CameraEngine ? pane->State().family : 0;
        if (camera.kind == CameraNetwork) camera.netFlags = pane->State().netInfo.flags;
    }
    if (camera.kind == CameraNetwork) {
        camera.network = camera_;
        camera.net.getPara = g_orielnam.get_Para;
        camera.net.putPara = g_orielnam.put_Para;
        camera.net.getCapSize = g_orielnam.get_CapSize;
    }
    return camera;
}

CameraTransform CVideoFrame::LiveAreasTransform() const {
    CameraTransform t;
    t.rotation = TheLiveVideoGeometry().rotation;
    if (auto* camera = capture_ && source_.kind == CameraDriver ? static_cast<ICam*>(camera_) : nullptr) {
        int32_t flip = 0;
        t.hflip = camera->get_HFlip(&flip) >= 0 && flip != 0;
        t.vflip = camera->get_VFlip(&flip) >= 0 && flip != 0;
    }
    return t;
}

bool CVideoFrame::LiveMonochromeModel() const {
    const auto* model = reinterpret_cast<const ZenvoycamModelV2*>(source_.model);
    return source_.kind == CameraDriver && model && (model->flag & ModelFlag::kMono);
}

bool CVideoFrame::SupportsFocusArea() const {
    if (!capture_) return false;
    const auto* model = reinterpret_cast<const ZenvoycamModelV2*>(source_.model);
    if (source_.kind == CameraDriver) return camera_ && model && (model->flag & ModelFlag::kLens);
    // A network camera by its parameter flags; an engine device from version 80 of its family.
    CCameraPane* pane = g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
    if (source_.kind == CameraNetwork)
        return pane && pane->State().kind == CameraNetwork &&
               (pane->State().netInfo.flags & kLiveAreaNetFocus);
    int32_t version = 0;
    return source_.kind == CameraEngine && source_.family == 2 &&
           framehub_get_his(capture_, 20, &version) >= 0 && version >= kLiveAreaFocusVersion;
}

void CVideoFrame::UpdateLiveAreasShown() {
    CCameraPane* pane = LiveAreaPane();
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    if (auto* camera = capture_ && source_.kind == CameraDriver ? static_cast<ICam*>(camera_) : nullptr) {
        // The auto-exposure area shows while auto exposure runs; the white-balance (colour cameras) and
        // black-balance areas while their groups are open in the camera pane.
        int32_t autoExposure = 0;
        liveAreas_.shown[kAreaAutoExposure] = camera->get_AutoExpoEnable(&autoExposure) >= 0 && autoExposure;
        liveAreas_.shown[kAreaWhiteBalance] =
            pane && !LiveMonochromeModel() && !pane->TrackedCollapsed(CCameraPane::kTrackWhiteBalance);
        const auto blackBalance = pane && pane->State().caps[CapColorMode]
                                      ? CCameraPane::kTrackColourBlackBalance
                                      : CCameraPane::kTrackMonoBlackBalance;
        liveAreas_.shown[kAreaBlackBalance] =
            pane && pane->BlackBalanceGroup() && !pane->TrackedCollapsed(blackBalance);
        liveAreas_.shown[kAreaFocus] = SupportsFocusArea();
    } else if (capture_ && source_.kind == CameraNetwork && pane) {
        // A network camera's white-balance area shows by the pane's word (its group in ROI mode); the
        // camera's own rectangle is read when it first shows.
        const LiveRect& wb = liveAreas_.rect[kAreaWhiteBalance];
        if (liveAreas_.shown[kAreaWhiteBalance] && (pane->State().netInfo.flags & kLiveAreaNetOwnWb) &&
            wb.right <= wb.left)
            liveAreas_.rect[kAreaWhiteBalance] = ReadNetWbArea(LiveAreasCamera(), g);
    }
}

int CVideoFrame::HitLiveArea(ViewPoint client, bool press, int* handle) const {
    const ViewRect picture = LivePictureRect();
    if (picture.IsEmpty()) return -1;
    const int half = GetViewEnvironment().handleHalfSize;
    const ViewRect reach{picture.left - half, picture.top - half, picture.right + half,
                         picture.bottom + half};
    if (client.x < reach.left || client.x >= reach.right || client.y < reach.top || client.y >= reach.bottom)
        return -1;
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    for (int area : press ? kLiveAreaPressOrder : kLiveAreaHoverOrder) {
        if (area == kAreaGreyCalibration ? !greyCalibration_ : !liveAreas_.shown[area]) continue;
        if (area == kAreaWhiteBalance && LiveMonochromeModel()) continue;
        if (area == kAreaRoiSelection && !g.roiAreaAvailable) continue;
        const LiveIntRect r = LiveAreaClientRect(g, area, liveAreas_.rect[area]);
        const ViewRect shown{r.left + picture.left, r.top + picture.top, r.right + picture.left,
                             r.bottom + picture.top};
        const int hit = HitTestAreaHandle(client, shown, picture, half, false);
        if (hit >= 0) {
            *handle = hit;
            return area;
        }
    }
    return -1;
}

bool CVideoFrame::BeginLiveAreaDrag(ViewPoint client) {
    dragArea_ = -1;
    if (!capture_) return false;
    UpdateLiveAreasShown();
    int handle = -1;
    const int area = HitLiveArea(client, true, &handle);
    if (area < 0) return false;
    dragArea_ = area;
    dragHandle_ = handle;
    dragPoint_ = client;
    View()->SetCursor(GetTrackerHandleCursor(handle));
    areaCursorShown_ = true;
    return true;
}

bool CVideoFrame::SetLiveAreaHoverCursor(ViewPoint client) {
    if (!capture_) return false;
    int handle = -1;
    if (HitLiveArea(client, false, &handle) < 0) {
        // Off the handles the view's own cursor returns.
        if (std::exchange(areaCursorShown_, false)) View()->SetCursor(wxNullCursor);
        return false;
    }
    View()->SetCursor(GetTrackerHandleCursor(handle));
    areaCursorShown_ = true;
    return true;
}

void CVideoFrame::DragLiveArea(ViewPoint client, bool release) {
    const int area = dragArea_;
    if (area < 0 || !capture_) return;
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const LiveAreaCamera camera = LiveAreasCamera();
    // The camera's areas live in video pixels before digital binning, inside the ROI, in displayed
    // orientation; the grey-calibration area in displayed video pixels, resized freely.
    const bool grey = area == kAreaGreyCalibration;
    const double scale = double(g.zoomDen) * (grey ? 1 : std::max(1, g.digitalBin)) / std::max(1, g.zoomNum);
    const double dx = (client.x - dragPoint_.x) * scale, dy = (client.y - dragPoint_.y) * scale;
    double width = g.roiActive ? g.roiWidth : g.videoWidth,
           height = g.roiActive ? g.roiHeight : g.videoHeight;
    if (g.rotation == 90 || g.rotation == 270) std::swap(width, height);
    if (grey) {
        width = GetVideoWidth(g);
        height = GetVideoHeight(g);
    }
    double minimumWidth = 0;
    const LiveAreaResize rule = grey ? LiveAreaResize::Free : LiveAreaResizeOf(camera, area, &minimumWidth);
    const int handleBefore = dragHandle_;
    const bool changed =
        StepLiveAreaDrag(dx, dy, dragHandle_, liveAreas_.rect[area], rule, minimumWidth, width, height);
    if (std::fabs(dx) >= 0.01 || std::fabs(dy) >= 0.01) dragPoint_ = client;
    if (dragHandle_ != handleBefore) View()->SetCursor(GetTrackerHandleCursor(dragHandle_));
    if (changed && area == kAreaRoiSelection)
        if (CCameraPane* pane = LiveAreaPane(); pane && pane->RoiGroup())
            pane->RoiGroup()->ShowSelectionSize();
    // While dragging a his device takes its white balance and a sam device its auto exposure only at the
    // release; the release sends the area to every camera, network cameras included.
    if (!grey && (release || (changed && LiveAreaSentWhileDragging(camera, area))))
        SendLiveArea(area, release);
    if (changed || release) View()->Refresh(false);
    if (release) dragArea_ = dragHandle_ = -1;
}

void CVideoFrame::CancelLiveAreaDrag() {
    dragArea_ = dragHandle_ = -1;
}

void CVideoFrame::SendLiveArea(int area, bool atRelease) {
    const LiveAreaCamera camera = LiveAreasCamera();
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const CameraTransform t = LiveAreasTransform();
    const LiveRect& rect = liveAreas_.rect[area];
    switch (area) {
        case kAreaWhiteBalance:
            if (ApplyWbArea(camera, g, t, rect, atRelease)) {
                // A his device of version 10 or later balances on the new area at once: show its gains.
                CCameraPane* pane = LiveAreaPane();
                if (camera.kind == CameraEngine && (camera.family & kFamilyHis10) && pane &&
                    pane->EngineWhiteBalanceGroup()) {
                    pane->EngineWhiteBalanceGroup()->ClearTicks();
                    pane->EngineWhiteBalanceGroup()->RefreshGains();
                }
            }
            break;
        case kAreaBlackBalance:
            ApplyBbArea(camera, g, t, rect);
            break;
        case kAreaAutoExposure:
            ApplyAeArea(camera, g, t, rect);
            break;
        case kAreaFocus:
            if (atRelease && SupportsFocusArea()) ApplyFocusArea(camera, g, t, rect);
            break;
        default:
            break;
    }
}
