// EngineCallbacks.h - what the main frame hands the capture engine to call back: demosaicing, ROI presets.
#pragma once

#include <cstdint>

class ICam;

// The driver camera of the live frame, whose demosaic choice the demosaic callback follows; null while
// there is none. Called on the interface thread as the camera comes and before it goes: it returns once no
// callback reads the camera it replaces.
void FollowDemosaicCamera(ICam* camera);

// Called by the engine on a camera's processing thread for each raw frame: demosaics it through the image
// library with the method the live camera's demosaic option asks for (edge-aware for its "Edge Aware",
// variable gradients for 8-bit frames of its gradient method, else bilinear).
int DemosaicForEngine(int fourcc, uint32_t width, uint32_t height, void* raw, void* out, uint8_t bitDepth);

// The default ROI presets of the driver camera, as the engine's 16-byte entries in a block from its own
// allocator (the engine frees it); null when no resolution has one.
void* RoiPresetsForEngine(void* camera);
