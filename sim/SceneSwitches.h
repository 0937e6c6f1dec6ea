// SceneSwitches.h - switches of the synthetic scene read from the environment.
#pragma once

// Switches of the synthetic scene read from the environment, for tests that need exact frames.
namespace sim {

// ZENVOYCAM_SIM_NOISE=0 renders the scene without noise, so that two frames of a still scene agree.
bool SceneNoiseOn();

}  // namespace sim
