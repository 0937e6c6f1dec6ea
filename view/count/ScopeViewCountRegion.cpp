// ScopeViewCountRegion.cpp - the counting region and settings handed to the view's open counting run:
// the rectangle selection in the stored bitmap's bottom-up rows, and a recount after new settings.
#include <cmath>

#include "platform/picfile/DibLayout.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {

// Image coordinates rounded half up, as the run takes them.
int32_t RoundedCoordinate(double value) {
    return int32_t(std::trunc(value + 0.5));
}

}  // namespace

void CScopeView::ToggleCountRegion() {
    m_countRegion = !m_countRegion;
    ApplySegmentationRoi();
}

void CScopeView::ApplySegmentationRoi() {
    if (!m_segRun || !m_image) return;
    const BitmapInfoHeader& h = *DibHeader(m_image.get());
    const int32_t width = h.biWidth;
    const int32_t height = int32_t(DibHeight(h));
    // All zero stands for the whole image.
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool noRectangle = false;
    if (m_countRegion) {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        if (HasImageSelection()) {
            left = RoundedCoordinate(m_selRect.left);
            top = RoundedCoordinate(m_selRect.top);
            right = RoundedCoordinate(m_selRect.right);
            bottom = RoundedCoordinate(m_selRect.bottom);
        }
        if (right <= left || bottom <= top) {
            noRectangle = true;
        } else if (right - left < width || bottom - top < height) {
            x0 = left;
            y0 = height - bottom;
            x1 = right;
            y1 = height - top;
        }
    }
    if (pwx_segm_roi(m_segRun, m_image.get(), x0, y0, x1, y1) != 0) RefreshSegmentation(true);
    // The user draws the region with the selection tool.
    if (noRectangle && m_tool != ToolImageSelection) OnToolImageSelect();
}

void CScopeView::ApplyCountSettings() {
    if (!m_segRun || !m_image) return;
    const CountGlobal& settings = GetViewEnvironment().counting;
    const SegmGlobal global{settings.scene, settings.separation, settings.withHoles ? 1 : 0,
                            settings.border ? 1 : 0};
    pwx_segm_global(m_segRun, m_image.get(), &global);
    RefreshSegmentation(true);
}
