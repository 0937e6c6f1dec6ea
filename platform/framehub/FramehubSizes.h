// FramehubSizes.h - the frame sizes a live source offers for its video and its stills.
#pragma once

#include <cstdint>

#include "platform/framehub/Framehub.h"

// One offered size and stream format (80 bytes, as the lists are handed over): the width at byte 4, the
// height at byte 8 and the format's four-character code at byte 16 (0 for uncompressed RGB). A device with
// several formats lists each size once per format.
struct FramehubCapability {
    int32_t index;
    int32_t width;
    int32_t height;
    uint8_t gap[4];
    uint32_t fourcc;
    uint8_t reserved[60];
};
static_assert(sizeof(FramehubCapability) == 80);

// The video sizes of the source in *list (released with framehub_free_capability); the count, 0 with a
// null list when the source offers none.
int framehub_get_capability(FramehubHandle handle, FramehubCapability** list);
// The sizes of stills of the source's own, the same way.
int framehub_get_still_capability(FramehubHandle handle, FramehubCapability** list);
void framehub_free_capability(FramehubCapability* list);
// Non-zero when the handle has a video source to show: an opened camera, stream or file of known size.
int framehub_fsource(FramehubHandle handle);
// Whether the source takes stills of sizes of its own.
bool framehub_has_still(FramehubHandle handle);
// Whether the engine passes a driver camera's RAW frames through the camera's own image processor; the
// engine's grabs take the driver's processed frames, so this is 0.
int framehub_en_isp(FramehubHandle handle);

// The stream format of a network camera (the index into its codec list, its parameter 24) or of an engine
// device (a four-character code it lists); nonzero when the source took it. Other sources refuse.
int framehub_put_codec(FramehubHandle handle, int codec);
// An engine device's current stream format (its four-character code); 0 for every other source.
uint32_t framehub_get_fourcc(FramehubHandle handle);
