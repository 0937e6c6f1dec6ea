// ScrollTracker.h - the pan tool's tracker, which scrolls a view by the distance the mouse moves.
#pragma once

#include "view/geometry/ViewGeometry.h"

// Something that pans by a distance: the image view and the comparison view.
class IScroll {
  public:
    virtual ~IScroll() = default;
    virtual void ScrollBy(ViewSize delta) = 0;
};

// The pan tool's tracker: the tracked rectangle grows with the mouse from the press point, so every
// change of its size is the distance the mouse moved, and the target scrolls by it. It draws nothing.
class CScrollTracker {
  public:
    explicit CScrollTracker(IScroll* target) : target_(target) {}
    void OnChangedRect(const ViewRect& old, const ViewRect& now) {
        target_->ScrollBy({now.Width() - old.Width(), now.Height() - old.Height()});
    }

  private:
    IScroll* target_;
};
