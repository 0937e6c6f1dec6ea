// LiveVideoGeometry - displayed sizes, calibrated lengths and rectangle mappings of the live video.
#include "capture/LiveVideoGeometry.h"

#include <cmath>
#include <utility>

namespace {

// Converts between sensor pixels, displayed pixels and calibrated lengths for the live video.
// Sizes start from the ROI when it is active, otherwise from the video, then take the quarter-turn
// swap, the digital binning and the zoom in that order. Rectangles go to the display by flipping
// first and turning second, and back in the reverse order. The functions work on the record passed
// in; just the overloads without parameters read the process-wide one.
bool LiveRotatedQuarter(int rotation) {
    return rotation == 90 || rotation == 270;
}

// Divides and then drops to an even number: 1003 at bin 2 gives 501, then 500. A bin of 1 leaves
// an odd value as it is, and a bin of 0 or less is ignored, which avoids the division by zero.
int LiveBinnedEven(int value, int bin) {
    if (bin == 1 || bin <= 0) return value;
    const int q = value / bin;
    return q % 2 ? q - 1 : q;
}

int LiveSourceWidth(const LiveVideoGeometry& g) {
    return g.roiActive ? g.roiWidth : g.videoWidth;
}

int LiveSourceHeight(const LiveVideoGeometry& g) {
    return g.roiActive ? g.roiHeight : g.videoHeight;
}

// The product is formed in double because value * num could overflow an int. A zero denominator
// gives -1, so the zoomed sizes can be negative.
int LiveMulDiv(int value, int num, int den) {
    if (den == 0) return -1;
    const double exact = static_cast<double>(value) * num / den;
    return static_cast<int>(std::lround(exact));
}

// Mirroring swaps the roles of the opposite edges, which keeps left <= right and top <= bottom.
void LiveFlip(LiveRect& r, bool h, bool v, double w, double hgt) {
    if (h) r = {w - r.right, r.top, w - r.left, r.bottom};
    if (v) r = {r.left, hgt - r.bottom, r.right, hgt - r.top};
}

}  // namespace

LiveVideoGeometry& TheLiveVideoGeometry() {
    static LiveVideoGeometry geometry;
    return geometry;
}

int GetVideoWidth(const LiveVideoGeometry& g) {
    const int value = LiveRotatedQuarter(g.rotation) ? LiveSourceHeight(g) : LiveSourceWidth(g);
    return LiveBinnedEven(value, g.digitalBin);
}

int GetVideoHeight(const LiveVideoGeometry& g) {
    const int value = LiveRotatedQuarter(g.rotation) ? LiveSourceWidth(g) : LiveSourceHeight(g);
    return LiveBinnedEven(value, g.digitalBin);
}

int GetVideoWidth() {
    return GetVideoWidth(TheLiveVideoGeometry());
}

int GetVideoHeight() {
    return GetVideoHeight(TheLiveVideoGeometry());
}

int GetZoomedVideoWidth(const LiveVideoGeometry& g) {
    return LiveMulDiv(GetVideoWidth(g), g.zoomNum, g.zoomDen);
}

int GetZoomedVideoHeight(const LiveVideoGeometry& g) {
    return LiveMulDiv(GetVideoHeight(g), g.zoomNum, g.zoomDen);
}

double LivePixelLengthX(const LiveVideoGeometry& g, double length, double unitsPerMetre, int offset) {
    const bool ratio = g.ratioNum != 0 && g.ratioDen != 0;
    const double rn = ratio ? g.ratioNum : g.fullWidth;
    const double rd = ratio ? g.ratioDen : g.videoWidth;
    // Without a calibration or a usable scale the length counts as zero, leaving only the offset.
    if (g.pixelsPerMetre == 0 || rn == 0 || unitsPerMetre == 0 || g.zoomDen == 0) return -offset;
    // With 1000000 pixels per metre, length 100 at 1000000 units per metre, ratio 2:1 and no
    // binning, this gives 50 pixels; a zoom of 1/2 makes it 25 before the offset.
    const double pixels = g.pixelsPerMetre * length / (g.digitalBin * g.hwBinX) * rd / (rn * unitsPerMetre);
    return g.zoomNum * pixels / g.zoomDen - offset;
}

double LivePixelLengthY(const LiveVideoGeometry& g, double length, double unitsPerMetre, int offset) {
    const bool ratio = g.ratioNum != 0 && g.ratioDen != 0;
    const double rn = ratio ? g.ratioNum : g.fullHeight;
    const double rd = ratio ? g.ratioDen : g.videoHeight;
    if (g.pixelsPerMetre == 0 || rn == 0 || unitsPerMetre == 0 || g.zoomDen == 0) return -offset;
    const double pixels = g.pixelsPerMetre * length / (g.digitalBin * g.hwBinY) * rd / (rn * unitsPerMetre);
    return g.zoomNum * pixels / g.zoomDen - offset;
}

LiveCalibrationPair GetLiveCalibrationPair(const LiveVideoGeometry& g) {
    const bool ratio = g.ratioNum != 0 && g.ratioDen != 0;
    // Held in 64 bits so the binning factors multiply without 32-bit overflow. Full width 4000,
    // video width 2000 and digital bin 2 give the pair (8000, 2000).
    const int64_t num = ratio ? g.ratioNum : g.fullWidth;
    return {num * g.hwBinX * g.digitalBin, ratio ? g.ratioDen : g.videoWidth};
}

LiveRect MapLiveRect(const LiveVideoGeometry& g, const CameraTransform& t, const LiveRect& in,
                     bool toCamera) {
    if (!t.hflip && !t.vflip && t.rotation == 0) return in;
    const double w = LiveSourceWidth(g);
    const double h = LiveSourceHeight(g);
    const bool quarter = LiveRotatedQuarter(g.rotation);
    // Width and height of the turned picture before binning. They follow g.rotation while the
    // branches below follow t.rotation, so both must hold the same angle.
    const double a = quarter ? h : w;
    const double b = quarter ? w : h;
    LiveRect r = in;
    if (!toCamera) {
        // For a source height of 1000 and a 90 degree turn without flips, {100, 200, 300, 400}
        // becomes {600, 100, 800, 300}; the toCamera branch turns it back.
        LiveFlip(r, t.hflip, t.vflip, w, h);
        if (t.rotation == 90)
            r = {a - r.bottom, r.left, a - r.top, r.right};
        else if (t.rotation == 180)
            r = {w - r.right, h - r.bottom, w - r.left, h - r.top};
        else if (t.rotation == 270)
            r = {r.top, b - r.right, r.bottom, b - r.left};
        return r;
    }
    if (t.rotation == 90)
        r = {r.top, a - r.right, r.bottom, a - r.left};
    else if (t.rotation == 180)
        r = {w - r.right, h - r.bottom, w - r.left, h - r.top};
    else if (t.rotation == 270)
        r = {b - r.bottom, r.left, b - r.top, r.right};
    // The turn has been undone first, so the flips now act on sensor axes, with the unturned width
    // and height.
    LiveFlip(r, t.hflip, t.vflip, w, h);
    return r;
}

bool RoiFromSelection(const LiveVideoGeometry& g, bool hflip, bool vflip, const LiveRect& s,
                      LiveIntRect* out) {
    const double d = g.digitalBin > 0 ? g.digitalBin : 1;
    // Lowers an odd value by one, so 101 becomes 100.
    const auto even = [](int v) { return v % 2 ? v - 1 : v; };
    const int x = even(static_cast<int>(s.left / d + 0.5));
    const int y = even(static_cast<int>(s.top / d + 0.5));
    const int w = even(static_cast<int>((s.right - s.left) / d + 0.5));
    const int h = even(static_cast<int>((s.bottom - s.top) / d + 0.5));
    // Leaves *out untouched, so the caller may read it only after true.
    if (w < 32 || h < 32) return false;
    LiveIntRect r{x, y, x + w, y + h};
    const int sw = LiveSourceWidth(g);
    const int sh = LiveSourceHeight(g);
    if (g.rotation == 90)
        r = {r.top, sh - r.right, r.bottom, sh - r.left};
    else if (g.rotation == 180)
        r = {sw - r.right, sh - r.bottom, sw - r.left, sh - r.top};
    else if (g.rotation == 270)
        r = {sw - r.bottom, r.left, sw - r.top, r.right};
    if (g.roiActive) {
        // The later flip mirrors about the whole video, so the offset must be that of the mirrored
        // ROI. With video width 1920, roiX 200, roiWidth 600 and hflip, dx is 1120: columns 0..100
        // become 1120..1220, and the flip makes them 700..800, the right end of the ROI.
        const int dx = hflip ? -g.roiX - g.roiWidth + g.videoWidth : g.roiX;
        const int dy = vflip ? -g.roiHeight - g.roiY + g.videoHeight : g.roiY;
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
    if (hflip) r = {g.videoWidth - r.right, r.top, g.videoWidth - r.left, r.bottom};
    if (vflip) r = {r.left, g.videoHeight - r.bottom, r.right, g.videoHeight - r.top};
    *out = r;
    return true;
}
