// LibusbDevice.cpp - control transfers and asynchronous bulk reads on a device opened through libusb.
#include "platform/usb/LibusbDevice.h"

#include <libusb.h>

#include "platform/usb/UsbError.h"

namespace usb {

// Runs transfers on an open handle and turns libusb results into system error numbers. Control and
// bulk-out calls block their caller; bulk-in reads are submitted, recorded in pending_ and
// completed by finish() on the context's event thread, which the constructor therefore starts.
// mutex_ ties submission, completion and cancellation together, and the destructor waits for
// pending_ to empty before it closes the handle.
LibusbDevice::LibusbDevice(std::shared_ptr<LibusbContext> context, libusb_device_handle* handle)
    : context_(std::move(context)), handle_(handle) {
    context_->startEvents();
}

LibusbDevice::~LibusbDevice() {
    {
        std::unique_lock lock(mutex_);
        // Cancelling is only a request: each callback still arrives on the event thread and needs
        // mutex_, which the wait below gives up.
        for (auto& [transfer, p] : pending_)
            libusb_cancel_transfer(transfer);
        // The callbacks free the transfers; the buffers belong to callers who wait for them.
        drained_.wait(lock, [this] { return pending_.empty(); });
    }
    libusb_release_interface(handle_, 0);
    libusb_close(handle_);
}

uint32_t LibusbDevice::note(int libusbError) {
    // Remembers the unplugging for removed(); the flag is not cleared again.
    if (libusbError == LIBUSB_ERROR_NO_DEVICE) removed_ = true;
    return LibusbContext::mapError(libusbError);
}

uint32_t LibusbDevice::deviceDescriptor(DeviceDescriptor& out) {
    int n = libusb_get_descriptor(handle_, LIBUSB_DT_DEVICE, 0, out.data(), static_cast<int>(out.size()));
    if (n < 0) return note(n);
    // A short descriptor counts as a failure.
    return n == static_cast<int>(out.size()) ? kOk : kErrDeviceFailure;
}

uint32_t LibusbDevice::controlTransfer(const UsbSetup& setup, uint8_t* data, uint32_t* transferred) {
    // Cleared first, so a failed transfer reports 0 bytes.
    if (transferred) *transferred = 0;
    int n = libusb_control_transfer(handle_, setup.requestType, setup.request, setup.value, setup.index, data,
                                    setup.length, controlTimeout_);
    if (n < 0) return note(n);
    if (transferred) *transferred = static_cast<uint32_t>(n);
    return kOk;
}

void LibusbDevice::onTransferDone(libusb_transfer* transfer) {
    static_cast<LibusbDevice*>(transfer->user_data)->finish(transfer);
}

void LibusbDevice::finish(libusb_transfer* transfer) {
    uint32_t error = kOk;
    switch (transfer->status) {
        case LIBUSB_TRANSFER_COMPLETED:
            break;
        case LIBUSB_TRANSFER_TIMED_OUT:
            error = kErrTimeout;
            break;
        case LIBUSB_TRANSFER_CANCELLED:
            error = kErrAborted;
            break;
        case LIBUSB_TRANSFER_OVERFLOW:
            error = kErrMoreData;
            break;
        case LIBUSB_TRANSFER_NO_DEVICE:
            removed_ = true;
            error = kErrDeviceFailure;
            break;
        default:
            error = kErrDeviceFailure;
            break;
    }
    // A read that ends in an error reports 0 bytes, even if some arrived.
    uint32_t bytes = error == kOk ? static_cast<uint32_t>(transfer->actual_length) : 0;
    std::lock_guard lock(mutex_);
    auto it = pending_.find(transfer);
    if (it != pending_.end()) {
        // The waiting caller may reuse or free the record as soon as this returns, so it is not
        // touched afterwards.
        it->second.read->complete(bytes, error);
        pending_.erase(it);
    }
    libusb_free_transfer(transfer);
    // Notified with mutex_ still held, so the destructor cannot leave its wait and destroy
    // drained_ during this call.
    if (pending_.empty()) drained_.notify_all();
}

uint32_t LibusbDevice::submitBulkIn(uint8_t endpoint, BulkRead& read) {
    libusb_transfer* transfer = libusb_alloc_transfer(0);
    if (!transfer) return kErrNoMemory;
    // Cleared before submission, because the read may complete on the event thread before this
    // method returns.
    read.done = false;
    // The final 0 means no time-out: the read ends with data, an error or a cancellation.
    libusb_fill_bulk_transfer(transfer, handle_, endpoint, read.buffer, static_cast<int>(read.length),
                              &LibusbDevice::onTransferDone, this, 0);
    // Held across submission and recording. A completion that comes at once waits in finish()
    // until the entry exists; without the lock it would find none, and the read would never be
    // marked done.
    std::lock_guard lock(mutex_);
    int rc = libusb_submit_transfer(transfer);
    if (rc != LIBUSB_SUCCESS) {
        // A transfer that was not submitted gets no callback, so it is freed here.
        libusb_free_transfer(transfer);
        return note(rc);
    }
    pending_.emplace(transfer, Pending{&read, endpoint});
    return kOk;
}

uint32_t LibusbDevice::bulkOut(uint8_t endpoint, const uint8_t* data, uint32_t length, uint32_t timeoutMs,
                               uint32_t* transferred) {
    int done = 0;
    int rc = libusb_bulk_transfer(handle_, endpoint, const_cast<uint8_t*>(data), static_cast<int>(length),
                                  &done, timeoutMs);
    // Bytes sent before a time-out are reported along with the error.
    if (transferred) *transferred = static_cast<uint32_t>(done);
    return note(rc);
}

uint32_t LibusbDevice::abortPipe(uint8_t endpoint) {
    // Keeps finish() from freeing a transfer during the loop. The entries stay until their
    // callbacks run.
    std::lock_guard lock(mutex_);
    for (auto& [transfer, p] : pending_) {
        if (p.endpoint == endpoint) libusb_cancel_transfer(transfer);
    }
    return kOk;
}

uint32_t LibusbDevice::resetPipe(uint8_t endpoint) {
    return note(libusb_clear_halt(handle_, endpoint));
}

uint32_t LibusbDevice::resetDevice() {
    return note(libusb_reset_device(handle_));
}

}  // namespace usb
