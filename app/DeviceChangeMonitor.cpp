// DeviceChangeMonitor - udev "add" and "remove" events of USB and video devices.
#include "app/DeviceChangeMonitor.h"

#include <libudev.h>

#include <cstring>
#include <utility>

namespace {

constexpr int kDeviceMonitorPollMs = 200;

}  // namespace

DeviceChangeMonitor::DeviceChangeMonitor(std::function<void()> onArrival, std::function<void()> onRemoval)
    : onArrival_(std::move(onArrival)), onRemoval_(std::move(onRemoval)) {
    udev_ = udev_new();
    if (!udev_) return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_) return;
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", "usb_device");
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "video4linux", nullptr);
    if (udev_monitor_enable_receiving(monitor_) < 0) {
        udev_monitor_unref(monitor_);
        monitor_ = nullptr;
        return;
    }
    // The monitor's socket is non-blocking: polling it from a timer keeps every notice on the
    // user-interface thread.
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
    timer_.Start(kDeviceMonitorPollMs);
}

DeviceChangeMonitor::~DeviceChangeMonitor() {
    timer_.Stop();
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
}

void DeviceChangeMonitor::Poll() {
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        const char* action = udev_device_get_action(device);
        if (action && std::strcmp(action, "add") == 0 && onArrival_) onArrival_();
        if (action && std::strcmp(action, "remove") == 0 && onRemoval_) onRemoval_();
        udev_device_unref(device);
    }
}
