// The device's program flash: its geometry, the busy query, and page writes and erases checked against the
// flash's size before anything is sent.
#include "driver/core/Log.h"
#include "driver/device/usb/CUsb.h"
#include "platform/usb/VendorRequests.h"

namespace {

// The low 24 bits of a command pick the action and the top 8 bits the flash. Command 0x01000005,
// for example, is action 5, a write, on flash 1.
constexpr uint32_t kFlashActionMask = 0xFFFFFF;
constexpr uint32_t kFlashSector = 65536;
constexpr uint32_t kFlashPage = 1024;
constexpr uint32_t kFlashEraseMs = 3000;
// The top bit is set, so a busy flash comes back as a negative HRESULT, while an idle one gives
// S_OK.
constexpr HRESULT kFlashBusy = static_cast<HRESULT>(0x8000000A);

enum FlashAction : uint32_t {
    kActionSize = 0,
    kActionSector = 1,
    kActionPage = 2,
    kActionBusy = 3,
    kActionRead = 4,
    kActionWrite = 5,
    kActionErase = 6,
    kActionEraseTime = 84,
};

constexpr uint16_t kRegFlashBusy = 0x2E00;
constexpr uint16_t kRegPageAddressLow = 0x3300;
constexpr uint16_t kRegPageAddressHigh = 0x3500;
constexpr uint16_t kPageDataIndex = 0x3700;
constexpr uint16_t kRegPageCommit = 0x2100;
constexpr uint16_t kRegEraseAddressLow = 0x2500;
constexpr uint16_t kRegEraseAddressHigh = 0x2700;
constexpr uint16_t kRegEraseLengthLow = 0x2900;
constexpr uint16_t kRegEraseLengthHigh = 0x2C00;
constexpr uint16_t kRegEraseStart = 0x2300;

HRESULT BadFlashArguments(uint32_t address, uint32_t length) {
    if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: bad, addr = %u, len = %u", "bRwcFlash", address, length);
    return E_INVALIDARG;
}

// The shape a read, write or erase needs: whole pages (at most one) or whole sectors.
bool FlashShapeFits(uint32_t action, uint32_t address, uint32_t length) {
    // A length of 0 passes both shapes. An erase of 131072 bytes at 65536 fits, one at 1024 does
    // not; a write at 2048 fits with 1024 bytes but not with 512.
    if (action == kActionErase) return address % kFlashSector == 0 && length % kFlashSector == 0;
    return address % kFlashPage == 0 && length <= kFlashPage && length % kFlashPage == 0;
}

}  // namespace

// The queries return their answer in the HRESULT itself and finish inside the switch, without
// looking at address, length or buffer. Only read, write and erase go on to the checks, which run
// in the order shape, range, mapping, so that the device is given no address that failed one of
// them.
HRESULT CUsb::bRwcFlash(uint32_t command, uint32_t address, uint32_t length, uint8_t* buffer) {
    const uint32_t action = command & kFlashActionMask;
    const uint32_t flash = command >> 24;
    switch (action) {
        case kActionSize:
            return static_cast<HRESULT>(FlashSize(flash));
        case kActionSector:
            return static_cast<HRESULT>(kFlashSector);
        case kActionPage:
            return static_cast<HRESULT>(kFlashPage);
        case kActionBusy:
            return FlashBusy() ? kFlashBusy : S_OK;
        case kActionEraseTime:
            return static_cast<HRESULT>(kFlashEraseMs);
        case kActionRead:
        case kActionWrite:
        case kActionErase:
            break;
        default:
            return E_INVALIDARG;
    }
    // Reads pass through this check and the shape check after it. A length of 512 gets past this
    // one and is turned down by the next, which wants 0 or 1024.
    if (action == kActionRead && (buffer == nullptr || address % kFlashPage != 0 || length > kFlashPage)) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: bad, addr = %u, len = %u, p = %p", "bRwcFlash", address, length,
                      static_cast<void*>(buffer));
        return E_INVALIDARG;
    }
    if ((action == kActionWrite && buffer == nullptr) || !FlashShapeFits(action, address, length))
        return BadFlashArguments(address, length);
    const uint32_t size = FlashSize(flash);
    // The sum is taken in 64 bits because it can wrap in 32: 0xFFFF0000 + 0x10000 would become 0
    // and seem to fit. An address equal to the size is refused even with length 0, and a flash of
    // size 0 refuses everything.
    if (address >= size || length > size || uint64_t{address} + length > size) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: out of range, addr = %u, len = %u, size = %u", "bRwcFlash", address, length, size);
        return E_INVALIDARG;
    }
    // The 64-bit result leaves room for a negative failure value beside the full range of 32-bit
    // addresses, so the sign must be tested before the value is narrowed.
    const int64_t mapped = FlashMapAddress(flash, address);
    if (mapped < 0) return E_INVALIDARG;
    const auto at = static_cast<uint32_t>(mapped);
    if (action == kActionRead) return FlashReadPage(at, buffer, length);
    if (action == kActionWrite) return FlashWritePage(at, buffer, length);
    return FlashErase(at, length);
}

HRESULT CUsb::FlashReadPage(uint32_t address, uint8_t* buffer, uint32_t length) {
    return NotImplemented();
}

// A register that cannot be read counts as idle.
bool CUsb::FlashBusy() {
    uint16_t busy = 0;
    return Succeeded(ReadRegister(kRegFlashBusy, &busy)) && busy != 0;
}

// Address, data and commit go out in that order, and the first failure ends the sequence, so a
// page whose address or data was refused is not committed. Address 0x00012400 is sent as 0x2400,
// then 0x0001.
HRESULT CUsb::FlashWritePage(uint32_t address, const uint8_t* buffer, uint32_t length) {
    HRESULT hr = WriteRegister(kRegPageAddressLow, static_cast<uint16_t>(address & 0xFFFF));
    if (Failed(hr)) return hr;
    hr = WriteRegister(kRegPageAddressHigh, static_cast<uint16_t>(address >> 16));
    if (Failed(hr)) return hr;
    // The transfer takes a writable buffer; the caller's stays untouched.
    std::vector<uint8_t> data(buffer, buffer + length);
    hr = VenReq(VenRequest{0, usb::kRequestTableData, 0, kPageDataIndex}, data.data(), length, nullptr, true);
    if (Failed(hr)) return hr;
    return WriteRegister(kRegPageCommit, 1);
}

HRESULT CUsb::FlashErase(uint32_t address, uint32_t length) {
    // Register and value alternate, with the start register placed after the address and length it
    // depends on. A length of 131072 gives a low half of 0 and a high half of 2. The bulk call
    // takes the size in bytes, here 20, not the number of pairs.
    const uint16_t pairs[10] = {kRegEraseAddressLow,  static_cast<uint16_t>(address & 0xFFFF),
                                kRegEraseAddressHigh, static_cast<uint16_t>(address >> 16),
                                kRegEraseLengthLow,   static_cast<uint16_t>(length & 0xFFFF),
                                kRegEraseLengthHigh,  static_cast<uint16_t>(length >> 16),
                                kRegEraseStart,       1};
    return bWriteRegBulk(sizeof pairs, pairs);
}
