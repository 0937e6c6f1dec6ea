// LiveAreaSend.h - sending the live measuring areas to the camera, by camera kind and device family.
#pragma once

// The auto-exposure and white-balance rectangles the user drags over the live video go to the camera:
// driver cameras through their camera object, the engine's devices through their family's properties
// (fbs, his, sam), each family with its own size and position rule and its own moment of sending.

#include <cstdint>

#include "capture/LiveVideoGeometry.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/Framehub.h"

// How a network camera's parameters and capture size are reached (the network library's calls).
struct LiveAreaNetCalls {
    int32_t (*getPara)(void* camera, uint32_t para, int32_t* value) = nullptr;
    int32_t (*putPara)(void* camera, uint32_t para, int32_t value) = nullptr;
    int32_t (*getCapSize)(void* camera, int32_t* width, int32_t* height) = nullptr;
};

// The camera the areas go to.
struct LiveAreaCamera {
    int kind = 0;                     // CameraDriver, CameraNetwork or CameraEngine
    ICam* driver = nullptr;           // kind 1
    FramehubHandle engine = nullptr;  // kind 3
    uint32_t family = 0;              // the engine device's family bits (0x1 fbs, 0x2 his, 0x8 sam)
    void* network = nullptr;          // kind 2: the library's camera handle
    uint32_t netFlags = 0;            // kind 2: the device record's flags word
    LiveAreaNetCalls net{};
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

// How a drag handle other than the inside changes an area (0 auto exposure, 1 white balance, 2 ROI
// selection, 3 black balance, 6 focus): driver cameras and the ROI selection resize freely; the other
// cameras keep their minimum size (white balance and auto exposure the family's width, black balance
// 32) and only move their focus area.
enum class LiveAreaResize { Free, Clamped, MoveOnly };
LiveAreaResize LiveAreaResizeOf(const LiveAreaCamera& camera, int area, double* minimumWidth);

// Sends the white-balance area; true when the camera was given it. An engine device gets it only when
// it lies inside the video with its family's minimum size (fbs and his 48 x 32, sam 32 x 32); a network
// camera with its own white-balance area (flag 0x800) only at the release, in its capture size.
bool ApplyWbArea(const LiveAreaCamera& camera, const LiveVideoGeometry& g, const CameraTransform& t,
                 const LiveRect& area, bool atRelease = false);
// A network camera's own white-balance area (flag 0x800) in video pixels, when it lies inside the video;
// otherwise the middle fifth of the video.
LiveRect ReadNetWbArea(const LiveAreaCamera& camera, const LiveVideoGeometry& g);
// Sends the black-balance area through a driver camera's object.
bool ApplyBbArea(const LiveAreaCamera& camera, const LiveVideoGeometry& g, const CameraTransform& t,
                 const LiveRect& area);
// Sends a non-empty focus area through a driver camera's object.
bool ApplyFocusArea(const LiveAreaCamera& camera, const LiveVideoGeometry& g, const CameraTransform& t,
                    const LiveRect& area);
// Sends the auto-exposure area: sam devices by their properties (inside the video, 32 x 32 at least),
// other cameras a non-empty rectangle through the camera object.
bool ApplyAeArea(const LiveAreaCamera& camera, const LiveVideoGeometry& g, const CameraTransform& t,
                 const LiveRect& area);
