// FramehubSwitches.h - the capture engine's service switches: factory mode and the frame-rate share.
#pragma once

#include <cstdint>

// Factory mode (on at start) lists the driver's devices that are no camera too: accessories and the
// firmware updater. Without it the engine lists cameras only.
void framehub_factorymode(bool on);
// The share of the frames of a video, in percent (100 at start, 1 to 10000), for which the engine tells the
// view to draw; frames are stored, recorded and counted all the same, and triggered frames are all told.
uint32_t framehub_get_framerate();
void framehub_set_framerate(uint32_t percent);
inline constexpr uint32_t kFramehubAllFramesPercent = 100;
