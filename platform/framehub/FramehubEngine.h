// FramehubEngine.h - property calls of the engine's own device families (fbs, his, sam).
#pragma once

// Each family numbers its properties its own way; every call takes the live handle of an opened
// engine device (kind 3) and answers an HRESULT: E_NOTIMPL when the handle is not a device of that
// family, E_INVALIDARG for a property it lacks or a value it refuses.

#include <cstdint>

#include "platform/framehub/Framehub.h"

int32_t framehub_get_fbs(FramehubHandle handle, int32_t property, int32_t* value);
int32_t framehub_put_fbs(FramehubHandle handle, int32_t property, int32_t value);

int32_t framehub_get_his(FramehubHandle handle, int32_t property, int32_t* value);
int32_t framehub_put_his(FramehubHandle handle, int32_t property, int32_t value);
int32_t framehub_range_his(FramehubHandle handle, int32_t property, int32_t* minimum, int32_t* maximum,
                           int32_t* defaultValue);

int32_t framehub_get_sam(FramehubHandle handle, int32_t property, int32_t* value);
int32_t framehub_put_sam(FramehubHandle handle, int32_t property, int32_t value);
int32_t framehub_range_sam(FramehubHandle handle, int32_t property, int32_t* minimum, int32_t* maximum,
                           int32_t* defaultValue);
