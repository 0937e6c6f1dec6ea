// The simulated program flash and the firmware-update requests that reach it.
#include <algorithm>

#include "platform/usb/UsbError.h"
#include "platform/usb/VendorRequests.h"
#include "sim/SimDevice.h"
#include "sim/SimRegisters.h"

namespace sim {
namespace {

constexpr uint32_t kSimFlashBytes = 4u << 20;
constexpr uint32_t kSimFlashSector = 65536;
constexpr uint32_t kSimFlashAddressUnit = 256;
constexpr uint8_t kSimFlashBusy = 0x99;  // the answer of the busy query while the camera streams
constexpr uint8_t kSimCameraFlash = 0;
constexpr uint8_t kSimFirmwareFlash = 255;
constexpr uint16_t kSimPageDataIndex = 0x3700;
constexpr uint16_t kRegPageAddressLow = 0x3300;
constexpr uint16_t kRegPageAddressHigh = 0x3500;
constexpr uint16_t kRegPageWrite = 0x2100;
constexpr uint16_t kRegEraseAddressLow = 0x2500;
constexpr uint16_t kRegEraseAddressHigh = 0x2700;
constexpr uint16_t kRegEraseLengthLow = 0x2900;
constexpr uint16_t kRegEraseLengthHigh = 0x2C00;
constexpr uint16_t kRegEraseStart = 0x2300;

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
        case usb::kRequestFlashRead: {
            const uint64_t start = uint64_t{s.index} * kSimFlashAddressUnit;
            if (start + s.length > bytes.size()) return usb::kErrDeviceFailure;
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), s.length, data);
            if (transferred) *transferred = s.length;
            return usb::kOk;
        }
        case usb::kRequestFlashErase: {
            const uint64_t start = static_cast<uint64_t>(s.index & 0xFF) * kSimFlashSector;
            if (start + kSimFlashSector > bytes.size()) return usb::kErrDeviceFailure;
            if (flashBank_ == kSimFirmwareFlash) firmwareWhole_ = false;
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), kSimFlashSector, 0xFF);
            break;
        }
        default:
            if (s.length >= 1) data[0] = regLocked(kRegRun) != 0 ? kSimFlashBusy : 0;
            break;
    }
    if (s.length >= 1 && s.request == usb::kRequestFlashErase) data[0] = 0;
    if (transferred) *transferred = std::min<uint32_t>(s.length, 1);
    return usb::kOk;
}

uint32_t SimDevice::flashOut(const usb::UsbSetup& s, const uint8_t* data) {
    if (fpgaPortOut(s, data)) return usb::kOk;
    switch (s.request) {
        case usb::kRequestFlashWrite: {
            std::vector<uint8_t>& bytes = flashBankLocked(flashBank_);
            const uint64_t start = uint64_t{s.index} * kSimFlashAddressUnit;
            if (!data || start + s.length > bytes.size()) return usb::kErrDeviceFailure;
            if (flashBank_ == kSimFirmwareFlash) firmwareWhole_ = false;
            std::copy_n(data, s.length, bytes.begin() + static_cast<std::ptrdiff_t>(start));
            return usb::kOk;
        }
        case usb::kRequestFlashBank:
            flashBank_ = static_cast<uint8_t>(s.index) == 1 ? 1 : kSimFirmwareFlash;
            return usb::kOk;
        case usb::kRequestReboot:
            firmwareWhole_ = true;
            return usb::kOk;
        default:
            return usb::kOk;
    }
}

uint32_t SimDevice::flashPageData(const usb::UsbSetup& s, const uint8_t* data) {
    if (s.index != kSimPageDataIndex) return usb::kOk;
    if (s.length != 0 && !data) return usb::kErrDeviceFailure;
    flashPage_.assign(data, data + s.length);
    return usb::kOk;
}

// A write or erase that would leave the flash does nothing, as the device ignores such commands.
void SimDevice::flashRegister(uint16_t address, uint16_t value) {
    if (value != 1 || (address != kRegPageWrite && address != kRegEraseStart)) return;
    std::vector<uint8_t>& bytes = flashBankLocked(kSimCameraFlash);
    auto wide = [this](uint16_t low, uint16_t high) {
        return uint64_t{regLocked(high)} << 16 | regLocked(low);
    };
    if (address == kRegPageWrite) {
        const uint64_t start = wide(kRegPageAddressLow, kRegPageAddressHigh);
        if (start + flashPage_.size() > bytes.size()) return;
        std::copy(flashPage_.begin(), flashPage_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
        return;
    }
    const uint64_t start = wide(kRegEraseAddressLow, kRegEraseAddressHigh);
    const uint64_t length = wide(kRegEraseLengthLow, kRegEraseLengthHigh);
    if (start + length > bytes.size()) return;
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), length, 0xFF);
}

}  // namespace sim
