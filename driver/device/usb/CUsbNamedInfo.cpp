// Named values of a USB device: ids, versions, the user name record and the boot-loader switch.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/SleepMs.h"
#include "driver/device/usb/CUsb.h"
#include "platform/usb/VendorRequests.h"

namespace {

constexpr char kNameRecordMark[] = "$NAMEV1$";
// The mark without its terminating zero; the text follows directly after these 8 bytes.
constexpr uint32_t kNameMarkBytes = 8;
constexpr uint32_t kNameTextBytes = 64;
constexpr uint32_t kNameRecordBytes = kNameMarkBytes + kNameTextBytes;
// A register holding this word counts as having no value, but the readers here give up only when
// all the words of an item hold it.
constexpr uint16_t kNoValueWord = 0x9999;
constexpr HRESULT kNameRecordMismatch = static_cast<HRESULT>(0x80070017);

}  // namespace

HRESULT CUsb::PutName(const char* text) {
    const size_t length = std::strlen(text);
    // At most 63 characters are accepted, so the zero-filled record keeps at least one zero after
    // the text.
    if (length >= kNameTextBytes) return E_INVALIDARG;
    uint8_t record[kNameRecordBytes] = {};
    std::memcpy(record, kNameRecordMark, kNameMarkBytes);
    std::memcpy(record + kNameMarkBytes, text, length);
    const int32_t written = bWrEEPROM(0, record, kNameRecordBytes);
    if (written < 0) return written;
    uint8_t back[kNameRecordBytes] = {};
    const int32_t read = bRdEEPROM(0, back, kNameRecordBytes);
    if (read < 0) return read;
    // S_OK is given only if the read-back matches the mark, the text and the zero padding, not
    // merely because the write reported success.
    return std::memcmp(record, back, kNameRecordBytes) == 0 ? S_OK : kNameRecordMismatch;
}

// The caller's buffer must hold 64 bytes, as the whole text field is copied whatever the length of
// the name. On a failure the buffer is not touched.
HRESULT CUsb::GetName(char* out) {
    uint8_t record[kNameRecordBytes] = {};
    const int32_t read = bRdEEPROM(0, record, kNameRecordBytes);
    if (read < 0) return read;
    if (read < static_cast<int32_t>(kNameRecordBytes)) return E_NOTIMPL;
    if (std::memcmp(record, kNameRecordMark, kNameMarkBytes) != 0) return kNameRecordMismatch;
    // Ends the text inside the field even if the stored record has no zero, so out is a terminated
    // string.
    record[kNameRecordBytes - 1] = 0;
    std::memcpy(out, record + kNameMarkBytes, kNameTextBytes);
    // S_FALSE reports a valid record with an empty name; out has been filled in that case too.
    return record[kNameMarkBytes] == 0 ? S_FALSE : S_OK;
}

HRESULT CUsb::ReadMcuVersion(char* out) {
    if (!model || !(model->flag & (ModelFlag::kFan | ModelFlag::kTec)) || OlderCommandSet()) return E_NOTIMPL;
    // The registers are read only after this write has succeeded and 1 ms has passed.
    const HRESULT started = WriteRegister(0x4F00, 1);
    if (Failed(started)) return started;
    SleepMs(1);
    uint16_t words[3] = {};
    const uint16_t regs[3] = {0xFD00, 0xFB00, 0xF900};
    for (int i = 0; i < 3; ++i) {
        const HRESULT hr = ReadRegister(regs[i], &words[i]);
        if (Failed(hr)) return hr;
    }
    if (words[0] == kNoValueWord && words[1] == kNoValueWord && words[2] == kNoValueWord) return E_NOTIMPL;
    // Within each word the low byte is printed before the high one, so a first word of 0x0201
    // begins the text with 1.2. The longest possible text is 22 characters, which fits the 32
    // bytes that out must have.
    std::snprintf(out, 32, "%d.%d.%d.%04d%02d%02d", words[0] & 0xFF, words[0] >> 8, words[1] & 0xFF,
                  (words[1] >> 8) + 2000, words[2] & 0xFF, words[2] >> 8);
    return S_OK;
}

HRESULT CUsb::ReadVersionText(uint8_t request, char* out) {
    uint8_t text[16] = {};
    uint32_t moved = 0;
    const HRESULT hr = VenReq(VenRequest{1, request, 0, 0}, text, sizeof text, &moved, true);
    if (Failed(hr)) return hr;
    if (moved == 0) return E_FAIL;
    std::memcpy(out, text, moved);
    // A text of all 16 bytes gets no added terminator, so the caller must treat out as a field of
    // 16 bytes and not rely on a closing zero.
    if (moved < sizeof text) out[moved] = 0;
    return S_OK;
}

// What out must hold depends on the key: 2 bytes for pid and vid, 4 for oemid, 64 for name, 32 for
// mcuversion and 16 for the two version texts. For bootloader and revision the answer is the
// return value, and out is not used.
HRESULT CUsb::GetInfo(const char* name, void* out) {
    const std::string_view key(name);
    if (key == "pid" || key == "vid") {
        const uint16_t value = key == "pid" ? pid : vid;
        std::memcpy(out, &value, sizeof value);
        return S_OK;
    }
    if (key == "bootloader") return IsBootloader() ? 1 : 0;
    if (key == "name") return GetName(static_cast<char*>(out));
    if (key == "oemid") {
        if (!(GetCaps() & 0x80000)) return E_NOTIMPL;
        uint16_t high = 0, low = 0;
        HRESULT hr = ReadRegister(0xF700, &high);
        if (Succeeded(hr)) hr = ReadRegister(0xF500, &low);
        if (Failed(hr)) return hr;
        if (high == kNoValueWord && low == kNoValueWord) return E_NOTIMPL;
        // The register read first supplies the upper half: 0x0012 and 0x3456 give 0x00123456.
        const uint32_t value = uint32_t{high} << 16 | low;
        std::memcpy(out, &value, sizeof value);
        return S_OK;
    }
    if (key == "mcuversion") return ReadMcuVersion(static_cast<char*>(out));
    if (key == "revision") return revision;
    if (key == "fwversion") return ReadVersionText(usb::kRequestFirmwareVersion, static_cast<char*>(out));
    if (key == "hwversion") return ReadVersionText(usb::kRequestHardwareVersion, static_cast<char*>(out));
    return E_NOTIMPL;
}

// Only the key name uses the argument, which must then be a terminated string. The two boot-loader
// keys send a request without data and ignore it.
HRESULT CUsb::PutInfo(const char* name, const void* argument) {
    const std::string_view key(name);
    if (key == "name") return PutName(static_cast<const char*>(argument));
    if (key == "bootloader")
        return VenReq(VenRequest{0, usb::kRequestBootEnter, 0, 0}, nullptr, 0, nullptr, true);
    if (key == "rebootloader")
        return VenReq(VenRequest{0, usb::kRequestBootLeave, 0, 0}, nullptr, 0, nullptr, true);
    return E_NOTIMPL;
}
