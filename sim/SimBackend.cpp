// SimBackend.cpp - installs the simulator as a USB backend and plugs, finds and enables its devices.
#include "sim/SimBackend.h"

#include "platform/usb/UsbBackendRegistry.h"
#include "platform/usb/UsbError.h"
#include "sim/SimHandle.h"

namespace sim {
namespace {

constexpr const char* kRootHub = "sim-root";

std::mutex& installMutex() {
    // Built on the first call, so install() also works from the initializer of another static
    // object.
    static std::mutex m;
    return m;
}

std::shared_ptr<SimBackend>& installed() {
    static std::shared_ptr<SimBackend> backend;
    return backend;
}

}  // namespace

std::shared_ptr<SimBackend> SimBackend::install() {
    // Held over both the test and the registration, so that two threads calling first at once
    // still add one backend.
    std::lock_guard lock(installMutex());
    auto& backend = installed();
    if (!backend) {
        backend = std::make_shared<SimBackend>();
        usb::UsbBackendRegistry::instance().add(backend);
    }
    return backend;
}

void SimBackend::uninstall() {
    std::lock_guard lock(installMutex());
    auto& backend = installed();
    if (!backend) return;
    // The name is read from the backend, so this must come before the reset. A caller still
    // holding the pointer keeps the old object alive, while a later install() makes a new one.
    usb::UsbBackendRegistry::instance().remove(backend->name());
    backend.reset();
}

uint32_t SimBackend::enumerate(std::vector<usb::UsbDeviceInfo>& out) {
    std::lock_guard lock(mutex_);
    out.clear();
    for (const auto& d : devices_) {
        if (d->plugged()) out.push_back(d->info());
    }
    return usb::kOk;
}

uint32_t SimBackend::open(const std::string& busPath, bool shared, std::unique_ptr<usb::UsbDevice>& out) {
    // Emptied first, so every failing return leaves the caller without a handle.
    out.reset();
    auto device = find(busPath);
    if (!device) return usb::kErrNotFound;
    uint64_t generation = 0;
    uint32_t rc = device->attach(shared, generation);
    if (rc != usb::kOk) return rc;
    out = std::make_unique<SimHandle>(device, shared, generation);
    return usb::kOk;
}

std::shared_ptr<SimDevice> SimBackend::plug(uint16_t productId, uint16_t vendorId) {
    auto identity = SimIdentityFor(vendorId, productId);
    return identity ? plug(*identity) : nullptr;
}

std::shared_ptr<SimDevice> SimBackend::plug(const SimIdentity& identity) {
    std::lock_guard lock(mutex_);
    // The number only counts up, even across removeAll(): after "sim-1" and "sim-2" are removed,
    // the next device is "sim-3", so an old path does not find a new device.
    auto device = std::make_shared<SimDevice>(identity, "sim-" + std::to_string(nextPort_++));
    devices_.push_back(device);
    return device;
}

std::shared_ptr<SimDevice> SimBackend::find(const std::string& busPath) const {
    std::lock_guard lock(mutex_);
    for (const auto& d : devices_) {
        if (d->busPath() == busPath) return d;
    }
    return nullptr;
}

uint32_t SimBackend::enumerateNodes(std::vector<usb::UsbDeviceInfo>& out) {
    std::lock_guard lock(mutex_);
    out.clear();
    for (const auto& d : devices_) {
        // A disabled device is unplugged too; its path in disabled_ tells it from one that was
        // simply unplugged, which is not listed.
        if (d->plugged() || disabled_.count(d->busPath()) != 0) out.push_back(d->info());
    }
    return usb::kOk;
}

uint32_t SimBackend::setEnabled(const std::string& busPath, bool enabled) {
    // find() locks mutex_ itself and the mutex is not recursive, so calling it after the next line
    // would deadlock.
    auto device = find(busPath);
    std::lock_guard lock(mutex_);
    const bool disabled = disabled_.count(busPath) != 0;
    // Asking for the state a device already has passes this test, matches neither branch below and
    // returns kOk.
    if (!device || (!disabled && !device->plugged())) return usb::kErrNotFound;
    if (enabled && disabled) {
        disabled_.erase(busPath);
        device->replug();
    } else if (!enabled && !disabled) {
        disabled_.insert(busPath);
        device->unplug();
    }
    return usb::kOk;
}

uint32_t SimBackend::parent(const std::string& busPath, usb::UsbNodeProperties& out) {
    if (busPath == kRootHub || !find(busPath)) return usb::kErrNotFound;
    out = {};
    out.busPath = kRootHub;
    out.hardwareId = "USB\\ROOT_HUB30";
    out.name = "Simulated USB root hub";
    return usb::kOk;
}

void SimBackend::removeAll() {
    std::lock_guard lock(mutex_);
    disabled_.clear();
    // Open handles were given a shared pointer to their device, so clearing the list alone would
    // not unplug it for them.
    for (const auto& d : devices_)
        d->unplug();
    devices_.clear();
}

}  // namespace sim
