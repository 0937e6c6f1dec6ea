// LibusbContext.cpp - the libusb session, its event thread and the mapping of libusb errors.
#include "platform/usb/LibusbContext.h"

#include <libusb.h>

#include "platform/usb/UsbError.h"

namespace usb {

// Opens the libusb session and, once startEvents() is called, runs the thread on which transfer
// callbacks arrive. A failed start leaves ctx_ null, which valid() reports and the other members
// check before touching libusb.
LibusbContext::LibusbContext() {
    if (libusb_init(&ctx_) != LIBUSB_SUCCESS) ctx_ = nullptr;
}

LibusbContext::~LibusbContext() {
    if (!ctx_) return;
    if (events_.joinable()) {
        // The order matters: the flag is set before the wake-up so the loop sees it, and the
        // thread is joined before libusb_exit frees the context it uses.
        stop_ = true;
        libusb_interrupt_event_handler(ctx_);
        events_.join();
    }
    libusb_exit(ctx_);
}

void LibusbContext::startEvents() {
    if (!ctx_) return;
    std::call_once(started_, [this] { events_ = std::thread([this] { runEvents(); }); });
}

void LibusbContext::runEvents() {
    while (!stop_) {
        // Waits at most 200 ms, so stop_ is looked at again even when no event arrives.
        timeval tv{0, 200000};
        libusb_handle_events_timeout_completed(ctx_, &tv, nullptr);
    }
}

uint32_t LibusbContext::mapError(int libusbError) {
    switch (libusbError) {
        case LIBUSB_SUCCESS:
            return kOk;
        case LIBUSB_ERROR_ACCESS:
        case LIBUSB_ERROR_BUSY:
            return kErrAccessDenied;
        case LIBUSB_ERROR_NOT_FOUND:
            return kErrNotFound;
        case LIBUSB_ERROR_TIMEOUT:
            return kErrTimeout;
        case LIBUSB_ERROR_NO_MEM:
            return kErrNoMemory;
        case LIBUSB_ERROR_INTERRUPTED:
            return kErrAborted;
        case LIBUSB_ERROR_OVERFLOW:
            return kErrMoreData;
        case LIBUSB_ERROR_NOT_SUPPORTED:
            return kErrInvalidFunction;
        case LIBUSB_ERROR_INVALID_PARAM:
            return kErrInvalidParameter;
        default:  // pipe stall, I/O error, device gone
            return kErrDeviceFailure;
    }
}

}  // namespace usb
