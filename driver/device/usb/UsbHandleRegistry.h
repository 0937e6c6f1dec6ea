// UsbHandleRegistry.h - the process's open USB devices by path, shared among device objects.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/usb/UsbDevice.h"

// The process's open USB devices by path, so that several device objects can share one device.
// The device itself is opened once (exclusively towards other processes); sharing inside the
// process follows the holders' modes: an exclusive holder keeps every other exclusive open out.
class UsbHandleRegistry {
  public:
    static UsbHandleRegistry& Instance();

    // The open device at `path`, with one more reference; null with the system error otherwise
    // (170 busy when an exclusive holder exists, or the backend's error).
    std::shared_ptr<usb::UsbDevice> Acquire(const std::u16string& path, bool shared, uint32_t& error);
    // Drops one reference of the holder of `device`; the device closes with the last one.
    void Release(const usb::UsbDevice* device, bool heldExclusively);

    // Holders of `path` (0 when it is not open); for tests and logs.
    uint16_t References(const std::u16string& path) const;

  private:
    struct HandleEntry {
        std::shared_ptr<usb::UsbDevice> device;
        uint8_t shared = 0;  // non-zero while every holder opened in shared mode
        uint16_t references = 0;
    };

    mutable std::mutex mutex_;
    std::map<std::u16string, HandleEntry> entries_;
};
