// LiveGeometryChanges.cpp - digital and hardware binning, rotation, flip and codec changes of the live
// video, each followed by the displayed size, the measuring areas, the calibration and the picture.
#include <algorithm>

#include "app/MainFrame.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "camera/RunModeFlags.h"
#include "capture/CaptureFamilyFlags.h"
#include "capture/LiveVideoGeometry.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/FramehubSizes.h"

namespace {

// The digital binning factor sits in the low four bits of the option; the rest is its method.
constexpr int kDigitalBinFactorMask = 0xF;
// The run-mode notification bit the pane's groups re-read the camera by.

CCameraPane* GeometryCameraPane() {
    return g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
}

}  // namespace

void CVideoFrame::AfterLiveGeometryChange(bool calibrate) {
    SyncLiveAreasFromCamera();
    liveZoomKept_.reset();
    FitLiveVideo();
    if (calibrate) RefreshLiveCalibration();
    InvalidateRulersAndView();
    // The status pane and the view take the new displayed size.
    PostFrameMessage(View(), kMsgVideoSize, 0, 0);
}

bool CVideoFrame::CameraOptionDiffers(uint32_t option, int value, bool force) const {
    auto* camera = source_.kind == 1 ? static_cast<ICam*>(camera_) : nullptr;
    if (!capture_ || !camera) return false;
    if (!force) {
        int32_t current = 0;
        if (camera->get_Option(option, &current) < 0 || current == value) return false;
    }
    return true;
}

void CVideoFrame::SetLiveDigitalBin(int bin, bool force) {
    if (!CameraOptionDiffers(ZENVOYCAM_OPTION_BINNING, bin, force)) return;
    LiveVideoGeometry& g = TheLiveVideoGeometry();
    const int oldWidth = GetVideoWidth(g), oldHeight = GetVideoHeight(g);
    g.digitalBin = std::max(1, bin & kDigitalBinFactorMask);
    if (GetVideoWidth(g) != oldWidth || GetVideoHeight(g) != oldHeight)
        framehub_put_size(capture_, GetVideoWidth(g), GetVideoHeight(g));
    static_cast<ICam*>(camera_)->put_Option(ZENVOYCAM_OPTION_BINNING, bin);
    AfterLiveGeometryChange(true);
}

void CVideoFrame::SetLiveRotation(int degrees, bool force) {
    if (!CameraOptionDiffers(ZENVOYCAM_OPTION_ROTATE, degrees, force)) return;
    LiveVideoGeometry& g = TheLiveVideoGeometry();
    const int oldWidth = GetVideoWidth(g), oldHeight = GetVideoHeight(g);
    g.rotation = degrees;
    if (GetVideoWidth(g) != oldWidth || GetVideoHeight(g) != oldHeight)
        framehub_put_size(capture_, GetVideoWidth(g), GetVideoHeight(g));
    static_cast<ICam*>(camera_)->put_Option(ZENVOYCAM_OPTION_ROTATE, degrees);
    AfterLiveGeometryChange(false);
}

void CVideoFrame::OnHardwareBinChanged(int x, int y) {
    if (capture_ && framehub_put_hwbin(capture_, x, y) != 0) {
        LiveVideoGeometry& g = TheLiveVideoGeometry();
        g.hwBinX = std::max(1, x);
        g.hwBinY = std::max(1, y);
        // The camera sends frames of the binned size from now on.
        int width = 0, height = 0;
        if (framehub_video_size(capture_, &width, &height)) {
            g.videoWidth = width;
            g.videoHeight = height;
        }
        RefreshLiveRoiState();
        framehub_put_size(capture_, GetVideoWidth(g), GetVideoHeight(g));
        AfterLiveGeometryChange(true);
        if (CCameraPane* pane = GeometryCameraPane()) pane->SetRunMode(false, kRunGeometryChanged);
    }
    View()->SetFocus();
}

void CVideoFrame::OnFlipChanged(bool horizontal) {
    SyncLiveAreasFromCamera();
    // The white-balance area of a his device stays where it was on the picture, mirrored on the sensor.
    CCameraPane* pane = GeometryCameraPane();
    if (capture_ && source_.kind == CameraEngine && pane && (pane->State().family & kFamilyHis)) {
        const LiveVideoGeometry& g = TheLiveVideoGeometry();
        LiveRect& area = liveAreas_.rect[kAreaWhiteBalance];
        const double width = area.right - area.left, height = area.bottom - area.top;
        if (horizontal) {
            area.left = GetVideoWidth(g) - area.right;
            area.right = area.left + static_cast<int>(width);
        } else {
            area.top = GetVideoHeight(g) - area.bottom;
            area.bottom = area.top + static_cast<int>(height);
        }
    }
    View()->Refresh(false);
}

void CVideoFrame::SetActiveVideoCodec(int codec) {
    if (!capture_ || (source_.kind != CameraNetwork && source_.kind != CameraEngine)) return;
    framehub_put_codec(capture_, codec);
    if (source_.kind != CameraNetwork) return;
    // The network library may hand out another camera object for the new stream.
    camera_ = framehub_get_interface(capture_, nullptr);
    if (CCameraPane* pane = GeometryCameraPane())
        pane->SetCamera(capture_, camera_, source_.kind, pane->State().family,
                        reinterpret_cast<const void*>(source_.model));
}
