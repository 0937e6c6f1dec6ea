// DeviceByPath.cpp - reads and stores a device's user name and serial number without an open camera.
#include "driver/api/camera/DeviceByPath.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "driver/core/HResult.h"
#include "driver/core/Log.h"
#include "driver/device/SerialNumber.h"
#include "driver/device/usb/CUsb.h"

namespace {

constexpr char kNameMark[] = "$NAMEV1$";
constexpr size_t kMarkBytes = 8;
constexpr size_t kNameBytes = 64;
constexpr size_t kRecordBytes = kMarkBytes + kNameBytes;
constexpr size_t kSnBytes = 32;

// Runs `ask` on a temporary device object opened on `path`; the open failure otherwise.
template <typename Ask>
int32_t WithDevice(const std::u16string& path, Ask ask) {
    std::atomic<uint8_t> resolution{0};
    CUsb device(&resolution, path.c_str());
    const HRESULT opened = device.NewHandle();
    if (Failed(opened)) return opened;
    return ask(device);
}

}  // namespace

int32_t QueryNameByPath(const std::u16string& path, char name[64]) {
    return WithDevice(path, [&](CUsb& device) -> int32_t {
        uint8_t record[kRecordBytes] = {};
        const int32_t got = device.bRdEEPROM(0, record, kRecordBytes);
        if (got < 0) return got;
        if (static_cast<size_t>(got) < kRecordBytes) return E_NOTIMPL;
        if (std::memcmp(record, kNameMark, kMarkBytes) != 0) return HR_DATA_MISMATCH;
        if (record[kMarkBytes] == 0) return S_FALSE;
        // The stored name is terminated by the record's zero fill; its last byte is forced anyway.
        std::memcpy(name, record + kMarkBytes, kNameBytes);
        name[kNameBytes - 1] = '\0';
        return S_OK;
    });
}

int32_t PutNameByPath(const std::u16string& path, const char* name) {
    const size_t length = name != nullptr ? std::strlen(name) : 0;
    if (length >= kNameBytes) return E_INVALIDARG;
    return WithDevice(path, [&](CUsb& device) -> int32_t {
        uint8_t record[kRecordBytes] = {};
        std::memcpy(record, kNameMark, kMarkBytes);
        if (length != 0) std::memcpy(record + kMarkBytes, name, length);
        const int32_t written = device.bWrEEPROM(0, record, kRecordBytes);
        if (written < 0) return written;
        uint8_t back[kRecordBytes] = {};
        const int32_t got = device.bRdEEPROM(0, back, kRecordBytes);
        if (got < 0) return got;
        return std::memcmp(record, back, kRecordBytes) == 0 ? S_OK : HR_DATA_MISMATCH;
    });
}

int32_t QuerySerialNumberByPath(const std::u16string& path, char sn[32]) {
    return WithDevice(path, [&](CUsb& device) -> int32_t {
        std::vector<uint8_t> block;
        const uint32_t n = device.bReadDefect(block);
        if (n == 0 || n != block.size() || n < 8) return E_FAIL;
        const uint32_t at = block[0] | block[1] << 8 | block[2] << 16 | static_cast<uint32_t>(block[3]) << 24;
        if (at <= 8 || block[4] != '2' || n < at + kSnBytes) return E_FAIL;
        const char* text = reinterpret_cast<const char*>(block.data() + at);
        const int32_t k = ValidateSn(text);
        if (k <= 0) return E_FAIL;
        std::memcpy(sn, text, static_cast<size_t>(k));
        sn[k] = '\0';
        return S_OK;
    });
}
