// Exposure time and gain, automatic exposure and its limits, light frequency and frame speed.
#include <mutex>

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/PlBase.h"

namespace {

// Puts the public exposure calls in front of params->exposure, which holds the times, gains,
// automatic limits and light frequency. The model table decides what is offered: gain can be set
// just where its minimum lies below its maximum, and speed just where maxSpeed is positive.
// Setters mostly return the result of the exposure object, while several getters copy its state
// directly and accept null for values the caller does not want. Speed is kept in params and also
// saved in the settings.
bool HasSettableGain(const ModelInfo* model) {
    return model->gainMin < model->gainMax;
}

}  // namespace

int32_t BaseImpl::get_ExpoTime(uint32_t* time) {
    if (time == nullptr) return E_POINTER;
    // Without a pipeline the time is not reported at all, and the caller's variable keeps its old
    // content.
    if (!params->HasPipeline()) return E_UNEXPECTED;
    *time = params->exposure.Time();
    return S_OK;
}

int32_t BaseImpl::put_ExpoTime(uint32_t time) {
    return params->exposure.SetTime(time);
}

int32_t BaseImpl::get_RealExpoTime(uint32_t* time) {
    if (time == nullptr) return E_POINTER;
    return params->exposure.GetRealTime(time);
}

int32_t BaseImpl::get_ExpTimeRange(uint32_t* minimum, uint32_t* maximum, uint32_t* defaultTime) {
    const ExpoRange& range = params->exposure.Range();
    if (minimum != nullptr) *minimum = range.min;
    if (maximum != nullptr) *maximum = range.max;
    if (defaultTime != nullptr) *defaultTime = range.def;
    return S_OK;
}

int32_t BaseImpl::get_ExpoAGain(uint16_t* gain) {
    // A model whose gain is fixed, say 100 to 100, reports the call as not implemented instead of
    // returning that constant.
    if (!HasSettableGain(model)) return E_NOTIMPL;
    return params->exposure.GetGain(gain);
}

int32_t BaseImpl::put_ExpoAGain(uint16_t gain) {
    if (!HasSettableGain(model)) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: notimpl", "put_ExpoAGain");
        return E_NOTIMPL;
    }
    return params->exposure.SetGain(gain);
}

// Not guarded by HasSettableGain, so a fixed-gain model still reports its limits; equal minimum
// and maximum tell the caller there is nothing to adjust.
int32_t BaseImpl::get_ExpoAGainRange(uint16_t* minimum, uint16_t* maximum, uint16_t* defaultGain) {
    if (minimum != nullptr) *minimum = model->gainMin;
    if (maximum != nullptr) *maximum = model->gainMax;
    if (defaultGain != nullptr) *defaultGain = model->gainDef;
    return S_OK;
}

int32_t BaseImpl::get_AutoExpoEnable(int32_t* mode) {
    return params->exposure.GetAutoEnable(mode);
}

int32_t BaseImpl::put_AutoExpoEnable(int32_t mode) {
    const HRESULT hr = params->exposure.SetAutoEnable(mode);
    // Runs after the mode change and even when that failed, but not when a DDR depth other than 0
    // is set. The caller still gets the result of the mode change.
    if (0 == params->ddrDepth) SetDdrRealtime();
    return hr;
}

int32_t BaseImpl::get_AutoExpoTarget(uint16_t* target) {
    return params->exposure.GetAutoTarget(target);
}

int32_t BaseImpl::put_AutoExpoTarget(uint16_t target) {
    // The target is kept in eight bits, so the high byte is dropped: 376 arrives as 120.
    return params->exposure.SetAutoTarget(static_cast<uint8_t>(target & 0xFF));
}

// The maximum comes before the minimum here, the reverse of get_ExpTimeRange. All four are 32-bit
// or 16-bit integers, so a swapped pair compiles without complaint.
int32_t BaseImpl::put_AutoExpoRange(uint32_t maxTime, uint32_t minTime, uint16_t maxGain, uint16_t minGain) {
    return params->exposure.SetAutoRange(maxTime, minTime, maxGain, minGain);
}

int32_t BaseImpl::get_AutoExpoRange(uint32_t* maxTime, uint32_t* minTime, uint16_t* maxGain,
                                    uint16_t* minGain) {
    const AutoExposureLimits& ae = params->exposure.Limits();
    if (maxTime != nullptr) *maxTime = ae.maxTime;
    if (minTime != nullptr) *minTime = ae.minTime;
    if (HasSettableGain(model)) {
        if (maxGain != nullptr) *maxGain = ae.maxGain;
        if (minGain != nullptr) *minGain = ae.minGain;
    }
    return E_UNEXPECTED;
}

int32_t BaseImpl::put_MaxAutoExpoTimeAGain(uint32_t time, uint16_t gain) {
    return params->exposure.SetAutoMax(time, gain);
}

int32_t BaseImpl::get_MaxAutoExpoTimeAGain(uint32_t* time, uint16_t* gain) {
    if (time != nullptr) *time = params->exposure.Limits().maxTime;
    // On a fixed-gain model the gain is left unwritten although the call succeeds, so the caller
    // should initialise it first.
    if (gain != nullptr && HasSettableGain(model)) *gain = params->exposure.Limits().maxGain;
    return S_OK;
}

int32_t BaseImpl::put_MinAutoExpoTimeAGain(uint32_t time, uint16_t gain) {
    return params->exposure.SetAutoMin(time, gain);
}

int32_t BaseImpl::get_MinAutoExpoTimeAGain(uint32_t* time, uint16_t* gain) {
    if (time != nullptr) *time = params->exposure.Limits().minTime;
    // Follows the same rule as the maximum: success does not mean that the gain was filled in.
    if (gain != nullptr && HasSettableGain(model)) *gain = params->exposure.Limits().minGain;
    return S_OK;
}

int32_t BaseImpl::put_AERectDisplay(int32_t flag) {
    return params->exposure.SetRectDisplay(flag != 0);
}

int32_t BaseImpl::get_AERectDisplay(int32_t* flag) {
    return params->exposure.GetRectDisplay(flag);
}

int32_t BaseImpl::put_ExpoCallback(ZenvoycamExpoCallback callback, void* context) {
    // Callback and context change under one lock, so code that reads them under the same lock
    // never pairs a new callback with an old context.
    const std::lock_guard<std::mutex> hold(expoCallbackLock);
    expoCallback = callback;
    expoContext = context;
    return S_OK;
}

int32_t BaseImpl::put_HZ(int32_t code) {
    const auto value = static_cast<uint8_t>(code);
    // One upper bound is enough for -1 too, since the cast has made it 255. The values 0, 1 and 2
    // pass.
    if (value >= 3) return E_INVALIDARG;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "PL_SetLightFrquency", static_cast<uint32_t>(value));
    return params->exposure.SetLightFrequency(value);
}

int32_t BaseImpl::get_HZ(int32_t* code) {
    if (code == nullptr) return E_POINTER;
    *code = params->exposure.LightFrequency();
    return S_OK;
}

int32_t BaseImpl::put_Speed(uint16_t level) {
    // Compared as a signed number, so zero or a value with the top bit set means the model has no
    // speed levels.
    const auto maxSpeed = static_cast<int32_t>(model->maxSpeed);
    if (maxSpeed <= 0) return E_NOTIMPL;
    if (level > maxSpeed) {
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: %hu, out of range, force to %hu", "put_Speed", level,
                      static_cast<uint16_t>(maxSpeed));
        // Too high a level is lowered, not refused: with a maximum of 4, a request for 9 sets 4
        // and can still return S_OK. Callers can read the level in effect with get_Speed.
        level = static_cast<uint16_t>(maxSpeed);
    }
    // Saved after the clamp, so the settings never receive a level above the maximum, but before
    // SetSpeed, so the level stays stored even if applying it fails.
    settings->PutUShort("FrameRate", level);
    const HRESULT hr = params->SetSpeed(level, false);
    if (Failed(hr)) return hr;
    // Reached just when the new level was accepted; after a failure the precise setting keeps its
    // state.
    params->SetPreciseOn(false);
    return S_OK;
}

int32_t BaseImpl::get_Speed(uint16_t* level) {
    // The same condition makes put_Speed return E_NOTIMPL, so callers must not expect one code
    // from both.
    if (static_cast<int32_t>(model->maxSpeed) <= 0) return E_UNEXPECTED;
    if (level == nullptr) return E_POINTER;
    *level = params->speed;
    return S_OK;
}

int32_t BaseImpl::get_MaxSpeed() {
    // Returns the level itself, not a status code.
    return static_cast<int32_t>(model->maxSpeed);
}
