// PresetBlob.h - the preset blob that stores a camera's named presets, and its reader results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "driver/device/PresetRecord.h"

// Results of the preset blob readers.
inline constexpr int kPresetOk = 0;
inline constexpr int kPresetBadBlob = -5;  // size, signature or CRC-32 wrong
inline constexpr int kPresetOtherModel = -6;
inline constexpr int kPresetOtherUsb = -7;     // same model on the other USB variant
inline constexpr int kPresetOtherWbMode = -8;  // same model saved in the other white-balance mode

inline constexpr int kPresetBlobVersion = 15;
inline constexpr size_t kPresetBlobMinSize = 84;  // smallest header of any version

namespace PresetFile {
// The current blob: signature, the name field (name cut to 64 characters, zero-filled),
// the records and the CRC-32 of everything before it.
std::vector<uint8_t> Write(const PresetList& records, std::u16string_view name);
}  // namespace PresetFile

// Compares the name stored in a blob with the camera's; 0, or -6, -7, -8.
int CheckPresetName(std::u16string_view blobName, std::u16string_view cameraName);

// Version of a blob by its 16-byte signature (1..15), or 0 when the signature is unknown or
// the blob is shorter than kPresetBlobMinSize.
int PresetBlobVersion(const uint8_t* blob, size_t size);

// Reads a blob of the given version: name check, size, CRC-32, then the records converted to
// the current layout replace `list`. Any failure returns its code and leaves `list` untouched.
int ReadPresetBlobVersion(int version, const uint8_t* blob, size_t size, std::u16string_view cameraName,
                          PresetList& list);

// Reads a blob of any version chosen by its signature. For the current version, damps above
// 1000 in the records become 0.
int ReadPresetBlob(const uint8_t* blob, size_t size, std::u16string_view cameraName, PresetList& list);
