// One-push white balance (as temperature and tint, or as RGB gains) and black balance: the next frame is
// measured in the balance rectangle and the result reported through the caller's callback.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/PlBase.h"
#include "driver/device/colour/ColourControl.h"

namespace {

void LogBalanceOp(const char* name) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", name);
}

}  // namespace

// Raises the pipeline's one-shot white-balance request.
static int32_t RequestWhiteBalance(PlBase* params, const char* name) {
    LogBalanceOp(name);
    return params->colour.RequestWhiteBalance();
}

int32_t BaseImpl::AwbOnce(ZenvoycamTempTintCallback callback, void* context) {
    if (model->isMono()) return E_NOTIMPL;
    if (!started) return E_UNEXPECTED;
    // The callback reports a temperature and a tint, both positive.
    params->colour.SetTempTintCallback(callback, context);
    LogBalanceOp("AwbOnce");
    if (!settings->tempTint) return E_NOTIMPL;
    return RequestWhiteBalance(params, "PL_AwbOnce");
}

int32_t BaseImpl::AwbInit(ZenvoycamWhiteBalanceCallback callback, void* context) {
    if (model->isMono()) return E_NOTIMPL;
    if (!started) return E_UNEXPECTED;
    params->colour.SetGainsCallback(callback, context);
    LogBalanceOp("AwbInit");
    if (settings->tempTint) return E_NOTIMPL;
    return RequestWhiteBalance(params, "PL_AwbInit");
}

int32_t BaseImpl::AbbOnce(ZenvoycamBlackBalanceCallback callback, void* context) {
    if (!started) return E_UNEXPECTED;
    // The offsets are reported as the signed values the pipeline keeps; none is negative.
    params->colour.SetBlackBalanceCallback(reinterpret_cast<ColourControl::BlackBalanceCallback>(callback),
                                           context);
    LogBalanceOp("AbbOnce");
    LogBalanceOp("PL_AbbOnce");
    return params->colour.RequestBlackBalance();
}
