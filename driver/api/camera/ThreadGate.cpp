// ThreadGate.cpp - the hold, resume and stop handshake between a controller and a worker thread.
#include "driver/api/camera/ThreadGate.h"

void ThreadGate::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    holders_ = held_ = resumed_ = 0;
    state_ = kRunning;
    quickState_.store(kRunning);
}

bool ThreadGate::Hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (holders_++ > 0 && state_ == kHoldRequested) return false;
    held_ = 0;
    state_ = kHoldRequested;
    quickState_.store(kHoldRequested);
    return true;
}

void ThreadGate::WaitHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    entered_.wait(lock, [this] { return held_ >= 1 || state_ == kStopped; });
}

void ThreadGate::Resume() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (holders_ > 0) --holders_;
    if (state_ == kStopped || holders_ > 0) return;
    resumed_ = 0;
    state_ = kRunning;
    quickState_.store(kRunning);
    resume_.notify_all();
    acknowledged_.wait(lock, [this] { return resumed_ >= 1 || state_ == kStopped; });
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
    if (state_ == kHoldRequested) {
        if (held_++ == 0) entered_.notify_all();
        resume_.wait(lock, [this] { return state_ != kHoldRequested; });
        if (resumed_++ == 0) acknowledged_.notify_all();
    }
    return state_ != kStopped;
}
