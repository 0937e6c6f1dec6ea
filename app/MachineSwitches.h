// MachineSwitches.h - machine-wide switches: log level, developer mode, trigger retry, drawing mode.
#pragma once

#include <cstdint>

class Profile;

// The hidden-mode code that switches on developer mode, the alternative drawing mode and the
// capture engine's demosaic callback.
constexpr uint32_t kHiddenModeCode = 0x6D1E37;

struct MachineSwitches {
    int appLogLevel = 0;              // 0 silent, 1 sparse, 2 every line
    bool developerMode = false;       // "Magic"
    bool triggerRetry = true;         // off when "TriggerRetry" is 0 or in developer mode
    bool alternativeDrawing = false;  // "TPDX"
    bool demosaicCallback = false;    // "OpencvDemosaic"
};

int ReadAppLogLevel(const Profile& profile);
// "Magic" and "TriggerRetry"; the log level and drawing switches are read at their own steps, the
// demosaic switch ("OpencvDemosaic") by the main frame as it starts the capture engine.
void ReadModeSwitches(const Profile& profile, MachineSwitches& switches);
bool ReadHiddenSwitch(const Profile& profile, const char* name);
// "TPDX": the views draw through the graphics-context path, when a cairo context can be made.
bool StartAlternativeDrawing(const Profile& profile);
