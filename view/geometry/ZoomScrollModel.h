// ZoomScrollModel.h - zoom and scroll state of an image view, kept apart from the window for testing.
#pragma once

#include <optional>

#include "view/geometry/ViewGeometry.h"
#include "view/geometry/ZoomSteps.h"

// Zoom and scroll state of an image view, kept apart from the window so that the arithmetic can be
// checked without a display. The window reports its client size, scroll bars and scroll position;
// the model answers where the picture lies and where to scroll after a zoom or a pan.
class ZoomScrollModel {
  public:
    // Picture size in pixels; 0 × 0 means no picture.
    void SetPicture(ViewSize size) { picture_ = size; }
    ViewSize Picture() const { return picture_; }
    bool HasPicture() const { return picture_.cx > 0 && picture_.cy > 0; }

    void SetClient(ViewSize size) { client_ = size; }
    ViewSize Client() const { return client_; }
    void SetScrollBars(bool horizontal, bool vertical);
    bool HasHorizontalBar() const { return hBar_; }
    bool HasVerticalBar() const { return vBar_; }

    void SetScrollPosition(ViewPoint position) { scroll_ = position; }
    ViewPoint ScrollPosition() const { return scroll_; }

    ZoomRatio Zoom() const { return zoom_; }
    // Stores a ratio without touching the scroll position (a view without a picture).
    void StoreZoom(ZoomRatio ratio) { zoom_ = ratio; }

    ViewSize DisplayedSize() const;
    // Where the zoomed picture lies in view coordinates: centred along an axis where it is smaller
    // than the client area, else starting at 0. Empty at (0, 0) without a picture.
    ViewRect ImageDisplayRect() const;
    // The display rectangle's top-left minus the scroll position: where image pixel (0, 0) appears.
    ViewPoint ImageOrigin() const;

    // Zooms a view that has a picture and keeps the image pixel at the centre of the client area
    // where it is. Returns true when the displayed size changed; the new scroll position is then
    // ScrollPosition().
    bool ApplyZoom(ZoomRatio ratio);

    // The scroll position the window's range allows.
    ViewPoint ClampScroll(ViewPoint position) const;

    // Panning by `delta`: the position to scroll to, or nothing for a zero delta. An axis without
    // a scroll bar stays at 0.
    std::optional<ViewPoint> PanTarget(ViewSize delta) const;

    // Client point moved by the scroll position inside the display rectangle grown by `margin`.
    bool IsPointInImage(ViewPoint client, int margin = 0) const;

  private:
    ViewSize picture_;
    ViewSize client_;
    ViewPoint scroll_;
    ZoomRatio zoom_;
    bool hBar_ = false;
    bool vBar_ = false;
};

// An image selection in image pixels, in client coordinates at the current zoom: each edge rounded
// to the nearest pixel, scaled and moved by the display rectangle's top-left.
struct SelectionRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};
ViewRect SelectionToClient(const SelectionRect& sel, ZoomRatio zoom, const ViewRect& display);

// The percentage that fits the picture into the client area as if it had no scroll bars
// (mode -1 width, -2 height, anything else the whole window); nothing without a picture.
struct FitInput {
    ViewSize picture;
    ViewSize client;
    bool hasHorizontalBar = false;
    bool hasVerticalBar = false;
    int horizontalBarHeight = 0;
    int verticalBarWidth = 0;
};
std::optional<int> FitZoomPercent(const FitInput& in, int mode);
