// PullGuard.h - keeps a stop from freeing buffers under running pulls, and wakes waiting pulls.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "driver/core/HResult.h"

// Keeps the stop sequence from freeing the buffers under a running pull: any number of pulls may be
// inside at once, and closing waits until the last one has left.
class PullGuard {
  public:
    // False when closing has begun; the pull must then not touch the buffers.
    bool Enter();
    void Leave();
    // Refuses new pulls and waits for the running ones to leave.
    void Close();
    // Lets pulls in again (after a successful start).
    void Reset();

  private:
    std::atomic<int32_t> count_{0};
    std::atomic<bool> closing_{false};
    std::mutex mutex_;
    std::condition_variable left_;
};

// Tells waiting pulls that something they wait for may have changed: a frame was queued, or the camera
// is stopping. A waiter notes the count before its attempt and sleeps only while it has not moved, so a
// signal between the attempt and the wait is never lost.
class PullSignal {
  public:
    uint64_t Count() const;
    void Notify();
    // Returns when the count differs from `seen` or at `deadline`.
    void WaitChange(uint64_t seen, std::chrono::steady_clock::time_point deadline);

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t count_ = 0;
};

// One pull attempt: S_OK or another result, E_PENDING while nothing is queued. `report` says whether an
// empty queue is worth a log line.
using PullAttempt = std::function<HRESULT(bool report)>;

// waitMs 0: one attempt. Otherwise attempts again after each signal while they answer E_PENDING; when
// waitMs milliseconds have passed, answers what `atDeadline` gives (a frame that was already being made for
// the pull) unless that is E_PENDING too, else logs "<tag>: timeout, <waitMs>" and answers RPC_E_TIMEOUT.
HRESULT PullWithWait(const PullAttempt& attempt, uint32_t waitMs, const char* tag, PullSignal& signal,
                     const std::function<HRESULT()>& atDeadline = nullptr);
