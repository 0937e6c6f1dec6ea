// The I/O lines of a simulated camera that has them: values kept per line and code, the directions of
// each line and the triggers it took.
#include <algorithm>
#include <iterator>

#include "platform/usb/IoLineRequests.h"
#include "platform/usb/UsbError.h"
#include "sim/SimDevice.h"

namespace sim {
namespace {

constexpr uint16_t kCodeDirections = 1;
constexpr uint32_t kDirectionInput = 0x1;
constexpr uint32_t kDirectionOutput = 0x2;
// Line 0 is an isolated input, line 1 an isolated output, the others GPIO lines that can be either.
constexpr uint32_t kLineDirections[] = {kDirectionInput, kDirectionOutput};
constexpr uint16_t kCounterCodes[] = {67, 69, 71};

uint32_t IoValueKey(uint16_t line, uint16_t writeCode) {
    return (uint32_t{line} << 16) | writeCode;
}

uint32_t IoDirectionsOf(uint16_t line) {
    return line < std::size(kLineDirections) ? kLineDirections[line] : kDirectionInput | kDirectionOutput;
}

}  // namespace

uint32_t SimDevice::ioLineOut(const usb::UsbSetup& s, const uint8_t* data) {
    if (identity_.ioLines == 0 || data == nullptr || s.length < usb::kIoValueBytes)
        return usb::kErrDeviceFailure;
    uint32_t value = 0;
    for (uint32_t i = 0; i < usb::kIoValueBytes; ++i)
        value |= uint32_t{data[i]} << (8 * i);
    ioValues_[IoValueKey(s.index, s.value)] = value;
    return usb::kOk;
}

uint32_t SimDevice::ioLineIn(const usb::UsbSetup& s, uint8_t* data, uint32_t* transferred) {
    if (identity_.ioLines == 0 || s.length < usb::kIoValueBytes) return usb::kErrDeviceFailure;
    uint32_t value = 0;
    const bool counter =
        std::find(std::begin(kCounterCodes), std::end(kCounterCodes), s.value) != std::end(kCounterCodes);
    if (s.value == kCodeDirections) {
        value = IoDirectionsOf(s.index);
    } else if (counter) {
        value = triggersTaken_;
    } else {
        const auto found = ioValues_.find(IoValueKey(s.index, static_cast<uint16_t>(s.value + 1)));
        if (found != ioValues_.end()) value = found->second;
    }
    for (uint32_t i = 0; i < usb::kIoValueBytes; ++i)
        data[i] = static_cast<uint8_t>(value >> (8 * i));
    if (transferred) *transferred = usb::kIoValueBytes;
    return usb::kOk;
}

}  // namespace sim
