// Starting, holding, stopping and joining the camera's threads.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/CallbackScope.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"
#include "driver/device/usb/CUsb.h"

namespace {

bool IsThread(const std::thread& thread) {
    return thread.joinable() && thread.get_id() == std::this_thread::get_id();
}

}  // namespace

bool SetThreadPriorityOf(int32_t tid, int32_t value) {
    // Normal, above normal, highest and time-critical as nice levels; a process without the right to
    // raise its priority keeps the normal one.
    static constexpr int kNice[] = {0, -5, -10, -15};
    if (value < 0 || value > 3 || tid <= 0) return false;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), kNice[value]) == 0;
}

int32_t ApplyThreadPriority(int32_t value) {
    const auto tid = static_cast<int32_t>(syscall(SYS_gettid));
    SetThreadPriorityOf(tid, value);
    return tid;
}

bool BaseImpl::IsPullMode() const {
    return delivery.IsPullMode(eventCallback || eventCallbackEx);
}

void BaseImpl::StartThreads() {
    deliveryRunning = true;
    eventRunning = true;
    grabStatus = 1;
    if (!(model->flag & ModelFlag::kNonCamera)) {
        grabGate.Reset();
        grabThread = std::thread(&BaseImpl::thread_grab, this);
    }
    pipelineGate.Reset();
    if (delivery.callbacks.AnyPush() || eventCallback || eventCallbackEx)
        pipelineThread = std::thread(&BaseImpl::thread_pipeline, this);
    if (callbackThreadEnabled && (eventCallback || eventCallbackEx)) {
        eventQueueEvent.reset();
        callbackThread = std::thread(&BaseImpl::thread_callback, this);
    }
    if (!(model->flag & ModelFlag::kNonCamera) && hardwareEvents && (model->flag & ModelFlag::kEvent)) {
        if (model->flag & ModelFlag::kFocusMotor) focusPosition = device->GetFocusPosition();
        eventThread = std::thread(&BaseImpl::thread_event, this);
    }
}

void BaseImpl::JoinOne(std::thread& thread, const char* name) {
    if (!thread.joinable()) return;
    if (LogOn(LOGMASK_VERBOSE)) LogPrintf("%s: begin to join %s thread", "stopStep", name);
    if (IsThread(thread))
        thread.detach();
    else
        thread.join();
    if (LogOn(LOGMASK_VERBOSE)) LogPrintf("%s: finish to join %s thread", "stopStep", name);
}

void BaseImpl::JoinThreads() {
    JoinOne(grabThread, "grab");
    grabTid = 0;
    JoinOne(pipelineThread, "pipeline");
    pipelineTid = 0;
    JoinOne(callbackThread, "callback");
    if (eventThread.joinable() && !(model->flag & ModelFlag::kNonCamera) && Succeeded(EnsureOpen()))
        device->bFeedPipe(2);
    JoinOne(eventThread, "event");
}

void BaseImpl::stopThread() {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "stopThread");
    eventRunning = false;
    deliveryRunning = false;
    busy.exchange(0);
    pipelineGate.Stop();
    grabGate.Stop();
    softTriggerCount = 0;
    bufferFreed.set();
    frameReady.set();
    softTriggerEvent.set();
    Abort();
    delivery.back.WakeOne();
    eventQueueEvent.set();
    interruptEvent.set();
}

// The camera's threads are told by their own mark, not by the thread objects, which a call on another
// thread may be assigning; only they read `started` here, and it stays set while they run.
HRESULT BaseImpl::CheckWrongThread() const {
    if (CallbackScope::Inside(this) || (CallbackRelay::OwnThread::Is(this) && started)) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: wrong thread", "CheckWrongThread");
        return RPC_E_WRONG_THREAD;
    }
    return S_OK;
}

std::unique_lock<std::recursive_mutex> BaseImpl::LockState() {
    if (CallbackRelay::OwnThread::Is(this) || CallbackScope::Inside(this))
        return std::unique_lock<std::recursive_mutex>(stateMutex, std::try_to_lock);
    return std::unique_lock<std::recursive_mutex>(stateMutex);
}

HRESULT BaseImpl::StateBusy() const {
    const HRESULT wrongThread = CheckWrongThread();
    return Failed(wrongThread) ? wrongThread : HR_DEVICE_BUSY;
}

HRESULT CallerThreadCheck(ICam* handle) {
    return static_cast<BaseImpl*>(handle)->CheckWrongThread();
}

bool BaseImpl::interrupt_grab(bool hold) {
    if (IsThread(grabThread)) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: ignore, wrong thread", "interrupt_grab");
        return false;
    }
    if (!grabThread.joinable()) return true;
    if (hold) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: <--, enter", "interrupt_grab");
        // A nested hold (a flush during a still grab) leaves the event to the first holder, whose still
        // read it would end.
        const bool first = grabGate.Hold();
        if (first) {
            interruptEvent.set();
            bufferFreed.set();
            if (device->TriggerMode() != 0) softTriggerEvent.set();
        }
        grabGate.WaitHeld();
        if (first) interruptEvent.reset();
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: -->, enter", "interrupt_grab");
    } else {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: leave", "interrupt_grab");
        grabGate.Resume();
    }
    return true;
}

void BaseImpl::interrupt_pipeline(bool hold) {
    if (IsThread(pipelineThread)) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: ignore, wrong thread", "interrupt_pipeline");
        return;
    }
    if (!pipelineThread.joinable()) return;
    if (hold) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: <--, enter", "interrupt_pipeline");
        pipelineGate.Hold();
        frameReady.set();
        delivery.back.WakeOne();
        params->processing.Interrupt(true);
        pipelineGate.WaitHeld();
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: -->, enter", "interrupt_pipeline");
    } else {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: leave", "interrupt_pipeline");
        params->processing.Interrupt(false);
        pipelineGate.Resume();
    }
}
