// PresetFile.cpp - the camera preset file (".pgt") of driver cameras: reading every version, writing the
// current.
#include "camera/presets/PresetFile.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/registry/ReadKeptFile.h"
#include "platform/registry/ReplaceFile.h"

namespace {

// One byte range of an old record moved into the current record (inclusive offsets).
struct PgtMove {
    // Both ends count, so a move copies last - from + 1 bytes: {368, 370, 448} puts three bytes at
    // 448 to 450. PgtConvert checks no bounds, so `last` must stay below the version's recordBytes
    // and the target range inside 520 bytes.
    uint16_t from, last, to;
};

// One row describes how to recognise, split and convert one file version. ReadCameraPresetFile
// picks the row by signature, and PgtConvert applies its moves and defaults.
struct PgtVersion {
    uint8_t signature[16];
    // The tag field has 64 bytes (32 UTF-16 units) in the older rows and 128 bytes (64 units) in
    // the last two.
    uint16_t tagBytes;
    // A value of 520 marks the current layout: the reader then copies records whole and never
    // looks at the moves.
    uint16_t recordBytes;
    // Where the defaults go: 0 none, 1 policy and thresholds before the moves, 2 after them
    // (overwriting moved bytes), 3 policy, thresholds, binning and the two AE limits after the moves.
    uint8_t defaults;
    std::vector<PgtMove> moves;
};

// Built on the first call and shared afterwards. The last row must stay the current version,
// because WriteCameraPresetFile takes its signature and tag size from back().
const std::vector<PgtVersion>& PgtVersions() {
    static const std::vector<PgtVersion> versions = {
        {{0x5E, 0x00, 0xDF, 0x46, 0x10, 0x5A, 0x6D, 0x49, 0xA8, 0xDB, 0x3D, 0x6E, 0xDC, 0x00, 0x74, 0x2D},
         64,
         376,
         3,
         {{0, 367, 0}, {368, 370, 448}}},
        {{0x6A, 0xFC, 0x10, 0xB5, 0x35, 0xD2, 0xE2, 0x45, 0x85, 0xE4, 0xE5, 0xE5, 0xEB, 0x39, 0x7F, 0x15},
         64,
         384,
         3,
         {{0, 375, 0}, {376, 378, 448}}},
        {{0x26, 0x26, 0xEA, 0xF3, 0xA5, 0x2C, 0x00, 0x41, 0x88, 0xB4, 0x05, 0x33, 0x9A, 0xCA, 0x7D, 0x57},
         64,
         392,
         3,
         {{0, 375, 0}, {376, 380, 448}, {384, 387, 456}}},
        {{0x31, 0xFF, 0xA4, 0xDA, 0x3F, 0xF6, 0xD8, 0x4B, 0x80, 0x3F, 0x0A, 0xDD, 0xB3, 0x09, 0x14, 0x16},
         64,
         400,
         3,
         {{0, 375, 0}, {376, 380, 448}, {384, 395, 456}}},
        {{0x03, 0x86, 0xA7, 0x33, 0x01, 0x4F, 0x53, 0x47, 0x8C, 0xFF, 0x79, 0x82, 0xB7, 0x93, 0xB1, 0xAF},
         64,
         400,
         3,
         {{0, 375, 0}, {376, 380, 448}, {384, 395, 456}, {382, 383, 454}}},
        {{0xC5, 0xF5, 0x7D, 0x7B, 0xF3, 0xD0, 0x55, 0x4E, 0xBB, 0x74, 0xB8, 0xAD, 0x97, 0xEE, 0xB2, 0x88},
         64,
         416,
         3,
         {{0, 391, 0}, {392, 396, 448}, {398, 399, 454}, {400, 411, 456}}},
        {{0xCD, 0xA8, 0x84, 0xAE, 0x7A, 0x51, 0x12, 0x40, 0x85, 0x12, 0x80, 0xE7, 0xCA, 0xA4, 0x32, 0x25},
         64,
         432,
         1,
         {{0, 399, 0}, {400, 405, 448}, {406, 407, 454}, {408, 427, 456}}},
        {{0x2A, 0xEC, 0x8D, 0x95, 0x7C, 0x2D, 0x85, 0x4D, 0xB4, 0xB5, 0xB7, 0x01, 0xCB, 0xC1, 0x45, 0x5D},
         64,
         440,
         2,
         {{0, 407, 0}, {408, 413, 448}, {414, 415, 454}, {416, 435, 456}}},
        {{0x38, 0xEB, 0xAD, 0xFF, 0xA4, 0x63, 0x38, 0x4D, 0x89, 0x14, 0x1D, 0xBD, 0x46, 0x9D, 0x32, 0xCB},
         64,
         456,
         2,
         {{0, 423, 0}, {424, 429, 448}, {430, 431, 454}, {432, 451, 456}}},
        {{0x4D, 0x12, 0x21, 0xE9, 0x59, 0xDB, 0xF4, 0x4B, 0x80, 0x73, 0x3B, 0x83, 0x45, 0xAF, 0x01, 0x56},
         64,
         464,
         2,
         {{0, 423, 0}, {424, 429, 448}, {430, 431, 454}, {432, 451, 456}, {457, 457, 481}}},
        {{0xBF, 0x4F, 0x5E, 0x47, 0x1B, 0x29, 0x1C, 0x45, 0x8A, 0xF3, 0xBC, 0x4F, 0x26, 0xAD, 0xAF, 0xA8},
         64,
         464,
         0,
         {{0, 463, 0}}},
        {{0xB8, 0x06, 0x42, 0xC6, 0xE1, 0x1D, 0x4E, 0x4B, 0x9A, 0x24, 0x28, 0xD5, 0xF7, 0x35, 0xC0, 0x4B},
         64,
         472,
         0,
         {{0, 471, 0}}},
        {{0x17, 0xB9, 0x2E, 0xE6, 0x4C, 0x50, 0x6F, 0x4A, 0xB9, 0x23, 0xC1, 0x22, 0x6C, 0xCD, 0x06, 0x58},
         64,
         472,
         0,
         {{0, 471, 0}}},
        {{0xF3, 0xEA, 0x1C, 0x26, 0x57, 0x0D, 0x15, 0x4E, 0xAB, 0xA1, 0x83, 0x8B, 0x13, 0x71, 0x9C, 0xD1},
         128,
         488,
         0,
         {{0, 423, 0},
          {424, 429, 448},
          {430, 431, 454},
          {432, 455, 456},
          {456, 459, 480},
          {460, 461, 484},
          {462, 466, 486},
          {468, 473, 492},
          {474, 474, 498}}},
        {{0x62, 0xA0, 0x88, 0x92, 0x7B, 0x4C, 0x07, 0x43, 0xAE, 0xC1, 0x50, 0x56, 0x48, 0x8A, 0xEA, 0x8C},
         128,
         520,
         0,
         {}},
    };
    return versions;
}

constexpr size_t kPgtSignatureBytes = 16;
constexpr size_t kPgtCrcBytes = 4;
// An empty list in a version with the short tag: 16 signature bytes + 64 tag bytes + 4 CRC bytes.
constexpr size_t kPgtSmallestFile = 84;
// Must equal the size of CameraPresetRecord and the recordBytes of the last table row, since whole
// records are copied with this length.
constexpr size_t kPgtRecordBytes = 520;
// Thousands of records, far more than any preset list holds.
constexpr size_t kPgtLargestFile = 16 * 1024 * 1024;

uint32_t PgtCrc(const uint8_t* data, size_t size) {
    // zlib builds its table once and is safe to call from any thread.
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
}

// Little-endian whatever the host. The top byte is widened to unsigned before its shift, as a
// value of 128 or more would otherwise run into the sign bit of an int.
uint32_t PgtLoad32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The lowest byte goes first: 350000 (0x00055730) is stored as 30 57 05 00.
void PgtStore32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The tag inside its field: up to its terminator, never past the field's end.
std::u16string PgtTagField(const uint8_t* field, size_t bytes) {
    std::u16string tag;
    // Testing i + 1 keeps the two-byte read inside the field. A 64-byte field without a terminator
    // gives all its 32 units.
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        const auto c = static_cast<char16_t>(field[i] | field[i + 1] << 8);
        if (c == 0) break;
        tag.push_back(c);
    }
    return tag;
}

// Callers pass the suffix length plus one as `shortest`, so a text that is nothing but the suffix
// is kept instead of becoming empty.
void PgtRemoveSuffix(std::u16string& text, const std::u16string& suffix, size_t shortest) {
    if (text.size() >= shortest && text.ends_with(suffix)) text.resize(text.size() - suffix.size());
}

void PgtPolicyDefaults(uint8_t* record) {
    record[400] = 1;
    PgtStore32(record + 408, 5);
    PgtStore32(record + 412, 5);
}

// The record starts zeroed, so a current field that neither a move nor a default reaches reads as
// 0.
CameraPresetRecord PgtConvert(const PgtVersion& version, const uint8_t* old) {
    CameraPresetRecord record;
    uint8_t* out = record.bytes.data();
    if (version.defaults == 1) PgtPolicyDefaults(out);
    for (const PgtMove& move : version.moves)
        std::memcpy(out + move.to, old + move.from, move.last - move.from + 1);
    // For the versions with defaults 2 the first move runs past offset 400 and has already filled
    // it with old bytes, so the defaults must come second to win.
    if (version.defaults >= 2) PgtPolicyDefaults(out);
    // The moves of these versions leave 453 and 468 to 475 untouched, so the values fill gaps. The
    // versions with defaults 1 or 2 bring their own bytes for these offsets.
    if (version.defaults == 3) {
        out[453] = 1;
        PgtStore32(out + 468, 350000);
        PgtStore32(out + 472, 500);
    }
    return record;
}

// The damping fields of a current record above 1000 are not valid and go back to 0.
void PgtResetDamping(CameraPresetRecord& record) {
    // Two little-endian 16-bit fields, tested one by one: E8 03 is 1000 and stays, E9 03 is 1001
    // and is cleared.
    for (size_t at : {size_t{346}, size_t{370}}) {
        if ((record.bytes[at] | record.bytes[at + 1] << 8) > 1000) {
            record.bytes[at] = 0;
            record.bytes[at + 1] = 0;
        }
    }
}

}  // namespace

std::u16string CameraPresetRecord::Name() const {
    return PgtTagField(bytes.data(), 256);
}

// Clearing the whole field first removes the tail of a longer old name. With at most 127 units
// written, bytes 254 and 255 stay zero and end the name.
void CameraPresetRecord::SetName(const std::u16string& name) {
    std::fill(bytes.begin(), bytes.begin() + 256, uint8_t{0});
    const size_t units = std::min<size_t>(name.size(), 127);
    for (size_t i = 0; i < units; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(name[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(name[i] >> 8);
    }
}

// Without a terminator the search ends at the array's end, and the text has all 64 units.
std::u16string PresetModelTagText(const PresetModelTag& tag) {
    const auto end = std::find(tag.begin(), tag.end(), u'\0');
    return std::u16string(tag.begin(), end);
}

// Compares in steps, each on what the last one left. "X@WBRGB" against "X" gives -8, and
// "X(USB2.0)@WBRGB" against "X(USB3.0)" gives -7. The "@WBRGB" has to go first, because it hides a
// USB suffix standing before it.
int CheckPresetModelTag(const std::u16string& fileTag, const std::u16string& cameraTag) {
    if (fileTag == cameraTag) return kPresetFileOk;
    std::u16string a = fileTag.substr(0, 63), b = cameraTag.substr(0, 63);
    PgtRemoveSuffix(a, u"@WBRGB", 7);
    PgtRemoveSuffix(b, u"@WBRGB", 7);
    if (a == b) return kPresetFileOtherWbMode;
    for (const char16_t* usb : {u"(USB2.0)", u"(USB3.0)"}) {
        PgtRemoveSuffix(a, usb, 9);
        PgtRemoveSuffix(b, usb, 9);
    }
    return a == b ? kPresetFileOtherUsb : kPresetFileOtherModel;
}

// The checks run from cheap to costly, and each relies on the ones before it. The model tag is
// compared before the CRC, so a file for another model reports the model code and not a format
// error.
int ReadCameraPresetFile(const std::string& path, const PresetModelTag& tag, CameraPresetList& list) {
    int error = 0;
    const auto bytes = ReadKeptFile(path, kPgtLargestFile, &error);
    // A file too long for any preset list is one of another kind; anything else could not be opened.
    if (!bytes) return error == EFBIG ? kPresetFileFormat : kPresetFileOpen;
    const std::vector<uint8_t> file(bytes->begin(), bytes->end());
    // Also guarantees the 16 bytes that the signature comparison reads.
    if (file.size() < kPgtSmallestFile) return kPresetFileFormat;
    const auto& versions = PgtVersions();
    const auto version = std::find_if(versions.begin(), versions.end(), [&](const PgtVersion& v) {
        return std::memcmp(v.signature, file.data(), kPgtSignatureBytes) == 0;
    });
    if (version == versions.end()) return kPresetFileFormat;
    // The tag is read only from a file that holds its whole frame.
    const size_t frame = kPgtSignatureBytes + version->tagBytes + kPgtCrcBytes;
    // The smallest-file test covers the short tag. With a 128-byte tag the frame is 16 + 128 + 4 =
    // 148 bytes, so a 100-byte file gets this far and is refused here. It also keeps the
    // subtraction below from wrapping.
    if (file.size() < frame) return kPresetFileFormat;
    const int tagCheck = CheckPresetModelTag(PgtTagField(file.data() + kPgtSignatureBytes, version->tagBytes),
                                             PresetModelTagText(tag));
    if (tagCheck != kPresetFileOk) return tagCheck;
    // The body must be whole records: a current file of 1188 bytes leaves 1040, which is two. A
    // body of zero bytes passes and yields an empty list.
    if ((file.size() - frame) % version->recordBytes != 0) return kPresetFileFormat;
    const size_t crcAt = file.size() - kPgtCrcBytes;
    // The last four bytes hold the CRC of everything before them, signature and tag included.
    if (PgtCrc(file.data(), crcAt) != PgtLoad32(file.data() + crcAt)) return kPresetFileFormat;
    const size_t count = (file.size() - frame) / version->recordBytes;
    const uint8_t* records = file.data() + kPgtSignatureBytes + version->tagBytes;
    const bool current = version->recordBytes == kPgtRecordBytes;
    // Filled apart from the caller's list, which is replaced in one move after the last record is
    // done.
    CameraPresetList read(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* old = records + i * version->recordBytes;
        if (current) {
            std::memcpy(read[i].bytes.data(), old, kPgtRecordBytes);
            PgtResetDamping(read[i]);
        } else {
            read[i] = PgtConvert(*version, old);
        }
    }
    list = std::move(read);
    return kPresetFileOk;
}

// Lays out signature, tag, records and CRC in one buffer, the order ReadCameraPresetFile expects.
// An empty list still makes a valid file of 148 bytes.
int WriteCameraPresetFile(const std::string& path, const PresetModelTag& tag, const CameraPresetList& list) {
    const PgtVersion& version = PgtVersions().back();
    const size_t recordsAt = kPgtSignatureBytes + version.tagBytes;
    std::string bytes(recordsAt + kPgtRecordBytes * list.size() + kPgtCrcBytes, '\0');
    auto* out = reinterpret_cast<uint8_t*>(bytes.data());
    std::memcpy(out, version.signature, kPgtSignatureBytes);
    // Writes all 64 units, zeros included, which fills the 128-byte tag field of the current
    // version exactly.
    for (size_t i = 0; i < tag.size(); ++i) {
        out[kPgtSignatureBytes + 2 * i] = static_cast<uint8_t>(tag[i]);
        out[kPgtSignatureBytes + 2 * i + 1] = static_cast<uint8_t>(tag[i] >> 8);
    }
    for (size_t i = 0; i < list.size(); ++i)
        std::memcpy(out + recordsAt + i * kPgtRecordBytes, list[i].bytes.data(), kPgtRecordBytes);
    const size_t crcAt = bytes.size() - kPgtCrcBytes;
    // Has to be the last write into the buffer, as the sum covers every byte before it.
    PgtStore32(out + crcAt, PgtCrc(out, crcAt));
    return ReplaceFileBytes(path, bytes) ? kPresetFileOk : kPresetFileOpen;
}
