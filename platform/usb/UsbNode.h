// UsbNode.h - what the device tree tells of a hub or controller above a device.
#pragma once

#include <cstdint>
#include <string>

namespace usb {

// What the device tree tells of one node above a device: the hub or controller it hangs on. Texts the
// backend cannot know stay empty; a driver date of year 0 is unknown.
struct UsbNodeProperties {
    std::string busPath;
    std::string hardwareId;
    std::string name;
    std::string manufacturer;
    std::string driverProvider;
    std::string driverVersion;
    uint16_t driverYear = 0;
    uint16_t driverMonth = 0;
    uint16_t driverDay = 0;
};

}  // namespace usb
