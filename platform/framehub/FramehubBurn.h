// FramehubBurn.h - the watermark, marker and overlay texts of a live video laid into a grabbed frame.
#pragma once

#include <cstdint>

#include "platform/framehub/Framehub.h"

// Lays the handle's watermark, marker and overlay texts into a 24-bit bottom-up DIB of its whole video,
// as the live view shows them. The texts are drawn with the toolkit, so this happens on the user-interface
// thread only; elsewhere the DIB stays as it is.
void framehub_burn_overlays(FramehubHandle handle, uint8_t* dib);
