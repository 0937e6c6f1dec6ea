// FramehubSizes - the capability lists of the engine's own devices and the network cameras.
#include "platform/framehub/FramehubSizes.h"

#include <cstdlib>
#include <vector>

#include "platform/framehub/LiveSession.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// One record per size and format, the formats of a size together; without formats, RGB alone.
int CapabilityList(const std::vector<EngineSize>& sizes, FramehubCapability** list,
                   const std::vector<uint32_t>& formats = {0}) {
    *list = nullptr;
    const size_t count = sizes.size() * formats.size();
    // Either list being empty ends here, so the caller gets a null list and nothing to free.
    if (count == 0) return 0;
    // Zeroed memory keeps the gap and reserved bytes of each record defined. It must come from the
    // C allocator because framehub_free_capability releases it with free.
    auto* out = static_cast<FramehubCapability*>(std::calloc(count, sizeof(FramehubCapability)));
    if (!out) return 0;
    for (size_t i = 0; i < count; ++i) {
        // The quotient picks the size and the remainder the format: with three formats, record 4
        // is size 1 in format 1.
        const EngineSize& size = sizes[i / formats.size()];
        out[i].index = static_cast<int32_t>(i);
        out[i].width = size.width;
        out[i].height = size.height;
        out[i].fourcc = formats[i % formats.size()];
    }
    *list = out;
    return static_cast<int>(count);
}

// The network camera's codec parameter: an index into its list of codecs.

}  // namespace

int framehub_get_capability(FramehubHandle handle, FramehubCapability** list) {
    if (!list) return 0;
    *list = nullptr;
    // Only sources of kind 3 have a list; one of them without an engine device is treated as a UVC
    // camera below.
    if (!handle || handle->Kind() != 3) return 0;
    if (const EngineDevice* device = handle->Engine())
        return CapabilityList(device->VideoSizes(), list, device->Codecs());
    // A UVC camera offers the size it streams.
    int width = 0, height = 0;
    if (!handle->VideoSize(&width, &height)) return 0;
    // With the default format list this makes a single record whose format code is 0.
    return CapabilityList({{width, height}}, list);
}

int framehub_get_still_capability(FramehubHandle handle, FramehubCapability** list) {
    if (!list) return 0;
    *list = nullptr;
    const EngineDevice* device = handle && handle->Kind() == 3 ? handle->Engine() : nullptr;
    // Stills are listed without formats, so each size appears once.
    return device ? CapabilityList(device->StillSizes(), list) : 0;
}

void framehub_free_capability(FramehubCapability* list) {
    // Freeing a null list does nothing, so the result of an empty query may be passed too.
    std::free(list);
}

bool framehub_has_still(FramehubHandle handle) {
    const EngineDevice* device = handle && handle->Kind() == 3 ? handle->Engine() : nullptr;
    return device && !device->StillSizes().empty();
}

int framehub_en_isp(FramehubHandle) {
    return 0;
}

int framehub_put_codec(FramehubHandle handle, int codec) {
    if (!handle) return 0;
    // The two kinds report differently: the network camera by a code that is negative on failure,
    // the engine device by a truth value. Both become 1 or 0.
    if (handle->Kind() == 2) return handle->Network().PutPara(kNetParaCodec, codec) >= 0 ? 1 : 0;
    EngineDevice* device = handle->Kind() == 3 ? handle->Engine() : nullptr;
    return device && device->PutCodec(static_cast<uint32_t>(codec)) ? 1 : 0;
}

uint32_t framehub_get_fourcc(FramehubHandle handle) {
    const EngineDevice* device = handle && handle->Kind() == 3 ? handle->Engine() : nullptr;
    return device ? device->Codec() : 0;
}

int framehub_fsource(FramehubHandle handle) {
    int width = 0, height = 0;
    // Only whether a size is known matters; the size itself is dropped.
    return framehub_video_size(handle, &width, &height) ? 1 : 0;
}
