// Sensor temperature, cooler switch and target, and fan speed.
#include <chrono>

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

namespace {

constexpr int32_t kDefaultTargetMark = -2730;
constexpr int16_t kTemperatureSane = 1000;

void LogCoolingOp(const char* format, auto... args) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, args...);
}

uint32_t MonotonicMillis() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool HasCooler(const ModelInfo* model) {
    return (model->flag & ModelFlag::kTec) != 0;
}

}  // namespace

int32_t BaseImpl::get_Temperature(int16_t* value) {
    if (!(model->flag & ModelFlag::kTemperature)) return E_NOTIMPL;
    if (value == nullptr) return E_POINTER;
    const HRESULT opened = EnsureOpen();
    if (Failed(opened)) return opened;
    int16_t read = 0;
    HRESULT hr = S_FALSE;
    if (HasCooler(model) && (model->flag & ModelFlag::kCooler)) {
        hr = params->ReadCoolerTemperature(&read);
    } else if (device->IsOpen()) {
        hr = device->bGetTemperature(&read);
    }
    const uint32_t now = MonotonicMillis();
    if (hr != S_FALSE && !Failed(hr) && read >= -kTemperatureSane && read <= kTemperatureSane) {
        lastTemperature = read;
        lastTemperatureTime = now;
        *value = read;
        return hr;
    }
    if (lastTemperature >= -kTemperatureSane && lastTemperature <= kTemperatureSane &&
        now - lastTemperatureTime <= 1000) {
        *value = lastTemperature;
        return S_OK;
    }
    return Failed(hr) ? hr : E_FAIL;
}

int32_t BaseImpl::put_Temperature(int16_t value) {
    return put_TECTarget(value);
}

int32_t BaseImpl::get_Fan(int32_t* speed) {
    if (!(model->flag & ModelFlag::kFan)) return E_NOTIMPL;
    if (speed == nullptr) return E_POINTER;
    *speed = params->fan;
    return S_OK;
}

int32_t BaseImpl::put_Fan(int32_t speed) {
    if (!(model->flag & ModelFlag::kFan)) {
        LogCoolingOp("%s: notimpl", "put_Fan");
        return E_NOTIMPL;
    }
    auto value = static_cast<uint16_t>(speed);
    if (value & 0x8000) {
        value = model->defFan;
        LogCoolingOp("%s: default, %hu", "put_Fan", value);
    }
    if (started && value == params->fan) return S_FALSE;
    const HRESULT opened = EnsureOpen();
    if (Failed(opened)) return opened;
    return params->SetFan(value);
}

int32_t BaseImpl::get_FanMaxSpeed() {
    if (!(model->flag & ModelFlag::kFan)) return E_NOTIMPL;
    return static_cast<int32_t>(model->fanMaxSpeed);
}

int32_t BaseImpl::get_TEC(int32_t* state) {
    if (!HasCooler(model)) return E_NOTIMPL;
    if (state == nullptr) return E_POINTER;
    *state = (model->flag & ModelFlag::kCooler) ? static_cast<int32_t>(params->tec) : 0;
    return S_OK;
}

int32_t BaseImpl::put_TEC(int32_t state) {
    if (!HasCooler(model)) {
        LogCoolingOp("%s: notimpl", "put_TEC");
        return E_NOTIMPL;
    }
    const uint32_t on = state != 0 ? 1 : 0;
    if (started && on == params->tec) return S_FALSE;
    const HRESULT opened = EnsureOpen();
    if (Failed(opened)) return opened;
    return params->SetTec(on);
}

int32_t BaseImpl::get_TECTarget(int32_t* target) {
    if (!HasCooler(model)) return E_NOTIMPL;
    if (target == nullptr) return E_POINTER;
    *target = params->tecTarget;
    return S_OK;
}

int32_t BaseImpl::put_TECTarget(int32_t target) {
    if (!HasCooler(model)) {
        LogCoolingOp("%s: notimpl", "put_TECTarget");
        return E_NOTIMPL;
    }
    if (target <= kDefaultTargetMark) {
        target = optDefTecTarget >= kDefaultTargetMark ? optDefTecTarget : model->tecTargetDef;
        LogCoolingOp("%s: default, %d", "put_TECTarget", target);
    }
    if (started && target == params->tecTarget) return S_FALSE;
    const HRESULT opened = EnsureOpen();
    if (Failed(opened)) return opened;
    return params->SetTECTarget(target);
}
