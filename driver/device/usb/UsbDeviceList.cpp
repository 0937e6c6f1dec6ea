// UsbDeviceList.cpp - lists the devices every USB backend sees, with their device paths.
#include "driver/device/usb/UsbDeviceList.h"

#include "driver/device/usb/UsbPath.h"
#include "platform/usb/UsbBackendRegistry.h"
#include "sim/SimSwitch.h"

std::vector<UsbDeviceEntry> ListUsbDevices() {
    sim::SimulatorIfSwitchedOn();
    std::vector<UsbDeviceEntry> list;
    for (auto& info : usb::UsbBackendRegistry::instance().enumerate())
        list.push_back({info, MakeUsbDevicePath(info)});
    return list;
}
