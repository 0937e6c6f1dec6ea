// Option codes of the trigger mode and of the dropped-frame count that the mode change clears.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

namespace {

constexpr uint8_t kTriggerMixValue = 3;
constexpr uint8_t kTriggerExternalMode = 2;
constexpr uint8_t kTriggerSecondExternal = 4;
constexpr uint32_t kCapsTriggerMix = 0x2;
constexpr uint64_t kTriggerModelBits = ModelFlag::kTriggerSoftware | ModelFlag::kTriggerExternal;
constexpr uint32_t kDroppedWindowMs = 1500;

void LogTriggerOption(const char* format, int32_t value = 0) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, "putOption", value);
}

}  // namespace

HRESULT BaseImpl::PutTriggerOption(int32_t value) {
    LogTriggerOption("%s: trigger = %d", value);
    uint8_t mode = static_cast<uint8_t>(value);
    bool mix = false;
    if (value == kTriggerMixValue) {
        if (model->ioctrol == 0 || !(device->GetCaps() & kCapsTriggerMix)) {
            LogTriggerOption("%s: trigger, mix not support");
            return E_NOTIMPL;
        }
        mode = kTriggerExternalMode;
        mix = true;
    } else if (value == kTriggerSecondExternal) {
        if (!(model->flag & ModelFlag::kSelfTrigger)) return E_INVALIDARG;
    } else if (value < 0 || value > 2) {
        LogTriggerOption("%s: trigger, invalidarg, %d", value);
        return E_INVALIDARG;
    }
    if (model->flag & kTriggerModelBits) {
        if (mode == 1 && !(model->flag & ModelFlag::kTriggerSoftware)) {
            LogTriggerOption("%s: trigger, software not support");
            return E_NOTIMPL;
        }
        if (mode == kTriggerExternalMode && !(model->flag & ModelFlag::kTriggerExternal)) {
            LogTriggerOption("%s: trigger, external not support");
            return E_NOTIMPL;
        }
    } else if (mode == kTriggerExternalMode) {
        LogTriggerOption("%s: trigger, external not support");
        return E_NOTIMPL;
    } else {
        LogTriggerOption("%s: simulated trigger");
    }
    if (mode == device->TriggerMode() && (mode != kTriggerExternalMode || mix == (device->triggerMix != 0))) {
        LogTriggerOption("%s: trigger, sfalse");
        return S_FALSE;
    }
    const HRESULT wrongThread = CheckWrongThread();
    if (Failed(wrongThread)) return wrongThread;
    const uint8_t previous = device->TriggerMode();
    const bool wasStarted = started;
    if (wasStarted) stopStep();
    Clear();
    device->state[5] = mode;
    device->triggerMix = mix ? 1 : 0;
    if (model->flag & kTriggerModelBits) params->exposure.UseModeTime();
    SetDdrRealtime();
    if (wasStarted) {
        device->bSetTriggerMode(previous);
        startStep(false);
    }
    LogTriggerOption("%s: trigger, ok");
    return S_OK;
}

int32_t BaseImpl::FramesDropped() {
    std::lock_guard guard(CFrameRate::lock);
    DropHistoryBefore(MonotonicMs() - kDroppedWindowMs);
    const int64_t dropped = static_cast<int64_t>(offered) - static_cast<int64_t>(accepted);
    return dropped > 0 ? static_cast<int32_t>(dropped) : 0;
}

bool BaseImpl::PutTriggerOptionCode(uint32_t option, int32_t value, HRESULT& result) {
    if (option == ZENVOYCAM_OPTION_TRIGGER) {
        result = PutTriggerOption(value);
        return true;
    }
    if (option == ZENVOYCAM_OPTION_FRAMERATE_DROPPED) {
        result = E_INVALIDARG;
        return true;
    }
    return false;
}

bool BaseImpl::GetTriggerOptionCode(uint32_t option, int32_t* value, HRESULT& result) {
    if (option != ZENVOYCAM_OPTION_TRIGGER && option != ZENVOYCAM_OPTION_FRAMERATE_DROPPED) return false;
    if (value == nullptr) {
        result = E_POINTER;
        return true;
    }
    if (option == ZENVOYCAM_OPTION_TRIGGER) {
        const uint8_t mode = device->TriggerMode();
        *value = mode == kTriggerExternalMode && device->triggerMix ? kTriggerMixValue : mode;
    } else {
        *value = FramesDropped();
    }
    result = S_OK;
    return true;
}
