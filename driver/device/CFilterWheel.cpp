// CFilterWheel.cpp - the filter wheel: slot moves, position reads and its stored slot count.
#include "driver/device/CFilterWheel.h"

#include <cstring>
#include <string_view>

#include "driver/core/Log.h"
#include "platform/usb/RegisterGuard.h"
#include "platform/usb/VendorRequests.h"

namespace {

constexpr uint8_t kWheelBulkIn = 1;
constexpr uint8_t kWheelRecordVersion = 1;
constexpr uint32_t kWheelRecordMax = 192;

}  // namespace

CFilterWheel::CFilterWheel(const ModelInfo* model, CfgStore* store, const char16_t* path)
    : CUsb(&resolution, kWheelBulkIn, model, store, path), PlUsb<CFilterWheel>(model, store) {
    device = this;
}

// Index and value pass through the register guard with guardWord, and the request carries the
// guard's fields, not the arguments. Sending the arguments directly would bypass that encoding.
HRESULT CFilterWheel::Command(uint16_t index, uint16_t value) {
    const auto f = usb::RegisterGuard::write(guardWord, index, value);
    return WriteReq(usb::kRequestAccessoryCommand, f.index, f.value);
}

// Brings the wheel up in order: open, restore the slot count, send the 0x0006 command, home. A
// failed open or 0x0006 command ends the sequence with its code; an unusable EEPROM record does
// not.
HRESULT CFilterWheel::CheckDevice() {
    const HRESULT opened = bOpenUSB(false);
    if (Failed(opened)) return opened;
    const EepromCfg stored = LoadEEPROMCfg();
    // The size test comes before the copy because the count takes four bytes of the body.
    if (stored.version >= 1 && stored.body.size() >= 4) {
        int32_t count = 0;
        std::memcpy(&count, stored.body.data(), sizeof count);
        // Any other stored number is ignored, and slotCount_ keeps its initial 7.
        if (count == 5 || count == 7 || count == 8) {
            eepromCfgLoaded = 1;
            // The count has just come from the EEPROM, so it is not written back.
            SetSlotCount(count, false);
        }
    }
    HRESULT hr = S_OK;
    const auto f = usb::RegisterGuard::write(guardWord, 0x0006, 0x0105);
    // The older command set takes this command as a one-byte read. The request lists value before
    // index, the reverse of WriteReq, and only the transfer result counts, not the answer byte.
    if (OlderCommandSet()) {
        uint8_t answer = 0;
        hr =
            VenReq(VenRequest{1, usb::kRequestAccessoryCommand, f.value, f.index}, &answer, 1, nullptr, true);
    } else {
        hr = WriteReq(usb::kRequestAccessoryCommand, f.index, f.value);
    }
    if (Failed(hr)) return hr;
    return Reset();
}

HRESULT CFilterWheel::Reset() {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "ResetFilter");
    // With the target at 0, GetPosition answers -1 until the wheel reports slot 0.
    target_ = 0;
    Command(0x0001, 1);
    return Command(0x0001, 1);
}

HRESULT CFilterWheel::SetPosition(int32_t value) {
    // Must precede the range check below, which rejects negative values.
    if (value == -1) return Reset();
    // 0x0103 gives slot 3 with direction 1; 0x0003 gives slot 3 with direction 0.
    const auto slot = static_cast<uint8_t>(value & 0xFF);
    const auto direction = static_cast<uint8_t>((value >> 8) & 1);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: slot = %hhu, dir = %hhu", "SetPosition", slot, direction);
    if (slot >= slotCount_ || value < 0) return E_INVALIDARG;
    // Compares with the slot last commanded, which the wheel may still be moving to.
    if (slot == target_) return S_FALSE;
    HRESULT hr = Command(0x0003, direction);
    if (Failed(hr)) return hr;
    hr = Command(0x0002, slot);
    if (Failed(hr)) return hr;
    // Set only after both commands succeed, so a failed move can be requested again without being
    // answered S_FALSE.
    target_ = slot;
    return S_OK;
}

int32_t CFilterWheel::GetPosition() {
    uint8_t answer[4] = {};
    const HRESULT hr =
        VenReq(VenRequest{1, usb::kRequestPlainRead, 0, 1}, answer, sizeof answer, nullptr, true);
    if (Failed(hr)) return hr;
    if (!bridgeMode && answer[2] != 8) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: err, 0x%02hhx", "bReadFPGA", answer[0]);
        return E_FAIL;
    }
    // Two 0xFF bytes mean no position. Otherwise the reported slot must equal the target: passing
    // slot 3 on the way to 5 still answers -1.
    if (answer[0] == 0xFF && answer[1] == 0xFF) return -1;
    return answer[0] == target_ ? answer[0] : -1;
}

HRESULT CFilterWheel::SetSlotCount(int32_t count, bool save) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "SetSlot", count);
    slotCount_ = count;
    target_ = 0;
    // The record body is the four raw bytes of slotCount_, the layout CheckDevice copies back.
    if (save)
        SaveEEPROMCfg(kWheelRecordVersion, reinterpret_cast<const uint8_t*>(&slotCount_), 4, kWheelRecordMax);
    return Command(0x0004, static_cast<uint16_t>(count));
}

HRESULT CFilterWheel::PutInfo(const char* name, const void* argument) {
    // The string_view compares the text; comparing the two pointers would not.
    if (std::string_view(name) == "name") return E_ACCESSDENIED;
    return CUsb::PutInfo(name, argument);
}
