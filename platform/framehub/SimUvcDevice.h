// SimUvcDevice.h - the simulated UVC camera the engine lists beside its other simulated devices.
#pragma once

// A UVC camera without hardware: a warm-lit grey scene with a moving mark, whose brightness follows
// the exposure (log2 seconds) and the gain and whose colour follows the white-balance temperature. Its
// automatic exposure and white balance run on every frame. Listed only when FRAMEHUB_SIM_ENGINE_DEVICES
// is 1; its controls keep their values for the process, the way a real camera's do.

#include <memory>

#include "platform/framehub/UvcDevice.h"

inline constexpr char16_t kSimUvcDeviceId[] = u"uvc:sim";
inline constexpr char16_t kSimUvcDeviceName[] = u"Simulated UVC camera";

bool SimUvcDeviceEnabled();
std::unique_ptr<UvcDevice> OpenSimUvcDevice();
// Puts the simulated camera's controls back to their defaults.
void ResetSimulatedUvcDevice();
