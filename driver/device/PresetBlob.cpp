// PresetBlob.cpp - writes the preset blob and reads every version of it into current records.
#include "driver/device/PresetBlob.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

struct ByteCopy {
    size_t from, to, last;  // old bytes from..last go to to..; all zero marks an unused slot
};

struct BlobVersion {
    uint64_t sig[2];
    size_t header;  // signature + name field + CRC
    size_t nameBytes;
    size_t recordSize;
    ByteCopy copies[3];
    bool constantsA;
    bool constantsB;
};

// Old layouts and how their records map onto the current one; index = version - 1.
const BlobVersion kVersions[] = {
    {{0x496D5A1046DF005E, 0x2D7400DC6E3DDBA8}, 84, 64, 376, {{0, 0, 367}, {368, 448, 370}}, true, true},
    {{0x45E2D235B510FC6A, 0x157F39EBE5E5E485}, 84, 64, 384, {{0, 0, 375}, {376, 448, 378}}, true, true},
    {{0x41002CA5F3EA2626, 0x577DCA9A3305B488},
     84,
     64,
     392,
     {{0, 0, 375}, {376, 448, 380}, {384, 456, 387}},
     true,
     true},
    {{0x4BD8F63FDAA4FF31, 0x161409B3DD0A3F80},
     84,
     64,
     400,
     {{0, 0, 375}, {376, 448, 380}, {384, 456, 395}},
     true,
     true},
    {{0x47534F0133A78603, 0xAFB193B78279FF8C},
     84,
     64,
     400,
     {{0, 0, 375}, {376, 448, 380}, {382, 454, 395}},
     true,
     true},
    {{0x4E55D0F37B7DF5C5, 0x88B2EE97ADB874BB},
     84,
     64,
     416,
     {{0, 0, 391}, {392, 448, 396}, {398, 454, 411}},
     true,
     true},
    {{0x4012517AAE84A8CD, 0x2532A4CAE7801285}, 84, 64, 432, {{0, 0, 399}, {400, 448, 427}}, true, false},
    {{0x4D852D7C958DEC2A, 0x5D45C1CB01B7B5B4}, 84, 64, 440, {{0, 0, 407}, {408, 448, 435}}, true, false},
    {{0x4D3863A4FFADEB38, 0xCB329D46BD1D1489}, 84, 64, 456, {{0, 0, 423}, {424, 448, 451}}, true, false},
    {{0x4BF4DB59E921124D, 0x5601AF45833B7380},
     84,
     64,
     464,
     {{0, 0, 423}, {424, 448, 451}, {457, 481, 457}},
     true,
     false},
    {{0x451C291B475E4FBF, 0xA8AFAD264FBCF38A}, 84, 64, 464, {{0, 0, 463}}, false, false},
    {{0x4B4E1DE1C64206B8, 0x4BC035F7D528249A}, 84, 64, 472, {{0, 0, 471}}, false, false},
    {{0x4A6F504CE62EB917, 0x5806CD6C22C123B9}, 84, 64, 472, {{0, 0, 471}}, false, false},
    {{0x4E150D57261CEAF3, 0xD19C71138B83A1AB},
     148,
     128,
     488,
     {{0, 0, 423}, {424, 448, 466}, {468, 492, 474}},
     false,
     false},
    {{0x43074C7B9288A062, 0x8CEA8A485650C1AE}, 148, 128, 520, {{0, 0, 519}}, false, false},
};
static_assert(std::size(kVersions) == kPresetBlobVersion);

constexpr size_t kSignatureBytes = 16;
constexpr size_t kCrcBytes = 4;
constexpr std::u16string_view kWbRgbSuffix = u"@WBRGB";

uint32_t Crc32(const uint8_t* data, size_t size) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
}

uint32_t LoadU32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t LoadU64(const uint8_t* p) {
    return LoadU32(p) | static_cast<uint64_t>(LoadU32(p + 4)) << 32;
}

void StoreU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void StoreU64(uint8_t* p, uint64_t v) {
    StoreU32(p, static_cast<uint32_t>(v));
    StoreU32(p + 4, static_cast<uint32_t>(v >> 32));
}

// The name up to its terminator, at most the width of its field.
std::u16string NameField(const uint8_t* field, size_t bytes) {
    std::u16string name;
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        const char16_t c = static_cast<char16_t>(field[i] | field[i + 1] << 8);
        if (c == 0) break;
        name.push_back(c);
    }
    return name;
}

std::u16string_view WithoutSuffix(std::u16string_view name, std::u16string_view suffix) {
    if (name.size() > suffix.size() && name.ends_with(suffix)) name.remove_suffix(suffix.size());
    return name;
}

std::u16string_view WithoutUsbVariant(std::u16string_view name) {
    return WithoutSuffix(WithoutSuffix(name, u"(USB2.0)"), u"(USB3.0)");
}

void ApplyConstants(const BlobVersion& version, uint8_t* record) {
    if (version.constantsA) {
        record[400] = 1;
        StoreU32(record + 408, 5);
        StoreU32(record + 412, 5);
    }
    if (version.constantsB) {
        record[453] = 1;
        StoreU32(record + 468, 350000);
        StoreU32(record + 472, 500);
    }
}

PresetRecord ConvertRecord(const BlobVersion& version, const uint8_t* old) {
    uint8_t current[sizeof(PresetRecord)] = {};
    for (const ByteCopy& copy : version.copies) {
        if (copy.last == 0) break;
        std::memcpy(current + copy.to, old + copy.from, copy.last - copy.from + 1);
    }
    ApplyConstants(version, current);
    PresetRecord record;
    std::memcpy(&record, current, sizeof record);
    return record;
}

}  // namespace

int CheckPresetName(std::u16string_view blobName, std::u16string_view cameraName) {
    if (blobName == cameraName) return kPresetOk;
    blobName = WithoutSuffix(blobName, kWbRgbSuffix);
    cameraName = WithoutSuffix(cameraName, kWbRgbSuffix);
    if (blobName == cameraName) return kPresetOtherWbMode;
    if (WithoutUsbVariant(blobName) == WithoutUsbVariant(cameraName)) return kPresetOtherUsb;
    return kPresetOtherModel;
}

std::vector<uint8_t> PresetFile::Write(const PresetList& records, std::u16string_view name) {
    const BlobVersion& version = kVersions[kPresetBlobVersion - 1];
    const size_t recordBytes = records.size() * sizeof(PresetRecord);
    std::vector<uint8_t> blob(version.header + recordBytes, 0);
    StoreU64(blob.data(), version.sig[0]);
    StoreU64(blob.data() + 8, version.sig[1]);
    const size_t chars = std::min(name.size(), version.nameBytes / 2);
    for (size_t i = 0; i < chars; ++i) {
        blob[kSignatureBytes + 2 * i] = static_cast<uint8_t>(name[i]);
        blob[kSignatureBytes + 2 * i + 1] = static_cast<uint8_t>(name[i] >> 8);
    }
    if (recordBytes)
        std::memcpy(blob.data() + kSignatureBytes + version.nameBytes, records.data(), recordBytes);
    const size_t crcAt = blob.size() - kCrcBytes;
    StoreU32(blob.data() + crcAt, Crc32(blob.data(), crcAt));
    return blob;
}

int PresetBlobVersion(const uint8_t* blob, size_t size) {
    if (!blob || size < kPresetBlobMinSize) return 0;
    const uint64_t sig0 = LoadU64(blob);
    const uint64_t sig1 = LoadU64(blob + 8);
    for (size_t i = 0; i < std::size(kVersions); ++i)
        if (kVersions[i].sig[0] == sig0 && kVersions[i].sig[1] == sig1) return static_cast<int>(i + 1);
    return 0;
}

int ReadPresetBlobVersion(int version, const uint8_t* blob, size_t size, std::u16string_view cameraName,
                          PresetList& list) {
    if (version < 1 || version > kPresetBlobVersion || !blob) return kPresetBadBlob;
    const BlobVersion& layout = kVersions[version - 1];
    // A blob too short to hold its own name field cannot be named, let alone read.
    if (size < kSignatureBytes + layout.nameBytes) return kPresetBadBlob;
    const int nameCheck = CheckPresetName(NameField(blob + kSignatureBytes, layout.nameBytes), cameraName);
    if (nameCheck != kPresetOk) return nameCheck;
    if (size < layout.header || (size - layout.header) % layout.recordSize != 0) return kPresetBadBlob;
    if (Crc32(blob, size - kCrcBytes) != LoadU32(blob + size - kCrcBytes)) return kPresetBadBlob;

    const size_t count = (size - layout.header) / layout.recordSize;
    const uint8_t* records = blob + kSignatureBytes + layout.nameBytes;
    PresetList converted;
    converted.reserve(count);
    for (size_t i = 0; i < count; ++i)
        converted.push_back(ConvertRecord(layout, records + i * layout.recordSize));
    list = std::move(converted);
    return kPresetOk;
}

int ReadPresetBlob(const uint8_t* blob, size_t size, std::u16string_view cameraName, PresetList& list) {
    const int version = PresetBlobVersion(blob, size);
    if (version == 0) return kPresetBadBlob;
    const int result = ReadPresetBlobVersion(version, blob, size, cameraName, list);
    if (result != kPresetOk || version != kPresetBlobVersion) return result;
    for (PresetRecord& record : list) {
        if (record.settings.expoTimeDamp > 1000) record.settings.expoTimeDamp = 0;
        if (record.settings.expoGainDamp > 1000) record.settings.expoGainDamp = 0;
    }
    return kPresetOk;
}
