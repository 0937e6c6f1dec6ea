// TimeWindowCounter.cpp - the sliding one-second window of call time stamps.
#include "driver/pipeline/TimeWindowCounter.h"

#include <algorithm>

#include "driver/core/Log.h"

// Keeps the times of allowed calls in a ring, oldest at first_, and refuses a call while limit_ of
// them are under 1000 ms old; one mutex guards both, and the cap in SetLimit keeps stamps from
// overwriting each other.
void TimeWindowCounter::SetLimit(uint32_t limit) {
    std::lock_guard<std::mutex> lock(mutex_);
    limit_ = std::min(limit, kCapacity);
}

bool TimeWindowCounter::Hit(uint32_t nowMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Unsigned subtraction survives clock wrap: 0x100 - 0xFFFFFF00 is 512.
    while (count_ > 0 && nowMs - stamps_[first_] >= kWindowMs) {
        first_ = (first_ + 1) % kCapacity;
        --count_;
    }
    if (count_ >= limit_) return false;
    stamps_[(first_ + count_) % kCapacity] = nowMs;
    ++count_;
    return true;
}

bool TimeWindowCounter::Hit() {
    return Hit(MonotonicMs());
}

void TimeWindowCounter::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    first_ = 0;
    count_ = 0;
}
