// UsbDevice.h - an open USB device as every backend offers it: control transfers and bulk reads.
#pragma once

#include <array>
#include <cstdint>

#include "platform/usb/BulkRead.h"

namespace usb {

// Setup packet of a control transfer; bit 7 of requestType is the direction (set = device to host).
struct UsbSetup {
    uint8_t requestType = 0;
    uint8_t request = 0;
    uint16_t value = 0;
    uint16_t index = 0;
    uint16_t length = 0;

    bool isIn() const { return (requestType & 0x80) != 0; }
};

inline constexpr uint8_t kVendorIn = 0xC0;
inline constexpr uint8_t kVendorOut = 0x40;

using DeviceDescriptor = std::array<uint8_t, 18>;

// One open USB device. Every call returns a system error number (UsbError.h), 0 on success.
// Handles of a device that was unplugged keep failing with kErrDeviceFailure.
class UsbDevice {
  public:
    virtual ~UsbDevice() = default;

    virtual uint32_t deviceDescriptor(DeviceDescriptor& out) = 0;
    virtual void setControlTimeout(uint32_t ms) = 0;
    virtual uint32_t controlTransfer(const UsbSetup& setup, uint8_t* data, uint32_t* transferred) = 0;

    // Starts a read on endpoint (with bit 7 set). 0 means the read is under way and will complete
    // through `read`; any other value means it was not started.
    virtual uint32_t submitBulkIn(uint8_t endpoint, BulkRead& read) = 0;
    virtual uint32_t bulkOut(uint8_t endpoint, const uint8_t* data, uint32_t length, uint32_t timeoutMs,
                             uint32_t* transferred) = 0;
    // Completes every read outstanding on the endpoint with kErrAborted (possibly later).
    virtual uint32_t abortPipe(uint8_t endpoint) = 0;
    virtual uint32_t resetPipe(uint8_t endpoint) = 0;
    virtual uint32_t resetDevice() = 0;
    virtual bool removed() = 0;
};

}  // namespace usb
