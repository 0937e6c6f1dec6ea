// SimHandle.h - an open handle on a simulated device, the simulator's side of the USB seam.
#pragma once

#include <atomic>
#include <memory>

#include "platform/usb/UsbDevice.h"
#include "sim/SimDevice.h"

namespace sim {

// An open handle on a simulated device, the simulator's side of the USB seam.
class SimHandle : public usb::UsbDevice {
  public:
    SimHandle(std::shared_ptr<SimDevice> device, bool shared, uint64_t generation);
    ~SimHandle() override;

    uint32_t deviceDescriptor(usb::DeviceDescriptor& out) override;
    void setControlTimeout(uint32_t ms) override {}
    uint32_t controlTransfer(const usb::UsbSetup& setup, uint8_t* data, uint32_t* transferred) override;
    uint32_t submitBulkIn(uint8_t endpoint, usb::BulkRead& read) override;
    uint32_t bulkOut(uint8_t endpoint, const uint8_t* data, uint32_t length, uint32_t timeoutMs,
                     uint32_t* transferred) override;
    uint32_t abortPipe(uint8_t endpoint) override;
    uint32_t resetPipe(uint8_t endpoint) override;
    uint32_t resetDevice() override;
    bool removed() override { return device_->gone(generation_); }

  private:
    std::shared_ptr<SimDevice> device_;
    bool shared_;
    uint64_t generation_;
};

}  // namespace sim
