// ViewSetup.h - handing the image views their start-up values and the profile.
#pragma once

#include "app/AppState.h"
#include "app/Profile.h"

// Hands the image views the start-up values they read (mode, interpolation, display cache limit,
// handle size, log level) and the profile behind their own values. `profile` must outlive every view.
void ConfigureViewEnvironment(const AppState& state, Profile& profile);
// Views made after this read no profile; called at exit, before the profile goes.
void ReleaseViewEnvironment();
