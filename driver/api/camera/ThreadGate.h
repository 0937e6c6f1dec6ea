// ThreadGate.h - holds a worker thread at a safe point of its loop, lets it go on, or ends it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Holds a worker thread at a safe point of its loop, lets it go on, or ends it. The worker passes Check
// at the top of every pass; a controller asks for a hold, waits until the worker is parked, changes
// what it needs and resumes it. Holds are numbered, so a hold asked for while the worker is still waking
// from the previous one is a hold of its own: the worker leaves the old one (which its releaser waits for)
// and parks again for the new one.
class ThreadGate {
  public:
    enum State : int32_t { kRunning = 0, kHoldRequested = 1, kStopped = 2 };

    void Reset();
    // Asks for a hold; true for the first of nested holds (a still grab and a caller's flush may hold the
    // worker at once), which must wake the worker. The worker goes on at the last holder's Resume. A
    // stopped gate stays stopped.
    bool Hold();
    // Waits until the worker has entered the current hold or the gate was stopped.
    void WaitHeld();
    // Ends a hold; the last one lets the parked worker go on and waits until it has left that hold.
    void Resume();
    void Stop();
    // Worker side: parks while a hold is requested; false when the worker must end.
    bool Check();
    int32_t state() const { return quickState_.load(); }

  private:
    std::mutex mutex_;
    std::condition_variable resume_;
    std::condition_variable acknowledged_;
    std::condition_variable entered_;
    int32_t holders_ = 0;
    uint64_t requested_ = 0;  // number of the newest hold
    uint64_t parked_ = 0;     // number of the hold the worker parked in last
    uint64_t released_ = 0;   // number of the newest hold resumed
    uint64_t left_ = 0;       // number of the hold the worker left last
    int32_t state_ = kRunning;
    std::atomic<int32_t> quickState_{kRunning};  // the state for the lock-free test of Check
};
