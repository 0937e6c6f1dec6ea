// The pipeline thread: snap requests, the rate limiter and the hand-over of every filled front buffer to
// the frame delivery, and the end of the stream after a grab error.
#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/EventCodes.h"
#include "driver/core/Log.h"
#include "driver/core/ThreadName.h"
#include "driver/device/Cam.h"
#include "driver/device/FrameRecord.h"
#include "driver/device/PlBase.h"

namespace {

// One loop runs until grabStatus turns negative or pipelineGate says stop. Each pass settles which
// snap request applies, then takes one front buffer to DeliverFrame or waits for the next. A
// request is either served from live frames, with DeliverFrame lowering its count while fromLive
// stays set, or handed whole to delivery.still_grab. snapMutex covers the request queue,
// FrontBufferImpl::lock the limiter's window.
constexpr uint32_t kIdleWaitMs = 1000;

}  // namespace

bool BaseImpl::NextSnapRequest(SnapRequest& request) {
    // The flag only spares passes without a request the mutex; whether the queue is empty is
    // decided under the lock.
    if (!snapPending) return false;
    std::lock_guard<std::mutex> lock(snapMutex);
    if (snapQueue.empty()) {
        snapPending = false;
        return false;
    }
    request = snapQueue.front();
    snapQueue.pop_front();
    snapPending = !snapQueue.empty();
    return true;
}

void BaseImpl::RequeueSnapRequest(const SnapRequest& request) {
    std::lock_guard<std::mutex> lock(snapMutex);
    // The front position keeps a partly served request, with its lowered count, ahead of later
    // ones.
    snapQueue.push_front(request);
    snapPending = true;
}

bool BaseImpl::PassesLimiter(bool force, bool countPassed) {
    std::lock_guard<std::mutex> lock(FrontBufferImpl::lock);
    const uint32_t now = MonotonicMs();
    if (!WindowTest(force, now)) return false;
    if (countPassed) RecordAccepted(now);
    return true;
}

void BaseImpl::thread_pipeline() {
    NameThisThread("zv pipeline");
    const CallbackRelay::OwnThread mark(this);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %p, <--", "thread_pipeline", static_cast<void*>(this));
    pipelineTid = ApplyThreadPriority(params->threadPriority);
    SnapRequest request;
    bool fromLive = false;
    while (grabStatus >= 0) {
        if (!pipelineGate.Check()) break;
        bool dedicated = false;
        // A live request with shots left carries over from pass to pass, so no other request is
        // fetched until its count reaches 0 or it is requeued.
        if (!(fromLive && request.count > 0)) {
            fromLive = false;
            if (NextSnapRequest(request) && request.count > 0) {
                if (request.resolution == params->resolution && delivery.StillFromLive(request.raw != 0))
                    fromLive = true;
                else
                    dedicated = true;
            }
        }
        bool idle = true;
        if (paused || dedicated) {
            DropReady();
            if (dedicated)
                delivery.still_grab(static_cast<uint32_t>(request.context), request.count, request.resolution,
                                    request.raw != 0);
        } else {
            const bool newest = params->realTime != 0 && device->TriggerMode() == 0;
            FrontBuffer* entry = newest ? PopNewest() : PopReady();
            if (entry != nullptr) {
                idle = false;
                DeliverFrame(entry, request, fromLive);
            }
        }
        if (idle) {
            // Before the wait an unfinished live request goes back to the queue, so the next pass
            // tests resolution and StillFromLive anew and may choose a dedicated grab instead.
            if (fromLive && request.count > 0) {
                RequeueSnapRequest(request);
                fromLive = false;
            }
            // A timeout needs no reset; it just starts another pass, which looks at grabStatus and
            // the gate again.
            if (frameReady.wait(kIdleWaitMs)) frameReady.reset();
        }
    }
    // A loop ended by the gate alone skips this block and sends neither the null frame nor the
    // event.
    if (grabStatus < 0) {
        const DeliveryCallbacks& data = delivery.callbacks;
        if (data.pushEx)
            data.pushEx(nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, 0, data.pushContext);
        else if (data.pushV3)
            data.pushV3(nullptr, nullptr, 0, data.pushContext);
        else if (data.pushV2)
            data.pushV2(nullptr, nullptr, 0, data.pushContext);
        else if (data.pushV1)
            data.pushV1(nullptr, nullptr, 0, data.pushContext);
        EvtCallback(grabStatus == -2 ? EventCode::kDisconnected : EventCode::kError, 0, nullptr);
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %p, -->", "thread_pipeline", static_cast<void*>(this));
}

void BaseImpl::DeliverFrame(FrontBuffer* entry, SnapRequest& request, bool& fromLive) {
    const bool still = fromLive;
    if (still) {
        entry->info.flags |= FrameFlag::kStill;
        if (request.raw) {
            delivery.DeliverRawStill(entry);
            // A raw still bypasses the limiter and uses up one shot unconditionally: a count of 2
            // drops to 1 and fromLive stays true, then to 0 and it ends.
            fromLive = --request.count > 0;
            return;
        }
    }
    const bool force = still || device->TriggerMode() != 0;
    const bool push = !IsPullMode();
    if (!PassesLimiter(force, push)) {
        delivery.FrameOnly(entry);
        ReleaseFront(entry);
        return;
    }
    const bool delivered = push ? delivery.DeliverPush(entry, still) : delivery.DeliverPull(entry, still);
    // Here a shot counts only when delivered, so a failed still is tried again with a following
    // frame.
    if (delivered && still) fromLive = --request.count > 0;
}
