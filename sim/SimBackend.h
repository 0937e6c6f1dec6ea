// SimBackend.h - the simulated devices as the USB backend "sim", with their device tree.
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/usb/UsbBackend.h"
#include "sim/SimDevice.h"

namespace sim {

// The simulated devices as a USB backend named "sim". Bus paths read "sim-<n>".
class SimBackend : public usb::UsbBackend {
  public:
    // The process's simulator, registered with the USB backends on first call.
    static std::shared_ptr<SimBackend> install();
    static void uninstall();

    std::string name() const override { return "sim"; }
    uint32_t enumerate(std::vector<usb::UsbDeviceInfo>& out) override;
    uint32_t open(const std::string& busPath, bool shared, std::unique_ptr<usb::UsbDevice>& out) override;
    // A disabled device is gone for its handles and the enumeration, but stays a node until enabled.
    // Every device hangs on one simulated root hub, the top of the tree.
    uint32_t enumerateNodes(std::vector<usb::UsbDeviceInfo>& out) override;
    uint32_t setEnabled(const std::string& busPath, bool enabled) override;
    uint32_t parent(const std::string& busPath, usb::UsbNodeProperties& out) override;

    // Plugs a device of the family; null for a product id no model knows.
    std::shared_ptr<SimDevice> plug(uint16_t productId, uint16_t vendorId = kVendorId);
    std::shared_ptr<SimDevice> plug(const SimIdentity& identity);
    std::shared_ptr<SimDevice> find(const std::string& busPath) const;
    void removeAll();

  private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<SimDevice>> devices_;
    std::set<std::string> disabled_;
    uint32_t nextPort_ = 1;
};

}  // namespace sim
