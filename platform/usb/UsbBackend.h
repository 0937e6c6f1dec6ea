#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/usb/UsbDevice.h"
#include "platform/usb/UsbDeviceInfo.h"

namespace usb {

// A source of USB devices: the host's USB stack or the simulated devices.
class UsbBackend {
  public:
    virtual ~UsbBackend() = default;

    virtual std::string name() const = 0;
    virtual uint32_t enumerate(std::vector<UsbDeviceInfo>& out) = 0;
    // Exclusive opens are refused (kErrAccessDenied) while anyone holds the device; shared opens
    // while an exclusive holder exists.
    virtual uint32_t open(const std::string& busPath, bool shared, std::unique_ptr<UsbDevice>& out) = 0;
};

}  // namespace usb
