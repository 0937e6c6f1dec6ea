// ExposureCountdownLink.cpp - the one handler of new exposure times.
#include "camera/ExposureCountdownLink.h"

#include <utility>

namespace {

std::function<void(uint32_t)>& CountdownHandler() {
    static std::function<void(uint32_t)> handler;
    return handler;
}

}  // namespace

void SetExposureCountdownLink(std::function<void(uint32_t)> handler) {
    CountdownHandler() = std::move(handler);
}

void NotifyExposureCountdown(uint32_t realMicroseconds) {
    if (CountdownHandler()) CountdownHandler()(realMicroseconds);
}
