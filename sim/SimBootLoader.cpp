// The boot loader a camera re-enumerates as to take new firmware, and the switch back.
#include "platform/usb/UsbError.h"
#include "platform/usb/VendorRequests.h"
#include "sim/SimDevice.h"
#include "sim/SimRegisters.h"

namespace sim {
namespace {

constexpr uint32_t kBootAddressBias = 0x8000;
constexpr uint16_t kBootIndexBase = 0x1000;
constexpr uint8_t kBootFirmwareBank = 255;

}  // namespace

bool SimDevice::inBootLoader() const {
    std::lock_guard lock(mutex_);
    return bootMode_;
}

bool SimDevice::firmwareWhole() const {
    std::lock_guard lock(mutex_);
    return firmwareWhole_;
}

// Neither this nor bootRequest takes mutex_, under which the getters above read the same flags, so
// the caller has to hold it.
void SimDevice::switchBootMode(bool boot) {
    bootMode_ = boot;
    if (!boot) firmwareWhole_ = true;
    failAll(usb::kErrDeviceFailure);
    stream_.drop();
    ++generation_;
    exclusiveHolders_ = sharedHolders_ = 0;
    framesLeft_ = 0;
    paused_ = false;
    registers_[kRegRun] = 0;
}

uint32_t SimDevice::bootRequest(const usb::UsbSetup& s, const uint8_t* data) {
    if (!bootMode_) {
        // Outside the boot loader any other request changes nothing and still succeeds.
        if (s.request == usb::kRequestBootEnter) switchBootMode(true);
        return usb::kOk;
    }
    if (s.request == usb::kRequestBootLeave) {
        switchBootMode(false);
        return usb::kOk;
    }
    if (s.request != usb::kRequestBootWrite) return usb::kOk;
    // value = address - 0x8000 (16 bits), index = 0x1000 + the high bits of address + 0x8000.
    if (s.index < kBootIndexBase || !data) return usb::kErrDeviceFailure;
    const uint64_t biased = (static_cast<uint64_t>(s.index - kBootIndexBase) << 16) | s.value;
    // Index 0x1000 with value 0x8000 gives address 0, and index 0x1001 with value 0 gives 0x8000.
    // Anything lower than the bias would wrap round in the unsigned subtraction.
    if (biased < kBootAddressBias) return usb::kErrDeviceFailure;
    const uint64_t address = biased - kBootAddressBias;
    std::vector<uint8_t>& bytes = flashBankLocked(kBootFirmwareBank);
    if (address + s.length > bytes.size()) return usb::kErrDeviceFailure;
    // Cleared only once the checks have passed, so a refused write leaves the flag alone. It stays
    // false until switchBootMode(false) sets it.
    firmwareWhole_ = false;
    std::copy_n(data, s.length, bytes.begin() + static_cast<std::ptrdiff_t>(address));
    return usb::kOk;
}

}  // namespace sim
