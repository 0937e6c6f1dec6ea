// ScreenFitRect.cpp - shrinks and places a window's rectangle to fit the usable part of its screen.
#include "app/chrome/ScreenFitRect.h"

#include <algorithm>

namespace {

// A length of the window between what its contents take (as far as the room allows) and the room, never
// below its smallest.
int FittedLength(int shown, int smallest, int contents, int room) {
    return std::max(smallest, std::clamp(shown, std::min(contents, room), std::max(room, 0)));
}

}  // namespace

std::optional<wxRect> FitRectToScreen(const wxRect& shown, const wxSize& smallest, const wxSize& contents,
                                      const wxRect& over, const wxRect& area) {
    const int roomWidth = area.width - kWindowFrameAllowance;
    const int roomHeight = area.height - kWindowFrameAllowance;
    const int width = FittedLength(shown.width, smallest.x, contents.x, roomWidth);
    const int height = FittedLength(shown.height, smallest.y, contents.y, roomHeight);
    if (width == shown.width && height == shown.height) return std::nullopt;
    // Centred over its parent as the toolkit would place it, then moved inside the area.
    const int x =
        std::clamp(over.x + (over.width - width) / 2, area.x, std::max(area.x, area.x + roomWidth - width));
    const int y = std::clamp(over.y + (over.height - height) / 2, area.y,
                             std::max(area.y, area.y + roomHeight - height));
    return wxRect(x, y, width, height);
}
