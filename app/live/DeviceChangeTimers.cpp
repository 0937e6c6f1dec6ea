// DeviceChangeTimers - counters of the device-change timers of the main frame.
#include "app/live/DeviceChangeTimers.h"

#include <cstddef>

namespace {

constexpr int kDeviceChangeBaseMs = 300;

}  // namespace

std::vector<DeviceChangeTimers::Start> DeviceChangeTimers::OnArrival() {
    if (++counters_[kArrivalTimer - kFirstTimer] == 1) return {{kArrivalTimer, 500}};
    return {};
}

std::vector<DeviceChangeTimers::Start> DeviceChangeTimers::OnRemoval() {
    std::vector<Start> starts;
    for (int i = 0; i < 3; ++i)
        if (++counters_[static_cast<std::size_t>(i)] == 1)
            starts.push_back({kFirstTimer + i, kDeviceChangeBaseMs << i});
    return starts;
}

bool DeviceChangeTimers::OnTick(int timer) {
    if (timer < kFirstTimer || timer > kArrivalTimer) return true;
    int& counter = counters_[static_cast<std::size_t>(timer - kFirstTimer)];
    if (counter <= 1) {
        counter = 0;
        return true;
    }
    --counter;
    return false;
}

int DeviceChangeTimers::Pending(int timer) const {
    if (timer < kFirstTimer || timer > kArrivalTimer) return 0;
    return counters_[static_cast<std::size_t>(timer - kFirstTimer)];
}
