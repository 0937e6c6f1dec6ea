// ThreadGate.cpp - the hold, resume and stop handshake between a controller and a worker thread.
#include "driver/api/camera/ThreadGate.h"

// Parks and frees a worker by comparing hold numbers under one mutex, with quickState_ mirroring
// state_ so that a running worker passes Check without locking. Hold does not wait; a controller
// calls WaitHeld before it touches what the worker uses.
void ThreadGate::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    holders_ = 0;
    requested_ = parked_ = released_ = left_ = 0;
    state_ = kRunning;
    quickState_.store(kRunning);
}

bool ThreadGate::Hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++holders_;
    if (state_ != kRunning) return false;
    ++requested_;
    state_ = kHoldRequested;
    quickState_.store(kHoldRequested);
    return true;
}

void ThreadGate::WaitHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    entered_.wait(lock, [this] { return parked_ == requested_ || state_ == kStopped; });
}

void ThreadGate::Resume() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (holders_ > 0) --holders_;
    // With two holders the first Resume only lowers the count. On a running or stopped gate it
    // returns without waiting.
    if (state_ != kHoldRequested || holders_ > 0) return;
    const uint64_t hold = requested_;
    released_ = hold;
    state_ = kRunning;
    quickState_.store(kRunning);
    resume_.notify_all();
    acknowledged_.wait(lock, [this, hold] { return left_ >= hold || state_ == kStopped; });
}

void ThreadGate::Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = kStopped;
    quickState_.store(kStopped);
    resume_.notify_all();
    acknowledged_.notify_all();
    entered_.notify_all();
}

bool ThreadGate::Check() {
    const int32_t quick = quickState_.load();
    if (quick == kRunning) return true;
    if (quick == kStopped) return false;
    std::unique_lock<std::mutex> lock(mutex_);
    // A new hold may be asked for before the worker wakes from the last one; it parks again at once.
    while (state_ == kHoldRequested) {
        const uint64_t hold = requested_;
        parked_ = hold;
        entered_.notify_all();
        // The test is on the number, not the state: if hold 2 arrives before the worker wakes from
        // hold 1, released_ is 1, so the worker leaves hold 1 and the loop parks it for hold 2.
        resume_.wait(lock, [this, hold] { return released_ >= hold || state_ == kStopped; });
        left_ = hold;
        acknowledged_.notify_all();
    }
    return state_ != kStopped;
}
