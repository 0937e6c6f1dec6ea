// FramehubSizes - the capability lists of the engine's own devices and the network cameras.
#include "platform/framehub/FramehubSizes.h"

#include <cstdlib>
#include <vector>

#include "platform/framehub/LiveSession.h"

namespace {

int CapabilityList(const std::vector<EngineSize>& sizes, FramehubCapability** list) {
    *list = nullptr;
    if (sizes.empty()) return 0;
    auto* out = static_cast<FramehubCapability*>(std::calloc(sizes.size(), sizeof(FramehubCapability)));
    if (!out) return 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        out[i].index = static_cast<int32_t>(i);
        out[i].width = sizes[i].width;
        out[i].height = sizes[i].height;
    }
    *list = out;
    return static_cast<int>(sizes.size());
}

}  // namespace

int framehub_get_capability(FramehubHandle handle, FramehubCapability** list) {
    if (!list) return 0;
    *list = nullptr;
    if (!handle || handle->Kind() != 3) return 0;
    if (const EngineDevice* device = handle->Engine()) return CapabilityList(device->VideoSizes(), list);
    // A UVC camera offers the size it streams.
    int width = 0, height = 0;
    if (!handle->VideoSize(&width, &height)) return 0;
    return CapabilityList({{width, height}}, list);
}

int framehub_get_still_capability(FramehubHandle handle, FramehubCapability** list) {
    if (!list) return 0;
    *list = nullptr;
    const EngineDevice* device = handle && handle->Kind() == 3 ? handle->Engine() : nullptr;
    return device ? CapabilityList(device->StillSizes(), list) : 0;
}

void framehub_free_capability(FramehubCapability* list) {
    std::free(list);
}

bool framehub_has_still(FramehubHandle handle) {
    const EngineDevice* device = handle && handle->Kind() == 3 ? handle->Engine() : nullptr;
    return device && !device->StillSizes().empty();
}

int framehub_en_isp(FramehubHandle) {
    return 0;
}

int framehub_put_codec(FramehubHandle, int) {
    return 0;
}
