// LiveAreaSend - the live measuring areas go to driver cameras and to the engine's device families.
#include "capture/LiveAreaSend.h"

#include <cmath>

#include "capture/CameraKind.h"
#include "capture/CaptureFamilyFlags.h"
#include "platform/framehub/FramehubEngine.h"

namespace {

// Turns a rectangle drawn over the displayed video into sensor coordinates and hands it to the
// camera in the form its kind expects. The Apply functions start from LiveAreaSensorRect, check
// the result where a rule applies, and then branch: network cameras get parameters, engine devices
// get their family's properties, driver cameras get a call on their object. ReadNetWbArea goes the
// other way and reads a network camera's rectangle back into video pixels. Nothing is kept between
// calls; a false result means that nothing was sent.
bool AreaFitsVideo(const LiveIntRect& r, int minimumWidth, const LiveVideoGeometry& g) {
    return r.left >= 0 && r.top >= 0 && r.right - r.left >= minimumWidth && r.bottom - r.top >= 32 &&
           r.right <= g.videoWidth && r.bottom <= g.videoHeight;
}

// Scales x values (even indexes) and y values (odd) between the video size and a network camera's
// capture size, when the camera tells one that differs.
void NetCaptureScale(const LiveAreaCamera& camera, const LiveVideoGeometry& g, int32_t v[4], bool toCapture) {
    int32_t cw = 0, ch = 0;
    if (!camera.net.getCapSize || camera.net.getCapSize(camera.network, &cw, &ch) < 0 || !cw || !ch ||
        (cw == g.videoWidth && ch == g.videoHeight) || g.videoWidth <= 0 || g.videoHeight <= 0)
        return;
    for (int i = 0; i < 4; ++i) {
        // With a 1920 wide video and a 3840 wide capture size, x = 100 becomes 100 * 3840 / 1920 =
        // 200 on the way to the camera, and 200 becomes 100 on the way back. The 64-bit product
        // keeps large coordinates from overflowing before the division.
        const int64_t num = i % 2 ? (toCapture ? ch : g.videoHeight) : (toCapture ? cw : g.videoWidth);
        const int64_t den = i % 2 ? (toCapture ? g.videoHeight : ch) : (toCapture ? g.videoWidth : cw);
        v[i] = static_cast<int32_t>(v[i] * num / den);
    }
}

}  // namespace

LiveAreaFamily LiveAreaFamilyOf(const LiveAreaCamera& camera) {
    // The family bits count only for engine devices, so driver and network cameras are Other
    // whatever the field holds. If several bits are set, the first match below wins.
    if (camera.kind != CameraEngine) return LiveAreaFamily::Other;
    if (camera.family & kFamilyFbs) return LiveAreaFamily::Fbs;
    if (camera.family & kFamilyHis) return LiveAreaFamily::His;
    if (camera.family & kFamilySam) return LiveAreaFamily::Sam;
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
    // Other areas, such as the ROI selection (2) and focus (6), are not sent during a drag.
    return false;
}

LiveIntRect LiveAreaSensorRect(const LiveVideoGeometry& g, const CameraTransform& t, const LiveRect& area) {
    const LiveRect sensor = MapLiveRect(g, t, area, true);
    // Rounds to the nearest pixel instead of cutting off, so 99.6 becomes 100.
    LiveIntRect r{static_cast<int>(std::lround(sensor.left)), static_cast<int>(std::lround(sensor.top)),
                  static_cast<int>(std::lround(sensor.right)), static_cast<int>(std::lround(sensor.bottom))};
    // With an active ROI the video's origin is the ROI's corner, so x = 100 with roiX = 640 is
    // sensor column 740. The offset is added after the mapping, because the mapping works inside
    // the video.
    if (g.roiActive) {
        r.left += g.roiX;
        r.right += g.roiX;
        r.top += g.roiY;
        r.bottom += g.roiY;
    }
    return r;
}

LiveAreaResize LiveAreaResizeOf(const LiveAreaCamera& camera, int area, double* minimumWidth) {
    *minimumWidth = 0;
    // Driver cameras leave here, so the move-only rule for focus below concerns just the other
    // kinds. The minimum width stays 0 for both Free and MoveOnly.
    if (area == 2 || camera.kind == CameraDriver) return LiveAreaResize::Free;
    if (area == 6) return LiveAreaResize::MoveOnly;
    *minimumWidth = area == 3 ? 32 : LiveAreaMinimumWidth(camera);
    return LiveAreaResize::Clamped;
}

bool ApplyWbArea(const LiveAreaCamera& camera, const LiveVideoGeometry& g, const CameraTransform& t,
                 const LiveRect& area, bool atRelease) {
    LiveIntRect r = LiveAreaSensorRect(g, t, area);
    if (camera.kind == CameraNetwork) {
        if (!atRelease || !(camera.netFlags & 0x800) || !camera.network || !camera.net.putPara) return false;
        // The camera measures in its capture size, which may differ from the video's.
        int32_t v[4] = {r.left, r.top, r.right, r.bottom};
        // The edges are scaled first and the sizes taken from them afterwards, so left plus width
        // lands exactly on the scaled right edge.
        NetCaptureScale(camera, g, v, true);
        r = {v[0], v[1], v[2], v[3]};
        // Parameters 32 to 35 hold left, top, width and height; ReadNetWbArea reads the same four
        // in the same order, so both must change together.
        camera.net.putPara(camera.network, 32, r.left);
        camera.net.putPara(camera.network, 33, r.top);
        camera.net.putPara(camera.network, 34, r.right - r.left);
        camera.net.putPara(camera.network, 35, r.bottom - r.top);
        return true;
    }
    switch (LiveAreaFamilyOf(camera)) {
        case LiveAreaFamily::Fbs:
            if (!AreaFitsVideo(r, 48, g)) return false;
            // This family takes the four edges, not a corner and a size.
            framehub_put_fbs(camera.engine, 113, r.left);
            framehub_put_fbs(camera.engine, 114, r.right);
            framehub_put_fbs(camera.engine, 115, r.top);
            framehub_put_fbs(camera.engine, 116, r.bottom);
            return true;
        case LiveAreaFamily::Sam:
            if (!AreaFitsVideo(r, 32, g)) return false;
            // The numbers run left, top, right, bottom (14 to 17), while the calls send both x
            // edges first.
            framehub_put_sam(camera.engine, 14, r.left);
            framehub_put_sam(camera.engine, 16, r.right);
            framehub_put_sam(camera.engine, 15, r.top);
            framehub_put_sam(camera.engine, 17, r.bottom);
            return true;
        case LiveAreaFamily::His:
            if (!AreaFitsVideo(r, 48, g)) return false;
            framehub_put_his(camera.engine, 6, r.left);
            // This family takes a width and a height in place of the far edges: edges 100 and 180
            // are sent as 100 and 80.
            framehub_put_his(camera.engine, 7, r.right - r.left);
            framehub_put_his(camera.engine, 8, r.top);
            framehub_put_his(camera.engine, 10, r.bottom - r.top);
            return true;
        case LiveAreaFamily::Other:
            break;
    }
    // Driver cameras have family Other and arrive here through the break above; network cameras
    // have already returned, and an engine device of no known family stops at this test.
    if (camera.kind != CameraDriver || !camera.driver) return false;
    const ZenvoycamRect rect{r.left, r.top, r.right, r.bottom};
    camera.driver->put_AWBAuxRect(&rect);
    return true;
}

bool ApplyAeArea(const LiveAreaCamera& camera, const LiveVideoGeometry& g, const CameraTransform& t,
                 const LiveRect& area) {
    const LiveIntRect r = LiveAreaSensorRect(g, t, area);
    // Only this engine family has auto-exposure properties here; the others fall to the driver
    // test below and return false.
    if (LiveAreaFamilyOf(camera) == LiveAreaFamily::Sam) {
        if (!AreaFitsVideo(r, 32, g)) return false;
        framehub_put_sam(camera.engine, 9, r.left);
        framehub_put_sam(camera.engine, 11, r.right);
        framehub_put_sam(camera.engine, 10, r.top);
        framehub_put_sam(camera.engine, 12, r.bottom);
        return true;
    }
    if (camera.kind != CameraDriver || !camera.driver || r.right <= r.left || r.bottom <= r.top) return false;
    const ZenvoycamRect rect{r.left, r.top, r.right, r.bottom};
    camera.driver->put_AEAuxRect(&rect);
    return true;
}

LiveRect ReadNetWbArea(const LiveAreaCamera& camera, const LiveVideoGeometry& g) {
    const int vw = g.videoWidth, vh = g.videoHeight;
    // For a 1920 x 1080 video this is 768..1152 by 432..648.
    const LiveRect middle{vw * 0.4, vh * 0.4, vw * 0.6, vh * 0.6};
    int32_t v[4] = {};
    if (camera.kind != CameraNetwork || !(camera.netFlags & 0x800) || !camera.network || !camera.net.getPara)
        return middle;
    // One failed read drops the whole rectangle, so that values read and values still zero are
    // never mixed.
    for (uint32_t i = 0; i < 4; ++i)
        if (camera.net.getPara(camera.network, 32 + i, &v[i]) < 0) return middle;
    NetCaptureScale(camera, g, v, false);
    // The third and fourth values are sizes, so left 1800 with width 200 ends at 2000, outside a
    // 1920 wide video, and gives the middle instead.
    if (v[0] < 0 || v[1] < 0 || v[0] + v[2] > vw || v[1] + v[3] > vh) return middle;
    return {double(v[0]), double(v[1]), double(v[0] + v[2]), double(v[1] + v[3])};
}

bool ApplyBbArea(const LiveAreaCamera& camera, const LiveVideoGeometry& g, const CameraTransform& t,
                 const LiveRect& area) {
    if (camera.kind != CameraDriver || !camera.driver) return false;
    const LiveIntRect r = LiveAreaSensorRect(g, t, area);
    const ZenvoycamRect rect{r.left, r.top, r.right, r.bottom};
    camera.driver->put_ABBAuxRect(&rect);
    return true;
}

bool ApplyFocusArea(const LiveAreaCamera& camera, const LiveVideoGeometry& g, const CameraTransform& t,
                    const LiveRect& area) {
    const LiveIntRect r = LiveAreaSensorRect(g, t, area);
    // An empty or reversed rectangle must stop here, since its negative size would turn into a
    // huge number in the unsigned casts below.
    if (camera.kind != CameraDriver || !camera.driver || r.right <= r.left || r.bottom <= r.top) return false;
    camera.driver->put_AFRoi(static_cast<uint32_t>(r.left), static_cast<uint32_t>(r.top),
                             static_cast<uint32_t>(r.right - r.left),
                             static_cast<uint32_t>(r.bottom - r.top));
    return true;
}
