// The pull calls: the next live frame or still copied into the caller's buffer at the bit depth and row
// pitch asked for, and the synchronous software trigger.
#include <cstring>

#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/DeliveryHeader.h"
#include "driver/api/camera/PullCopy.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/device/Cam.h"
#include "driver/device/PixelFormats.h"
#include "driver/device/PlBase.h"

namespace {

// What a pull copies out of a taken entry, its rows shared with the copy threads when they are free.
HRESULT CopyEntry(const BackEntry& entry, bool rawOutput, uint32_t kind, void* data, int32_t bits,
                  int32_t rowPitch, ZenvoycamFrameInfoV4* info, PullCopyThreads& helpers) {
    const bool raw = rawOutput || entry.raw;
    const uint8_t* source = raw && entry.front != nullptr ? entry.front->data : entry.data;
    if (info != nullptr) std::memcpy(info, &entry.info, sizeof *info);
    const uint32_t width = entry.info.width;
    const uint32_t height = entry.info.height;
    const uint32_t pixelBytes = raw ? PixelFormatBytes(entry.format) : OutputKindBits(kind) / 8;
    std::unique_lock<std::mutex> hold;
    const zv::RowSplit split = helpers.Split(size_t{width} * height * pixelBytes, hold);
    if (raw) return CopyRaw(source, width * PixelFormatBytes(entry.format), height, data, rowPitch, split);
    return CopyProcessed(source, width, height, kind, data, bits, rowPitch, split);
}

}  // namespace

int32_t BaseImpl::PulledIntoTarget(const PullTarget& target, ZenvoycamFrameInfoV4* info) {
    if (info != nullptr) std::memcpy(info, &target.info, sizeof *info);
    ++pulledImages;
    if (LogOn(LOGMASK_VERBOSE))
        LogPrintf("%s: hr = 0x%08x, ok = %u", "pull_image", static_cast<uint32_t>(S_OK), pulledImages);
    return S_OK;
}

int32_t BaseImpl::PullOnce(bool still, void* data, int32_t bits, int32_t rowPitch, ZenvoycamFrameInfoV4* info,
                           bool report, PullTarget* target) {
    const char* tag = still ? "pull_stillimage" : "pull_image";
    if (!(deliveryRunning && eventRunning)) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: unexpected", tag);
        return E_UNEXPECTED;
    }
    BackBuffers& back = delivery.back;
    if (data == nullptr) {
        FrameInfo peeked{};
        if (still ? back.PeekStill(&peeked) : back.PeekLive(&peeked)) {
            if (info != nullptr) std::memcpy(info, &peeked, sizeof *info);
            return S_OK;
        }
        if (report && LogOn(LOGMASK_DEBUG)) LogPrintf("%s: pending", tag);
        return E_PENDING;
    }
    if (!pullGuard.Enter()) return E_UNEXPECTED;
    const bool rawOutput = settings->raw;
    const uint32_t kind = params->rgb;
    HRESULT hr = S_OK;
    if (!still && !rawOutput) hr = CheckBits(kind, bits);
    BackEntryPtr entry;
    LiveTake taken = LiveTake::kEntry;
    // Once offered, the target is only taken back through the queue's own steps, whatever the options do.
    if (Succeeded(hr) && target != nullptr && (target->data != nullptr || !rawOutput)) {
        // Set once, before the target is first offered: the pipeline may read it from then on.
        if (target->data == nullptr) *target = PullTarget{static_cast<uint8_t*>(data), kind, bits, rowPitch};
        taken = back.TakeLiveOrOffer(*target, entry);
    } else if (Succeeded(hr)) {
        entry = still ? back.TakeStill() : back.TakeLive();
    }
    if (taken == LiveTake::kFilled) {
        pullGuard.Leave();
        return PulledIntoTarget(*target, info);
    }
    if (Succeeded(hr) && (!entry || (entry->data == nullptr && entry->front == nullptr) ||
                          entry->info.width == 0 || entry->info.height == 0))
        hr = E_PENDING;
    if (Succeeded(hr) && still && !rawOutput && !entry->raw) hr = CheckBits(kind, bits);
    if (Succeeded(hr)) {
        hr = CopyEntry(*entry, rawOutput, kind, data, bits, rowPitch, info, pullCopy);
    }
    if (entry) {
        if (still)
            ++pulledStills;
        else
            ++pulledImages;
        back.Return(std::move(entry));
    }
    pullGuard.Leave();
    if (Succeeded(hr)) {
        if (LogOn(LOGMASK_VERBOSE))
            LogPrintf("%s: hr = 0x%08x, ok = %u", tag, static_cast<uint32_t>(hr),
                      still ? pulledStills : pulledImages);
        return hr;
    }
    if ((report || hr != E_PENDING) && LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: failed, 0x%08x", tag, static_cast<uint32_t>(hr));
    return hr;
}

int32_t BaseImpl::PullImageExt(uint32_t waitMs, void* data, int32_t bits, int32_t rowPitch,
                               ZenvoycamFrameInfoV4* info) {
    // A pull that waits offers its buffer, so the next live frame can be made in it instead of copied.
    PullTarget target;
    PullTarget* offered = waitMs != 0 && data != nullptr ? &target : nullptr;
    BackBuffers& back = delivery.back;
    if (offered != nullptr) back.PullBegins();
    const HRESULT hr = PullWithWait(
        [&](bool report) { return PullOnce(false, data, bits, rowPitch, info, report, offered); }, waitMs,
        "pull_image", back.arrivals,
        [&] { return back.WithdrawTarget(target) ? PulledIntoTarget(target, info) : E_PENDING; });
    // A pull ended by an error (the stream stopping) waits until a frame being made in its buffer is
    // finished; that frame is dropped, as a queued one would be.
    back.WithdrawTarget(target);
    if (offered != nullptr) back.PullEnds();
    return hr;
}

int32_t BaseImpl::PullStillImageExt(uint32_t waitMs, void* data, int32_t bits, int32_t rowPitch,
                                    ZenvoycamFrameInfoV4* info) {
    return PullWithWait([&](bool report) { return PullOnce(true, data, bits, rowPitch, info, report); },
                        waitMs, "pull_stillimage", delivery.back.arrivals);
}

int32_t BaseImpl::TriggerSync(uint32_t waitMs, void* data, int32_t bits, int32_t rowPitch,
                              ZenvoycamFrameInfoV4* info) {
    if (LogOn(LOGMASK_VERBOSE))
        LogPrintf("%s: waitms = %u, bits = %d, rowpitch = %d", "TriggerSync", waitMs, bits, rowPitch);
    if (data == nullptr) return E_POINTER;
    if (!started || !(deliveryRunning && eventRunning)) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: unexpected", "TriggerSync");
        return E_UNEXPECTED;
    }
    if (!IsPullMode()) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: must pull mode", "TriggerSync");
        return E_UNEXPECTED;
    }
    if (!SoftwareTriggerPossible()) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: must software trigger", "TriggerSync");
        return E_UNEXPECTED;
    }
    if (optFlushTriggerSync) FlushMode(2);
    Arm(1);
    HRESULT hr = Trigger(1);
    if (Failed(hr)) {
        Arm(0);
        return hr;
    }
    if (waitMs == 0) {
        const uint64_t exposure =
            params->HasPipeline() ? params->exposure.Time() : params->exposure.AppliedTime();
        const uint64_t wait = (exposure * model->triggerTimeout[0] + 50) / 100 + model->triggerTimeout[1];
        waitMs = wait > 0xFFFFFFFFu ? 0 : static_cast<uint32_t>(wait);
    }
    hr = Wait(waitMs);
    if (Failed(hr)) return hr;
    hr = PullOnce(false, data, bits, rowPitch, info, true);
    if (Failed(hr)) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: failed, hr = 0x%08x", "TriggerSync", static_cast<uint32_t>(hr));
        if (hr == E_PENDING) return RPC_E_TIMEOUT;
    }
    return hr;
}
