// The simulated program flash and the firmware-update requests that reach it.
#include <algorithm>

#include "platform/usb/UsbError.h"
#include "sim/SimDevice.h"
#include "sim/SimRegisters.h"

namespace sim {
namespace {

constexpr uint32_t kSimFlashBytes = 4u << 20;
constexpr uint32_t kSimFlashSector = 65536;
constexpr uint32_t kSimFlashAddressUnit = 256;
constexpr uint8_t kSimFlashBusy = 0x99;  // the answer of the busy query while the camera streams

}  // namespace

std::vector<uint8_t>& SimDevice::flashBankLocked(uint8_t bank) {
    std::vector<uint8_t>& bytes = flash_[bank];
    if (bytes.empty()) bytes.assign(kSimFlashBytes, 0xFF);
    return bytes;
}

std::vector<uint8_t> SimDevice::flash(uint8_t bank) const {
    std::lock_guard lock(mutex_);
    const auto found = flash_.find(bank);
    return found == flash_.end() ? std::vector<uint8_t>(kSimFlashBytes, 0xFF) : found->second;
}

uint32_t SimDevice::flashIn(const usb::UsbSetup& s, uint8_t* data, uint32_t* transferred) {
    if (fpgaPortIn(s, data, transferred)) return usb::kOk;
    std::vector<uint8_t>& bytes = flashBankLocked(flashBank_);
    switch (s.request) {
        case 0x32: {
            const uint64_t start = uint64_t{s.index} * kSimFlashAddressUnit;
            if (start + s.length > bytes.size()) return usb::kErrDeviceFailure;
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), s.length, data);
            if (transferred) *transferred = s.length;
            return usb::kOk;
        }
        case 0x33: {
            const uint64_t start = static_cast<uint64_t>(s.index & 0xFF) * kSimFlashSector;
            if (start + kSimFlashSector > bytes.size()) return usb::kErrDeviceFailure;
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), kSimFlashSector, 0xFF);
            break;
        }
        default:
            if (s.length >= 1) data[0] = regLocked(kRegRun) != 0 ? kSimFlashBusy : 0;
            break;
    }
    if (s.length >= 1 && s.request == 0x33) data[0] = 0;
    if (transferred) *transferred = std::min<uint32_t>(s.length, 1);
    return usb::kOk;
}

uint32_t SimDevice::flashOut(const usb::UsbSetup& s, const uint8_t* data) {
    if (fpgaPortOut(s, data)) return usb::kOk;
    switch (s.request) {
        case 0x31: {
            std::vector<uint8_t>& bytes = flashBankLocked(flashBank_);
            const uint64_t start = uint64_t{s.index} * kSimFlashAddressUnit;
            if (!data || start + s.length > bytes.size()) return usb::kErrDeviceFailure;
            std::copy_n(data, s.length, bytes.begin() + static_cast<std::ptrdiff_t>(start));
            return usb::kOk;
        }
        case 0x35:
            flashBank_ = static_cast<uint8_t>(s.index) == 1 ? 1 : 255;
            return usb::kOk;
        default:
            return usb::kOk;
    }
}

}  // namespace sim
