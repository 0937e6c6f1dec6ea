// LiveZoom.cpp - the live video's zoom: fitting, the zoom the user chose and scrolling a zoomed video.
#include <wx/dcclient.h>

#include <algorithm>

#include "app/live/VideoFrame.h"
#include "capture/LiveVideoGeometry.h"
#include "platform/framehub/FramehubSizes.h"
#include "view/ScopeView.h"
#include "view/geometry/NewImageZoom.h"

std::optional<ZoomRatio> CVideoFrame::LiveZoom() const {
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    if (!capture_ || !framehub_fsource(capture_) || g.zoomNum <= 0 || g.zoomDen <= 0) return std::nullopt;
    return ZoomRatio{g.zoomNum, g.zoomDen};
}

void CVideoFrame::ApplyLiveZoom(ZoomRatio ratio, bool fit) {
    if (!capture_) return;
    if (fit) {
        FitLiveVideo();
        return;
    }
    liveZoomKept_ = ClampZoom(ratio);
    SetLiveZoomRatio(*liveZoomKept_, false);
}

wxPoint CVideoFrame::LiveVideoOrigin() const {
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const wxSize client = View()->GetClientSize();
    const wxPoint scroll = View()->GetViewStart();
    const int w = GetZoomedVideoWidth(g), h = GetZoomedVideoHeight(g);
    return {w < client.x ? (client.x - w) / 2 : -scroll.x, h < client.y ? (client.y - h) / 2 : -scroll.y};
}

void CVideoFrame::SetLiveZoomRatio(ZoomRatio ratio, bool centreOnVideo) {
    LiveVideoGeometry& g = TheLiveVideoGeometry();
    ratio = ClampZoom(ratio);
    const wxSize client = View()->GetClientSize();
    // The video point to keep at the view's centre, in video pixels.
    double cx = GetVideoWidth(g) / 2.0, cy = GetVideoHeight(g) / 2.0;
    if (!centreOnVideo && g.zoomNum > 0 && g.zoomDen > 0) {
        const wxPoint origin = LiveVideoOrigin();
        cx = double(client.x / 2 - origin.x) * g.zoomDen / g.zoomNum;
        cy = double(client.y / 2 - origin.y) * g.zoomDen / g.zoomNum;
    }
    g.zoomNum = ratio.num;
    g.zoomDen = ratio.den;
    const int w = GetZoomedVideoWidth(g), h = GetZoomedVideoHeight(g);
    // A fitted video asks for no scroll bars: a pixel of rounding would bring them, shrink the view
    // and fit the video again, over and over.
    if (centreOnVideo)
        View()->SetVirtualSize(std::min(w, client.x), std::min(h, client.y));
    else
        View()->SetVirtualSize(w, h);
    // Scroll bars that came or went change the client size.
    const wxSize shown = View()->GetClientSize();
    const int x = w > shown.x ? std::max(0, int(cx * ratio.num / ratio.den) - shown.x / 2) : 0;
    const int y = h > shown.y ? std::max(0, int(cy * ratio.num / ratio.den) - shown.y / 2) : 0;
    View()->Scroll(x, y);
    OnViewZoom(ratio);
    View()->Refresh(false);
}

void CVideoFrame::FitLiveVideo() {
    liveZoomKept_.reset();
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const wxSize client = View()->GetClientSize();
    const int w = GetVideoWidth(g), h = GetVideoHeight(g);
    if (w <= 0 || h <= 0 || client.x <= 0 || client.y <= 0) return;
    SetLiveZoomRatio(CalcFitZoom({client.x, client.y}, {w, h}, true), true);
}

void CVideoFrame::ShowLiveZoom() {
    if (liveZoomKept_)
        SetLiveZoomRatio(*liveZoomKept_, false);
    else
        FitLiveVideo();
}
