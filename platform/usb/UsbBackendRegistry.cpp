// UsbBackendRegistry.cpp - the process's list of USB backends, the host one from the start.
#include "platform/usb/UsbBackendRegistry.h"

#include <algorithm>
#include <mutex>

#include "platform/usb/LibusbBackend.h"

namespace usb {

// Keeps the backends in one ordered list under a mutex and hands out shared pointers, so a backend
// removed from the list lives on while a caller still uses it. The constructor puts the libusb
// backend first.
struct UsbBackendRegistry::State {
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<UsbBackend>> backends;
};

UsbBackendRegistry::UsbBackendRegistry() : state_(std::make_shared<State>()) {
    state_->backends.push_back(std::make_shared<LibusbBackend>());
}

UsbBackendRegistry& UsbBackendRegistry::instance() {
    static UsbBackendRegistry registry;
    return registry;
}

void UsbBackendRegistry::add(std::shared_ptr<UsbBackend> backend) {
    std::lock_guard lock(state_->mutex);
    auto& list = state_->backends;
    // A backend of the same name is replaced, and the new one goes to the end of the order.
    std::erase_if(list, [&](const auto& b) { return b->name() == backend->name(); });
    list.push_back(std::move(backend));
}

void UsbBackendRegistry::remove(std::string_view name) {
    std::lock_guard lock(state_->mutex);
    std::erase_if(state_->backends, [&](const auto& b) { return b->name() == name; });
}

std::shared_ptr<UsbBackend> UsbBackendRegistry::find(std::string_view name) const {
    std::lock_guard lock(state_->mutex);
    for (const auto& b : state_->backends) {
        if (b->name() == name) return b;
    }
    return nullptr;
}

std::vector<std::shared_ptr<UsbBackend>> UsbBackendRegistry::all() const {
    std::lock_guard lock(state_->mutex);
    return state_->backends;
}

std::vector<UsbDeviceInfo> UsbBackendRegistry::enumerate() const {
    std::vector<UsbDeviceInfo> devices;
    // all() returns a copy, so the mutex is free while backends query their devices, which may be
    // slow.
    for (const auto& backend : all()) {
        std::vector<UsbDeviceInfo> found;
        // A failing backend is skipped with whatever it had found; the others still count.
        if (backend->enumerate(found) != 0) continue;
        devices.insert(devices.end(), found.begin(), found.end());
    }
    return devices;
}

}  // namespace usb
