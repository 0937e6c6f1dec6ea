// SyncEvent.h - a manual-reset event that can be waited for together with others.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

namespace usb {

// Manual-reset event. Any number of events can be waited for at once, as the frame transfer waits
// for the abort event of its caller together with the completion events of its reads.
class SyncEvent {
  public:
    static constexpr int kTimeout = -1;
    static constexpr uint32_t kInfinite = 0xFFFFFFFF;

    SyncEvent() = default;
    SyncEvent(const SyncEvent&) = delete;
    SyncEvent& operator=(const SyncEvent&) = delete;

    void set();
    void reset();
    bool isSet() const;

    // Index of the first signalled event, or kTimeout. An empty list waits for the time-out only.
    static int waitAny(std::span<SyncEvent* const> events, uint32_t timeoutMs);
    bool wait(uint32_t timeoutMs);

  private:
    std::atomic<bool> signalled_{false};
};

}  // namespace usb
