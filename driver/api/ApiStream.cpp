// The exports around delivery: start in each mode, stop, pause, snap, trigger and the pull forms, and
// the exports whose checks go beyond the handle.
#include <cstring>

#include "driver/api/ArgText.h"
#include "driver/api/camera/CallerThread.h"
#include "driver/api/camera/WindowPost.h"
#include "driver/core/HResult.h"
#include "driver/core/Log.h"
#include "driver/include/zenvoycam.h"

namespace {

// Pull mode needs an event callback; a caller without one gets this.
void NoEvent(uint32_t, void*) {}

// One record of the largest layout, cleared, behind every pull; the caller gets the leading part of its own.
int32_t Pull(HZenvoycam h, uint32_t waitMs, bool still, void* data, int32_t bits, int32_t rowPitch,
             void* info, size_t infoSize) {
    ZenvoycamFrameInfoV4 record{};
    ZenvoycamFrameInfoV4* pass = info != nullptr ? &record : nullptr;
    const int32_t hr = still ? h->PullStillImageExt(waitMs, data, bits, rowPitch, pass)
                             : h->PullImageExt(waitMs, data, bits, rowPitch, pass);
    if (hr >= 0 && info != nullptr) std::memcpy(info, &record, infoSize);
    return hr;
}

// The first-version pulls report only the size.
int32_t PullV1(HZenvoycam h, bool still, void* data, int32_t bits, int32_t rowPitch, int32_t* width,
               int32_t* height) {
    ZenvoycamFrameInfoV4 record{};
    const int32_t hr = still ? h->PullStillImageExt(0, data, bits, rowPitch, &record)
                             : h->PullImageExt(0, data, bits, rowPitch, &record);
    if (hr >= 0) {
        if (width != nullptr) *width = static_cast<int32_t>(record.width);
        if (height != nullptr) *height = static_cast<int32_t>(record.height);
    }
    return hr;
}

int32_t StartWith(HZenvoycam h, ZenvoycamDataCallbackV1 v1, ZenvoycamDataCallbackV2 v2,
                  ZenvoycamDataCallbackV3 v3, void* dataContext, ZenvoycamEventCallback event,
                  void* eventContext, void* window, uint32_t message) {
    return h->Start(v1, v2, v3, nullptr, nullptr, nullptr, dataContext, event, nullptr, eventContext, window,
                    message);
}

}  // namespace

void Zenvoycam_Close(HZenvoycam h) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_Close", "%p", ArgPtr(h));
    if (h != nullptr) h->Close();
}

int32_t Zenvoycam_Stop(HZenvoycam h) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_Stop", "%p", ArgPtr(h));
    if (h == nullptr) return E_INVALIDARG;
    const HRESULT hr = CallerThreadCheck(h);
    if (Failed(hr)) return hr;
    h->Stop(0);
    return S_OK;
}

int32_t Zenvoycam_Pause(HZenvoycam h, int32_t pause) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_Pause", "%p, %d", ArgPtr(h), pause);
    return h != nullptr ? h->Pause(pause != 0 ? 1 : 0) : E_INVALIDARG;
}

int32_t Zenvoycam_Snap(HZenvoycam h, uint32_t index) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_Snap", "%p, %u", ArgPtr(h), index);
    return h != nullptr ? h->Snap(index, 1, 0, 0) : E_INVALIDARG;
}

int32_t Zenvoycam_SnapN(HZenvoycam h, uint32_t index, uint32_t count) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_SnapN", "%p, %u, %u", ArgPtr(h), index, count);
    return h != nullptr ? h->Snap(index, count, 0, 0) : E_INVALIDARG;
}

int32_t Zenvoycam_SnapR(HZenvoycam h, uint32_t index, uint32_t count) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_SnapR", "%p, %u, %u", ArgPtr(h), index, count);
    return h != nullptr ? h->Snap(index, count, 1, 0) : E_INVALIDARG;
}

int32_t Zenvoycam_Trigger(HZenvoycam h, uint16_t count) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_Trigger", "%p, %hu", ArgPtr(h), count);
    return h != nullptr ? h->Trigger(count) : E_INVALIDARG;
}

int32_t Zenvoycam_StartPullModeWithWndMsg(HZenvoycam h, void* window, uint32_t message) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_StartPullModeWithWndMsg", "%p, %p, %u", ArgPtr(h), window, message);
    if (h == nullptr || window == nullptr || message == 0) return E_INVALIDARG;
    return StartWith(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, window, message);
}

int32_t Zenvoycam_StartPullModeWithCallback(HZenvoycam h, ZenvoycamEventCallback callback, void* context) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_StartPullModeWithCallback", "%p, %p, %p", ArgPtr(h),
                reinterpret_cast<const void*>(callback), context);
    if (h == nullptr) return E_INVALIDARG;
    return StartWith(h, nullptr, nullptr, nullptr, nullptr, callback != nullptr ? callback : NoEvent, context,
                     nullptr, 0);
}

int32_t Zenvoycam_StartPushMode(HZenvoycam h, ZenvoycamDataCallbackV1 callback, void* context) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_StartPushMode", "%p, %p, %p", ArgPtr(h), reinterpret_cast<const void*>(callback),
                context);
    if (h == nullptr || callback == nullptr) return E_INVALIDARG;
    return StartWith(h, callback, nullptr, nullptr, context, nullptr, nullptr, nullptr, 0);
}

int32_t Zenvoycam_StartPushModeV2(HZenvoycam h, ZenvoycamDataCallbackV2 callback, void* context) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_StartPushModeV2", "%p, %p, %p", ArgPtr(h), reinterpret_cast<const void*>(callback),
                context);
    if (h == nullptr || callback == nullptr) return E_INVALIDARG;
    return StartWith(h, nullptr, callback, nullptr, context, nullptr, nullptr, nullptr, 0);
}

int32_t Zenvoycam_StartPushModeV3(HZenvoycam h, ZenvoycamDataCallbackV2 callback, void* dataContext,
                                  ZenvoycamEventCallback event, void* eventContext) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_StartPushModeV3", "%p, %p, %p, %p, %p", ArgPtr(h),
                reinterpret_cast<const void*>(callback), dataContext, reinterpret_cast<const void*>(event),
                eventContext);
    if (h == nullptr || callback == nullptr) return E_INVALIDARG;
    return StartWith(h, nullptr, callback, nullptr, dataContext, event, eventContext, nullptr, 0);
}

int32_t Zenvoycam_StartPushModeV4(HZenvoycam h, ZenvoycamDataCallbackV3 callback, void* dataContext,
                                  ZenvoycamEventCallback event, void* eventContext) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_StartPushModeV4", "%p, %p, %p, %p, %p", ArgPtr(h),
                reinterpret_cast<const void*>(callback), dataContext, reinterpret_cast<const void*>(event),
                eventContext);
    if (h == nullptr || callback == nullptr) return E_INVALIDARG;
    return StartWith(h, nullptr, nullptr, callback, dataContext, event, eventContext, nullptr, 0);
}

int32_t Zenvoycam_PullImage(HZenvoycam h, void* data, int32_t bits, int32_t* width, int32_t* height) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_PullImage", "%p, %p, %d, %p, %p", ArgPtr(h), data, bits, ArgPtr(width), ArgPtr(height));
    return h != nullptr ? PullV1(h, false, data, bits, 0, width, height) : E_INVALIDARG;
}

int32_t Zenvoycam_PullStillImage(HZenvoycam h, void* data, int32_t bits, int32_t* width, int32_t* height) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_PullStillImage", "%p, %p, %d, %p, %p", ArgPtr(h), data, bits, ArgPtr(width),
                ArgPtr(height));
    return h != nullptr ? PullV1(h, true, data, bits, 0, width, height) : E_INVALIDARG;
}

int32_t Zenvoycam_PullImageWithRowPitch(HZenvoycam h, void* data, int32_t bits, int32_t rowPitch,
                                        int32_t* width, int32_t* height) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_PullImageWithRowPitch", "%p, %p, %d, %d, %p, %p", ArgPtr(h), data, bits, rowPitch,
                ArgPtr(width), ArgPtr(height));
    return h != nullptr ? PullV1(h, false, data, bits, rowPitch, width, height) : E_INVALIDARG;
}

int32_t Zenvoycam_PullStillImageWithRowPitch(HZenvoycam h, void* data, int32_t bits, int32_t rowPitch,
                                             int32_t* width, int32_t* height) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_PullStillImageWithRowPitch", "%p, %p, %d, %d, %p, %p", ArgPtr(h), data, bits, rowPitch,
                ArgPtr(width), ArgPtr(height));
    return h != nullptr ? PullV1(h, true, data, bits, rowPitch, width, height) : E_INVALIDARG;
}

int32_t Zenvoycam_PullImageV2(HZenvoycam h, void* data, int32_t bits, ZenvoycamFrameInfoV2* info) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_PullImageV2", "%p, %p, %d, %p", ArgPtr(h), data, bits, ArgPtr(info));
    return h != nullptr ? Pull(h, 0, false, data, bits, 0, info, sizeof *info) : E_INVALIDARG;
}

int32_t Zenvoycam_PullStillImageV2(HZenvoycam h, void* data, int32_t bits, ZenvoycamFrameInfoV2* info) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_PullStillImageV2", "%p, %p, %d, %p", ArgPtr(h), data, bits, ArgPtr(info));
    return h != nullptr ? Pull(h, 0, true, data, bits, 0, info, sizeof *info) : E_INVALIDARG;
}

int32_t Zenvoycam_PullImageWithRowPitchV2(HZenvoycam h, void* data, int32_t bits, int32_t rowPitch,
                                          ZenvoycamFrameInfoV2* info) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_PullImageWithRowPitchV2", "%p, %p, %d, %d, %p", ArgPtr(h), data, bits, rowPitch,
                ArgPtr(info));
    return h != nullptr ? Pull(h, 0, false, data, bits, rowPitch, info, sizeof *info) : E_INVALIDARG;
}

int32_t Zenvoycam_PullStillImageWithRowPitchV2(HZenvoycam h, void* data, int32_t bits, int32_t rowPitch,
                                               ZenvoycamFrameInfoV2* info) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_PullStillImageWithRowPitchV2", "%p, %p, %d, %d, %p", ArgPtr(h), data, bits, rowPitch,
                ArgPtr(info));
    return h != nullptr ? Pull(h, 0, true, data, bits, rowPitch, info, sizeof *info) : E_INVALIDARG;
}

int32_t Zenvoycam_PullImageV3(HZenvoycam h, void* data, int32_t still, int32_t bits, int32_t rowPitch,
                              ZenvoycamFrameInfoV3* info) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_PullImageV3", "%p, %p, %d, %d, %d, %p", ArgPtr(h), data, still, bits, rowPitch,
                ArgPtr(info));
    return h != nullptr ? Pull(h, 0, still != 0, data, bits, rowPitch, info, sizeof *info) : E_INVALIDARG;
}

int32_t Zenvoycam_PullImageV4(HZenvoycam h, void* data, int32_t still, int32_t bits, int32_t rowPitch,
                              ZenvoycamFrameInfoV4* info) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_PullImageV4", "%p, %p, %d, %d, %d, %p", ArgPtr(h), data, still, bits, rowPitch,
                ArgPtr(info));
    return h != nullptr ? Pull(h, 0, still != 0, data, bits, rowPitch, info, sizeof *info) : E_INVALIDARG;
}

int32_t Zenvoycam_WaitImageV3(HZenvoycam h, uint32_t waitMs, void* data, int32_t still, int32_t bits,
                              int32_t rowPitch, ZenvoycamFrameInfoV3* info) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_WaitImageV3", "%p, %u, %p, %d, %d, %d, %p", ArgPtr(h), waitMs, data, still, bits,
                rowPitch, ArgPtr(info));
    return h != nullptr ? Pull(h, waitMs, still != 0, data, bits, rowPitch, info, sizeof *info)
                        : E_INVALIDARG;
}

int32_t Zenvoycam_WaitImageV4(HZenvoycam h, uint32_t waitMs, void* data, int32_t still, int32_t bits,
                              int32_t rowPitch, ZenvoycamFrameInfoV4* info) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_WaitImageV4", "%p, %u, %p, %d, %d, %d, %p", ArgPtr(h), waitMs, data, still, bits,
                rowPitch, ArgPtr(info));
    return h != nullptr ? Pull(h, waitMs, still != 0, data, bits, rowPitch, info, sizeof *info)
                        : E_INVALIDARG;
}

int32_t Zenvoycam_TriggerSync(HZenvoycam h, uint32_t waitMs, void* data, int32_t bits, int32_t rowPitch,
                              ZenvoycamFrameInfoV3* info) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_TriggerSync", "%p, %u, %p, %d, %d, %p", ArgPtr(h), waitMs, data, bits, rowPitch,
                ArgPtr(info));
    if (h == nullptr) return E_INVALIDARG;
    ZenvoycamFrameInfoV4 record{};
    const int32_t hr = h->TriggerSync(waitMs, data, bits, rowPitch, info != nullptr ? &record : nullptr);
    if (hr >= 0 && info != nullptr) std::memcpy(info, &record, sizeof *info);
    return hr;
}

int32_t Zenvoycam_TriggerSyncV4(HZenvoycam h, uint32_t waitMs, void* data, int32_t bits, int32_t rowPitch,
                                ZenvoycamFrameInfoV4* info) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_TriggerSyncV4", "%p, %u, %p, %d, %d, %p", ArgPtr(h), waitMs, data, bits, rowPitch,
                ArgPtr(info));
    if (h == nullptr) return E_INVALIDARG;
    ZenvoycamFrameInfoV4 record{};
    const int32_t hr = h->TriggerSync(waitMs, data, bits, rowPitch, info != nullptr ? &record : nullptr);
    if (hr >= 0 && info != nullptr) *info = record;
    return hr;
}

int32_t Zenvoycam_put_AutoExpoEnable(HZenvoycam h, int32_t mode) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_AutoExpoEnable", "%p, %d", ArgPtr(h), mode);
    if (h == nullptr || static_cast<uint32_t>(mode) > 2) return E_INVALIDARG;
    return h->put_AutoExpoEnable(mode);
}

int32_t Zenvoycam_get_RawFormat(HZenvoycam h, uint32_t* fourcc, uint32_t* bits) {
    if (h == nullptr || (fourcc == nullptr && bits == nullptr)) return E_INVALIDARG;
    return h->get_RawFormat(fourcc, bits);
}

int32_t Zenvoycam_put_LEDState(HZenvoycam h, uint16_t led, uint16_t state, uint16_t period) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_LEDState", "%p, %hu, %hu, %hu", ArgPtr(h), led, state, period);
    if (h == nullptr) return E_INVALIDARG;
    if (state == 2 && period < 500) period = 500;
    return h->put_LEDState(led, state, period);
}

int32_t Zenvoycam_rwc_Flash(HZenvoycam h, uint32_t action, uint32_t address, uint32_t length, void* data) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_rwc_Flash", "%p, 0x%08x, 0x%08x, %u, %p", ArgPtr(h), action, address, length, data);
    const uint32_t bank = action >> 24;
    if (h == nullptr || (bank != 0 && bank != 2)) return E_INVALIDARG;
    return h->rwc_Flash(action, address, length, data);
}

int32_t Zenvoycam_put_SelfTrigger(HZenvoycam h, const void* setting) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_put_SelfTrigger", "%p", ArgPtr(h));
    return h != nullptr && setting != nullptr ? h->put_SelfTrigger(setting) : E_INVALIDARG;
}

int32_t Zenvoycam_get_SelfTrigger(HZenvoycam h, void* setting) {
    return h != nullptr && setting != nullptr ? h->get_SelfTrigger(setting) : E_INVALIDARG;
}

int32_t Zenvoycam_AAF(HZenvoycam h, int32_t action, int32_t value, void* out) {
    if ((action & 1) != 0 && LogOn(LOGMASK_DEBUG)) LogArgs("Api_AAF", "%p, %d, %d", ArgPtr(h), action, value);
    return h != nullptr ? h->AAF(action, value, out) : E_INVALIDARG;
}

int32_t Zenvoycam_put_Demosaic(HZenvoycam h, ZenvoycamDemosaicCallback callback, void* context) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_Demosaic", "%p, %p, %p", ArgPtr(h), reinterpret_cast<const void*>(callback),
                context);
    if (h == nullptr) return E_INVALIDARG;
    h->put_Demosaic(callback, context);
    return S_OK;
}

int32_t Zenvoycam_put_Process(HZenvoycam h, ZenvoycamProcessCallback callback, void* context) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_put_Process", "%p, %p, %p", ArgPtr(h), reinterpret_cast<const void*>(callback), context);
    if (h == nullptr) return E_INVALIDARG;
    h->put_Process(callback, context);
    return S_OK;
}

const ZenvoycamModelV2* Zenvoycam_query_Model(HZenvoycam h) {
    return h != nullptr ? h->query_Model() : nullptr;
}

void Zenvoycam_put_PostHook(ZenvoycamPostHook hook) {
    SetPostHook(hook);
}
