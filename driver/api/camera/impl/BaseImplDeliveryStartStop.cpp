// Start in every delivery mode, the start and stop sequences, stop, pause, flush, snap and trigger.
#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/DeviceEeprom.h"
#include "driver/core/CfgStore.h"
#include "driver/core/CpuPolicy.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/PlBase.h"
#include "driver/device/usb/CUsb.h"
#include "platform/usb/VendorRequests.h"

void HWND_CALLBACK(uint32_t code, void* object);

namespace {

constexpr uint64_t kTriggerFlags = ModelFlag::kTriggerSoftware | ModelFlag::kTriggerExternal;
constexpr uint64_t kNewStopFlags = ModelFlag::kNewCommandSet;
constexpr uint8_t kTriggerSourceSoftware = 5;

}  // namespace

int32_t BaseImpl::Start(ZenvoycamDataCallbackV1 v1, ZenvoycamDataCallbackV2 v2, ZenvoycamDataCallbackV3 v3,
                        void*, ZenvoycamDataCallbackEx ex, ZenvoycamBufferProvider provider,
                        void* dataContext, ZenvoycamEventCallback event, ZenvoycamEventCallbackEx eventEx,
                        void* evContext, void* window, uint32_t message) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "start");
    if (model->isAccessory()) return S_FALSE;
    if (Failed(CheckWrongThread())) return RPC_E_WRONG_THREAD;
    const auto state = LockState();
    if (!state.owns_lock()) return StateBusy();
    if (started) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: already start, unexpected", "start");
        return E_UNEXPECTED;
    }
    if (Failed(device->hrOpen) && device->hrOpen != E_UNEXPECTED) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: hropen = 0x%08x", "start", static_cast<uint32_t>(device->hrOpen));
        return device->hrOpen;
    }
    Clear();
    grabOk = grabRetry = grabErrors = lastSequenceGap = 0;
    lastSequence = -1;
    started = true;
    if (usbDevice) usbDevice->packetCount = 0;
    DeliveryCallbacks& data = delivery.callbacks;
    data.pushEx = ex;
    data.bufferProvider = provider;
    data.pushContext = dataContext;
    data.pushV1 = v1;
    data.pushV2 = v2;
    data.pushV3 = v3;
    params->colour.ClearWhiteBalanceCallbacks();
    if (event || eventEx) {
        eventCallbackEx = eventEx;
        eventContext = evContext;
        eventCallback = event;
        hwnd = nullptr;
        hwndMessage = 0;
    } else if (window) {
        eventContext = this;
        eventCallback = HWND_CALLBACK;
        eventCallbackEx = nullptr;
        hwndMessage = message;
        hwnd = window;
    } else {
        eventCallback = nullptr;
        eventCallbackEx = nullptr;
        eventContext = nullptr;
    }
    if (IsPullMode()) {
        {
            const std::lock_guard<std::mutex> hold(expoCallbackLock);
            expoCallback = nullptr;
            expoContext = nullptr;
        }
        chromeCallback = nullptr;
        chromeContext = nullptr;
    }
    // Without a pipeline there is no rectangle to hide.
    params->exposure.SetRectDisplay(false);
    params->exposure.SetChangedHook([this] { OnExpoChanged(); });
    params->calibration.SetDoneHook(CalibrationControl::kFlat, [this] { OnEvent9(); });
    params->calibration.SetDoneHook(CalibrationControl::kDark, [this] { OnEvent10(); });
    params->calibration.SetDoneHook(CalibrationControl::kPattern, [this] { OnEvent15(); });
    params->SetEventHook([this](uint32_t code, uint32_t, uint64_t) { EvtCallback(code, 0, nullptr); });
    device->evtCallback = [this](uint32_t code, uint32_t, uint64_t) { EvtCallback(code, 0, nullptr); };
    const HRESULT hr = startStep(true);
    if (Failed(hr)) {
        Stop(0);
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: failed, hr = 0x%08x", "start", static_cast<uint32_t>(hr));
    } else {
        if (IsPullMode()) delivery.init_backbuffer(settings->raw, static_cast<uint32_t>(num), backEnd);
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: ok, hr = 0x%08x", "start", static_cast<uint32_t>(hr));
    }
    return hr;
}

HRESULT BaseImpl::startStep(bool startCamera) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: startcamera = %s", "startStep", startCamera ? "1" : "0");
    {
        std::lock_guard<std::mutex> lock(snapMutex);
        snapQueue.clear();
        snapPending = false;
    }
    softTriggerCount = 0;
    lastReadTime = lastFrameTime = 0;
    delivery.pipelineMicros = 0;
    delivery.pipelineFrames = delivery.callbackFrames = delivery.back.backOverflows = 0;
    frontOverflows = pulledImages = 0;
    init_frontbuffer(params->resolution, params->pixelFormat, 0, settings->raw);
    delivery.AllocateConversionBuffer();
    bufferFreed.set();
    frameReady.reset();
    softTriggerEvent.reset();
    Arm(0);
    eventQueueEvent.reset();
    interruptEvent.reset();
    HRESULT hr = S_OK;
    if (startCamera) {
        CpuPolicyEnter(true, model->flag, settings->cpuLatency);
        hr = EnsureOpen();
        if (Failed(hr)) {
            if (LogOn(LOGMASK_ERROR))
                LogPrintf("%s: hropen = 0x%08x", "startStep", static_cast<uint32_t>(hr));
            return hr;
        }
        hr = StartDevice(params->resolution);
        if (Failed(hr)) {
            if (LogOn(LOGMASK_ERROR))
                LogPrintf("%s: startcamera = 0x%08x", "startStep", static_cast<uint32_t>(hr));
        } else {
            device->SetDdrRealtime(device->state[7]);
            params->InitPipeLineStep2();
            const CamRect& roi = device->roi;
            if (roi.left != 0 || roi.top != 0 || roi.right != 0 || roi.bottom != 0) device->bWriteRoi(roi);
            hr = device->bStartStream();
            if (Failed(hr)) {
                if (LogOn(LOGMASK_ERROR))
                    LogPrintf("%s: firstpush = 0x%08x", "startStep", static_cast<uint32_t>(hr));
            } else if (usbDevice && usbDevice->GetStopMode()) {
                if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "bNewStart");
                hr = usbDevice->VenReq(VenRequest{0, usb::kRequestStreamStart, 0, 0}, nullptr, 0, nullptr,
                                       true);
            } else if (usbDevice) {
                hr = usbDevice->bLegacyInit(3);
            }
        }
    }
    if (Succeeded(hr)) StartThreads();
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: hr = 0x%08x", "startStep", static_cast<uint32_t>(hr));
    if (Failed(hr)) return hr;
    if (IsPullMode()) pullCopy.Start();
    pullGuard.Reset();
    return S_OK;
}

void BaseImpl::stopStep() {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: <--", "stopStep");
    stopThread();
    JoinThreads();
    if (IsPullMode()) pullGuard.Close();
    pullCopy.Stop();
    delivery.back.reset_backbuffer(backEnd);
    fini_frontbuffer();
    if (LogOn(LOGMASK_DEBUG)) {
        LogPrintf(
            "%s: evt image = %u, pull image ok = %u, evt still = %u, pull still ok = %u, pipeline = %u, "
            "callback = %u, front(grab) overflow = %u, back(pipeline) overflow = %u",
            "stopStep", imageEvents, pulledImages, stillEvents, pulledStills, delivery.pipelineFrames,
            delivery.callbackFrames, frontOverflows, delivery.back.backOverflows);
        LogPrintf(
            "%s: grab ok = %u, retry = %u, err = %u, sequencegap = %u, directretry = %u, badpacket = %u",
            "stopStep", grabOk, grabRetry, grabErrors, lastSequenceGap, usbDevice ? usbDevice->retryCount : 0,
            usbDevice ? usbDevice->badPacketCount : 0);
    }
    delivery.FreeConversionBuffer();
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: -->", "stopStep");
}

void BaseImpl::Stop(int32_t closing) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: <--", "stop");
    if (Failed(CheckWrongThread())) return;
    const auto state = LockState();
    if (!state.owns_lock()) return;
    if (model->isAccessory() || !started) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: -->", "stop");
        return;
    }
    if (!closing) StopAutofocus();
    stopStep();
    CpuPolicyEnter(false, model->flag, settings->cpuLatency);
    SaveSettings();
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "Fini");
    params->MarkStopped();
    params->processing.Stop();
    if (saveOnStop && settings->tree) {
        DeviceEeprom eeprom(*device);
        settings->dump(&eeprom);
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: StopStream", "stop");
    SendStopRequests();
    if (usbDevice) {
        if (usbDevice->revision >= 256 || (model->flag & kNewStopFlags) != 0) {
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "bNewStop");
            usbDevice->VenReq(VenRequest{0, usb::kRequestStreamStop, 0, 0}, nullptr, 0, nullptr, true);
        } else {
            usbDevice->CloseUSB();
        }
    }
    delivery.FreeBuffers();
    {
        std::lock_guard<std::mutex> lock(snapMutex);
        snapQueue.clear();
        snapPending = false;
    }
    started = false;
    // Callbacks still queued from the caller's thread would arrive after the stop.
    relay.Drop();
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: -->", "stop");
}

void BaseImpl::StopAtExit() {
    const std::unique_lock<std::recursive_mutex> state(stateMutex, std::try_to_lock);
    if (state.owns_lock() && started) Stop(1);
}

int32_t BaseImpl::Pause(int32_t pause) {
    const auto state = LockState();
    if (!state.owns_lock()) return HR_DEVICE_BUSY;
    if (!started) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: unexpected, %d", "Pause", pause);
        return E_UNEXPECTED;
    }
    if ((pause != 0) == paused) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: sfalse, %d", "Pause", pause);
        return S_FALSE;
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "Pause", pause);
    int32_t idle = 0;
    if (!busy.compare_exchange_strong(idle, 1)) return HR_DEVICE_BUSY;
    if (pause) interrupt_grab(true);
    paused = pause != 0;
    lastReadTime = lastFrameTime = 0;
    device->bPause(pause != 0 ? 1 : 0);
    if (pause) interrupt_grab(false);
    busy = 0;
    return S_OK;
}

int32_t BaseImpl::Flush() {
    return static_cast<int32_t>(FlushMode(3));
}

uint32_t BaseImpl::FlushMode(uint32_t mode) {
    const auto state = LockState();
    if (!state.owns_lock()) return static_cast<uint32_t>(HR_DEVICE_BUSY);
    if (!started) return 0;
    if (LogOn(LOGMASK_VERBOSE)) LogPrintf("%s: %d", "Flush", static_cast<int>(mode));
    uint32_t front = 0, back = 0;
    if (IsPullMode()) {
        int32_t idle = 0;
        if (!busy.compare_exchange_strong(idle, 1)) return static_cast<uint32_t>(HR_DEVICE_BUSY);
        interrupt_grab(true);
        interrupt_pipeline(true);
        if (mode & 2) {
            front = ReadyCount();
            DropReady();
        }
        if ((mode & 1) && (model->flag & ModelFlag::kDdr)) {
            if (LogOn(LOGMASK_VERBOSE)) LogPrintf("%s: ddrflush", "Flush");
            device->bFlush();
        }
        while (mode & 2) {
            BackEntryPtr queued = delivery.back.TakeLive();
            if (!queued) break;
            delivery.back.Return(std::move(queued));
            ++back;
        }
        interrupt_pipeline(false);
        interrupt_grab(false);
        busy = 0;
    }
    delivery.back.WakeOne();
    if (LogOn(LOGMASK_VERBOSE)) LogPrintf("%s: front = %u, back = %u", "Flush", front, back);
    return front + back;
}

int32_t BaseImpl::Snap(uint32_t resolution, uint32_t count, int32_t raw, uint32_t context) {
    if (count == 0) return E_INVALIDARG;
    if (!started) return E_UNEXPECTED;
    if (device->TriggerMode() != 0) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: cannot snap in trigger mode", "Snap");
        return E_UNEXPECTED;
    }
    const uint32_t preview = params->resolution;
    if (resolution == 0xFFFFFFFF) resolution = preview;
    if (resolution == 0xEEEEEEEE) resolution = model->stillCount > 0 ? stillResolution : preview;
    if (resolution != preview) {
        if (model->stillCount == 0) return E_NOTIMPL;
        if (resolution >= model->stillCount) return E_INVALIDARG;
    }
    {
        std::lock_guard<std::mutex> lock(snapMutex);
        snapQueue.push_back(
            SnapRequest{context, count, static_cast<uint8_t>(resolution), static_cast<int8_t>(raw)});
        snapPending = true;
    }
    return S_OK;
}

bool BaseImpl::SoftwareTriggerPossible() const {
    const uint8_t mode = device->TriggerMode();
    return mode == 1 || (mode == 2 && device->state[6] == kTriggerSourceSoftware);
}

int32_t BaseImpl::Trigger(uint16_t count) {
    if (LogOn(LOGMASK_VERBOSE)) LogPrintf("%s: %hu", "Trigger", count);
    if ((model->flag & ModelFlag::kTriggerSingle) && count > 1) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: single trigger, num = %hu", "Trigger", count);
        return E_INVALIDARG;
    }
    if (!started) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: unexpected", "Trigger");
        return E_UNEXPECTED;
    }
    if (!SoftwareTriggerPossible()) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: must software trigger", "Trigger");
        return E_UNEXPECTED;
    }
    if (model->flag & kTriggerFlags) {
        const HRESULT hr = device->bTrigger(count);
        if (Failed(hr)) {
            if (LogOn(LOGMASK_DEBUG))
                LogPrintf("%s: failed, hr = 0x%08x", "Trigger", static_cast<uint32_t>(hr));
        } else if (count == 0) {
            Abort();
        }
        return hr;
    }
    FlushMode(3);
    softTriggerCount = count == 0xFFFF ? 0x7FFFFFFF : count;
    softTriggerEvent.set();
    return S_OK;
}
