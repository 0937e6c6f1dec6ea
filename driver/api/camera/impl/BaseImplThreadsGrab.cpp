// The grab thread: raw frames from the device into front buffers, with the frame statistics and the
// no-frame timer.
#include <chrono>

#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/EventCodes.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/core/ThreadName.h"
#include "driver/device/PlBase.h"
#include "driver/device/usb/CUsb.h"

namespace {

constexpr uint64_t kTriggerModelFlags = ModelFlag::kTriggerSoftware | ModelFlag::kTriggerExternal;
constexpr uint32_t kNoFrameAutomatic = 1;

// Milliseconds of the steady clock, never 0 (0 marks "no frame yet").
uint32_t NowMs() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    const uint32_t now = static_cast<uint32_t>(ms);
    return now != 0 ? now : 1;
}

// The sample limit of RAW10, RAW12, RAW14 and RAW11 frames, else 0.
uint16_t RawLimit(uint8_t format) {
    switch (format) {
        case 1:
            return 1024;
        case 2:
            return 4096;
        case 3:
            return 16384;
        case 13:
            return 2048;
        default:
            return 0;
    }
}

}  // namespace

int32_t BaseImpl::PriPreviewFrame(FrontBuffer* entry) {
    if (LogOn(LOGMASK_VERBOSE)) LogPrintf("%s: <--", "PriPreviewFrame");
    const uint32_t t = NowMs();
    int32_t r = params->PrepareFrame(entry, &interruptEvent);
    if (r == -1 || r == -2 || r < -3) {
        ++grabErrors;
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: -->, %d, grab err = %u", "PriPreviewFrame", static_cast<int>(r), grabErrors);
        return r;
    }
    if (r == -3) {
        EvtCallback(EventCode::kNoPacketTimeout, 0, nullptr);
        r = 0;
    } else if (r == 0) {
        lastReadTime = t;
        if (lastFrameTime == 0) {
            lastFrameTime = t;
        } else if (!paused && device->TriggerMode() == 0) {
            const uint32_t timeout = noFrameTimeout == kNoFrameAutomatic
                                         ? params->exposure.AppliedTime() / 500 + 2000
                                         : noFrameTimeout;
            if (timeout != 0 && t - lastFrameTime > timeout) {
                if (LogOn(LOGMASK_ERROR))
                    LogPrintf("%s: no frame timeout, timeout = %u", "PriPreviewFrame", timeout);
                EvtCallback(EventCode::kNoFrameTimeout, 0, nullptr);
            }
        }
    }
    if (r == 0) {
        ++grabRetry;
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: -->, %d, grab retry = %u", "PriPreviewFrame", 0, grabRetry);
        return 0;
    }
    if (r == 1) lastReadTime = lastFrameTime = t;
    const uint16_t limit = optAssertRaw ? RawLimit(entry->pixelFormat) : 0;
    if (limit != 0) {
        const uint32_t width = entry->info.width;
        const uint32_t height = entry->info.height;
        const auto* samples = reinterpret_cast<const uint16_t*>(entry->data);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                if (samples[y * width + x] >= limit) {
                    if (LogOn(LOGMASK_DEBUG))
                        LogPrintf("%s: %hu >= %hu", "AssertRaw", samples[y * width + x], limit);
                    break;
                }
            }
        }
    }
    if (entry->info.flags & FrameFlag::kSequence) {
        const uint32_t sequence = entry->info.sequence;
        if (static_cast<uint32_t>(lastSequence + 1) < sequence)
            lastSequenceGap = sequence - static_cast<uint32_t>(lastSequence) - 1;
        lastSequence = static_cast<int32_t>(sequence);
    }
    ++grabOk;
    if (LogOn(LOGMASK_VERBOSE)) LogPrintf("%s: -->, %d, grab ok = %u", "PriPreviewFrame", r, grabOk);
    return r;
}

void BaseImpl::thread_grab() {
    NameThisThread("zv grab");
    const CallbackRelay::OwnThread mark(this);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %p, <--", "thread_grab", static_cast<void*>(this));
    grabTid = ApplyThreadPriority(params->threadPriority);
    if (usbDevice) usbDevice->ResetPipe();
    for (;;) {
        while (paused) {
            if (!grabGate.Check()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!grabGate.Check()) {
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %p, -->", "thread_grab", static_cast<void*>(this));
            return;
        }
        bool heldTrigger = false;
        if (device->TriggerMode() != 0 && !(model->flag & kTriggerModelFlags)) {
            if (softTriggerCount.fetch_sub(1) - 1 < 0) {
                softTriggerCount.fetch_add(1);
                softTriggerEvent.wait(usb::SyncEvent::kInfinite);
                softTriggerEvent.reset();
                continue;
            }
            heldTrigger = true;
        }
        FrontBuffer* entry = TakeFree();
        if (entry == nullptr) {
            if (heldTrigger) softTriggerCount.fetch_add(1);
            if (!overflowReported) {
                overflowReported = true;
                ++frontOverflows;
                if (LogOn(LOGMASK_DEBUG))
                    LogPrintf("%s: front buffer overflow, %u", "thread_grab", frontOverflows);
            }
            bufferFreed.wait(usb::SyncEvent::kInfinite);
            bufferFreed.reset();
            continue;
        }
        overflowReported = false;
        const int32_t r = PriPreviewFrame(entry);
        if (r < 0) {
            ReleaseFrontFirst(entry);
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "GrabError", static_cast<int>(r));
            grabStatus = r;
            stopThread();
            return;
        }
        if (r == 0) {
            ReleaseFrontFirst(entry);
            if (heldTrigger) softTriggerCount.fetch_add(1);
            continue;
        }
        PushFront(entry, params->realTime != 0 && device->TriggerMode() == 0);
    }
}
