// LiveAreaSend - the live measuring areas go to driver cameras and to the engine's device families.
#include "capture/LiveAreaSend.h"

#include <cmath>

#include "platform/framehub/FramehubEngine.h"

namespace {

bool AreaFitsVideo(const LiveIntRect& r, int minimumWidth, const LiveVideoGeometry& g) {
    return r.left >= 0 && r.top >= 0 && r.right - r.left >= minimumWidth && r.bottom - r.top >= 32 &&
           r.right <= g.videoWidth && r.bottom <= g.videoHeight;
}

}  // namespace

LiveAreaFamily LiveAreaFamilyOf(const LiveAreaCamera& camera) {
    if (camera.kind != 3) return LiveAreaFamily::Other;
    if (camera.family & 0x1) return LiveAreaFamily::Fbs;
    if (camera.family & 0x2) return LiveAreaFamily::His;
    if (camera.family & 0x8) return LiveAreaFamily::Sam;
    return LiveAreaFamily::Other;
}

int LiveAreaMinimumWidth(const LiveAreaCamera& camera) {
    return LiveAreaFamilyOf(camera) == LiveAreaFamily::Fbs ? 48 : 32;
}

bool LiveAreaSentWhileDragging(const LiveAreaCamera& camera, int area) {
    const LiveAreaFamily family = LiveAreaFamilyOf(camera);
    if (area == 1) return family != LiveAreaFamily::His;
    if (area == 3) return true;
    if (area == 0) return family != LiveAreaFamily::Sam;
    return false;
}

LiveIntRect LiveAreaSensorRect(const LiveVideoGeometry& g, const CameraTransform& t, const LiveRect& area) {
    const LiveRect sensor = MapLiveRect(g, t, area, true);
    LiveIntRect r{static_cast<int>(std::lround(sensor.left)), static_cast<int>(std::lround(sensor.top)),
                  static_cast<int>(std::lround(sensor.right)), static_cast<int>(std::lround(sensor.bottom))};
    if (g.roiActive) {
        r.left += g.roiX;
        r.right += g.roiX;
        r.top += g.roiY;
        r.bottom += g.roiY;
    }
    return r;
}

bool ApplyWbArea(const LiveAreaCamera& camera, const LiveVideoGeometry& g, const CameraTransform& t,
                 const LiveRect& area) {
    const LiveIntRect r = LiveAreaSensorRect(g, t, area);
    switch (LiveAreaFamilyOf(camera)) {
        case LiveAreaFamily::Fbs:
            if (!AreaFitsVideo(r, 48, g)) return false;
            framehub_put_fbs(camera.engine, 113, r.left);
            framehub_put_fbs(camera.engine, 114, r.right);
            framehub_put_fbs(camera.engine, 115, r.top);
            framehub_put_fbs(camera.engine, 116, r.bottom);
            return true;
        case LiveAreaFamily::Sam:
            if (!AreaFitsVideo(r, 32, g)) return false;
            framehub_put_sam(camera.engine, 14, r.left);
            framehub_put_sam(camera.engine, 16, r.right);
            framehub_put_sam(camera.engine, 15, r.top);
            framehub_put_sam(camera.engine, 17, r.bottom);
            return true;
        case LiveAreaFamily::His:
            if (!AreaFitsVideo(r, 48, g)) return false;
            framehub_put_his(camera.engine, 6, r.left);
            framehub_put_his(camera.engine, 7, r.right - r.left);
            framehub_put_his(camera.engine, 8, r.top);
            framehub_put_his(camera.engine, 10, r.bottom - r.top);
            return true;
        case LiveAreaFamily::Other:
            break;
    }
    if (camera.kind != 1 || !camera.driver) return false;
    const ZenvoycamRect rect{r.left, r.top, r.right, r.bottom};
    camera.driver->put_AWBAuxRect(&rect);
    return true;
}

bool ApplyAeArea(const LiveAreaCamera& camera, const LiveVideoGeometry& g, const CameraTransform& t,
                 const LiveRect& area) {
    const LiveIntRect r = LiveAreaSensorRect(g, t, area);
    if (LiveAreaFamilyOf(camera) == LiveAreaFamily::Sam) {
        if (!AreaFitsVideo(r, 32, g)) return false;
        framehub_put_sam(camera.engine, 9, r.left);
        framehub_put_sam(camera.engine, 11, r.right);
        framehub_put_sam(camera.engine, 10, r.top);
        framehub_put_sam(camera.engine, 12, r.bottom);
        return true;
    }
    if (camera.kind != 1 || !camera.driver || r.right <= r.left || r.bottom <= r.top) return false;
    const ZenvoycamRect rect{r.left, r.top, r.right, r.bottom};
    camera.driver->put_AEAuxRect(&rect);
    return true;
}
