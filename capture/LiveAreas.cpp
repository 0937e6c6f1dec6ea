// LiveAreas.cpp - the measuring areas over the live video and the focus zone outline.
#include "capture/LiveAreas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "capture/CameraKind.h"

namespace {

// How long the selected focus zone stays outlined after it was picked.
constexpr int64_t kFocusZoneOutlineMs = 3000;

// The margin cut from each side, as a share of that side. The smaller side decides: 100 x 2000
// gives 0.2. Small regions get a smaller margin, so the area left over stays large enough to use.
double LiveAreaInsetFraction(double w, double h) {
    if (w < 64 || h < 64) return 0.1;
    if (w < 128 || h < 128) return 0.2;
    if (w < 256 || h < 256) return 0.3;
    return 0.4;
}

LiveRect FromZenvoycamRect(const ZenvoycamRect& r) {
    return {double(r.left), double(r.top), double(r.right), double(r.bottom)};
}

// The casts cut toward zero, so 12.9 becomes 12.
ZenvoycamRect ToZenvoycamRect(const LiveRect& r) {
    return {static_cast<int32_t>(r.left), static_cast<int32_t>(r.top), static_cast<int32_t>(r.right),
            static_cast<int32_t>(r.bottom)};
}

// Multiplies before dividing, in floating point, then cuts to whole pixels: 101 at 1/2 gives 50. A
// zero denominator gives 0.
int LiveMulDiv(double value, int num, int den) {
    return den ? static_cast<int>(static_cast<float>(value) * num / den) : 0;
}

}  // namespace

// A 640 x 480 region at the origin has c = 0.4, which gives left 256, top 192, right 384 and
// bottom 288.
LiveRect DefaultLiveArea(const LiveRect& roi) {
    const double w = roi.right - roi.left, h = roi.bottom - roi.top;
    const double c = LiveAreaInsetFraction(w, h);
    const double left = roi.left + c * w, top = roi.top + c * h;
    return {left, top, left + (1 - 2 * c) * w, top + (1 - 2 * c) * h};
}

// Shared edges count as inside, so an area equal to the outer rectangle passes.
bool LiveAreaInside(const LiveRect& area, const LiveRect& outer) {
    return area.left >= outer.left && area.top >= outer.top && area.right <= outer.right &&
           area.bottom <= outer.bottom;
}

// Reads the camera's measuring rectangles, replaces those outside the ROI with a default, and
// stores them in displayed coordinates. The order matters: the camera speaks sensor coordinates,
// so the inside tests against the ROI come before the conversion loop.
void SyncDriverLiveAreas(ICam* camera, bool colour, bool supportsFocus, const LiveVideoGeometry& g,
                         const CameraTransform& t, LiveAreas& areas) {
    if (!camera) return;
    uint32_t x = 0, y = 0, w = 0, h = 0;
    camera->get_Roi(&x, &y, &w, &h);
    const LiveRect roi{double(x), double(y), double(x + w), double(y + h)};
    using Getter = int32_t (ICam::*)(ZenvoycamRect*);
    using Putter = int32_t (ICam::*)(const ZenvoycamRect*);
    struct Road {
        int index;
        Getter get;
        Putter put;
    };
    const Road roads[] = {{kAreaWhiteBalance, &ICam::get_AWBAuxRect, &ICam::put_AWBAuxRect},
                          {kAreaBlackBalance, &ICam::get_ABBAuxRect, &ICam::put_ABBAuxRect},
                          {kAreaAutoExposure, &ICam::get_AEAuxRect, &ICam::put_AEAuxRect}};
    // Marks the slots handled below, and only these are converted at the end. A skipped slot, such
    // as white balance on a mono camera, keeps its rectangle; converting it again would move it on
    // every call.
    std::array<bool, kLiveAreaSlots> synced{};
    for (const Road& road : roads) {
        if (road.index == kAreaWhiteBalance && !colour) continue;
        ZenvoycamRect r{};
        if ((camera->*road.get)(&r) >= 0) areas.rect[road.index] = FromZenvoycamRect(r);
        if (!LiveAreaInside(areas.rect[road.index], roi)) {
            const ZenvoycamRect fallback = ToZenvoycamRect(DefaultLiveArea(roi));
            (camera->*road.put)(&fallback);
            // Reads the rectangle back, so the stored area is what the camera reports and not
            // merely what was asked of it.
            if ((camera->*road.get)(&r) >= 0) areas.rect[road.index] = FromZenvoycamRect(r);
        }
        synced[road.index] = true;
    }
    if (supportsFocus) {
        uint32_t fx = 0, fy = 0, fw = 0, fh = 0;
        camera->get_AFRoi(&fx, &fy, &fw, &fh);
        LiveRect focus{double(fx), double(fy), double(fx + fw), double(fy + fh)};
        // The size is tested separately because an empty rectangle whose corner lies in the ROI
        // would pass LiveAreaInside.
        if (fw == 0 || fh == 0 || !LiveAreaInside(focus, roi)) {
            const LiveRect fallback = DefaultLiveArea(roi);
            camera->put_AFRoi(static_cast<uint32_t>(fallback.left), static_cast<uint32_t>(fallback.top),
                              static_cast<uint32_t>(fallback.right - fallback.left),
                              static_cast<uint32_t>(fallback.bottom - fallback.top));
            if (camera->get_AFRoi(&fx, &fy, &fw, &fh) >= 0)
                focus = {double(fx), double(fy), double(fx + fw), double(fy + fh)};
        }
        areas.rect[kAreaFocus] = focus;
        synced[kAreaFocus] = true;
    }
    for (int i = 0; i < kLiveAreaSlots; ++i) {
        if (!synced[i]) continue;
        LiveRect& r = areas.rect[i];
        // Takes off the ROI offset before mapping, the reverse of LiveAreaSensorRect, which maps
        // first and then adds it. With roiX = 640, sensor column 740 becomes 100.
        if (g.roiActive) r = {r.left - g.roiX, r.top - g.roiY, r.right - g.roiX, r.bottom - g.roiY};
        r = MapLiveRect(g, t, r, false);
    }
    double vw = g.roiActive ? g.roiWidth : g.videoWidth, vh = g.roiActive ? g.roiHeight : g.videoHeight;
    // A quarter turn swaps the displayed sides: 640 x 480 is shown as 480 x 640. The ROI selection
    // then covers the whole displayed video.
    if (g.rotation == 90 || g.rotation == 270) std::swap(vw, vh);
    areas.rect[kAreaRoiSelection] = {0, 0, vw, vh};
}

LiveIntRect LiveAreaClientRect(const LiveVideoGeometry& g, int index, const LiveRect& area) {
    // Digital binning shrinks the shown picture, except for the grey calibration area. At zoom 1/2
    // with binning 2, x = 200 lands on 200 * 1 / 4 = 50, but on 100 for grey calibration. A
    // binning of 0 counts as 1.
    const double den = double(g.zoomDen) * (index == kAreaGreyCalibration ? 1 : std::max(1, g.digitalBin));
    auto scale = [&](double v) { return static_cast<int>(v * g.zoomNum / den); };
    return {scale(area.left), scale(area.top), scale(area.right), scale(area.bottom)};
}

int FocusZoneAtPoint(double x, double y, int columns, int rows, int videoWidth, int videoHeight) {
    if (columns <= 0 || rows <= 0) return -1;
    const int zw = videoWidth / columns, zh = videoHeight / rows;
    if (zw <= 0 || zh <= 0) return -1;
    // The whole-number zone size can leave a few pixels over at the far edge, and the clamp gives
    // them to the last zone. With width 1000 and 3 columns a zone is 333 wide, so x = 999 gives 3,
    // held to 2.
    const int column = std::clamp(static_cast<int>(static_cast<float>(x) / zw), 0, columns - 1);
    const int row = std::clamp(static_cast<int>(static_cast<float>(y) / zh), 0, rows - 1);
    // Zones count from 0, row by row: column 2 of row 1 in a grid of 5 columns is 7.
    return row * columns + column;
}

bool FocusZoneOutline(int index, int columns, int rows, int64_t elapsedMs, const LiveVideoGeometry& g,
                      int left, int top, LiveIntRect* out) {
    // On false, out is left untouched. The outline ends at exactly 3000 ms.
    if (index < 0 || elapsedMs >= kFocusZoneOutlineMs || columns <= 0 || rows <= 0) return false;
    const int zw = GetVideoWidth(g) / columns, zh = GetVideoHeight(g) / rows;
    // A zone narrower than a pixel has no outline to draw.
    if (zw <= 0 || zh <= 0) return false;
    // Undoes the numbering of FocusZoneAtPoint: 7 with 5 columns gives column 2, row 1.
    const int column = index % columns, row = index / columns;
    *out = {left + LiveMulDiv(double(column) * zw, g.zoomNum, g.zoomDen),
            top + LiveMulDiv(double(row) * zh, g.zoomNum, g.zoomDen),
            left + LiveMulDiv(double(column + 1) * zw, g.zoomNum, g.zoomDen),
            top + LiveMulDiv(double(row + 1) * zh, g.zoomNum, g.zoomDen)};
    return true;
}

int NetFocusZoneColumns(uint32_t grid) {
    // The grid word packs both counts: 0x00050003 means 5 columns and 3 rows. The top 8 bits are
    // ignored.
    return static_cast<int>((grid >> 16) & 0xFF);
}

int NetFocusZoneRows(uint32_t grid) {
    return static_cast<int>(grid & 0xFFFF);
}

const char* NetFocusStateKey(int code) {
    static const char* const keys[] = {"ids_affocused", "ids_affocusing", "ids_afdefocus", "ids_up",
                                       "ids_down"};
    // Codes start at 1, the table at 0; a null result means there is no state to show.
    return code >= 1 && code <= 5 ? keys[code - 1] : nullptr;
}

const char* FocusResultKey(int code) {
    // These codes differ from those of NetFocusStateKey: 2 is "ids_afdefocus" here but
    // "ids_affocusing" there, so the two tables cannot be exchanged.
    static const char* const keys[] = {"ids_affocused", "ids_afdefocus", "ids_tooclose", "ids_toofar"};
    constexpr int kFocusingFirst = 5, kFocusingLast = 8;
    if (code >= 1 && code <= 4) return keys[code - 1];
    return code >= kFocusingFirst && code <= kFocusingLast ? "ids_affocusing" : nullptr;
}

std::string FocusAreaCaption(const std::string& focus, const std::string& state, uint64_t focusSum,
                             uint32_t luminance) {
    std::string caption = focus;
    // The colon is added only when something follows it.
    if (!state.empty() || luminance) caption += ": ";
    caption += state;
    // A luminance of 0 leaves the numbers out and also keeps the division below from dividing by
    // zero.
    if (!luminance) return caption;
    // With "Focus", state "OK", sum 5000 and luminance 100 the caption is "Focus: OK, FV = 50, Lum
    // = 100". The cap keeps the quotient within the 32 bits that are printed.
    const uint64_t value = std::min<uint64_t>(focusSum / luminance, UINT32_MAX);
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%sFV = %u, Lum = %u", state.empty() ? "" : ", ", unsigned(value),
                  unsigned(luminance));
    return caption + numbers;
}

const char* FocusStatusKey(int kind, uint32_t netFlags, int hisVersion, bool focusArea, uint32_t code) {
    constexpr uint32_t kNetFocusStateFlags = 0x18100;
    constexpr int kHisFocusStateVersion = 40;
    // A code too large for int becomes 0, which is in neither table and so gives no text.
    const int state = code <= uint32_t(INT32_MAX) ? int(code) : 0;
    // Any one of the flag bits is enough.
    if (kind == CameraNetwork) return netFlags & kNetFocusStateFlags ? NetFocusStateKey(state) : nullptr;
    if (kind != CameraEngine) return nullptr;
    // The focus area is tested before the version, so its result codes are read whatever
    // hisVersion says.
    if (focusArea) return FocusResultKey(state);
    return hisVersion >= kHisFocusStateVersion ? NetFocusStateKey(state) : nullptr;
}
