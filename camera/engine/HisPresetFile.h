// HisPresetFile.h - the presets of the capture engine's his devices and their ".hpst" file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Preset names between UTF-16 and UTF-8 (characters beyond the first plane as surrogate pairs).
std::string PresetNameUtf8(const std::u16string& text);
std::u16string PresetNameUtf16(const std::string& text);

// One named set of 24 property values of a his device; kHisNotRead marks a value that was not read.
struct HisPreset {
    static constexpr int32_t kHisNotRead = INT32_MIN;
    static constexpr size_t kValueCount = 24;
    // The JSON keys of the values, in value order.
    static const std::array<const char*, kValueCount>& Keys();

    std::u16string name;
    std::array<int32_t, kValueCount> values;

    HisPreset() { values.fill(kHisNotRead); }
};
using HisPresetList = std::vector<HisPreset>;

nlohmann::json HisPresetToJson(const HisPreset& preset);
// False when the object lacks a key or holds a value of the wrong type.
bool HisPresetFromJson(const nlohmann::json& object, HisPreset& preset);
nlohmann::json HisPresetListToJson(const HisPresetList& list);

// 0 (the list replaced), -4 (not readable), -5 (not a preset file); the list changes only on success.
int ReadHpstFile(const std::string& path, HisPresetList& list);
// 0, or -4 when the file cannot be written (written through a temporary name).
int WriteHpstFile(const std::string& path, const HisPresetList& list);

// The device's preset file in `folder`: its display name made one file name (no folder parts, none of
// the characters a file name cannot hold), with ".hpst" appended unless it already ends so.
std::string HpstPathForDevice(const std::string& folder, const std::string& displayName);
