// TimeWindowCounter.h - limits how often a callback runs within any one-second window.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

// Limits how often a callback runs: at most `limit` calls within any one-second window.
class TimeWindowCounter {
  public:
    static constexpr uint32_t kCapacity = 151;
    static constexpr uint32_t kWindowMs = 1000;

    void SetLimit(uint32_t limit);

    // Drops the time stamps that left the window; when fewer than the limit remain, records
    // `nowMs` and allows the call.
    bool Hit(uint32_t nowMs);
    bool Hit();

    void Clear();

  private:
    std::mutex mutex_;
    std::array<uint32_t, kCapacity> stamps_{};
    uint32_t first_ = 0;
    uint32_t count_ = 0;
    uint32_t limit_ = 0;
};
