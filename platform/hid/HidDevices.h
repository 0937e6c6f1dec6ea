// HID devices by path: listing, opening, output and input reports; the host's devices through hidapi,
// plus backends added at run time (the simulator's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hid {

struct HidDeviceInfo {
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

class HidDevice {
  public:
    virtual ~HidDevice() = default;
    // Byte 0 of a report is its report id. True when the whole report went out or came in.
    virtual bool SetOutputReport(const uint8_t* report, size_t length) = 0;
    virtual bool GetInputReport(uint8_t* report, size_t length) = 0;
};

class HidBackend {
  public:
    virtual ~HidBackend() = default;
    virtual std::vector<HidDeviceInfo> Enumerate() = 0;
    // Null when the path is not one of this backend's devices or cannot be opened.
    virtual std::unique_ptr<HidDevice> Open(const std::string& path) = 0;
};

void AddHidBackend(std::shared_ptr<HidBackend> backend);
void RemoveHidBackend(const HidBackend* backend);
// The devices of the added backends, then the host's.
std::vector<HidDeviceInfo> EnumerateHid();
std::unique_ptr<HidDevice> OpenHid(const std::string& path);

}  // namespace hid
