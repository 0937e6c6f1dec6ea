// UsbBackendRegistry.h - the process's USB backends by name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/usb/UsbBackend.h"

namespace usb {

// The process's USB backends by name. The host backend is present from the start; others (the
// simulator) are added when switched on.
class UsbBackendRegistry {
  public:
    static UsbBackendRegistry& instance();

    void add(std::shared_ptr<UsbBackend> backend);
    void remove(std::string_view name);
    std::shared_ptr<UsbBackend> find(std::string_view name) const;
    std::vector<std::shared_ptr<UsbBackend>> all() const;
    // Devices of every backend, in registration order.
    std::vector<UsbDeviceInfo> enumerate() const;

  private:
    UsbBackendRegistry();
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace usb
