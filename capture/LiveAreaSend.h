// LiveAreaSend.h - sending the live measuring areas to the camera, by camera kind and device family.
#pragma once

// The auto-exposure and white-balance rectangles the user drags over the live video go to the camera:
// driver cameras through their camera object, the engine's devices through their family's properties
// (fbs, his, sam), each family with its own size and position rule and its own moment of sending.

#include <cstdint>

#include "capture/LiveVideoGeometry.h"
#include "driver/api/zenvoycam.h"
#include "platform/framehub/Framehub.h"

// The camera the areas go to.
struct LiveAreaCamera {
    int kind = 0;                     // 1 driver camera, 2 network camera, 3 engine device
    ICam* driver = nullptr;           // kind 1
    FramehubHandle engine = nullptr;  // kind 3
    uint32_t family = 0;              // the engine device's family bits (0x1 fbs, 0x2 his, 0x8 sam)
};

enum class LiveAreaFamily { Other, Fbs, His, Sam };
LiveAreaFamily LiveAreaFamilyOf(const LiveAreaCamera& camera);

// The smallest width a resize leaves the auto-exposure and white-balance areas of a camera that is not
// a driver camera: 48 for fbs devices, 32 for the others (the height is always at least 32).
int LiveAreaMinimumWidth(const LiveAreaCamera& camera);
// Whether a drag step sends the area (0 auto exposure, 1 white balance, 3 black balance) before the
// button is released: his devices take their white balance and sam devices their auto-exposure area
// only at the release.
bool LiveAreaSentWhileDragging(const LiveAreaCamera& camera, int area);

// The area (displayed video coordinates) in sensor coordinates with the ROI offset added.
LiveIntRect LiveAreaSensorRect(const LiveVideoGeometry& g, const CameraTransform& t, const LiveRect& area);

// Sends the white-balance area; true when the camera was given it. An engine device gets it only when
// it lies inside the video with its family's minimum size (fbs and his 48 x 32, sam 32 x 32).
bool ApplyWbArea(const LiveAreaCamera& camera, const LiveVideoGeometry& g, const CameraTransform& t,
                 const LiveRect& area);
// Sends the auto-exposure area: sam devices by their properties (inside the video, 32 x 32 at least),
// other cameras a non-empty rectangle through the camera object.
bool ApplyAeArea(const LiveAreaCamera& camera, const LiveVideoGeometry& g, const CameraTransform& t,
                 const LiveRect& area);
