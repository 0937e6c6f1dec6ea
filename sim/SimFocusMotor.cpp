// The focus motor of a simulated camera that has one: a position within its travel and the description
// the driver reads.
#include <algorithm>
#include <cstring>

#include "platform/usb/FocusMotorRequests.h"
#include "platform/usb/UsbError.h"
#include "sim/SimDevice.h"

namespace sim {
namespace {

constexpr int32_t kMotorLargest = 1000;
constexpr int32_t kMotorSmallest = 0;
constexpr int32_t kDistanceLargestUm = 2000;
// Largest and smallest position, a word not used, largest and smallest distance, two words not used.
constexpr int32_t kMotorRecord[usb::kFocusMotorWords] = {
    kMotorLargest, kMotorSmallest, 0, kDistanceLargestUm, 0, 0, 0};

void PutWord(uint8_t* data, int32_t value) {
    const auto word = static_cast<uint32_t>(value);
    for (uint32_t i = 0; i < usb::kFocusValueBytes; ++i)
        data[i] = static_cast<uint8_t>(word >> (8 * i));
}

}  // namespace

uint32_t SimDevice::focusMotorOut(const usb::UsbSetup& s, const uint8_t* data) {
    if (!identity_.focusMotor || data == nullptr || s.length < usb::kFocusValueBytes)
        return usb::kErrDeviceFailure;
    uint32_t word = 0;
    for (uint32_t i = 0; i < usb::kFocusValueBytes; ++i)
        word |= uint32_t{data[i]} << (8 * i);
    focusMotorPosition_ = std::clamp(static_cast<int32_t>(word), kMotorSmallest, kMotorLargest);
    queueEvent({usb::kFocusReportEvent});
    return usb::kOk;
}

uint32_t SimDevice::focusMotorIn(const usb::UsbSetup& s, uint8_t* data, uint32_t* transferred) {
    if (!identity_.focusMotor || data == nullptr) return usb::kErrDeviceFailure;
    uint32_t bytes = 0;
    if (s.value == usb::kFocusReadPosition && s.length >= usb::kFocusValueBytes) {
        PutWord(data, focusMotorPosition_);
        bytes = usb::kFocusValueBytes;
    } else if (s.value == usb::kFocusReadMotor && s.length >= sizeof kMotorRecord) {
        for (uint32_t i = 0; i < usb::kFocusMotorWords; ++i)
            PutWord(data + i * usb::kFocusValueBytes, kMotorRecord[i]);
        bytes = sizeof kMotorRecord;
    } else {
        return usb::kErrDeviceFailure;
    }
    if (transferred) *transferred = bytes;
    return usb::kOk;
}

}  // namespace sim
