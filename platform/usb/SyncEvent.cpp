// SyncEvent.cpp - manual-reset events and the wait for any of several of them.
#include "platform/usb/SyncEvent.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace usb {
namespace {

// One lock and one condition for every event: waits span several events, and the number of
// waiting threads is small (a few per open camera). Never destroyed: threads still waiting when the
// process exits must not find them gone.
std::mutex& hubMutex() {
    static auto* m = new std::mutex;
    return *m;
}

std::condition_variable& hubCondition() {
    static auto* cv = new std::condition_variable;
    return *cv;
}

int firstSet(std::span<SyncEvent* const> events) {
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i] && events[i]->isSet()) return static_cast<int>(i);
    }
    return SyncEvent::kTimeout;
}

}  // namespace

void SyncEvent::set() {
    {
        std::lock_guard lock(hubMutex());
        signalled_ = true;
    }
    hubCondition().notify_all();
}

void SyncEvent::reset() {
    std::lock_guard lock(hubMutex());
    signalled_ = false;
}

bool SyncEvent::isSet() const {
    return signalled_;
}

int SyncEvent::waitAny(std::span<SyncEvent* const> events, uint32_t timeoutMs) {
    std::unique_lock lock(hubMutex());
    int found = SyncEvent::kTimeout;
    auto ready = [&] {
        found = firstSet(events);
        return found != SyncEvent::kTimeout;
    };
    if (timeoutMs == kInfinite) {
        hubCondition().wait(lock, ready);
        return found;
    }
    hubCondition().wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    return found;
}

bool SyncEvent::wait(uint32_t timeoutMs) {
    SyncEvent* self = this;
    return waitAny(std::span<SyncEvent* const>(&self, 1), timeoutMs) == 0;
}

}  // namespace usb
