// LibusbContext.h - the process's libusb session and the thread that completes its transfers.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

struct libusb_context;

namespace usb {

// The libusb session of the process and the thread that completes its asynchronous transfers.
// Devices keep the context alive through a shared pointer.
class LibusbContext {
  public:
    LibusbContext();
    ~LibusbContext();
    LibusbContext(const LibusbContext&) = delete;
    LibusbContext& operator=(const LibusbContext&) = delete;

    libusb_context* get() const { return ctx_; }
    bool valid() const { return ctx_ != nullptr; }
    // Starts the event thread on first use; asynchronous reads complete only while it runs.
    void startEvents();

    static uint32_t mapError(int libusbError);

  private:
    void runEvents();

    libusb_context* ctx_ = nullptr;
    std::once_flag started_;
    std::atomic<bool> stop_{false};
    std::thread events_;
};

}  // namespace usb
