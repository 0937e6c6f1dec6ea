// MachineSwitches.cpp - reading the machine-wide log level and mode switches through the profile.
#include "app/MachineSwitches.h"

#include "app/Profile.h"
#include "view/GraphicsSupport.h"

int ReadAppLogLevel(const Profile& profile) {
    const auto level = profile.ReadMachineDword("AppLogLevel");
    if (!level) return 0;
    // Larger values are capped, so a stored 7 reads as 2; a missing value has already given 0.
    return *level <= 2 ? static_cast<int>(*level) : 2;
}

bool ReadHiddenSwitch(const Profile& profile, const char* name) {
    const auto value = profile.ReadMachineDword(name);
    return value && *value == kHiddenModeCode;
}

void ReadModeSwitches(const Profile& profile, MachineSwitches& switches) {
    switches.developerMode = ReadHiddenSwitch(profile, "Magic");
    const auto retry = profile.ReadMachineDword("TriggerRetry");
    // Needs developerMode set first. A missing value leaves retry on; a stored 0 or developer mode
    // turns it off.
    switches.triggerRetry = !(retry && *retry == 0) && !switches.developerMode;
}

bool StartAlternativeDrawing(const Profile& profile) {
    if (!ReadHiddenSwitch(profile, "TPDX")) return false;
    if (InitDirect2D()) return true;
    // A failed start is released before the caller is told to do without it.
    ReleaseDirect2D();
    return false;
}
