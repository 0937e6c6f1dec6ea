// ZoomScrollModel.cpp - the view's zoom and scroll geometry as a model without wx types.
#include "view/geometry/ZoomScrollModel.h"

#include <algorithm>

#include "measure/objects/Geometry.h"

// Holds picture, client size, scroll position and zoom, and derives the displayed size and
// placement from them on each call, so nothing cached can go stale. ApplyZoom updates zoom and
// scroll together, while PanTarget only returns a position that the caller must store through
// SetScrollPosition. Both depend on the client size being current. The free functions map a
// selection to client pixels and compute fit percentages without the model.
void ZoomScrollModel::SetScrollBars(bool horizontal, bool vertical) {
    hBar_ = horizontal;
    vBar_ = vertical;
}

ViewSize ZoomScrollModel::DisplayedSize() const {
    if (!HasPicture()) return {};
    return {MulDiv(picture_.cx, zoom_.num, zoom_.den), MulDiv(picture_.cy, zoom_.num, zoom_.den)};
}

ViewRect ZoomScrollModel::ImageDisplayRect() const {
    if (!HasPicture()) return {};
    ViewSize d = DisplayedSize();
    // A displayed width of 300 in a client of 500 leaves 100 on the left.
    int x = d.cx < client_.cx ? (client_.cx - d.cx) / 2 : 0;
    int y = d.cy < client_.cy ? (client_.cy - d.cy) / 2 : 0;
    return {x, y, x + d.cx, y + d.cy};
}

ViewPoint ZoomScrollModel::ImageOrigin() const {
    ViewRect d = ImageDisplayRect();
    return {d.left - scroll_.x, d.top - scroll_.y};
}

namespace {

// The image coordinate at the middle of the client area along one axis.
int CentreOnAxis(int scroll, int client, int displayed, int image, ZoomRatio zoom) {
    if (client < displayed) return MulDiv(scroll + client / 2, zoom.den, zoom.num);
    return image / 2;
}

// Inverse of CentreOnAxis at the new zoom: scroll 100 in a client of 200 at 2/1 centres on image
// pixel 100, and at 4/1 that pixel needs scroll 400 - 100 = 300.
int ScrollOnAxis(int centre, int client, int displayed, ZoomRatio zoom) {
    if (client >= displayed) return 0;
    return std::max(0, MulDiv(centre, zoom.num, zoom.den) - client / 2);
}

}  // namespace

bool ZoomScrollModel::ApplyZoom(ZoomRatio ratio) {
    ViewSize before = DisplayedSize();
    // Both centres must be read while zoom_ and the displayed size are still the old ones.
    int cx = CentreOnAxis(scroll_.x, client_.cx, before.cx, picture_.cx, zoom_);
    int cy = CentreOnAxis(scroll_.y, client_.cy, before.cy, picture_.cy, zoom_);
    zoom_ = ratio;
    ViewSize after = DisplayedSize();
    // The new ratio stays stored even when this returns false; only the scroll position is left
    // alone.
    if (after == before) return false;
    scroll_ = ClampScroll(
        {ScrollOnAxis(cx, client_.cx, after.cx, ratio), ScrollOnAxis(cy, client_.cy, after.cy, ratio)});
    return true;
}

ViewPoint ZoomScrollModel::ClampScroll(ViewPoint position) const {
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires; an axis
    // that fits is forced to 0.
    ViewSize d = DisplayedSize();
    return {std::clamp(position.x, 0, std::max(0, d.cx - client_.cx)),
            std::clamp(position.y, 0, std::max(0, d.cy - client_.cy))};
}

std::optional<ViewPoint> ZoomScrollModel::PanTarget(ViewSize delta) const {
    if (delta.cx == 0 && delta.cy == 0) return std::nullopt;
    // The delta is subtracted, so a positive one moves the picture right or down by lowering the
    // scroll position.
    ViewPoint next{hBar_ ? std::max(0, scroll_.x - delta.cx) : 0,
                   vBar_ ? std::max(0, scroll_.y - delta.cy) : 0};
    return ClampScroll(next);
}

bool ZoomScrollModel::IsPointInImage(ViewPoint client, int margin) const {
    ViewRect d = ImageDisplayRect();
    if (d.IsEmpty()) return false;
    int x = client.x + scroll_.x;
    int y = client.y + scroll_.y;
    return x >= d.left - margin && x < d.right + margin && y >= d.top - margin && y < d.bottom + margin;
}

ViewRect SelectionToClient(const SelectionRect& sel, ZoomRatio zoom, const ViewRect& display) {
    // Rounds before scaling, so edges land on whole image pixels: 10.5 at 2/1 becomes 11 and then
    // 22.
    auto scale = [&](double edge) { return MulDiv(int(edge + 0.5), zoom.num, zoom.den); };
    return {scale(sel.left) + display.left, scale(sel.top) + display.top, scale(sel.right) + display.left,
            scale(sel.bottom) + display.top};
}

std::optional<int> FitZoomPercent(const FitInput& in, int mode) {
    if (in.picture.cx <= 0 || in.picture.cy <= 0) return std::nullopt;
    // Gives back the space of bars now showing, so the answer does not depend on whether they are
    // visible.
    int width = in.client.cx + (in.hasVerticalBar ? in.verticalBarWidth : 0);
    int height = in.client.cy + (in.hasHorizontalBar ? in.horizontalBarHeight : 0);
    float fx = float(width) / float(in.picture.cx);
    float fy = float(height) / float(in.picture.cy);
    // Picture 1000 × 2000 in 500 × 400 with a bar 17 wide: 50 % makes it 1000 high, more than 400,
    // so the width drops to 483 and the result is 48.
    if (mode == -1) {
        int p = int(fx * 100);
        // The fitted height would need a vertical scroll bar, which takes its width from the fit.
        if (height < MulDiv(in.picture.cy, p, 100))
            p = int(float(width - in.verticalBarWidth) / float(in.picture.cx) * 100);
        return p;
    }
    if (mode == -2) {
        int p = int(fy * 100);
        if (width < MulDiv(in.picture.cx, p, 100))
            p = int(float(height - in.horizontalBarHeight) / float(in.picture.cy) * 100);
        return p;
    }
    return int(std::min(fx, fy) * 100);
}
