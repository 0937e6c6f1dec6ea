// PicFileRecord.h - the fixed-offset part of the open-and-save record that picfile reads and writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// The part of the open-and-save record that picfile reads and writes: 1724 bytes, little-endian,
// at fixed offsets. The program's record embeds it at its start.
namespace picrec {

constexpr size_t kSize = 1724;
constexpr size_t kFormatId = 0;
constexpr size_t kOptionValue = 4;
constexpr size_t kOptionFlag1 = 8;
constexpr size_t kOptionFlag2 = 9;
constexpr size_t kPreviewOpen = 10;
constexpr size_t kOptionFlag3 = 11;
constexpr size_t kExposureNum = 32;
constexpr size_t kExposureDen = 36;
constexpr size_t kLatitude = 40;
constexpr size_t kLongitude = 44;
constexpr size_t kLayerData = 48;
constexpr size_t kLayerDataSize = 56;
constexpr size_t kFrameTimeStamp = 60;
constexpr size_t kSequenceNumber = 68;
constexpr size_t kImageId = 72;
constexpr size_t kDateTimeOriginal = 73;
constexpr size_t kDateTimeDigitised = 97;
constexpr size_t kCameraModel = 121;
constexpr size_t kSerialNumber = 153;
constexpr size_t kDescriptions = 185;
constexpr size_t kDescriptionSize = 256;
constexpr size_t kMessage = 1210;
constexpr size_t kMessageUnits = 256;
constexpr size_t kMono = 1722;

template <typename T>
T Get(const uint8_t* rec, size_t offset) {
    T v;
    std::memcpy(&v, rec + offset, sizeof v);
    return v;
}

template <typename T>
void Set(uint8_t* rec, size_t offset, T v) {
    std::memcpy(rec + offset, &v, sizeof v);
}

inline uint8_t* LayerData(const uint8_t* rec) {
    return Get<uint8_t*>(rec, kLayerData);
}
inline uint32_t LayerDataSize(const uint8_t* rec) {
    return Get<uint32_t>(rec, kLayerDataSize);
}

// The 10-byte option block lies scattered over offsets 4..14, skipping the preview byte at 10.
struct OptionBlock {
    uint8_t bytes[10] = {};
    int32_t Value() const {
        int32_t v;
        std::memcpy(&v, bytes, 4);
        return v;
    }
};

inline OptionBlock GetOptions(const uint8_t* rec) {
    OptionBlock b;
    std::memcpy(b.bytes, rec + 4, 4);
    b.bytes[4] = rec[8];
    b.bytes[5] = rec[9];
    b.bytes[6] = rec[11];
    b.bytes[7] = rec[12];
    b.bytes[8] = rec[13];
    b.bytes[9] = rec[14];
    return b;
}

inline void SetOptions(uint8_t* rec, const OptionBlock& b) {
    std::memcpy(rec + 4, b.bytes, 4);
    rec[8] = b.bytes[4];
    rec[9] = b.bytes[5];
    rec[11] = b.bytes[6];
    rec[12] = b.bytes[7];
    rec[13] = b.bytes[8];
    rec[14] = b.bytes[9];
}

// The failure message is UTF-16, at most 255 units and a terminator.
inline void SetMessage(uint8_t* rec, const std::u16string& text) {
    size_t units = text.size() < kMessageUnits - 1 ? text.size() : kMessageUnits - 1;
    std::memset(rec + kMessage, 0, kMessageUnits * 2);
    std::memcpy(rec + kMessage, text.data(), units * 2);
}

inline std::u16string GetMessage(const uint8_t* rec) {
    std::u16string text;
    for (size_t i = 0; i < kMessageUnits; ++i) {
        char16_t c = Get<char16_t>(rec, kMessage + 2 * i);
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

}  // namespace picrec
