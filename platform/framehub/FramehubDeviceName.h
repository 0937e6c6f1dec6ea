// FramehubDeviceName.h - whether the device behind a handle keeps a name its user may change.
#pragma once

#include "platform/framehub/Framehub.h"

// Non-zero for a driver camera that keeps a user-given name in its own memory (its name record
// answers), so it can be listed and renamed by it; 0 for every other device and a null handle.
int framehub_enum_name(FramehubHandle handle);
