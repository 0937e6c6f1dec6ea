// SimHandle.cpp - control and bulk transfers of an open handle, refused once its device is gone.
#include "sim/SimHandle.h"

#include "platform/usb/UsbError.h"

namespace sim {

SimHandle::SimHandle(std::shared_ptr<SimDevice> device, bool shared, uint64_t generation)
    : device_(std::move(device)), shared_(shared), generation_(generation) {}

SimHandle::~SimHandle() {
    device_->abortReads(this, device_->identity().bulkIn);
    device_->abortReads(this, kLensEventPipe);
    device_->detach(shared_, generation_);
}

uint32_t SimHandle::deviceDescriptor(usb::DeviceDescriptor& out) {
    if (device_->gone(generation_)) return usb::kErrDeviceFailure;
    out = device_->descriptor();
    return usb::kOk;
}

uint32_t SimHandle::controlTransfer(const usb::UsbSetup& setup, uint8_t* data, uint32_t* transferred) {
    return device_->control(generation_, setup, data, transferred);
}

uint32_t SimHandle::submitBulkIn(uint8_t endpoint, usb::BulkRead& read) {
    return device_->submitRead(generation_, this, endpoint, read);
}

uint32_t SimHandle::bulkOut(uint8_t endpoint, const uint8_t* data, uint32_t length, uint32_t timeoutMs,
                            uint32_t* transferred) {
    if (transferred) *transferred = 0;
    // No simulated device has a bulk-out endpoint.
    return device_->gone(generation_) ? usb::kErrDeviceFailure : usb::kErrInvalidFunction;
}

uint32_t SimHandle::abortPipe(uint8_t endpoint) {
    if (device_->gone(generation_)) return usb::kErrDeviceFailure;
    device_->abortReads(this, endpoint);
    return usb::kOk;
}

uint32_t SimHandle::resetPipe(uint8_t endpoint) {
    return device_->gone(generation_) ? usb::kErrDeviceFailure : usb::kOk;
}

uint32_t SimHandle::resetDevice() {
    return device_->gone(generation_) ? usb::kErrDeviceFailure : usb::kOk;
}

}  // namespace sim
