// CountPresetBlob.h - the sealed JSON blob of the count presets (digest and JSON text), the tagged
// preset files and the automatic-counting preset's JSON form.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "count/CountCategory.h"

// A preset list holds at most this many presets; longer lists read keep the first ones.
constexpr size_t kMostCountPresets = 32;
// A preset file or blob larger than this is no preset file.
constexpr size_t kLargestPresetFile = 16u << 20;
// The digest in front of the JSON text.
constexpr size_t kPresetDigestSize = 16;

// The MD5 digest of the JSON text (indent 4, keys sorted, UTF-8 as is) followed by the text.
std::string SealPresetJson(const nlohmann::json& value);
// The JSON value of a blob whose digest matches its text; none when it is too short or too long,
// damaged or no JSON.
std::optional<nlohmann::json> OpenPresetJson(std::string_view blob);

// A colour box of a colour table as {"r": {"rmin": .., ..}, "invert": n}, and back; the reader throws
// std::runtime_error on a missing key or a value of the wrong kind or range.
nlohmann::json ColorRangeEntryJson(const ColorRangeEntry& entry);
ColorRangeEntry ReadColorRangeEntry(const nlohmann::json& object);
// The array under a key that must be there; throws std::runtime_error otherwise.
const nlohmann::json& CountJsonArray(const nlohmann::json& object, const char* key);

// A preset file: the extension (".capst") in UTF-16LE, then the blob.
std::string PresetFileBytes(const char* extension, std::string_view blob);
// The blob of a preset file; none when the file is not longer than its tag and a digest, does not
// begin with the tag or is larger than kLargestPresetFile.
std::optional<std::string_view> PresetFileBlob(const char* extension, std::string_view file);

// One automatic-counting preset: its name, the bits per pixel of the image it was made on and the
// categories.
struct CountAutoSave {
    std::u16string name;
    int32_t bits = 24;
    std::vector<CountAutoCategory> categories;
};

std::string WriteAutoPresetBlob(const std::vector<CountAutoSave>& presets);
// Empty on any fault: digest, syntax, a missing key, a value of the wrong kind or range.
std::vector<CountAutoSave> ReadAutoPresetBlob(std::string_view blob);
