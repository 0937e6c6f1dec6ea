// UsbDeviceInfo.h - one USB device as a backend enumerates it.
#pragma once

#include <cstdint>
#include <string>

namespace usb {

enum class UsbSpeed : uint8_t { Unknown, Low, Full, High, Super, SuperPlus };

// One device as a backend enumerates it. `busPath` names the device within its backend and is
// what `UsbBackend::open` takes back.
struct UsbDeviceInfo {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t bcdDevice = 0;
    UsbSpeed speed = UsbSpeed::Unknown;
    std::string backend;
    std::string busPath;
};

}  // namespace usb
