// FrameCallbackLatch - entering, leaving and draining the capture engine's frame callbacks.
#include "capture/FrameCallbackLatch.h"

bool FrameCallbackLatch::Enter() {
    if (stop_.load()) return false;
    count_.fetch_add(1);
    // A stop that came in meanwhile may already be waiting: leave at once.
    if (stop_.load()) {
        Leave();
        return false;
    }
    return true;
}

void FrameCallbackLatch::Leave() {
    if (count_.fetch_sub(1) == 1 && stop_.load()) {
        std::lock_guard lock(lock_);
        drained_.notify_all();
    }
}

void FrameCallbackLatch::StopAndDrain() {
    stop_.store(true);
    {
        std::unique_lock lock(lock_);
        drained_.wait(lock, [this] { return count_.load() == 0; });
    }
    // Every callback has left: later frames may be handled again.
    stop_.store(false);
}
