// Sensor modes (low noise, low power, readout, trigger cancel, bin or skip) and the black level of the
// parameter layer. A value reaches the device only while the camera is started; start sends it later.
#include <mutex>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/BlackLevel.h"
#include "driver/device/Cam.h"
#include "driver/device/CapabilityBits.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/PixelKinds.h"

namespace {

// The setters guarded by a capability refuse before they keep anything, so E_NOTIMPL from that
// check leaves the old value in place. Some ask the model's flags and others the device's caps,
// which needs a device object even while the camera is stopped. Once a value is kept, S_FALSE
// generally means that the device was not told. The black level is kept as set and converted to
// the current pixel format whenever it is read or sent.
constexpr uint32_t kCapsLowPower = 0x1000;
constexpr uint32_t kCapsTriggerCancel = 0x1000000;

}  // namespace

uint8_t PlBase::GetLowNoise() {
    if (!HasPipeline()) return model->defLowNoise;
    return WithPipeline([](auto& p) { return (p.settings.flags & PipelineFlag::kLowNoise) ? 1 : 0; });
}

HRESULT PlBase::SetLowNoise(uint8_t on, uint8_t value) {
    if (!(model->flag & ModelFlag::kLowNoise)) return E_NOTIMPL;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "PL_SetLowNoise", on);
    if (HasPipeline()) {
        WithPipeline([on](auto& p) {
            // The flags word is shared by many settings, so this read-modify-write takes
            // settingsLock to avoid losing a bit changed by another holder of the lock.
            std::lock_guard lock(p.settingsLock);
            if (on) {
                p.settings.flags |= PipelineFlag::kLowNoise;
            } else {
                p.settings.flags &= ~PipelineFlag::kLowNoise;
            }
        });
    }
    // Every device class of this library refuses the low-noise command.
    if (started) return E_NOTIMPL;
    return S_FALSE;
}

HRESULT PlBase::SetLowPower(uint8_t on) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "SetLowPower", on);
    if (!device || !(device->GetCaps() & kCapsLowPower)) return E_NOTIMPL;
    lowPower = on;
    // A model with a non-zero lowPowerTime only has the value kept here, even while the camera is
    // started.
    if (!started || model->lowPowerTime) return S_FALSE;
    return device->bSetLowPower(on);
}

HRESULT PlBase::SetReadoutMode(uint8_t mode) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hhu", "SetReadoutMode", mode);
    if (!device || !(device->GetCaps() & kCapsReadoutMode)) return E_NOTIMPL;
    readoutMode = mode;
    return started ? device->SetReadoutMode(mode) : S_FALSE;
}

HRESULT PlBase::SetTriggerCancelMode(uint8_t mode) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hhu", "SetTriggerCancelMode", mode);
    if (!device || !(device->GetCaps() & kCapsTriggerCancel)) return E_NOTIMPL;
    triggerCancelMode = mode;
    return started ? device->bSetTriggerCancel(mode) : S_FALSE;
}

HRESULT PlBase::SetBinSkip(uint32_t mode) {
    // Only zero against non-zero counts as a change. With skip at 1, a mode of 2 returns S_FALSE,
    // and skip stays 1, which is also the value written to the store.
    const bool unchanged = (mode != 0) == (skip != 0);
    if (!unchanged) {
        skip = mode;
        if (resolution != 0 && started && device) device->bSetBinSkip(static_cast<uint8_t>(mode));
    }
    store->PutInt("Skip", static_cast<int32_t>(skip));
    return unchanged ? S_FALSE : S_OK;
}

HRESULT PlBase::SetLowPowerTime(uint32_t time) {
    const HRESULT hr = lowPowerTime == time ? S_FALSE : S_OK;
    lowPowerTime = time;
    return hr;
}

uint32_t PlBase::BlackLevelSeen() const {
    // Computed on each call from the kept level, so a new pixelFormat shows in the next read,
    // while the device learns of it only through another ApplyBlackLevel.
    return BlackLevelInFormat(blackLevel, model->maxBitDepth, PixelKindBits(pixelFormat));
}

HRESULT PlBase::GetBlackLevel(uint32_t* value) {
    if (!(model->flag & ModelFlag::kBlackLevel)) return E_NOTIMPL;
    if (!value) return E_POINTER;
    *value = BlackLevelSeen();
    return S_OK;
}

HRESULT PlBase::SetBlackLevel(uint32_t value) {
    if (!(model->flag & ModelFlag::kBlackLevel)) return E_NOTIMPL;
    if (value > BlackLevelMax(model->flag)) return E_INVALIDARG;
    blackLevel = static_cast<uint16_t>(value);
    return ApplyBlackLevel();
}

HRESULT PlBase::ApplyBlackLevel() {
    if (!started || !device) return S_FALSE;
    return device->bSetBlackLevel(static_cast<uint16_t>(BlackLevelSeen()));
}
