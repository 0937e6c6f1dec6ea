// DeviceChangeMonitor.h - USB and video device arrivals and removals read from a udev monitor.
#pragma once

// The system's device-change notices: USB and video devices arriving and leaving, read from a udev
// monitor on the user-interface thread and handed to the main frame's re-enumeration timers.

#include <wx/timer.h>

#include <functional>

struct udev;
struct udev_monitor;

class DeviceChangeMonitor {
  public:
    // onArrival / onRemoval run on the user-interface thread.
    DeviceChangeMonitor(std::function<void()> onArrival, std::function<void()> onRemoval);
    ~DeviceChangeMonitor();
    DeviceChangeMonitor(const DeviceChangeMonitor&) = delete;
    DeviceChangeMonitor& operator=(const DeviceChangeMonitor&) = delete;

    // False when the system offers no device monitor (no udev); nothing is then reported.
    bool Running() const { return monitor_ != nullptr; }

  private:
    void Poll();

    std::function<void()> onArrival_;
    std::function<void()> onRemoval_;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    wxTimer timer_;
};
