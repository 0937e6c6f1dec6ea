// Options by code and values by name: a camera's own through its handle, the process-wide ones without.
#include <cstring>

#include "driver/core/HResult.h"
#include "driver/core/Log.h"
#include "driver/core/Options.h"
#include "driver/include/zenvoycam.h"

namespace {

constexpr int32_t kGammaLow = 180;
constexpr int32_t kGammaHigh = 400;
constexpr int32_t kMaxDefectSize = 0x400000;
constexpr int32_t kMaxDefectPixel = 0xFFFFF;
constexpr const char* kTag = "GlobalOpton";

void PutMinTecTarget(int32_t value) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: MinTecTarget = %d", kTag, value);
    optMinTecTarget = value;
}

void PutMaxGamma(int32_t value) {
    if (value < kGammaLow || value > kGammaHigh) {
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: MaxGamma, out of range, %d, [%d, %d]", kTag, value, kGammaLow, kGammaHigh);
        return;
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: MaxGamma = %d", kTag, value);
    optMaxGamma = value;
}

void PutTecFan(int32_t value) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: TecFan = %d", kTag, value);
    optTecFan = value != 0;
}

// Every process-wide write answers E_INVALIDARG, also when it stored the value: callers that meant a
// camera learn that no camera took it.
int32_t GlobalOpton(uint32_t option, int32_t value) {
    switch (option) {
        case ZENVOYCAM_OPTION_MIN_TECTARGET:
            PutMinTecTarget(value);
            break;
        case ZENVOYCAM_OPTION_MAX_TECTARGET:
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: MaxTecTarget = %d", kTag, value);
            optMaxTecTarget = value;
            break;
        case ZENVOYCAM_OPTION_MAX_GAMMA:
            PutMaxGamma(value);
            break;
        case ZENVOYCAM_OPTION_TEC_FAN:
            PutTecFan(value);
            break;
        default:
            break;
    }
    return E_INVALIDARG;
}

int32_t GlobalOptionRead(uint32_t option, int32_t* value) {
    int32_t current = 0;
    switch (option) {
        case ZENVOYCAM_OPTION_MIN_TECTARGET:
            current = optMinTecTarget;
            break;
        case ZENVOYCAM_OPTION_MAX_TECTARGET:
            current = optMaxTecTarget;
            break;
        case ZENVOYCAM_OPTION_MAX_GAMMA:
            current = optMaxGamma;
            break;
        case ZENVOYCAM_OPTION_TEC_FAN:
            current = optTecFan ? 1 : 0;
            break;
        default:
            return E_INVALIDARG;
    }
    if (value == nullptr) return E_POINTER;
    *value = current;
    return E_INVALIDARG;
}

int32_t GlobalWriteByName(const char* name, int32_t value) {
    if (std::strcmp(name, "mintectarget") == 0) {
        PutMinTecTarget(value);
    } else if (std::strcmp(name, "maxgamma") == 0) {
        PutMaxGamma(value);
    } else if (std::strcmp(name, "tecfan") == 0) {
        PutTecFan(value);
    }
    return E_INVALIDARG;
}

int32_t GlobalReadByName(const char* name, int32_t* out) {
    if (std::strcmp(name, "maxdefectsize") == 0) {
        *out = kMaxDefectSize;
    } else if (std::strcmp(name, "maxdefectpixel") == 0) {
        *out = kMaxDefectPixel;
    } else if (std::strcmp(name, "mintectarget") == 0) {
        *out = optMinTecTarget;
    } else if (std::strcmp(name, "maxgamma") == 0) {
        *out = optMaxGamma;
    } else {
        return E_INVALIDARG;
    }
    return S_OK;
}

}  // namespace

int32_t Zenvoycam_put_Option(HZenvoycam h, uint32_t option, int32_t value) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_Option", "%p, 0x%02x, %d", static_cast<const void*>(h), option, value);
    return h != nullptr ? h->put_Option(option, value) : GlobalOpton(option, value);
}

int32_t Zenvoycam_get_Option(HZenvoycam h, uint32_t option, int32_t* value) {
    return h != nullptr ? h->get_Option(option, value) : GlobalOptionRead(option, value);
}

int32_t DllWritePtr(HZenvoycam h, const char* name, int32_t value, void* pointer) {
    if (name == nullptr) return E_POINTER;
    if (h == nullptr) return GlobalWriteByName(name, value);
    if (pointer == nullptr) return E_POINTER;
    return h->WritePtr(name, pointer, static_cast<uint32_t>(value));
}

int32_t DllReadPtr(HZenvoycam h, const char* name, int32_t value, int32_t* out) {
    if (name == nullptr || out == nullptr) return E_POINTER;
    if (h == nullptr) return GlobalReadByName(name, out);
    return h->ReadPtr(name, out, static_cast<uint32_t>(value));
}

int32_t DllIspEnable(HZenvoycam h, int32_t enable) {
    return h != nullptr ? h->put_Option(ZENVOYCAM_OPTION_ISP, enable) : E_INVALIDARG;
}
