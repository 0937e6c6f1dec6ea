// FocusStartLink.cpp - how the focus groups tell the active live frame that the camera started focusing.
#include "camera/optics/FocusStartLink.h"

#include <utility>

namespace {

std::function<void()>& AutoFocusStartedHandler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void SetAutoFocusStartedLink(std::function<void()> link) {
    AutoFocusStartedHandler() = std::move(link);
}

void AutoFocusStarted() {
    if (AutoFocusStartedHandler()) AutoFocusStartedHandler()();
}
