// UsbBackend.h - a source of USB devices: the host's USB stack or the simulated devices.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/usb/UsbDevice.h"
#include "platform/usb/UsbDeviceInfo.h"
#include "platform/usb/UsbNode.h"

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

    // The device tree. Nodes are the present devices, disabled ones included; a disabled device is
    // not enumerated and does not open until it is enabled again. Backends that cannot disable a
    // device answer kErrInvalidFunction.
    virtual uint32_t enumerateNodes(std::vector<UsbDeviceInfo>& out) = 0;
    virtual uint32_t setEnabled(const std::string& busPath, bool enabled) = 0;
    // The node the device (or hub) at `busPath` hangs on; kErrNotFound at the top of the tree.
    virtual uint32_t parent(const std::string& busPath, UsbNodeProperties& out) = 0;
};

}  // namespace usb
