// UsbHandleRegistry.cpp - opens, shares and releases the process's USB devices by path.
#include "driver/device/usb/UsbHandleRegistry.h"

#include "driver/core/Log.h"
#include "driver/device/usb/UsbPath.h"
#include "platform/usb/UsbBackendRegistry.h"
#include "platform/usb/UsbError.h"
#include "sim/SimSwitch.h"

namespace {}  // namespace

UsbHandleRegistry& UsbHandleRegistry::Instance() {
    static UsbHandleRegistry registry;
    return registry;
}

std::shared_ptr<usb::UsbDevice> UsbHandleRegistry::Acquire(const std::u16string& path, bool shared,
                                                           uint32_t& error) {
    error = usb::kOk;
    std::lock_guard lock(mutex_);
    if (LogOn(LOGMASK_VERBOSE))
        LogPrintf("%s: %s, trivial = %d", "acquire", NarrowForLog(path).c_str(), shared ? 1 : 0);
    auto it = entries_.find(path);
    if (it != entries_.end()) {
        HandleEntry& entry = it->second;
        if (!shared && !entry.shared) {
            if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: busy", "acquire");
            error = usb::kErrBusy;
            return nullptr;
        }
        ++entry.references;
        if (!shared) entry.shared = 0;
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: handle = %p, ref = %hu", "acquire", static_cast<void*>(entry.device.get()),
                      entry.references);
        return entry.device;
    }
    UsbPathParts parts;
    sim::SimulatorIfSwitchedOn();
    std::shared_ptr<usb::UsbBackend> backend;
    if (ParseUsbDevicePath(path, parts)) backend = usb::UsbBackendRegistry::instance().find(parts.backend);
    std::unique_ptr<usb::UsbDevice> device;
    error = backend ? backend->open(parts.busPath, false, device) : usb::kErrNotFound;
    if (error != usb::kOk) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: errno = %u, createfile", "acquire", error);
        return nullptr;
    }
    HandleEntry& entry = entries_[path];
    entry.device = std::move(device);
    entry.shared = shared ? 1 : 0;
    entry.references = 1;
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: ok, handle = %p", "acquire", static_cast<void*>(entry.device.get()));
    return entry.device;
}

void UsbHandleRegistry::Release(const usb::UsbDevice* device, bool heldExclusively) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        HandleEntry& entry = it->second;
        if (entry.device.get() != device) continue;
        if (entry.references <= 1) {
            entries_.erase(it);
            return;
        }
        --entry.references;
        if (heldExclusively) entry.shared = 0;
        return;
    }
}

uint16_t UsbHandleRegistry::References(const std::u16string& path) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(path);
    return it == entries_.end() ? 0 : it->second.references;
}
