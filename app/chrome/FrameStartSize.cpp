// FrameStartSize.cpp - the main window's first size, cut to the screen's work area.
#include "app/chrome/FrameStartSize.h"

#include <algorithm>

namespace {

constexpr int kDefaultFrameWidth = 1280;
constexpr int kDefaultFrameHeight = 800;

}  // namespace

wxRect MainFrameStartRect(const wxRect& workArea) {
    // A window manager that does not maximise the window leaves it at this size, so on a small screen
    // its bottom, with the status bar and the panes docked there, would lie off the screen.
    return wxRect(workArea.GetPosition(), wxSize(std::min(kDefaultFrameWidth, workArea.width),
                                                 std::min(kDefaultFrameHeight, workArea.height)));
}
