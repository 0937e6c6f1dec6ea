// Option codes of the processing controls: tone-mapping curve, conversion gain, denoise and anti shutter.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

namespace {

constexpr uint32_t kCapsDenoise = 0x20;
constexpr uint32_t kCapsAntiShutterOption = 0x100;
constexpr uint64_t kThreeStepCg = (1ULL << 35) | (1ULL << 56);

HRESULT RefuseProcessingOption(const char* why) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(why, "putOption");
    return E_NOTIMPL;
}

}  // namespace

bool BaseImpl::PutProcessingOption(uint32_t option, int32_t value, HRESULT& result) {
    const auto log = [](const char* format, int32_t v) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, "putOption", v);
    };
    switch (option) {
        case ZENVOYCAM_OPTION_CURVE:
            if (model->curveCaps == 0) {
                result = RefuseProcessingOption("%s: curve, notimpl");
            } else if (static_cast<uint32_t>(value) > 2) {
                log("%s: curve, out of range, %d", value);
                result = E_INVALIDARG;
            } else {
                log("%s: curve = %d", value);
                result = value == params->GetCurve() ? S_FALSE : params->SetCurve(value);
            }
            return true;
        case ZENVOYCAM_OPTION_CG:
            if (!(model->flag & ModelFlag::kCg)) {
                result = RefuseProcessingOption("%s: cg, notimpl");
                return true;
            }
            log("%s: cg = %d", value);
            if (value < 0 || value > ((model->flag & kThreeStepCg) ? 2 : 1)) {
                result = E_INVALIDARG;
            } else {
                result = value == params->GetCG() ? S_FALSE : params->SetCG(static_cast<uint8_t>(value));
            }
            return true;
        case ZENVOYCAM_OPTION_DENOISE:
            if (static_cast<uint32_t>(value) > 100) {
                log("%s: denoise, out of range, %d", value);
                result = E_INVALIDARG;
            } else if (!(device->GetCaps() & kCapsDenoise)) {
                result = RefuseProcessingOption("%s: denoise, notimpl");
            } else {
                log("%s: denoise = %d", value);
                result = value == params->denoise ? S_FALSE : params->SetDenoise(static_cast<uint8_t>(value));
            }
            return true;
        case ZENVOYCAM_OPTION_ANTI_SHUTTER:
            if (!(device->GetCaps() & kCapsAntiShutterOption)) {
                result = RefuseProcessingOption("%s: anti shutter, notimpl");
            } else {
                log("%s: anti shutter = %d", value);
                result = params->SetAntiShutter(static_cast<uint8_t>(value));
            }
            return true;
        default:
            return false;
    }
}

bool BaseImpl::GetProcessingOption(uint32_t option, int32_t* value, HRESULT& result) {
    bool available = true;
    int32_t answer = 0;
    switch (option) {
        case ZENVOYCAM_OPTION_CURVE:
            available = model->curveCaps != 0;
            if (available) answer = params->GetCurve();
            break;
        case ZENVOYCAM_OPTION_CG:
            available = (model->flag & ModelFlag::kCg) != 0;
            if (available) answer = params->GetCG();
            break;
        case ZENVOYCAM_OPTION_DENOISE:
            available = (device->GetCaps() & kCapsDenoise) != 0;
            answer = params->denoise;
            break;
        case ZENVOYCAM_OPTION_ANTI_SHUTTER:
            available = (device->GetCaps() & kCapsAntiShutterOption) != 0;
            if (available) answer = params->processing.AntiShutter();
            break;
        default:
            return false;
    }
    if (!available) {
        result = E_NOTIMPL;
    } else if (value == nullptr) {
        result = E_POINTER;
    } else {
        *value = answer;
        result = S_OK;
    }
    return true;
}
