// FramehubDeviceName.cpp - whether the device behind a handle keeps a name its user may change.
#include "platform/framehub/FramehubDeviceName.h"

#include "driver/include/zenvoycam.h"
#include "platform/framehub/LiveSession.h"

int framehub_enum_name(FramehubHandle handle) {
    if (!handle || handle->Kind() != 1) return 0;
    auto* camera = static_cast<ICam*>(framehub_get_interface(handle, nullptr));
    if (!camera) return 0;
    char name[256] = {};
    constexpr int32_t kNameNotKept = static_cast<int32_t>(0x80004001u);
    return camera->ReadPtr("name", name, sizeof name) != kNameNotKept ? 1 : 0;
}
