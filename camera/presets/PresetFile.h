// PresetFile.h - the camera preset file (".pgt") of driver cameras: reading every version, writing the
// current.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One preset record of the driver in its current 520-byte layout: a NUL-terminated UTF-16 name in the
// first 256 bytes, then the driver's parameter fields, carried by offset only.
struct CameraPresetRecord {
    std::array<uint8_t, 520> bytes{};

    std::u16string Name() const;
    // Sets the name (at most 127 units), zero-filling the rest of its field.
    void SetName(const std::u16string& name);
};
using CameraPresetList = std::vector<CameraPresetRecord>;

// The driver's 128-byte model tag of a preset list (64 UTF-16 units, NUL-terminated, zero-filled).
using PresetModelTag = std::array<char16_t, 64>;

// The preset error codes, shown by ShowPresetError.
enum PresetFileResult : int {
    kPresetFileOk = 0,
    kPresetFileGeneric = -1,
    kPresetFileOpen = -4,
    kPresetFileFormat = -5,
    kPresetFileOtherModel = -6,
    kPresetFileOtherUsb = -7,
    kPresetFileOtherWbMode = -8,
};

// 0 when the tags are equal; -8 when they differ only by a trailing "@WBRGB", -7 when then only by a
// "(USB2.0)" or "(USB3.0)" variant, else -6.
int CheckPresetModelTag(const std::u16string& fileTag, const std::u16string& cameraTag);

// Reads a preset file of any version into `list`, converting older records; 0, or -4 (not readable),
// -5 (not a preset file, damaged), -6/-7/-8 (made for another model). `list` changes only on success.
int ReadCameraPresetFile(const std::string& path, const PresetModelTag& tag, CameraPresetList& list);
// Writes the list as a current-version file (through a temporary name); 0, or -4, or -1.
int WriteCameraPresetFile(const std::string& path, const PresetModelTag& tag, const CameraPresetList& list);

// The tag as text: up to its terminator inside the field.
std::u16string PresetModelTagText(const PresetModelTag& tag);

// Lists of records are handed to the driver as one block of 520-byte records.
static_assert(sizeof(CameraPresetRecord) == 520);
