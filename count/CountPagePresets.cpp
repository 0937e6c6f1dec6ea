// CountPagePresets.cpp - the JSON of the colour-cube, Otsu, histogram and counting options presets in
// their sealed blobs.
#include "count/CountPagePresets.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "count/CountPresetBlob.h"
#include "platform/registry/Utf16Text.h"

namespace {

// A histogram bound array holds at least one bound per channel; more are passed over.
constexpr size_t kBoundChannels = 3;

// The bounds handed to CountJsonInteger are those of int32_t, so the narrowing cast can't change a
// value that passed them.
int32_t PageInt32(const nlohmann::json& object, const char* key) {
    return int32_t(CountJsonInteger(CountJsonKey(object, key), std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max()));
}

// Colours are written unsigned and read back from either sign.
uint32_t PageColour(const nlohmann::json& object, const char* key) {
    // The cast wraps a negative number modulo 2^32, so -1 and 4294967295 both give 0xFFFFFFFF.
    return uint32_t(CountJsonInteger(CountJsonKey(object, key), std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<uint32_t>::max()));
}

std::array<uint16_t, 3> Bounds(const nlohmann::json& object, const char* key) {
    const nlohmann::json& values = CountJsonArray(object, key);
    // This check has to come before the loop: indexing a const JSON array past its end is
    // undefined rather than an exception. Two values throw here; four pass and the fourth is not
    // read.
    if (values.size() < kBoundChannels) throw std::runtime_error(std::string(key) + " is too short");
    std::array<uint16_t, 3> bounds{};
    for (size_t c = 0; c < kBoundChannels; ++c)
        bounds[c] = uint16_t(CountJsonInteger(values[c], 0, std::numeric_limits<uint16_t>::max()));
    return bounds;
}

// The keys every page preset has: its name, the category's name, colour and options.
template <class Record>
nlohmann::json CommonJson(const Record& preset) {
    // A braced list of pairs that start with strings becomes a JSON object, not an array.
    // ReadCommon looks up these same four keys, so a key renamed here must be renamed there too.
    return {{"name", registry::Utf16ToUtf8(preset.name)},
            {"category", registry::Utf16ToUtf8(preset.category)},
            {"color", preset.color},
            {"extra", WriteCountOptionsJson(preset.extra)}};
}

// Fills the record in place and throws at the first fault, which leaves the later fields at their
// defaults. That does no harm because ReadList drops the whole list when a reader throws.
template <class Record>
void ReadCommon(const nlohmann::json& object, Record& preset) {
    if (!object.is_object()) throw std::runtime_error("preset is not an object");
    preset.name = CountJsonText(CountJsonKey(object, "name"));
    preset.category = CountJsonText(CountJsonKey(object, "category"));
    preset.color = PageColour(object, "color");
    preset.extra = ReadCountOptionsJson(CountJsonKey(object, "extra"));
}

// Record is deduced from both the list and the function pointer, so a writer for another preset
// kind does not compile. Order is kept. An empty list is still sealed, as the text "[]" behind its
// digest, 18 bytes in all, and so differs from an empty string.
template <class Record>
std::string WriteList(const std::vector<Record>& presets, nlohmann::json (*write)(const Record&)) {
    nlohmann::json list = nlohmann::json::array();
    for (const Record& preset : presets)
        list.push_back(write(preset));
    return SealPresetJson(list);
}

// All or nothing: one faulty preset empties the result, even when those before it were read
// without trouble. Callers can't tell a damaged blob from a sealed empty list, as both give an
// empty vector.
template <class Record>
std::vector<Record> ReadList(std::string_view blob, Record (*read)(const nlohmann::json&)) {
    const std::optional<nlohmann::json> list = OpenPresetJson(blob);
    if (!list || !list->is_array()) return {};
    std::vector<Record> presets;
    try {
        for (const nlohmann::json& object : *list) {
            // The limit is tested before the read, so with 40 entries the last eight are never
            // looked at and a fault in the 33rd does not spoil the first 32.
            if (presets.size() == kMostCountPresets) break;
            presets.push_back(read(object));
        }
    } catch (const std::exception&) {
        // Catches the std::runtime_error thrown by the helpers here as well as the JSON library's
        // own exceptions, which also derive from std::exception.
        return {};
    }
    return presets;
}

nlohmann::json ColorCubeJson(const CountColorCubeSave& preset) {
    nlohmann::json object = CommonJson(preset);
    object["bits"] = preset.bits;
    // Starting from an explicit array makes an empty table come out as [] and not null, which
    // CountJsonArray would refuse when reading.
    nlohmann::json table = nlohmann::json::array();
    for (const ColorRangeEntry& entry : preset.vec)
        table.push_back(ColorRangeEntryJson(entry));
    object["vec"] = table;
    return object;
}

CountColorCubeSave ReadColorCube(const nlohmann::json& object) {
    CountColorCubeSave preset;
    ReadCommon(object, preset);
    // The record's default of 24 never stands in for a missing key, since the lookup throws
    // instead.
    preset.bits = PageInt32(object, "bits");
    for (const nlohmann::json& entry : CountJsonArray(object, "vec"))
        preset.vec.push_back(ReadColorRangeEntry(entry));
    return preset;
}

// Adds nothing to the common keys; it gives WriteList a plain function of the exact pointer type
// it takes.
nlohmann::json OtsuJson(const CountOtsuSave& preset) {
    return CommonJson(preset);
}

CountOtsuSave ReadOtsu(const nlohmann::json& object) {
    CountOtsuSave preset;
    ReadCommon(object, preset);
    return preset;
}

nlohmann::json HistogramJson(const CountHistogramSave& preset) {
    nlohmann::json object = CommonJson(preset);
    object["bits"] = preset.bits;
    // A std::array converts to a JSON array of three numbers, the shape Bounds expects.
    object["low"] = preset.low;
    object["high"] = preset.high;
    return object;
}

CountHistogramSave ReadHistogram(const nlohmann::json& object) {
    CountHistogramSave preset;
    ReadCommon(object, preset);
    preset.bits = PageInt32(object, "bits");
    preset.low = Bounds(object, "low");
    preset.high = Bounds(object, "high");
    return preset;
}

// CountOptionsSave has no category member, so CommonJson can't be instantiated for it and the
// three keys are written out here.
nlohmann::json OptionsJson(const CountOptionsSave& preset) {
    return {{"name", registry::Utf16ToUtf8(preset.name)},
            {"color", preset.color},
            {"extra", WriteCountOptionsJson(preset.extra)}};
}

// The counterpart of OptionsJson. A "category" key would be ignored, whereas ReadOtsu requires
// one, so the two formats are not interchangeable in both directions.
CountOptionsSave ReadOptions(const nlohmann::json& object) {
    if (!object.is_object()) throw std::runtime_error("preset is not an object");
    CountOptionsSave preset;
    preset.name = CountJsonText(CountJsonKey(object, "name"));
    preset.color = PageColour(object, "color");
    preset.extra = ReadCountOptionsJson(CountJsonKey(object, "extra"));
    return preset;
}

}  // namespace

std::string WriteColorCubePresetBlob(const std::vector<CountColorCubeSave>& presets) {
    return WriteList(presets, ColorCubeJson);
}

// Writer and reader of a kind form a pair: what ColorCubeJson puts in, ReadColorCube must find, or
// the whole list reads as empty.
std::vector<CountColorCubeSave> ReadColorCubePresetBlob(std::string_view blob) {
    return ReadList(blob, ReadColorCube);
}

std::string WriteOtsuPresetBlob(const std::vector<CountOtsuSave>& presets) {
    return WriteList(presets, OtsuJson);
}

std::vector<CountOtsuSave> ReadOtsuPresetBlob(std::string_view blob) {
    return ReadList(blob, ReadOtsu);
}

std::string WriteHistogramPresetBlob(const std::vector<CountHistogramSave>& presets) {
    return WriteList(presets, HistogramJson);
}

std::vector<CountHistogramSave> ReadHistogramPresetBlob(std::string_view blob) {
    return ReadList(blob, ReadHistogram);
}

std::string WriteCountOptionsPresetBlob(const std::vector<CountOptionsSave>& presets) {
    return WriteList(presets, OptionsJson);
}

std::vector<CountOptionsSave> ReadCountOptionsPresetBlob(std::string_view blob) {
    return ReadList(blob, ReadOptions);
}
