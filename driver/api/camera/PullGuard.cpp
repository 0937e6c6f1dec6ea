// PullGuard.cpp - the guard between pulls and the stop sequence, and the wait of a pull.
#include "driver/api/camera/PullGuard.h"

#include "driver/core/Log.h"

// Pulls are counted in and out so that a stop can wait for them, and a pull with a time limit
// sleeps between attempts until a signal counter moves. Leave must follow each Enter that gave
// true. Close raises a flag and waits for the count to reach zero; Reset opens the guard again.
bool PullGuard::Enter() {
    if (closing_.load()) {
        return false;
    }
    count_.fetch_add(1);
    // Close may have raised the flag and seen a count of zero since the first test; without this
    // second one the pull would go on while the buffers are being freed.
    if (closing_.load()) {
        Leave();
        return false;
    }
    return true;
}

void PullGuard::Leave() {
    if (count_.fetch_sub(1) == 1 && closing_.load()) {
        // Taking the mutex keeps the notification from falling between Close's test of the count
        // and its sleep, where it would be lost.
        std::lock_guard<std::mutex> lock(mutex_);
        left_.notify_all();
    }
}

void PullGuard::Close() {
    closing_.store(true);
    std::unique_lock<std::mutex> lock(mutex_);
    left_.wait(lock, [this] { return count_.load() == 0; });
}

void PullGuard::Reset() {
    // No pull may be inside now, or its later Leave would bring the count to -1.
    count_.store(0);
    closing_.store(false);
}

uint64_t PullSignal::Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
}

void PullSignal::Notify() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++count_;
    }
    changed_.notify_all();
}

void PullSignal::WaitChange(uint64_t seen, std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_until(lock, deadline, [&] { return count_ != seen; });
}

HRESULT PullWithWait(const PullAttempt& attempt, uint32_t waitMs, const char* tag, PullSignal& signal,
                     const std::function<HRESULT()>& atDeadline) {
    if (waitMs == 0) {
        return attempt(true);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const uint64_t seen = signal.Count();
        const HRESULT hr = attempt(false);
        if (hr != E_PENDING) {
            return hr;
        }
        // Tested after the attempt, so even a very short limit gets one try.
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        signal.WaitChange(seen, deadline);
    }
    if (atDeadline) {
        const HRESULT hr = atDeadline();
        if (hr != E_PENDING) return hr;
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: timeout, %u", tag, waitMs);
    return RPC_E_TIMEOUT;
}
