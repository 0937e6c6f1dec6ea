// FramehubOverlays.h - the watermark the engine lays over a live video.
#pragma once

// A watermark over the live video of a handle: a 32-bit bitmap with alpha or a DXF drawing (lines,
// circles and arcs), placed at the video's top-left in video pixels and scaled with the picture.

#include <cstdint>

#include "platform/framehub/Framehub.h"

struct WatermarkSource {
    const char16_t* drawing;  // DXF or DWG file name, or null
    const void* bitmap;       // 40-byte info header and 32-bit pixels, or null
};

// Both pointers null remove the watermark. E_INVALIDARG for a file the engine cannot draw (a DWG, a DXF
// without lines or arcs, a bitmap that is not 32-bit bottom-up).
int32_t framehub_set_water(FramehubHandle handle, const WatermarkSource* source, int videoWidth,
                           int videoHeight, double pixelsPerMetre);
bool framehub_has_water(FramehubHandle handle);
// Lays the watermark over an RGB picture of the handle's video drawn at width x height.
void framehub_blend_water(FramehubHandle handle, unsigned char* rgb, int width, int height);
// Whether the handle shows a watermark the user may move and rotate.
bool framehub_water_can(FramehubHandle handle);
// Moves the watermark by (dx, dy) video pixels and returns the offset from its home at the video's
// top-left, x in the low and y in the high 32 bits; a zero move only reads. 0 without a handle.
int64_t framehub_water_move(FramehubHandle handle, int32_t dx, int32_t dy);
// Turns the watermark about its centre by `delta` thousandths of a degree (clockwise) and returns the
// angle, within (-360000, 360000); a zero delta only reads.
int32_t framehub_water_rotate(FramehubHandle handle, int32_t delta);
// Forgets the handle's watermark, its offset and angle when the handle is released.
void framehub_forget_water(FramehubHandle handle);
