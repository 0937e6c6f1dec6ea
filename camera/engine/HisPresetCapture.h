// HisPresetCapture.h - taking a his device's preset values from the device and putting them back.
#pragma once

#include "camera/engine/HisPresetFile.h"
#include "platform/framehub/Framehub.h"

// The 24 values as the device has them now; a value that cannot be read is kHisNotRead.
HisPreset CaptureHisPreset(FramehubHandle handle);
// Puts every value that was read back into the device, the gain last.
void ApplyHisPreset(FramehubHandle handle, const HisPreset& preset);
// The device's factory settings: each property's default, no negative, the default gain.
void ApplyHisDefaults(FramehubHandle handle);
