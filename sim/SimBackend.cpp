#include "sim/SimBackend.h"

#include "platform/usb/UsbBackendRegistry.h"
#include "platform/usb/UsbError.h"
#include "sim/SimHandle.h"

namespace sim {
namespace {

std::mutex& installMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<SimBackend>& installed() {
    static std::shared_ptr<SimBackend> backend;
    return backend;
}

}  // namespace

std::shared_ptr<SimBackend> SimBackend::install() {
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

void SimBackend::removeAll() {
    std::lock_guard lock(mutex_);
    for (const auto& d : devices_)
        d->unplug();
    devices_.clear();
}

}  // namespace sim
