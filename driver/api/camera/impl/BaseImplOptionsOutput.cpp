// Option codes of raw output, the output format, byte order, linear tone, black level, frame-memory depth,
// precise frame rate, bandwidth and zero offset.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/PixelKinds.h"

namespace {

constexpr uint64_t kDdrDepthFlags = 0x1C;
constexpr uint64_t kNetworkFlags = ModelFlag::kOtherKindsB;
constexpr uint32_t kCapsZeroOffset = 0x400000;
constexpr uint32_t kLastOutputFormat = 5;

void LogOutputOption(const char* format, int32_t value = 0) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, "putOption", value);
}

bool OutputIsDeep(int32_t format) {
    return format == 1 || format == 4 || format == 5;
}

}  // namespace

int32_t BaseImpl::RawOutputMode() const {
    if (!settings->raw) return 0;
    return settings->rawMinus ? -1 : 1;
}

HRESULT BaseImpl::PutRawOption(int32_t value) {
    int32_t mode = value < -1 ? -1 : value > 1 ? 1 : value;
    LogOutputOption("%s: raw = %d", mode);
    if (raw2 && mode > 0) {
        mode = -1;
        LogOutputOption("%s: raw = %d", mode);
    }
    if (mode == RawOutputMode()) return S_FALSE;
    if (!(settings->raw && mode != 0) && started) {
        LogOutputOption("%s: raw, unexpected");
        return E_UNEXPECTED;
    }
    settings->raw = mode != 0;
    settings->rawMinus = mode < 0;
    return S_OK;
}

HRESULT BaseImpl::PutOutputFormatOption(int32_t value) {
    if (value < 0 || static_cast<uint32_t>(value) > kLastOutputFormat) {
        LogOutputOption("%s: rgb, invalidarg, %d", value);
        return E_INVALIDARG;
    }
    const char* name = OutputFormatName(static_cast<uint32_t>(value));
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: rgb = %d(%s)", "putOption", value, name);
    if ((model->maxBitDepth <= 8 && OutputIsDeep(value)) ||
        (!model->isMono() && (value == 3 || value == 4))) {
        LogOutputOption("%s: rgb, notimpl");
        return E_NOTIMPL;
    }
    if (static_cast<uint32_t>(value) == params->rgb) return S_FALSE;
    if (started) {
        LogOutputOption("%s: rgb, unexpected");
        return E_UNEXPECTED;
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d(%s)", "SetRGB", value, name);
    params->SetOutputFormat(static_cast<uint32_t>(value));
    return S_OK;
}

// The value is in the scale of the current pixel format; the parameter layer keeps the sensor's own.
HRESULT BaseImpl::PutBlackLevelOption(uint32_t option, int32_t value) {
    const bool native = option == ZENVOYCAM_OPTION_BLACKLEVEL_SENSOR;
    if (!native && !(model->flag & ModelFlag::kBlackLevel)) {
        LogOutputOption("%s: blacklevel, notimpl");
        return E_NOTIMPL;
    }
    LogOutputOption("%s: blacklevel = %d", value);
    uint32_t level = static_cast<uint32_t>(value);
    if (native) {
        if ((params->model->flag & ModelFlag::kBlackLevel) && level == params->blackLevel) return S_FALSE;
        return params->SetBlackLevel(level);
    }
    uint32_t current = 0;
    if (Succeeded(params->GetBlackLevel(&current)) && current == level) return S_FALSE;
    if (!(params->model->flag & ModelFlag::kBlackLevel)) return E_NOTIMPL;
    const uint32_t deepest = model->maxBitDepth;
    const uint32_t bits = PixelKindBits(params->pixelFormat);
    if (deepest > 8 && bits < deepest) level <<= deepest - bits;
    return params->SetBlackLevel(level);
}

HRESULT BaseImpl::PutByteOrderOption(int32_t value) {
    LogOutputOption("%s: byteorder = %d", value);
    const uint8_t order = value != 0 ? 1 : 0;
    if (order == params->processing.ByteOrder()) return S_FALSE;
    const HRESULT wrongThread = CheckWrongThread();
    if (Failed(wrongThread)) return wrongThread;
    const bool wasStarted = started;
    if (wasStarted) stopStep();
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "SetByteOrder", order);
    params->processing.SetByteOrder(order);
    if (wasStarted) startStep(false);
    LogOutputOption("%s: byteorder, ok");
    return S_OK;
}

HRESULT BaseImpl::PutPreciseOption(int32_t value) {
    if (!(model->flag & ModelFlag::kPrecise)) {
        LogOutputOption("%s: precise framerate, notimpl");
        return E_NOTIMPL;
    }
    const uint32_t minimum = params->GetPreciseMin();
    const uint32_t maximum = params->GetPreciseMax();
    if (value < static_cast<int32_t>(minimum) || value > static_cast<int32_t>(maximum)) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: out of range, %d, [%d, %d]", "putOption", value, minimum, maximum);
        return E_INVALIDARG;
    }
    LogOutputOption("%s: precise framerate = %d", value);
    const uint32_t rate = static_cast<uint32_t>(value);
    if (rate == params->precise) return S_FALSE;
    params->SetPreciseOn(true);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "SetPreciseLoose", rate);
    params->SetPrecise(rate);
    settings->PutPrecise(params->precise, params->pixelFormat, params->resolution);
    return S_OK;
}

HRESULT BaseImpl::PutBandwidthOption(int32_t value) {
    if (!(model->flag & ModelFlag::kPrecise) || (model->flag & kNetworkFlags)) {
        LogOutputOption("%s: bandwidth, notimpl");
        return E_NOTIMPL;
    }
    if (value < 1 || value > 100) {
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: bandwidth, out of range, %d, [%d, %d]", "putOption", value, 1, 100);
        return E_INVALIDARG;
    }
    LogOutputOption("%s: bandwidth = %d", value);
    if (value == params->bandwidth) return S_FALSE;
    params->SetPreciseOn(true);
    return params->SetBandwidthLoose(static_cast<uint32_t>(value));
}

HRESULT BaseImpl::PutZeroOffsetOption(int32_t value) {
    const bool deviceOffset = (device->GetCaps() & kCapsZeroOffset) != 0;
    if (!deviceOffset && model->rawOffset == 0) {
        LogOutputOption("%s: zero offset, notimpl");
        return E_NOTIMPL;
    }
    LogOutputOption("%s: zero offset = %d", value);
    const uint8_t flag = value != 0 ? 1 : 0;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "SetZeroOffset", flag);
    return params->SetZeroOffset(flag, deviceOffset);
}

bool BaseImpl::PutOutputOption(uint32_t option, int32_t value, HRESULT& result) {
    switch (option) {
        case ZENVOYCAM_OPTION_RAW:
            result = PutRawOption(value);
            return true;
        case ZENVOYCAM_OPTION_LINEAR: {
            LogOutputOption("%s: linear = %d", value);
            result = params->processing.SetLinear(value != 0, !model->isMono());
            return true;
        }
        case ZENVOYCAM_OPTION_RGB:
            result = PutOutputFormatOption(value);
            return true;
        case ZENVOYCAM_OPTION_BLACKLEVEL:
        case ZENVOYCAM_OPTION_BLACKLEVEL_SENSOR:
            result = PutBlackLevelOption(option, value);
            return true;
        case ZENVOYCAM_OPTION_DDR_DEPTH:
            if (!(model->flag & kDdrDepthFlags)) {
                LogOutputOption("%s: ddr depth, notimpl");
                result = E_NOTIMPL;
                return true;
            }
            LogOutputOption("%s: ddr depth = %d", value);
            if (value < -1 || value > 1) {
                result = E_INVALIDARG;
            } else {
                result = params->SetDdrDepth(value);
                if (result == S_OK) result = started ? SetDdrRealtime() : S_FALSE;
            }
            return true;
        case ZENVOYCAM_OPTION_BYTEORDER:
            result = PutByteOrderOption(value);
            return true;
        case ZENVOYCAM_OPTION_MAX_PRECISE_FRAMERATE:
        case ZENVOYCAM_OPTION_MIN_PRECISE_FRAMERATE:
            result = E_NOTIMPL;
            return true;
        case ZENVOYCAM_OPTION_PRECISE_FRAMERATE:
            result = PutPreciseOption(value);
            return true;
        case ZENVOYCAM_OPTION_BANDWIDTH:
            result = PutBandwidthOption(value);
            return true;
        case ZENVOYCAM_OPTION_ZERO_OFFSET:
            result = PutZeroOffsetOption(value);
            return true;
        default:
            return false;
    }
}

bool BaseImpl::GetOutputOption(uint32_t option, int32_t* value, HRESULT& result) {
    bool available = true;
    int32_t answer = 0;
    switch (option) {
        case ZENVOYCAM_OPTION_RAW:
            answer = RawOutputMode();
            break;
        case ZENVOYCAM_OPTION_LINEAR:
            answer = params->processing.Linear();
            break;
        case ZENVOYCAM_OPTION_RGB:
            answer = static_cast<int32_t>(params->rgb);
            break;
        case ZENVOYCAM_OPTION_BLACKLEVEL: {
            if (!(model->flag & ModelFlag::kBlackLevel)) {
                result = E_NOTIMPL;
                return true;
            }
            uint32_t level = 0;
            result = params->GetBlackLevel(value == nullptr ? nullptr : &level);
            if (Succeeded(result)) *value = static_cast<int32_t>(level);
            return true;
        }
        case ZENVOYCAM_OPTION_BLACKLEVEL_SENSOR:
            available = (model->flag & ModelFlag::kBlackLevel) != 0;
            answer = static_cast<int32_t>(params->blackLevel);
            break;
        case ZENVOYCAM_OPTION_DDR_DEPTH:
            answer = static_cast<int32_t>(params->ddrDepth);
            break;
        case ZENVOYCAM_OPTION_BYTEORDER:
            answer = params->processing.ByteOrder();
            break;
        case ZENVOYCAM_OPTION_MAX_PRECISE_FRAMERATE:
        case ZENVOYCAM_OPTION_MIN_PRECISE_FRAMERATE:
            if (!(model->flag & ModelFlag::kPrecise)) {
                result = E_NOTIMPL;
                return true;
            }
            if (value == nullptr) {
                result = E_POINTER;
                return true;
            }
            if (!started) {
                result = E_UNEXPECTED;
                return true;
            }
            answer = static_cast<int32_t>(option == ZENVOYCAM_OPTION_MAX_PRECISE_FRAMERATE
                                              ? params->GetPreciseMax()
                                              : params->GetPreciseMin());
            break;
        case ZENVOYCAM_OPTION_PRECISE_FRAMERATE:
            available = (model->flag & ModelFlag::kPrecise) != 0;
            answer = static_cast<int32_t>(params->precise);
            break;
        case ZENVOYCAM_OPTION_BANDWIDTH:
            available = (model->flag & ModelFlag::kPrecise) && !(model->flag & kNetworkFlags);
            answer = params->bandwidth;
            break;
        case ZENVOYCAM_OPTION_ZERO_OFFSET:
            available = (device->GetCaps() & kCapsZeroOffset) != 0 || model->rawOffset != 0;
            answer = params->zeroOffset;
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
