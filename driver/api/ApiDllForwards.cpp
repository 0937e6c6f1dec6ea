// Entry points that reach a camera operation under another name, and camera exports that forward to an
// operation of a different name.
#include "driver/api/ArgText.h"
#include "driver/core/HResult.h"
#include "driver/core/Log.h"
#include "driver/include/zenvoycam.h"

namespace {

template <typename F>
const void* Fn(F f) {
    return reinterpret_cast<const void*>(f);
}

}  // namespace

int32_t DllPullImageExt(HZenvoycam h, void* data, int32_t still, int32_t bits, int32_t rowPitch,
                        ZenvoycamFrameInfoV4* info) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("DllPullImageExt", "%p, %p, %d, %d, %d, %p", ArgPtr(h), ArgPtr(data), still, bits, rowPitch,
                ArgPtr(info));
    if (h == nullptr || (data == nullptr && info == nullptr)) return E_INVALIDARG;
    return still != 0 ? h->PullStillImageExt(0, data, bits, rowPitch, info)
                      : h->PullImageExt(0, data, bits, rowPitch, info);
}

int32_t DllPullImagePtr(HZenvoycam h, void* data, int32_t bits, int32_t rowPitch) {
    return h != nullptr ? h->PullImagePtr(data, bits, rowPitch) : E_INVALIDARG;
}

int32_t DllPutImagePtr(HZenvoycam h, const void* data, int32_t bits, int32_t rowPitch) {
    return h != nullptr ? h->PutImagePtr(data, bits, rowPitch) : E_INVALIDARG;
}

int32_t DllPullImageV3(HZenvoycam h, void* data, int32_t still, int32_t bits, int32_t rowPitch,
                       ZenvoycamFrameInfoV3* info) {
    return Zenvoycam_PullImageV3(h, data, still, bits, rowPitch, info);
}

int32_t DllPullImageV4(HZenvoycam h, void* data, int32_t still, int32_t bits, int32_t rowPitch,
                       ZenvoycamFrameInfoV4* info) {
    return Zenvoycam_PullImageV4(h, data, still, bits, rowPitch, info);
}

int32_t DllPullImageWithRowPitchV2(HZenvoycam h, void* data, int32_t bits, int32_t rowPitch,
                                   ZenvoycamFrameInfoV2* info) {
    return Zenvoycam_PullImageWithRowPitchV2(h, data, bits, rowPitch, info);
}

int32_t DllRdEEPROM(HZenvoycam h, uint32_t address, uint8_t* buffer, uint32_t length) {
    return h != nullptr ? h->RdEEPROM(address, buffer, length) : E_INVALIDARG;
}

int32_t DllWrEEPROM(HZenvoycam h, uint32_t address, const uint8_t* buffer, uint32_t length) {
    return h != nullptr ? h->WrEEPROM(address, buffer, length) : E_INVALIDARG;
}

int32_t DllResetDefect(HZenvoycam h) {
    return h != nullptr ? h->reset_Defect() : E_INVALIDARG;
}

int32_t DllRwcFlash(HZenvoycam h, uint32_t action, uint32_t address, uint32_t length, void* data) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("DllRwcFlash", "%p, 0x%08x, 0x%08x, %u, %p", ArgPtr(h), action, address, length,
                ArgPtr(data));
    return h != nullptr ? h->rwc_Flash(action, address, length, data) : E_INVALIDARG;
}

int32_t DllSetHwEvent(HZenvoycam h, uint16_t type, uint8_t on) {
    return h != nullptr ? h->SetHwEvent(type, on) : E_INVALIDARG;
}

int32_t DllStartPullModeWithCallback(HZenvoycam h, ZenvoycamEventCallback callback, void* context) {
    return Zenvoycam_StartPullModeWithCallback(h, callback, context);
}

int32_t DllStartPullModeWithCallbackExt(HZenvoycam h, ZenvoycamEventCallbackEx callback, void* context) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("DllStartPullModeWithCallbackExt", "%p, %p, %p", ArgPtr(h), Fn(callback), ArgPtr(context));
    if (h == nullptr || callback == nullptr) return E_INVALIDARG;
    return h->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, callback, context,
                    nullptr, 0);
}

int32_t DllVenReq(HZenvoycam h, uint16_t guard, uint8_t request, uint8_t direction, uint16_t index,
                  uint16_t value, void* buffer, uint32_t length, uint32_t* transferred) {
    return h != nullptr ? h->VenReq(guard, request, direction, index, value, buffer, length, transferred)
                        : E_INVALIDARG;
}

int32_t Zenvoycam_AwbOnePush(HZenvoycam h, ZenvoycamTempTintCallback callback, void* context) {
    return Zenvoycam_AwbOnce(h, callback, context);
}

int32_t Zenvoycam_put_TempTintInit(HZenvoycam h, ZenvoycamTempTintCallback callback, void* context) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_TempTintInit", "%p, %p, %p", ArgPtr(h), Fn(callback), ArgPtr(context));
    return h != nullptr ? h->AwbOnce(callback, context) : E_INVALIDARG;
}

int32_t Zenvoycam_AbbOnePush(HZenvoycam h, ZenvoycamBlackBalanceCallback callback, void* context) {
    return Zenvoycam_AbbOnce(h, callback, context);
}

int32_t Zenvoycam_FfcOnePush(HZenvoycam h) {
    return Zenvoycam_FfcOnce(h);
}

int32_t Zenvoycam_DfcOnePush(HZenvoycam h) {
    return Zenvoycam_DfcOnce(h);
}

int32_t Zenvoycam_set_Name(HZenvoycam h, const char* name) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_set_Name", "%p, %s", ArgPtr(h), name != nullptr ? name : "");
    return h != nullptr ? h->WritePtr("name", name, 0) : E_INVALIDARG;
}

int32_t Zenvoycam_query_Name(HZenvoycam h, char name[64]) {
    return h != nullptr ? h->ReadPtr("name", name, 0) : E_INVALIDARG;
}

int32_t Zenvoycam_get_ProcessMode(HZenvoycam, int32_t* mode) {
    if (mode != nullptr) *mode = 0;
    return S_OK;
}

int32_t Zenvoycam_put_ProcessMode(HZenvoycam, int32_t) {
    return S_OK;
}
