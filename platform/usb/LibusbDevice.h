// LibusbDevice.h - a device opened through libusb, with interface 0 claimed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "platform/usb/LibusbContext.h"
#include "platform/usb/UsbDevice.h"

// Declares a device whose calls come from caller threads while its reads finish on the libusb
// event thread, which is why the time-out and the removal flag are atomic and pending_ has a
// mutex. The two libusb types are only named here, so users of the header do not need libusb.h.
struct libusb_device_handle;
struct libusb_transfer;

namespace usb {

// A device opened through libusb, with interface 0 claimed.
class LibusbDevice : public UsbDevice {
  public:
    LibusbDevice(std::shared_ptr<LibusbContext> context, libusb_device_handle* handle);
    ~LibusbDevice() override;

    uint32_t deviceDescriptor(DeviceDescriptor& out) override;
    void setControlTimeout(uint32_t ms) override { controlTimeout_ = ms; }
    uint32_t controlTransfer(const UsbSetup& setup, uint8_t* data, uint32_t* transferred) override;
    uint32_t submitBulkIn(uint8_t endpoint, BulkRead& read) override;
    uint32_t bulkOut(uint8_t endpoint, const uint8_t* data, uint32_t length, uint32_t timeoutMs,
                     uint32_t* transferred) override;
    uint32_t abortPipe(uint8_t endpoint) override;
    uint32_t resetPipe(uint8_t endpoint) override;
    uint32_t resetDevice() override;
    bool removed() override { return removed_; }

  private:
    struct Pending {
        BulkRead* read;
        uint8_t endpoint;
    };
    // Static because libusb takes a plain function pointer; the object travels in the transfer's
    // user_data.
    static void onTransferDone(libusb_transfer* transfer);
    void finish(libusb_transfer* transfer);
    uint32_t note(int libusbError);

    // Keeps the session and its event thread alive until the handle is closed.
    std::shared_ptr<LibusbContext> context_;
    libusb_device_handle* handle_;
    std::atomic<uint32_t> controlTimeout_{2000};
    std::atomic<bool> removed_{false};
    std::mutex mutex_;
    std::condition_variable drained_;
    // Reads submitted and not yet completed, guarded by mutex_; the BulkRead records belong to the
    // callers.
    std::map<libusb_transfer*, Pending> pending_;
};

}  // namespace usb
