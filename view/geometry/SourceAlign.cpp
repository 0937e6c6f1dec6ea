// SourceAlign.cpp - source spans aligned to zoom steps, and the visible part of the picture to draw.
#include "view/geometry/SourceAlign.h"

#include <algorithm>
#include <numeric>

#include "measure/objects/Geometry.h"

namespace {

// Pixels of margin below which an extra step is added on either side.
constexpr int kMinMargin = 128;

// Works out which part of the picture to draw and where. GetVisibleSourceRect takes the whole
// picture, copies the visible area unscaled, or widens it to multiples of ZoomStep and scales that
// span back to display pixels. Source rows are flipped last, so the alignment works on top-down
// coordinates throughout.
int ZoomStep(ZoomRatio zoom) {
    return zoom.num / std::gcd(zoom.num, zoom.den);
}

}  // namespace

int AlignSourceStart(ZoomRatio zoom, int x) {
    int step = ZoomStep(zoom);
    int v = MulDiv(x, zoom.den, zoom.num);
    // No earlier multiple leaves room for a margin here, so the span starts at the picture's edge.
    if (step >= v) return 0;
    int r = v % step;
    int result;
    // Small steps go back two further multiples: zoom 2/1 and x 1000 give v 500, step 2 and r 0,
    // so the result is 496.
    if (r >= kMinMargin)
        result = v - r;
    else if (step + r >= kMinMargin)
        result = v - r - step;
    else
        result = v - r - 2 * step;
    return std::max(0, result);
}

int AlignSourceEnd(ZoomRatio zoom, int x, int limit) {
    int step = ZoomStep(zoom);
    int v = MulDiv(x, zoom.den, zoom.num);
    int r = v % step;
    int c = step - r;
    // The mirror image at the far end: v 500 with step 2 tries c 2, then 4, and settles on 6,
    // giving 506 unless limit is lower.
    if (c < kMinMargin) {
        c = 2 * step - r;
        if (c < kMinMargin) c = 3 * step - r;
    }
    return std::min(limit, v + c);
}

VisibleSource GetVisibleSourceRect(const ViewRect& display, const ViewRect& client, ViewSize picture,
                                   ViewPoint scroll, ZoomRatio zoom) {
    const int dw = display.Width();
    const int dh = display.Height();
    VisibleSource out;
    if (client.Width() >= dw || client.Height() >= dh) {
        out.dest = {0, 0, dw, dh};
        out.src = {0, 0, picture.cx, picture.cy};
    } else {
        // Pulls the window back to the display's far edge: scroll 900, client 200 and display 1000
        // give 800.
        int x = scroll.x - std::max(0, scroll.x + client.Width() - dw);
        int y = scroll.y - std::max(0, scroll.y + client.Height() - dh);
        out.dest = {x, y, x + client.Width(), y + client.Height()};
        if (zoom.num == zoom.den || (dw == picture.cx && dh == picture.cy)) {
            out.src = out.dest;
        } else {
            out.src = {AlignSourceStart(zoom, out.dest.left), AlignSourceStart(zoom, out.dest.top),
                       AlignSourceEnd(zoom, out.dest.right, picture.cx),
                       AlignSourceEnd(zoom, out.dest.bottom, picture.cy)};
            // The destination is recomputed from the widened source so that both cover the same
            // area; it can therefore extend past the client.
            out.dest = {MulDiv(out.src.left, zoom.num, zoom.den), MulDiv(out.src.top, zoom.num, zoom.den),
                        MulDiv(out.src.right, zoom.num, zoom.den),
                        MulDiv(out.src.bottom, zoom.num, zoom.den)};
        }
    }
    // DIB rows are stored bottom-up.
    out.src = {out.src.left, picture.cy - out.src.bottom, out.src.right, picture.cy - out.src.top};
    return out;
}
