// DeviceChangeTimers.h - device-change notices spread into timed re-enumerations.
#pragma once

// The spreading of device-change notices into re-enumerations: an arrival re-enumerates once after
// 500 ms; a removal after 300, 600 and 1200 ms. Each timer fires once per notice it counted.

#include <array>
#include <vector>

class DeviceChangeTimers {
  public:
    static constexpr int kFirstTimer = 1164;
    static constexpr int kArrivalTimer = 1168;

    struct Start {
        int timer;
        int milliseconds;
    };

    // The timers to start now.
    std::vector<Start> OnArrival();
    std::vector<Start> OnRemoval();
    // A tick of the timer: true when the timer is to be stopped (its last counted notice).
    bool OnTick(int timer);
    int Pending(int timer) const;

  private:
    std::array<int, 5> counters_{};
};
