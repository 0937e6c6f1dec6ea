// Option codes of the image settings: bit depth, frame-rate limit, the automatic-exposure state, fan and
// cooler.
#include <mutex>

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/PixelKinds.h"

namespace {

constexpr uint32_t kLargestFrameRateLimit = 63;

}  // namespace

bool BaseImpl::PutImageOption(uint32_t option, int32_t value, HRESULT& result) {
    switch (option) {
        case ZENVOYCAM_OPTION_BITDEPTH:
            result = PutBitDepthOption(value);
            return true;
        case ZENVOYCAM_OPTION_PIXEL_FORMAT:
            result = PutPixelFormatOption(value);
            return true;
        case ZENVOYCAM_OPTION_FRAMERATE: {
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: framerate = %d", "putOption", value);
            if (static_cast<uint32_t>(value) > kLargestFrameRateLimit) {
                result = E_INVALIDARG;
                return true;
            }
            SetLimit(static_cast<uint32_t>(value));
            result = S_OK;
            return true;
        }
        case ZENVOYCAM_OPTION_AUTOEXP_STABLE:
            result = E_NOTIMPL;
            return true;
        case ZENVOYCAM_OPTION_BINNING:
            result = PutSoftwareBinning(value);
            return true;
        case ZENVOYCAM_OPTION_FAN:
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: fan = %d", "putOption", value);
            result = put_Fan(value);
            return true;
        case ZENVOYCAM_OPTION_TEC:
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: tec = %d", "putOption", value);
            result = put_TEC(value);
            return true;
        case ZENVOYCAM_OPTION_TECTARGET:
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: tectarget = %d", "putOption", value);
            result = put_TECTarget(value);
            return true;
        default:
            return false;
    }
}

bool BaseImpl::GetImageOption(uint32_t option, int32_t* value, HRESULT& result) {
    switch (option) {
        case ZENVOYCAM_OPTION_PIXEL_FORMAT:
            result = value == nullptr ? E_POINTER : S_OK;
            if (value != nullptr) *value = params->pixelFormat;
            return true;
        case ZENVOYCAM_OPTION_BITDEPTH:
            if (model->maxBitDepth <= 8) {
                result = E_NOTIMPL;
            } else if (value == nullptr) {
                result = E_POINTER;
            } else {
                *value = PixelKindBits(params->pixelFormat) > 8 ? 1 : 0;
                result = S_OK;
            }
            return true;
        case ZENVOYCAM_OPTION_FRAMERATE: {
            if (value == nullptr) {
                result = E_POINTER;
                return true;
            }
            std::lock_guard lock(CFrameRate::lock);
            *value = static_cast<int32_t>(rate);
            result = S_OK;
            return true;
        }
        case ZENVOYCAM_OPTION_AUTOEXP_STABLE:
            if (value == nullptr) {
                result = E_POINTER;
                return true;
            }
            *value = params->exposure.AutoStable();
            result = S_OK;
            return true;
        case ZENVOYCAM_OPTION_BINNING:
            if (value != nullptr) *value = device->softBin;
            result = value != nullptr ? S_OK : E_POINTER;
            return true;
        case ZENVOYCAM_OPTION_FAN:
            result = get_Fan(value);
            return true;
        case ZENVOYCAM_OPTION_TEC:
            result = get_TEC(value);
            return true;
        case ZENVOYCAM_OPTION_TECTARGET:
            result = get_TECTarget(value);
            return true;
        default:
            return false;
    }
}

HRESULT BaseImpl::PutSoftwareBinning(int32_t value) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: binning = 0x%08x", "putOption", static_cast<uint32_t>(value));
    const uint32_t factor = static_cast<uint32_t>(value) & 0x0F;
    const uint32_t method = static_cast<uint32_t>(value) & 0xF0;
    if (factor == 0 || factor > 8) return E_INVALIDARG;
    uint8_t byte = 1;
    if (factor > 1) {
        if (method == 0x40 && !settings->raw) return E_NOTIMPL;
        if (method != 0x00 && method != 0x40 && method != 0x80) return E_INVALIDARG;
        byte = static_cast<uint8_t>(factor | method);
    }
    if (byte == device->softBin) return S_FALSE;
    if (started) {
        const HRESULT wrongThread = CheckWrongThread();
        if (Failed(wrongThread)) return wrongThread;
        stopStep();
        device->softBin = byte;
        startStep(true);
    } else {
        device->softBin = byte;
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: binning, ok", "putOption");
    return S_OK;
}
