// Cooler, fan, heater and light source of the parameter layer: the model's limits, the coupling of fan and
// cooler, and the device told while it is open.
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

namespace {

// Applies cooling, heating and lamp settings in a common order: check the model's capability,
// check the range, remember the value, then tell the device if it is open. S_FALSE means the value
// was kept but not sent. Fan and cooler call each other when the store couples them, and a lock
// serialises the cooler switch with temperature reads.
constexpr int32_t kUnsetTecTarget = -2730;

}  // namespace

HRESULT PlBase::SetFan(uint16_t speed) {
    if (!(model->flag & ModelFlag::kFan)) return E_NOTIMPL;
    if (speed > model->fanMaxSpeed) return E_INVALIDARG;
    fan = speed;
    // `fan` is already 0 here, and SetTec(0) does not call back, so the coupling ends after one
    // step.
    if (store->tecFan && speed == 0) SetTec(0);
    return device->IsOpen() ? device->bSetFan(speed) : S_FALSE;
}

HRESULT PlBase::SetTec(uint32_t on) {
    if (!(model->flag & ModelFlag::kTec) || !(model->flag & ModelFlag::kCooler)) return E_NOTIMPL;
    tec = on;
    // Starts the fan before the cooler. Its result is ignored, so a model without a fan still
    // switches its cooler. The call comes before the lock, as SetFan can itself enter SetTec.
    if (store->tecFan && on != 0 && fan == 0) SetFan(static_cast<uint16_t>(model->fanMaxSpeed));
    // Two cooler switches from different threads never overlap at the device.
    const std::lock_guard hold(coolerLock_);
    return device->IsOpen() ? device->bSetTec(static_cast<uint8_t>(on != 0 ? 1 : 0)) : S_FALSE;
}

HRESULT PlBase::ReadCoolerTemperature(int16_t* temperature) {
    const std::lock_guard hold(coolerLock_);
    return ReadTemperature(temperature);
}

HRESULT PlBase::SetTecVoltageLimit(uint16_t limit) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "bSetTecVoltageMax", limit);
    // The device goes first here, and the limit is remembered only once it has accepted it.
    const HRESULT hr = device->bSetTecVoltageMax(limit);
    if (Failed(hr)) return hr;
    tecVoltageLimit = limit;
    return S_OK;
}

HRESULT PlBase::SetTECTarget(int32_t target) {
    if (!(model->flag & ModelFlag::kTec) || !(model->flag & ModelFlag::kCooler)) return E_NOTIMPL;
    // Each bound is overridden on its own: an option of at least -2730 replaces the model's limit,
    // a lower one leaves it in force.
    const int32_t low = optMinTecTarget >= kUnsetTecTarget ? optMinTecTarget : model->tecTargetMin;
    const int32_t high = optMaxTecTarget >= kUnsetTecTarget ? optMaxTecTarget : model->tecTargetMax;
    if (target < low || target > high) {
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: target = %d, out of range [%hd, %hd]", "SetTECTarget", target,
                      static_cast<int16_t>(low), static_cast<int16_t>(high));
        return E_INVALIDARG;
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "SetTECTarget", target);
    tecTarget = target;
    // The device takes 16 bits, so the bounds in force must lie within that range.
    return device->IsOpen() ? device->bSetTecTarget(static_cast<int16_t>(target)) : S_FALSE;
}

HRESULT PlBase::SetHeat(uint16_t level) {
    if (!(model->flag & ModelFlag::kHeater)) return E_NOTIMPL;
    // Level 0 passes this check, and so does heatMax itself.
    if (level > model->heatMax) {
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: val = %hd, max = %hu", "SetHeat", static_cast<int16_t>(level), model->heatMax);
        return E_INVALIDARG;
    }
    heat = level;
    return device->IsOpen() ? device->bSetHeat(level) : S_FALSE;
}

HRESULT PlBase::SetLightSource(uint16_t level) {
    if (!(model->flag & ModelFlag::kLedLight)) return E_NOTIMPL;
    if (level > model->lightSourceMax) {
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: val = %hu, max = %hu", "SetLightSource", level, model->lightSourceMax);
        return E_INVALIDARG;
    }
    lightSource = level;
    return device->IsOpen() ? device->bSetLightSource(level) : S_FALSE;
}
