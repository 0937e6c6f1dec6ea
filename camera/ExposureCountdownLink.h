// ExposureCountdownLink.h - how the exposure group tells the live frame that a new exposure time runs.
#pragma once

#include <cstdint>
#include <functional>

// The live side installs the handler; the exposure group calls it with the real exposure of a driver
// camera in microseconds whenever that time changes.
void SetExposureCountdownLink(std::function<void(uint32_t)> handler);
void NotifyExposureCountdown(uint32_t realMicroseconds);
