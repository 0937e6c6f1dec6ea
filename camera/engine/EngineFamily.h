// EngineFamily.h - the family bits a live frame learns from an opened engine device or a driver camera.
#pragma once

// The family bits (0x1 fbs, 0x2 his with 0x4 / 0x10 / 0x20 by version, 0x8 sam, focus bits 0x40,
// 0x80, 0x200) of an engine device, from the family its source names and the his version.

#include <cstdint>

#include "camera/CameraState.h"
#include "platform/framehub/Framehub.h"

struct EngineFamilyProbe {
    uint32_t flags = 0;
    int hisVersion = 0;  // his property 20; 0 when not his or unread
    int zoneColumns = 0, zoneRows = 0;
    int zoneIndex = -1;  // the device's auto-focus zone when it has a zone grid
};

// sourceFamily: 1 fbs, 2 his, 3 sam; anything else gives no bits.
EngineFamilyProbe ProbeEngineFamily(FramehubHandle handle, int sourceFamily);

// The family bits of a driver camera: the lens bit 0x200 when its model has a lens mount.
uint32_t DriverCameraFamily(uint64_t modelFlags);

// Whether a plain UVC device's video amplifier offers an automatic or manual white balance.
bool EngineUvcWhiteBalance(FramehubHandle handle);
// The switches an engine device's property ranges give: bandwidth (his from version 10, property 50)
// and light source (his property 51, sam property 39).
void ProbeEngineRanges(FramehubHandle handle, uint32_t family, CameraPaneCaps& caps);
