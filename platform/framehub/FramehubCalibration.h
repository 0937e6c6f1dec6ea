// FramehubCalibration.h - the engine's dark-field and flat-field calls on a live handle.
#pragma once

// Dark-field correction reaches every source the engine reads itself (network cameras and the
// engine's devices); flat-field correction the his devices from version 10 through these calls and the
// sam devices through their properties 23 (state word, as FieldTable::Status; writing 0 or 1 switches
// the correction, n | 0xFF000000 sets the frames of the next calibration) and 24 (1 starts it).
// Each call answers an HRESULT where it returns int32_t: E_NOTIMPL for a handle without that
// correction, E_INVALIDARG for a refused value or a file that does not fit, E_FAIL for a file that
// cannot be read or written.

#include <cstdint>

#include "platform/framehub/Framehub.h"

// The sam properties of the flat field.
enum SamFlatProperty : int32_t { kSamFlatStatus = 23, kSamFlatOnce = 24 };

// Nonzero when the correction is on / when a field is present.
int framehub_is_dfc(FramehubHandle handle);
int framehub_has_dfc(FramehubHandle handle);
int32_t framehub_dfc_enable(FramehubHandle handle, int on);
// Averages the next `frames` (1..255) frames into the dark field.
int32_t framehub_dfc_once(FramehubHandle handle, int frames);
// The dark field as a bitmap file.
int32_t framehub_dfc_import(FramehubHandle handle, const char16_t* path);
int32_t framehub_dfc_export(FramehubHandle handle, const char16_t* path);

int framehub_is_ffc(FramehubHandle handle);
int framehub_has_ffc(FramehubHandle handle);
int32_t framehub_ffc_enable(FramehubHandle handle, int on);
int32_t framehub_ffc_once(FramehubHandle handle, int frames);
int32_t framehub_ffc_import(FramehubHandle handle, const char16_t* path);
int32_t framehub_ffc_export(FramehubHandle handle, const char16_t* path);
