// The still resolution of the still-image companion: its index, chosen by size or by index, and the
// still resolution table (still resolution n is preview resolution n).
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"

// A size that FindResolution knows can still be refused: put_eStillSize checks the index against
// stillCount, so a match at index 2 on a model with two still resolutions gives E_INVALIDARG.
int32_t BaseImpl::put_StillSize(int32_t width, int32_t height) {
    const uint32_t index = FindResolution(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    if (index == 0xFFFFFFFF) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: bad, %d x %d", "put_StillSize", width, height);
        return E_INVALIDARG;
    }
    return put_eStillSize(index);
}

int32_t BaseImpl::get_StillSize(int32_t* width, int32_t* height) {
    return get_StillResolution(stillResolution, width, height);
}

int32_t BaseImpl::put_eStillSize(uint32_t index) {
    // With a stillCount of zero this refuses every index, so stillResolution keeps its value.
    if (index >= model->stillCount) return E_INVALIDARG;
    stillResolution = static_cast<uint8_t>(index);
    return S_OK;
}

int32_t BaseImpl::get_eStillSize(uint32_t* index) {
    // Tested before the pointer, so a model without still resolutions answers E_INVALIDARG even
    // for a null index.
    if (model->stillCount == 0) return E_INVALIDARG;
    if (index == nullptr) return E_POINTER;
    *index = stillResolution;
    return S_OK;
}

int32_t BaseImpl::get_StillResolutionNumber() {
    return static_cast<int32_t>(model->stillCount);
}

int32_t BaseImpl::get_StillResolution(uint32_t index, int32_t* width, int32_t* height) {
    // The sizes are read from the preview table, so the index must lie inside both counts. With
    // three still and two preview resolutions, index 2 is refused.
    if (index >= model->stillCount || index >= model->previewCount) return E_INVALIDARG;
    if (width != nullptr) *width = static_cast<int32_t>(model->res[index].width);
    if (height != nullptr) *height = static_cast<int32_t>(model->res[index].height);
    return S_OK;
}
