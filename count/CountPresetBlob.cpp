// CountPresetBlob.cpp - sealing and opening the JSON blob of the count presets, the preset files'
// tag and the JSON of the automatic-counting presets and their categories.
#include "count/CountPresetBlob.h"

#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "digest/Md5.h"
#include "platform/registry/Utf16Text.h"

namespace {

// The indent is part of the text that gets digested, so it changes the bytes written. Older blobs
// still open, because reading digests the stored text and never formats it anew.
constexpr int kJsonIndent = 4;
// The order is that of the six numbers in memory, from rmin onwards in a ColorRangeEntry and from
// the start of params.range. Reordering the names alone would swap bounds without any error.
constexpr const char* kBoundKeys[6] = {"rmin", "rmax", "gmin", "gmax", "bmin", "bmax"};

int32_t Int32(const nlohmann::json& object, const char* key) {
    return int32_t(CountJsonInteger(CountJsonKey(object, key), std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max()));
}

// Colours are written unsigned and read back from either sign.
uint32_t Colour(const nlohmann::json& object, const char* key) {
    // For example -16777216 and 4278190080 both become 0xFF000000.
    return uint32_t(CountJsonInteger(CountJsonKey(object, key), std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<uint32_t>::max()));
}

// Gives a reference into the parsed document, not a copy, so the document must outlive its use.
const nlohmann::json& Array(const nlohmann::json& object, const char* key) {
    const nlohmann::json& value = CountJsonKey(object, key);
    if (!value.is_array()) throw std::runtime_error(std::string(key) + " is not an array");
    return value;
}

// The pointer must lead to six consecutive int32_t values; the length is taken from kBoundKeys and
// can't be checked here.
nlohmann::json RangeJson(const int32_t* bounds) {
    nlohmann::json range = nlohmann::json::object();
    for (size_t i = 0; i < std::size(kBoundKeys); ++i)
        range[kBoundKeys[i]] = bounds[i];
    return range;
}

// Writes straight into the caller's bounds, so a fault at the fourth key leaves three already
// replaced. The callers pass fields of a record that is lost with the exception.
void ReadRange(const nlohmann::json& object, int32_t* bounds) {
    if (!object.is_object()) throw std::runtime_error("range is not an object");
    for (size_t i = 0; i < std::size(kBoundKeys); ++i)
        bounds[i] = Int32(object, kBoundKeys[i]);
}

nlohmann::json CategoryJson(const CountAutoCategory& category) {
    // An explicit array keeps a category without colour boxes at [] instead of null, which Array
    // would reject.
    nlohmann::json entries = nlohmann::json::array();
    for (const ColorRangeEntry& entry : category.params.ranges)
        entries.push_back(ColorRangeEntryJson(entry));
    return {{"category", registry::Utf16ToUtf8(category.name)},
            {"color", category.colour},
            {"param",
             {{"enable", category.params.enable},
              {"method", category.params.method},
              {"r", RangeJson(category.params.range.data())},
              {"v", entries}}},
            {"extra", WriteCountOptionsJson(category.options)}};
}

// The inverse of CategoryJson, key by key. Any fault throws up to ReadAutoPresetBlob, which then
// gives up the whole preset list and not just this category.
CountAutoCategory ReadCategory(const nlohmann::json& object) {
    if (!object.is_object()) throw std::runtime_error("category is not an object");
    CountAutoCategory category;
    category.name = CountJsonText(CountJsonKey(object, "category"));
    category.colour = Colour(object, "color");
    const nlohmann::json& param = CountJsonKey(object, "param");
    if (!param.is_object()) throw std::runtime_error("param is not an object");
    category.params.enable = Int32(param, "enable");
    category.params.method = Int32(param, "method");
    ReadRange(CountJsonKey(param, "r"), category.params.range.data());
    for (const nlohmann::json& entry : Array(param, "v"))
        category.params.ranges.push_back(ReadColorRangeEntry(entry));
    category.options = ReadCountOptionsJson(CountJsonKey(object, "extra"));
    return category;
}

// The tag of a preset file: the extension's characters as UTF-16LE code units.
std::string Tag(const char* extension) {
    // Each character is followed by a zero byte, which is UTF-16LE for ASCII characters alone.
    // ".capst" gives 12 bytes. The zeros are part of the content, so the tag must be handled by
    // size and never as a C string.
    std::string tag;
    for (const char* c = extension; *c; ++c) {
        tag += *c;
        tag += '\0';
    }
    return tag;
}

}  // namespace

nlohmann::json ColorRangeEntryJson(const ColorRangeEntry& entry) {
    return {{"r", RangeJson(&entry.rmin)}, {"invert", entry.invert}};
}

ColorRangeEntry ReadColorRangeEntry(const nlohmann::json& object) {
    if (!object.is_object()) throw std::runtime_error("range entry is not an object");
    ColorRangeEntry range{};
    // Fills all six bounds from rmin on through one pointer, which relies on them lying in the
    // struct in the order of kBoundKeys.
    ReadRange(CountJsonKey(object, "r"), &range.rmin);
    range.invert = Int32(object, "invert");
    return range;
}

const nlohmann::json& CountJsonArray(const nlohmann::json& object, const char* key) {
    return Array(object, key);
}

std::string SealPresetJson(const nlohmann::json& value) {
    const std::string text = value.dump(kJsonIndent, ' ', false);
    if (text.empty()) return {};
    const Md5Digest digest = Md5Of(text);
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size()) + text;
}

// The length is checked first, so that the digest can be read from the front; then the digest, and
// the text is parsed last. The least length that passes is 17 bytes, one of them text.
std::optional<nlohmann::json> OpenPresetJson(std::string_view blob) {
    if (blob.size() <= kPresetDigestSize || blob.size() > kLargestPresetFile) return std::nullopt;
    const std::string_view text = blob.substr(kPresetDigestSize);
    const Md5Digest digest = Md5Of(text);
    if (std::memcmp(digest.data(), blob.data(), digest.size()) != 0) return std::nullopt;
    // With exceptions turned off, a syntax error comes back as a discarded value and is handled as
    // an ordinary empty result.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::string PresetFileBytes(const char* extension, std::string_view blob) {
    return Tag(extension) + std::string(blob);
}

// The view points into the caller's file bytes, which must stay alive while it is used. The digest
// is not verified here; that happens when the blob is opened. With ".capst" the tag and digest
// take 28 bytes, so 29 is the smallest size accepted.
std::optional<std::string_view> PresetFileBlob(const char* extension, std::string_view file) {
    const std::string tag = Tag(extension);
    if (file.size() <= tag.size() + kPresetDigestSize || file.size() > kLargestPresetFile)
        return std::nullopt;
    if (file.substr(0, tag.size()) != tag) return std::nullopt;
    return file.substr(tag.size());
}

std::string WriteAutoPresetBlob(const std::vector<CountAutoSave>& presets) {
    nlohmann::json list = nlohmann::json::array();
    for (const CountAutoSave& preset : presets) {
        nlohmann::json categories = nlohmann::json::array();
        for (const CountAutoCategory& category : preset.categories)
            categories.push_back(CategoryJson(category));
        // The three pairs form one object, which is appended as a single element of the list.
        list.push_back(
            {{"name", registry::Utf16ToUtf8(preset.name)}, {"bits", preset.bits}, {"vec", categories}});
    }
    return SealPresetJson(list);
}

std::vector<CountAutoSave> ReadAutoPresetBlob(std::string_view blob) {
    const std::optional<nlohmann::json> list = OpenPresetJson(blob);
    if (!list || !list->is_array()) return {};
    std::vector<CountAutoSave> presets;
    try {
        for (const nlohmann::json& object : *list) {
            // Stops ahead of the 33rd preset, so nothing beyond the limit is examined or can fail
            // the read.
            if (presets.size() == kMostCountPresets) break;
            if (!object.is_object()) throw std::runtime_error("preset is not an object");
            CountAutoSave preset;
            preset.name = CountJsonText(CountJsonKey(object, "name"));
            preset.bits = Int32(object, "bits");
            for (const nlohmann::json& category : Array(object, "vec"))
                preset.categories.push_back(ReadCategory(category));
            // Moved to avoid copying the categories; the record is built afresh in the next round.
            presets.push_back(std::move(preset));
        }
    } catch (const std::exception&) {
        // Presets already read are dropped too, so a caller never gets part of a list.
        return {};
    }
    return presets;
}
