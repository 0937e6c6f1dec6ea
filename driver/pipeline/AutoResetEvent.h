// AutoResetEvent.h - an event that releases one waiter per signal and then clears itself.
#pragma once

#include <condition_variable>
#include <mutex>

// An event that releases one waiter per signal and clears itself when that waiter wakes.
class AutoResetEvent {
  public:
    void Set() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            signalled_ = true;
        }
        cv_.notify_one();
    }

    void Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return signalled_; });
        signalled_ = false;
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};
