// SceneSwitches.h - switches of the synthetic scene read from the environment.
#pragma once

#include <chrono>

#include "sim/SimScene.h"

// Switches of the synthetic scene read from the environment, for tests that need exact frames.
namespace sim {

// ZENVOYCAM_SIM_NOISE=0 renders the scene without noise, so that two frames of a still scene agree.
bool SceneNoiseOn();

// ZENVOYCAM_SIM_SCENE chooses what the camera looks at: "capped" (lens cap on: only black level, noise and
// the hot pixels), "even" (an evenly lit surface seen through a lens whose light falls off by cos^4 towards
// the corners), "pan" (a textured picture without edges moved under it a fixed step per frame, for live
// stitching), "sweep" (the test chart through a focus sweep: sharp only in one horizontal band, an eighth
// of the height, that moves down a sixty-fourth of the height a frame and wraps, blurred elsewhere),
// anything else the test chart. Read for every frame, so a test can switch while streaming.
SceneKind SceneKindNow();

// ZENVOYCAM_SIM_FRAME_MS=<n> starts a streaming frame no sooner than n ms after the one before, so a test
// that only needs a steady trickle of live frames does not spend whole cores rendering them; unset or 0
// leaves the pace to the sensor's own frame time.
std::chrono::milliseconds SimFrameInterval();

// ZENVOYCAM_SIM_FREE_RUN=1 starts a streaming frame as soon as the host reads, without waiting out the
// sensor's frame time, so that a benchmark measures the host's side of the frame path rather than the sensor.
bool SimFreeRun();

}  // namespace sim
