// The internal companion: frame-rate limits of the resolutions, the exposure times kept for video and
// trigger mode, and the pipeline's mode byte.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/CfgStore.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

namespace {

constexpr uint64_t kTriggerCapableFlags = ModelFlag::kTriggerSoftware | ModelFlag::kTriggerExternal;

// The table's rate of resolution `index` (entry 0 past the end), 25 where the table gives none.
int32_t MaxFrameRateOf(const ModelInfo* model, uint32_t index) {
    if (model->resTable == nullptr || model->previewCount == 0) return 25;
    const uint32_t rate = model->resTable[index < model->previewCount ? index : 0].maxFps;
    return rate != 0 ? static_cast<int32_t>(rate) : 25;
}

}  // namespace

int32_t BaseImpl::get_MaxFrameRate() {
    return MaxFrameRateOf(model, params->resolution);
}

int32_t BaseImpl::get_MaxFrameRateN(uint32_t index) {
    return MaxFrameRateOf(model, index);
}

// The setter's own result is not returned: the time is kept either way.
int32_t BaseImpl::put_ModeTime(int32_t trigger, uint32_t time) {
    if (!(model->flag & kTriggerCapableFlags)) return E_NOTIMPL;
    params->exposure.PutModeTime(trigger != 0, time);
    return S_OK;
}

int32_t BaseImpl::get_ModeTime(int32_t trigger, uint32_t* time) {
    if (time == nullptr) return E_POINTER;
    if (!(model->flag & kTriggerCapableFlags)) return E_NOTIMPL;
    *time = params->exposure.ModeTime(trigger != 0);
    return S_OK;
}

int32_t BaseImpl::put_PipelineMode(uint8_t mode) {
    return params->processing.SetMode(mode, !model->isMono());
}

int32_t BaseImpl::get_PipelineMode(uint8_t* mode) {
    if (mode == nullptr) return E_POINTER;
    *mode = params->processing.Mode();
    return S_OK;
}
