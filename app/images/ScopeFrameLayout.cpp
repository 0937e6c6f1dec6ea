// ScopeFrameLayout.cpp - the arithmetic that places a child frame's rulers, view and bottom strip.
#include "app/images/ScopeFrameLayout.h"

namespace {

ViewRect Box(int x, int y, int width, int height) {
    return {x, y, x + width, y + height};
}

}  // namespace

FrameLayout ComputeFrameLayout(const FrameLayoutInput& in) {
    const int W = in.client.cx;
    const int H = in.client.cy;
    const int R = in.ruler;
    const int S = in.slider;
    FrameLayout out;
    out.horizontalRuler = Box(0, 0, W, R);
    out.verticalRuler = Box(0, R, R, H - R);
    int strip = 0;
    if (in.hasSlider && in.hasToolbar) {
        const int w = in.toolbar.cx;
        const int h = in.toolbar.cy;
        // A client lower than the toolbar shows no bottom strip at all.
        if (H > h) {
            strip = h;
            out.toolbar = Box(R, H - h, w, h);
            if (in.hasCaption && h > S) {
                out.caption = Box(R + w, H - h, W - R - w, h);
                out.slider = Box(R + w, H - h + (h - S) / 2, W - R - w, S);
            } else {
                out.slider = Box(R + w, H - h, W - R - w, h);
            }
        }
    } else if (in.hasSlider && H > S) {
        strip = S;
        out.slider = Box(R, H - S, W - R, S);
    }
    out.view = Box(R, R, W - R, H - R - strip);
    return out;
}
