// The device's user EEPROM and its defect block.
#include <algorithm>
#include <vector>

#include "driver/core/Log.h"
#include "driver/device/usb/CUsb.h"
#include "platform/usb/VendorRequests.h"

namespace {

constexpr uint32_t kEepromChunk = 4096;
constexpr uint32_t kEepromWindowReserved = 192;  // the window's last bytes, not addressable
constexpr uint64_t kEepromAddressSpace = 65536;
constexpr uint32_t kDefectLengthMax = 4194303;
constexpr uint32_t kDefectBlockMax = 4194304;

}  // namespace

int32_t CUsb::EepromTransfer(bool in, uint32_t address, uint8_t* buffer, uint32_t length) {
    const char* tag = in ? "bRdEEPROM" : "bWrEEPROM";
    if (eepromWindowLen != 0) {
        if (uint64_t{eepromWindowLen} < uint64_t{address} + length + kEepromWindowReserved)
            return E_INVALIDARG;
        return in ? bDPRead(buffer, length, address + eepromWindowAddr)
                  : bDPWrite(buffer, length, address + eepromWindowAddr);
    }
    // The address travels in a 16-bit field: an access past 65535 would wrap to the start.
    if (uint64_t{address} + length > kEepromAddressSpace) return E_INVALIDARG;
    uint32_t total = 0;
    for (uint32_t done = 0; done < length; done += kEepromChunk) {
        const uint32_t n = std::min(kEepromChunk, length - done);
        // The EEPROM address travels in the 16-bit value field.
        const VenRequest req{static_cast<uint8_t>(in ? 1 : 0),
                             in ? EepromReadRequest() : EepromWriteRequest(),
                             static_cast<uint16_t>(address + done), 0};
        uint32_t moved = 0;
        const HRESULT hr = VenReq(req, buffer + done, n, &moved, false);
        if (Failed(hr)) return hr;
        total += moved;
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: ok, %u", tag, total);
    return static_cast<int32_t>(total);
}

int32_t CUsb::bRdEEPROM(uint32_t address, uint8_t* buffer, uint32_t length) {
    return EepromTransfer(true, address, buffer, length);
}

// A refused write leaves the EEPROM as it was: one that runs past the size the device reports is refused
// before anything is sent, and the bytes under a write of several requests are read first and put back
// when the device refuses one part way.
int32_t CUsb::bWrEEPROM(uint32_t address, const uint8_t* buffer, uint32_t length) {
    if (eepromWindowLen == 0) {
        const int32_t size = EepromSize();
        if (size >= 0 && uint64_t{address} + length > static_cast<uint32_t>(size)) {
            if (LogOn(LOGMASK_ERROR))
                LogPrintf("%s: out of range, addr = %u, len = %u, size = %d", "bWrEEPROM", address, length,
                          size);
            return E_INVALIDARG;
        }
    }
    std::vector<uint8_t> before;
    if (length > kEepromChunk) {
        before.resize(length);
        const int32_t read = EepromTransfer(true, address, before.data(), length);
        if (read < 0) return read;
        before.resize(static_cast<uint32_t>(read));
    }
    // The transfer takes a writable buffer; the caller's stays untouched.
    std::vector<uint8_t> data(buffer, buffer + length);
    const int32_t written = EepromTransfer(false, address, data.data(), length);
    if (written >= 0 || before.empty()) return written;
    const int32_t restored =
        EepromTransfer(false, address, before.data(), static_cast<uint32_t>(before.size()));
    if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: refused, restored = %d", "bWrEEPROM", restored);
    return written;
}

int32_t CUsb::EepromSize() {
    uint8_t answer[2] = {};
    const HRESULT hr =
        VenReq(VenRequest{1, usb::kRequestEepromSize, 0, 0}, answer, sizeof answer, nullptr, true);
    if (Failed(hr)) return hr;
    return answer[0] * 256 + answer[1];
}

uint32_t CUsb::bReadDefect(std::vector<uint8_t>& block) {
    uint8_t head[4] = {};
    if (bDPRead(head, sizeof head, 0) != 4) return 0;
    const uint32_t length = head[0] | head[1] << 8 | head[2] << 16 | static_cast<uint32_t>(head[3]) << 24;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "bReadDefect", length);
    if (length < 1 || length > kDefectLengthMax) return 0;
    const uint32_t n = std::min(length + (eepromWindowLen != 0 ? 32u : 48u), kDefectBlockMax);
    block.resize(n);
    const int32_t got = bDPRead(block.data(), n, 0);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "bReadDefect", got);
    if (got < 0) return 0;
    return static_cast<uint32_t>(got) == n ? n : 0;
}

int32_t CUsb::bReadDefect(uint32_t length, uint8_t* buffer) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "bReadDefect", length);
    return bDPRead(buffer, length, 0);
}

int32_t CUsb::bWriteDefect(uint32_t length, const uint8_t* buffer) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "bWriteDefect", length);
    return bDPWrite(buffer, length, 0);
}
