// Real-time delivery and the device frame memory, the self trigger and the focus motor record.
#include <cstring>

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

namespace {

constexpr size_t kSelfTriggerBytes = 34;

}  // namespace

// Frame memory in real-time mode hands over only the newest frame: with the depth option at 1, or in video
// mode while real time or automatic exposure asks for fresh frames.
HRESULT BaseImpl::SetDdrRealtime() {
    if (!(model->flag & ModelFlag::kDdr)) return E_NOTIMPL;
    const bool aeOn = params->exposure.AutoOn();
    const bool realtime =
        1 == params->ddrDepth ||
        (device->TriggerMode() == 0 && (1 == params->realTime || -1 == params->realTime || aeOn));
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "SetDdrRealtime", realtime ? 1 : 0);
    device->state[7] = realtime ? 1 : 0;
    return device->SetDdrRealtime(device->state[7]);
}

int32_t BaseImpl::put_RealTime(int32_t mode) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "put_RealTime", mode);
    if (mode < -2 || mode > 2) return E_INVALIDARG;
    if (mode == params->realTime) return S_FALSE;
    params->SetRealTime(mode);
    if ((model->flag & ModelFlag::kDdr) && started) return SetDdrRealtime();
    return S_OK;
}

int32_t BaseImpl::get_RealTime(int32_t* mode) {
    if (mode == nullptr) return E_POINTER;
    *mode = params->realTime;
    return S_OK;
}

int32_t BaseImpl::put_SelfTrigger(const void* setting) {
    if (!(model->flag & ModelFlag::kSelfTrigger)) return E_NOTIMPL;
    if (setting == nullptr) return E_POINTER;
    return params->SetSelfTrigger(setting);
}

int32_t BaseImpl::get_SelfTrigger(void* setting) {
    if (!(model->flag & ModelFlag::kSelfTrigger)) return E_NOTIMPL;
    if (setting == nullptr) return E_POINTER;
    std::memcpy(setting, params->selfTrigger, kSelfTriggerBytes);
    return S_OK;
}

// Seven 32-bit values, as the parameter layer reads them.
int32_t BaseImpl::get_FocusMotor(void* motor) {
    if (!(model->flag & ModelFlag::kFocusMotor)) return E_NOTIMPL;
    if (motor == nullptr) return E_POINTER;
    return params->GetFocusMotor(static_cast<int32_t*>(motor));
}
