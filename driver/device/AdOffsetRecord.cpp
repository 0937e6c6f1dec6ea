// The AD-offset record the camera keeps in its EEPROM, and the device's answer to applying it.
#include <cstring>

#include "driver/core/Log.h"
#include "driver/device/Cam.h"

namespace {

// The 20 bytes hold a 3-byte head, up to 14 data bytes and a 3-byte tail. No length is stored: the
// tail directly follows the data, so its place confirms the count.
constexpr uint32_t kAdOffsetEepromByte = 72;
constexpr uint32_t kAdOffsetRecordBytes = 20;
constexpr uint32_t kAdOffsetDataMax = 14;
constexpr char kAdOffsetHead[] = "$1A";
constexpr char kAdOffsetTail[] = "#2D";
constexpr HRESULT kAdOffsetCrcError = static_cast<HRESULT>(0x80070017);

}  // namespace

HRESULT Cam::ApplyAdOffset(uint16_t) {
    return NotImplemented();
}

int32_t Cam::WriteAdOffset(const uint8_t* data, uint32_t n) {
    if (n > kAdOffsetDataMax) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: too long, must not excceed %u", "GWrAdOffset", kAdOffsetDataMax);
        return E_INVALIDARG;
    }
    // The zero fill gives the bytes behind the tail a fixed value. With n = 4 the tail takes bytes
    // 7 to 9 and bytes 10 to 19 are written as zeros.
    uint8_t record[kAdOffsetRecordBytes] = {};
    std::memcpy(record, kAdOffsetHead, 3);
    if (n) std::memcpy(record + 3, data, n);
    std::memcpy(record + 3 + n, kAdOffsetTail, 3);
    const int32_t hr = bWrEEPROM(kAdOffsetEepromByte, record, sizeof record);
    if (LogOn(LOGMASK_DEBUG)) {
        LogPrintf("%s: write eeprom, hr = 0x%08x", "GWrAdOffset", static_cast<uint32_t>(hr));
        if (hr >= 0) LogPrintf("%s: hr = 0x%08x", "GWrAdOffset", static_cast<uint32_t>(hr));
    }
    return hr;
}

// The caller must ask for the same count that was written: a record of 4 data bytes has its tail
// at byte 7, so a read with n = 6 looks for it at byte 9 and fails. On failure data is left
// untouched.
int32_t Cam::ReadAdOffset(uint8_t* data, uint32_t n) {
    uint8_t record[kAdOffsetRecordBytes] = {};
    const int32_t hr = bRdEEPROM(kAdOffsetEepromByte, record, sizeof record);
    if (hr < 0) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: read eeprom, hr = 0x%08x", "GRdAdOffset", static_cast<uint32_t>(hr));
        return hr;
    }
    // A count past 14 cannot fit the record: its tail would lie beyond the 20 bytes read.
    if (n <= kAdOffsetDataMax && std::memcmp(record, kAdOffsetHead, 3) == 0 &&
        std::memcmp(record + 3 + n, kAdOffsetTail, 3) == 0) {
        if (n) std::memcpy(data, record + 3, n);
        return S_OK;
    }
    if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: crc err", "GRdAdOffset");
    return kAdOffsetCrcError;
}
