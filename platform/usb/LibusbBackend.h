// LibusbBackend.h - the USB backend of real devices through libusb-1.0.
#pragma once

#include <memory>

#include "platform/usb/LibusbContext.h"
#include "platform/usb/UsbBackend.h"

namespace usb {

// Real devices through libusb-1.0. Bus paths read "<bus>-<port>[.<port>...]".
class LibusbBackend : public UsbBackend {
  public:
    LibusbBackend();

    std::string name() const override { return "libusb"; }
    uint32_t enumerate(std::vector<UsbDeviceInfo>& out) override;
    uint32_t open(const std::string& busPath, bool shared, std::unique_ptr<UsbDevice>& out) override;
    // Linux offers no unprivileged way to disable a device: the nodes are the enumerated devices and
    // setEnabled answers kErrInvalidFunction. Parents come from libusb's port information.
    uint32_t enumerateNodes(std::vector<UsbDeviceInfo>& out) override;
    uint32_t setEnabled(const std::string& busPath, bool enabled) override;
    uint32_t parent(const std::string& busPath, UsbNodeProperties& out) override;

  private:
    std::shared_ptr<LibusbContext> context_;
};

}  // namespace usb
