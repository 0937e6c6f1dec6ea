// Option codes that change the device's pixel format: the bit depth (8-bit or the deepest format) and the
// pixel format itself; a running camera is restarted around the change.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/FrameBytes.h"
#include "driver/device/PixelFormats.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/PixelKinds.h"

namespace {

constexpr uint8_t kFormatGmcy8 = 9;

// Deeper formats in order of preference with the model flag bit that offers each.
struct DeepFormat {
    uint8_t format;
    int flagBit;
};
constexpr DeepFormat kDeepFormats[] = {{4, 15},  {3, 14},  {2, 13}, {12, 53},
                                       {10, 33}, {13, 55}, {1, 12}, {19, 57}};

void LogFormatOption(const char* format, auto... args) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, "putOption", args...);
}

bool HasFlagBit(const ModelInfo* model, int bit) {
    return (model->flag >> bit) & 1;
}

}  // namespace

HRESULT BaseImpl::SwitchPixelFormat(uint8_t format) {
    if (!started) {
        params->SwitchPipeline(format, false);
        return S_OK;
    }
    const HRESULT wrongThread = CheckWrongThread();
    if (Failed(wrongThread)) return wrongThread;
    stopStep();
    params->SwitchPipeline(format, false);
    startStep(true);
    return S_OK;
}

// No device class of this driver excludes formats at any resolution, so every offered format is usable.
HRESULT BaseImpl::PutBitDepthOption(int32_t value) {
    if (model->maxBitDepth <= 8) return E_NOTIMPL;
    LogFormatOption("%s: bitdepth = %d", value);
    int format = -1;
    if (value == 0) {
        if (HasFlagBit(model, 31)) {
            format = kFormatRaw8;
        } else if (HasFlagBit(model, 32)) {
            format = kFormatGmcy8;
        }
    } else {
        for (const DeepFormat& deep : kDeepFormats) {
            if (HasFlagBit(model, deep.flagBit)) {
                format = deep.format;
                break;
            }
        }
    }
    if (format < 0) {
        LogFormatOption("%s: bitdepth, invalidarg, %d", value);
        return E_INVALIDARG;
    }
    if (format == params->pixelFormat) {
        LogFormatOption("%s: bitdepth, sfalse, %d", format);
        return S_FALSE;
    }
    const HRESULT hr = SwitchPixelFormat(static_cast<uint8_t>(format));
    if (hr == S_OK && LogOn(LOGMASK_DEBUG)) LogPrintf("%s: bitdepth, ok", "putOption");
    return hr;
}

HRESULT BaseImpl::PutPixelFormatOption(int32_t value) {
    const auto format = static_cast<uint32_t>(value);
    if (format >= kPixelFormatCount) {
        LogFormatOption("%s: pixel format, out of range, %d", value);
        return E_INVALIDARG;
    }
    LogFormatOption("%s: pixel format = %d", value);
    if (!params->supported[format]) {
        LogFormatOption("%s: pixel format, not support, %d", value);
        return E_NOTIMPL;
    }
    if (format == params->pixelFormat) {
        LogFormatOption("%s: pixel format, sfalse, %d", value);
        return S_FALSE;
    }
    if (1 == params->formatCount) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: pixel format, sfalse", "putOption");
        return S_FALSE;
    }
    const HRESULT hr = SwitchPixelFormat(static_cast<uint8_t>(format));
    if (hr == S_OK && LogOn(LOGMASK_DEBUG)) LogPrintf("%s: pixel format, ok", "putOption");
    return hr;
}

int32_t BaseImpl::put_PixelFormat(int32_t format) {
    if (model->isAccessory()) return E_NOTIMPL;
    return put_Option(ZENVOYCAM_OPTION_PIXEL_FORMAT, format);
}

int32_t BaseImpl::get_PixelFormat(int32_t* format) {
    if (model->isAccessory()) return E_NOTIMPL;
    if (format == nullptr) return E_POINTER;
    return get_Option(ZENVOYCAM_OPTION_PIXEL_FORMAT, format);
}

// Index -1 asks for the number of offered formats, any other the code of the index-th one in code order.
int32_t BaseImpl::get_PixelFormatSupport(int8_t index, int32_t* value) {
    if (value == nullptr) return E_POINTER;
    if (index == -1) {
        *value = params->formatCount;
        return S_OK;
    }
    int seen = 0;
    for (uint8_t code = 0; code < kPixelFormatCount; ++code) {
        if (!params->supported[code]) continue;
        if (seen++ == index) {
            *value = code;
            return S_OK;
        }
    }
    return E_INVALIDARG;
}
