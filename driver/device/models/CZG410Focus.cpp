// CZG410Focus.cpp - the focus motor's vendor requests of the ZG410 with a focus motor.
#include "driver/device/models/CZG410Focus.h"

#include "platform/usb/FocusMotorRequests.h"

namespace {

// Moves the focus motor and reads its state with vendor requests, carrying each value as
// little-endian bytes. Both reads go through ReadFocusWords, which rejects short replies before it
// touches the caller's memory.
constexpr uint8_t kFocusRequestIn = 1;
constexpr uint8_t kFocusRequestOut = 0;

}  // namespace

CZG410Focus::CZG410Focus(const ModelInfo* model, CfgStore* store, const char16_t* path)
    : CZG410(model, store, path) {}

HRESULT CZG410Focus::SetFocusPos(int32_t position) {
    uint8_t bytes[usb::kFocusValueBytes] = {};
    // The unsigned copy keeps the shifts well defined for negative positions. Position 1000,
    // 0x3E8, is sent as E8 03 00 00.
    const auto word = static_cast<uint32_t>(position);
    for (uint32_t i = 0; i < usb::kFocusValueBytes; ++i)
        bytes[i] = static_cast<uint8_t>(word >> (8 * i));
    const VenRequest req{kFocusRequestOut, usb::kRequestFocusWrite, 0, 0};
    uint32_t transferred = 0;
    return VenReq(req, bytes, usb::kFocusValueBytes, &transferred, false);
}

HRESULT CZG410Focus::GetFocusPos(int32_t* position) {
    return ReadFocusWords(usb::kFocusReadPosition, position, 1);
}

// Gives 0 when the read fails and otherwise keeps only the low 16 bits, so 70000 would come back
// as 4464.
uint16_t CZG410Focus::GetFocusPosition() {
    int32_t position = 0;
    return Succeeded(GetFocusPos(&position)) ? static_cast<uint16_t>(position) : 0;
}

// The caller's array must hold kFocusMotorWords values.
HRESULT CZG410Focus::GetFocusMotor(int32_t* record) {
    return ReadFocusWords(usb::kFocusReadMotor, record, usb::kFocusMotorWords);
}

// The local buffer limits words to kFocusMotorWords.
HRESULT CZG410Focus::ReadFocusWords(uint16_t what, int32_t* out, uint32_t words) {
    uint8_t bytes[usb::kFocusMotorWords * usb::kFocusValueBytes] = {};
    const uint32_t length = words * usb::kFocusValueBytes;
    const VenRequest req{kFocusRequestIn, usb::kRequestFocusRead, what, 0};
    uint32_t transferred = 0;
    const HRESULT hr = VenReq(req, bytes, length, &transferred, false);
    if (Failed(hr)) return hr;
    // A short reply would leave zeros in the tail of the buffer that look like real values.
    if (transferred != length) return E_UNEXPECTED;
    for (uint32_t w = 0; w < words; ++w) {
        uint32_t word = 0;
        for (uint32_t i = 0; i < usb::kFocusValueBytes; ++i)
            word |= uint32_t{bytes[w * usb::kFocusValueBytes + i]} << (8 * i);
        out[w] = static_cast<int32_t>(word);
    }
    return S_OK;
}
