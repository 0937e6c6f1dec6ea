// FocusStartLink.h - how the focus groups tell the active live frame that the camera started focusing.
#pragma once

#include <functional>

// The live side installs the handler: the active live frame notes the time and repaints its view, so its
// focus state shows the search at once, even while the video stands still. Empty while there is no live
// side; nothing happens then.
void SetAutoFocusStartedLink(std::function<void()> link);
// Called by the focus groups after their Auto or Once sent the camera into an auto focus.
void AutoFocusStarted();
