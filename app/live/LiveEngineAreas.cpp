// LiveEngineAreas - the measuring areas of an engine device: defaults, sent by the family's rules.
#include "app/live/VideoFrame.h"

#include "app/MainFrame.h"
#include "camera/CameraPane.h"
#include "camera/engine/EngineWhiteBalance.h"
#include "capture/CaptureFamilyFlags.h"
#include "capture/LiveAreaSend.h"

void CVideoFrame::SyncEngineLiveAreas() {
    CCameraPane* pane = g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
    const uint32_t family = pane ? pane->State().family : 0;
    if (!capture_ || !(family & kFamilyEngineDevices)) return;
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const LiveRect video{0, 0, double(GetVideoWidth(g)), double(GetVideoHeight(g))};
    const LiveRect area = DefaultLiveArea(video);
    const LiveAreaCamera camera{3, nullptr, capture_, family};
    liveAreas_.rect[kAreaWhiteBalance] = area;
    liveAreas_.rect[kAreaRoiSelection] = video;
    liveAreas_.shown[kAreaRoiSelection] = g.roiAreaAvailable;
    ApplyWbArea(camera, g, CameraTransform{}, area);
    if (family & kFamilySam) {
        liveAreas_.rect[kAreaAutoExposure] = area;
        ApplyAeArea(camera, g, CameraTransform{}, area);
    }
    // A his device of version 10 or later balances on the new rectangle at once: show its gains.
    if ((family & kFamilyHis10) && pane->EngineWhiteBalanceGroup()) {
        pane->EngineWhiteBalanceGroup()->ClearTicks();
        pane->EngineWhiteBalanceGroup()->RefreshGains();
    }
}
