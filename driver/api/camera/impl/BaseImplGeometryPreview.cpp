// The preview resolution: chosen by index or by size, and read back.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

// Changes the resolution only with the state lock held and no stream running. The index is checked
// first, so a bad one gives E_INVALIDARG without waiting for the lock.
int32_t BaseImpl::put_eSize(uint32_t index) {
    if (index >= model->previewCount) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: bad, %u", "put_eSize", index);
        return E_INVALIDARG;
    }
    const auto state = LockState();
    // A std::thread stays joinable after its function has returned until it is joined, so a worker
    // that has already finished still blocks the change until a stop has joined it.
    if (!state.owns_lock() || started || grabThread.joinable() || pipelineThread.joinable() ||
        callbackThread.joinable()) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: unexpected", "put_eSize");
        return E_UNEXPECTED;
    }
    // Selecting the current index again must return before the regions are cleared, otherwise the
    // region in force would be lost.
    if (index == params->resolution) return S_OK;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: res = %hhu", "SetRes", static_cast<uint8_t>(index));
    // A region belongs to the resolution it was set in; the one stored for the new resolution comes back.
    device->roiRecord = CamRect{};
    device->roi = CamRect{};
    // RestoreRoi builds its setting keys from params->resolution, so the new index has to be
    // selected before it runs.
    params->SelectResolution(static_cast<uint8_t>(index));
    RestoreRoi();
    return S_OK;
}

int32_t BaseImpl::get_eSize(uint32_t* index) {
    if (index == nullptr) return E_POINTER;
    *index = params->resolution;
    return S_OK;
}

int32_t BaseImpl::put_Size(int32_t width, int32_t height) {
    const uint32_t index = FindResolution(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    // FindResolution reports no match as 0xFFFFFFFF. A negative width or height reaches it as a
    // very large unsigned number.
    if (index == 0xFFFFFFFF) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: bad, %d x %d", "put_Size", width, height);
        return E_INVALIDARG;
    }
    return put_eSize(index);
}

int32_t BaseImpl::get_Size(int32_t* width, int32_t* height) {
    const uint32_t index = params->resolution;
    if (index >= model->previewCount) return E_INVALIDARG;
    // Either pointer may be null when the caller wants one dimension.
    if (width != nullptr) *width = static_cast<int32_t>(model->res[index].width);
    if (height != nullptr) *height = static_cast<int32_t>(model->res[index].height);
    return S_OK;
}
