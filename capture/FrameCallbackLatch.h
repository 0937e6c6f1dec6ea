// FrameCallbackLatch.h - counts the capture engine's frame callbacks so a stop can wait them out.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

// The engine's thread enters before it uses a live frame's capture state and leaves after; a stop
// closes the latch and waits until every callback that entered has left. Once they have, the latch
// opens again, so frames that arrive later (triggered frames to be saved) are handled again.
class FrameCallbackLatch {
  public:
    // False when a stop is under way: the callback does nothing.
    bool Enter();
    void Leave();
    // Closes the latch, waits until no callback is inside, and opens it again.
    void StopAndDrain();
    // A new run: no stop requested.
    void Reset() { stop_.store(false); }
    bool StopRequested() const { return stop_.load(); }

  private:
    std::atomic<int> count_{0};
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::condition_variable drained_;
};

// Enters on construction and leaves on destruction when it entered.
class FrameCallbackGuard {
  public:
    explicit FrameCallbackGuard(FrameCallbackLatch& latch) : latch_(latch), entered_(latch.Enter()) {}
    ~FrameCallbackGuard() {
        if (entered_) latch_.Leave();
    }
    FrameCallbackGuard(const FrameCallbackGuard&) = delete;
    FrameCallbackGuard& operator=(const FrameCallbackGuard&) = delete;
    bool Entered() const { return entered_; }

  private:
    FrameCallbackLatch& latch_;
    bool entered_;
};
