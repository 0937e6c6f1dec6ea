// The accessories' own settings record at the start of the device's EEPROM: "XW", a version, a length
// and a bzip2-compressed body.
#include <bzlib.h>

#include <cstring>
#include <vector>

#include "driver/core/Log.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

namespace {

// Loads and saves one small compressed record at offset 0 of the EEPROM through the device's read
// and write calls. Loading goes in two reads, the fixed header first and then as many packed bytes
// as it announces, and a failed check returns the empty result. Saving builds header and body in
// one buffer and writes them with a single call. Both directions share the limits below, so a
// change to one of them changes which records can be read back. Neither method tests device, which
// must exist before they are called.
constexpr uint32_t kXwHeader = 5;
constexpr uint32_t kXwReadLimit = 128;  // header included
constexpr uint32_t kXwBodyLimit = 128;  // decompressed

}  // namespace

EepromCfg PlBase::LoadEEPROMCfg() {
    EepromCfg result;
    uint8_t header[kXwHeader] = {};
    if (device->bRdEEPROM(0, header, kXwHeader) < static_cast<int32_t>(kXwHeader)) return result;
    if (header[0] != 'X' || header[1] != 'W') return result;
    // The length is stored low byte first and counts only the packed body: bytes 0x50, 0x00 mean
    // 80. With the 5-byte header inside the 128-byte limit, the largest accepted value is 123.
    const uint32_t length = header[3] | header[4] << 8;
    if (length == 0 || length + kXwHeader > kXwReadLimit) return result;
    std::vector<uint8_t> packed(length);
    if (device->bRdEEPROM(kXwHeader, packed.data(), length) < static_cast<int32_t>(length)) return result;
    char body[kXwBodyLimit];
    // Goes in as the capacity of body and comes back as the number of bytes produced. A body that
    // would unpack to more than 128 bytes makes bzip2 return an error instead of overrunning the
    // array.
    unsigned int bodyLength = sizeof body;
    if (BZ2_bzBuffToBuffDecompress(body, &bodyLength, reinterpret_cast<char*>(packed.data()), length, 0, 0) !=
        BZ_OK)
        return result;
    result.version = header[2];
    result.body.assign(body, body + bodyLength);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: ok, len = %u", "LoadEEPROMCfg", bodyLength);
    return result;
}

void PlBase::SaveEEPROMCfg(uint8_t version, const uint8_t* body, uint32_t length, uint32_t maximum) {
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: ver = %hhu, len = %u, maxlen = %u", "SaveEEPROMCfg", version, length, maximum);
    // Without this test the unsigned subtraction below would wrap for a maximum smaller than the
    // header.
    if (maximum <= kXwHeader) return;
    std::vector<uint8_t> record(maximum);
    unsigned int packedLength = maximum - kXwHeader;
    // bzip2 takes its source as a non-const char pointer, hence the copy.
    std::vector<char> source(body, body + length);
    if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(record.data() + kXwHeader), &packedLength,
                                 source.data(), length, 9, 0, 30) != BZ_OK)
        return;
    // A record the reader would refuse is not written: the previous one stays readable.
    if (packedLength + kXwHeader > kXwReadLimit) return;
    record[0] = 'X';
    record[1] = 'W';
    record[2] = version;
    record[3] = static_cast<uint8_t>(packedLength);
    record[4] = static_cast<uint8_t>(packedLength >> 8);
    // Only the header and the packed bytes are written, not the whole buffer of maximum bytes.
    device->bWrEEPROM(0, record.data(), kXwHeader + packedLength);
}
