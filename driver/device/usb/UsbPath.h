// UsbPath.h - device paths of USB devices: ids, backend and bus path in the interface form.
#pragma once

#include <cstdint>
#include <string>

#include "platform/usb/UsbDeviceInfo.h"

// Device paths of USB devices. They keep the device-interface form callers parse vendor and product
// ids from, "\\?\usb#vid_0547&pid_14c8#<instance>", where the instance names the USB backend and the
// device's bus path within it: "libusb:3-1.2" or "sim:sim-1".
std::u16string MakeUsbDevicePath(const usb::UsbDeviceInfo& device);

struct UsbPathParts {
    uint16_t vid = 0;
    uint16_t pid = 0;
    std::string backend;
    std::string busPath;
};

// Reads the ids (either letter case of the prefix) and the instance part; false when the path does
// not have the form above or an id is 0.
bool ParseUsbDevicePath(const std::u16string& path, UsbPathParts& out);
