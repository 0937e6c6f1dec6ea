// UsbError.h - the system error numbers of the USB seam that the driver maps to results.
#pragma once

#include <cstdint>

namespace usb {

// System error numbers of the USB seam. The driver maps them to HRESULTs exactly as it maps the
// errors of the platform's own USB interface, so every backend reports these values.
inline constexpr uint32_t kOk = 0;
inline constexpr uint32_t kErrInvalidFunction = 1;
inline constexpr uint32_t kErrNotFound = 2;
inline constexpr uint32_t kErrAccessDenied = 5;
inline constexpr uint32_t kErrNoMemory = 8;
inline constexpr uint32_t kErrBadCommand = 22;
inline constexpr uint32_t kErrDeviceFailure = 31;  // also: the device was removed
inline constexpr uint32_t kErrInvalidParameter = 87;
inline constexpr uint32_t kErrTimeout = 121;
inline constexpr uint32_t kErrBusy = 170;
inline constexpr uint32_t kErrMoreData = 234;
inline constexpr uint32_t kErrAborted = 995;
inline constexpr uint32_t kErrPending = 997;

}  // namespace usb
