#include "driver/api/camera/PullGuard.h"

#include <chrono>
#include <thread>

#include "driver/core/Log.h"

bool PullGuard::Enter() {
    if (closing_.load()) {
        return false;
    }
    count_.fetch_add(1);
    if (closing_.load()) {
        Leave();
        return false;
    }
    return true;
}

void PullGuard::Leave() {
    if (count_.fetch_sub(1) == 1 && closing_.load()) {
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
    count_.store(0);
    closing_.store(false);
}

HRESULT PullWithWait(const PullAttempt& attempt, uint32_t waitMs, const char* tag) {
    if (waitMs == 0) {
        return attempt(true);
    }
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const HRESULT hr = attempt(false);
        if (hr != E_PENDING) {
            return hr;
        }
        const auto passed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        if (passed.count() >= waitMs) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: timeout, %u", tag, waitMs);
    return RPC_E_TIMEOUT;
}
