// FramehubSizes.h - the frame sizes a live source offers for its video and its stills.
#pragma once

#include <cstdint>

#include "platform/framehub/Framehub.h"

// One offered size (80 bytes, as the lists are handed over): the width at byte 4, the height at byte 8.
struct FramehubCapability {
    int32_t index;
    int32_t width;
    int32_t height;
    uint8_t reserved[68];
};
static_assert(sizeof(FramehubCapability) == 80);

// The video sizes of the source in *list (released with framehub_free_capability); the count, 0 with a
// null list when the source offers none.
int framehub_get_capability(FramehubHandle handle, FramehubCapability** list);
// The sizes of stills of the source's own, the same way.
int framehub_get_still_capability(FramehubHandle handle, FramehubCapability** list);
void framehub_free_capability(FramehubCapability* list);
// Whether the source takes stills of sizes of its own.
bool framehub_has_still(FramehubHandle handle);
// Whether the engine passes a driver camera's RAW frames through the camera's own image processor; the
// engine's grabs take the driver's processed frames, so this is 0.
int framehub_en_isp(FramehubHandle handle);

// The video codec of a network camera or engine device by its code; nonzero when the source took it.
// None of the sources the engine reads now offers a choice of codec, so each refuses.
int framehub_put_codec(FramehubHandle handle, int codec);
