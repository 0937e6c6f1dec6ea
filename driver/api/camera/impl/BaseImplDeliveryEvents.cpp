// Events to the caller: the event callbacks, the callback thread's queue, the device's event pipe and the
// notifications of the parameter layer.
#include <array>
#include <chrono>
#include <cstring>
#include <vector>

#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/CallbackRelay.h"
#include "driver/api/camera/CallbackScope.h"
#include "driver/api/camera/EventCodes.h"
#include "driver/api/camera/WindowPost.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/ThreadName.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

void HWND_CALLBACK(uint32_t code, void* object) {
    auto* camera = static_cast<BaseImpl*>(object);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: 0x%x", "HWND_CALLBACK", code);
    PostWindowMessage(camera->hwnd, camera->hwndMessage, code, 0);
}

bool BaseImpl::RelayedFromCaller(std::function<void()> task) {
    if (CallbackRelay::OwnThread::Is(this)) return false;
    relay.Post(std::move(task));
    return true;
}

void BaseImpl::EvtCallback(uint32_t code, uint32_t length, const void* data) {
    if (RelayedFromCaller([this, code,
                           bytes = std::vector<uint8_t>(
                               static_cast<const uint8_t*>(data),
                               static_cast<const uint8_t*>(data) + (data ? length : 0))] {
            EvtCallback(code, static_cast<uint32_t>(bytes.size()), bytes.empty() ? nullptr : bytes.data());
        }))
        return;
    const CallbackScope scope(this);
    if (LogOn(LOGMASK_DEBUG)) {
        if (code == EventCode::kImage)
            LogPrintf("%s: evt = 0x%x(image), cnt = %u", "EvtCallback", code, ++imageEvents);
        else if (code == EventCode::kStillImage)
            LogPrintf("%s: evt = 0x%x(still), cnt = %u", "EvtCallback", code, ++stillEvents);
        else
            LogPrintf("%s: evt = 0x%x, len = %u", "EvtCallback", code, length);
    } else if (code == EventCode::kImage) {
        ++imageEvents;
    } else if (code == EventCode::kStillImage) {
        ++stillEvents;
    }
    if (eventCallbackEx) {
        eventCallbackEx(code, data, length, eventContext);
    } else if (callbackThread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(eventQueueMutex);
            eventQueue.push_back(code);
        }
        eventQueueEvent.set();
    } else if (eventCallback) {
        eventCallback(code, eventContext);
    }
}

void BaseImpl::thread_callback() {
    NameThisThread("zv callback");
    const CallbackRelay::OwnThread mark(this);
    while (deliveryRunning) {
        uint32_t code = 0;
        bool have = false;
        {
            std::lock_guard<std::mutex> lock(eventQueueMutex);
            if (!eventQueue.empty()) {
                code = eventQueue.front();
                eventQueue.pop_front();
                have = true;
            }
        }
        if (!have) {
            eventQueueEvent.wait(usb::SyncEvent::kInfinite);
            eventQueueEvent.reset();
            continue;
        }
        if (eventCallback)
            eventCallback(code, eventContext);
        else if (eventCallbackEx)
            eventCallbackEx(code, nullptr, 0, eventContext);
    }
    std::lock_guard<std::mutex> lock(eventQueueMutex);
    eventQueue.clear();
}

void BaseImpl::thread_event() {
    NameThisThread("zv event");
    const CallbackRelay::OwnThread mark(this);
    uint8_t record[256];
    while (eventRunning) {
        HRESULT hr = EnsureOpen();
        if (Succeeded(hr)) hr = device->bReadPipe(2, record, sizeof record, &interruptEvent);
        if (Failed(hr)) {
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: hr = 0x%08x", "thread_event", static_cast<uint32_t>(hr));
            if (hr == E_INVALIDARG) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        const uint8_t event = record[0];
        if (event == 255) continue;
        if (autofocus && (event == 3 || event == 4)) {
            autofocus->OnEvent(record, static_cast<uint32_t>(hr));
            continue;
        }
        if (model->flag & ModelFlag::kFocusMotor) {
            // Every other record of a camera with a focus motor reports a move.
            const uint16_t position = device->GetFocusPosition();
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: CheckFocusPos, %hu", "thread_event", position);
            if (position != focusPosition) {
                focusPosition = position;
                EvtCallback(EventCode::kFocusPosition, 0, nullptr);
            }
            continue;
        }
        uint32_t value = 0;
        std::memcpy(&value, record + 1, sizeof value);
        switch (event) {
            case 1:
                if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: expo start, %u", "thread_event", value);
                EvtCallback(EventCode::kExpoStart, 0, nullptr);
                break;
            case 2:
                if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: expo stop, %u", "thread_event", value);
                EvtCallback(EventCode::kExpoStop, 0, nullptr);
                break;
            case 3:
                if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: trigger allow", "thread_event");
                EvtCallback(EventCode::kTriggerAllow, 0, nullptr);
                break;
            case 4:
                if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: trigger in", "thread_event");
                EvtCallback(EventCode::kTriggerIn, 0, nullptr);
                break;
            case 238:
                EvtCallback(EventCode::kHeartbeat, 0, nullptr);
                break;
            default:
                if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: 0x%hhx", "thread_event", event);
                break;
        }
    }
}

void BaseImpl::OnExpoChanged() {
    if (RelayedFromCaller([this] { OnExpoChanged(); })) return;
    const CallbackScope scope(this);
    EvtCallback(EventCode::kExposure, 0, nullptr);
    ZenvoycamExpoCallback callback;
    void* context;
    {
        const std::lock_guard<std::mutex> hold(expoCallbackLock);
        callback = expoCallback;
        context = expoContext;
    }
    if (callback) callback(context);
}

void BaseImpl::OnRawEvent(uint32_t a, uint32_t b) {
    if (RelayedFromCaller([this, a, b] { OnRawEvent(a, b); })) return;
    const CallbackScope scope(this);
    params->colour.AnnounceTempTint(static_cast<int32_t>(a), static_cast<int32_t>(b));
}

void BaseImpl::OnWbChanged(const int32_t* gains) {
    if (RelayedFromCaller(
            [this, has = gains != nullptr,
             copy = gains ? std::array<int32_t, 3>{gains[0], gains[1], gains[2]} : std::array<int32_t, 3>{}] {
                OnWbChanged(has ? copy.data() : nullptr);
            }))
        return;
    const CallbackScope scope(this);
    EvtCallback(EventCode::kWbGain, 0, nullptr);
    params->colour.AnnounceGains(gains);
}

void BaseImpl::OnChromeChanged() {
    if (RelayedFromCaller([this] { OnChromeChanged(); })) return;
    const CallbackScope scope(this);
    EvtCallback(EventCode::kChrome, 0, nullptr);
    if (chromeCallback) chromeCallback(chromeContext);
}

void BaseImpl::OnBlackChanged(const int16_t* values) {
    if (RelayedFromCaller(
            [this, has = values != nullptr,
             copy = values ? std::array<int16_t, 3>{values[0], values[1], values[2]}
                           : std::array<int16_t, 3>{}] { OnBlackChanged(has ? copy.data() : nullptr); }))
        return;
    const CallbackScope scope(this);
    EvtCallback(EventCode::kBlack, 0, nullptr);
    params->colour.AnnounceBlackBalance(values);
}

void BaseImpl::OnEvent9() {
    EvtCallback(EventCode::kFfc, 0, nullptr);
}

void BaseImpl::OnEvent10() {
    EvtCallback(EventCode::kDfc, 0, nullptr);
}

void BaseImpl::OnEvent15() {
    EvtCallback(EventCode::kFpnc, 0, nullptr);
}
