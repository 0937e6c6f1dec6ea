// RawPresets.cpp - the RAW header layout as a digest-checked JSON blob and the start-up RAW options.
#include "files/RawPresets.h"

#include <nlohmann/json.hpp>

#include <cstring>

#include "digest/Md5.h"

namespace {

constexpr size_t kDigestSize = 16;
// Serves reading and writing of the blob and is indexed by kind. The order must match
// RawHeaderFieldKind, and a changed spelling makes stored layouts read as "Width".
const char* const kKindNames[] = {"Width", "Height", "Bayer", "Bitdepth", "ExpoTime", "ExpoGain"};

std::array<uint8_t, kDigestSize> Md5(const uint8_t* data, size_t size) {
    return Md5Of(data, size);
}

// A name not in the table counts as "Width".
uint8_t KindFromName(const std::string& name) {
    for (uint8_t kind = 0; kind < 6; ++kind)
        if (name == kKindNames[kind]) return kind;
    return kRawWidth;
}

}  // namespace

std::array<RawHeaderEntry, 6> RawHeaderOptions::DefaultRawLayout() {
    std::array<RawHeaderEntry, 6> layout;
    for (uint8_t kind = 0; kind < 6; ++kind)
        layout[kind] = {kind, 0};
    return layout;
}

// The digest is compared before the text is parsed, so a damaged blob is dropped early. The number
// of entries is not limited here; MakeRawHeaderOptions insists on six.
std::vector<RawHeaderEntry> LoadRawPresets(const std::vector<uint8_t>& blob) {
    if (blob.size() <= kDigestSize) return {};
    const auto digest = Md5(blob.data() + kDigestSize, blob.size() - kDigestSize);
    if (std::memcmp(digest.data(), blob.data(), kDigestSize) != 0) return {};
    // With exceptions off, bad JSON gives a discarded value, which fails the is_array test below.
    const auto json = nlohmann::json::parse(blob.begin() + kDigestSize, blob.end(), nullptr, false);
    if (!json.is_array()) return {};
    std::vector<RawHeaderEntry> entries;
    for (const auto& element : json) {
        if (!element.is_object()) return {};
        const auto e = element.find("e"), b = element.find("b");
        // The types are tested first because get would throw on a wrong one. One bad element
        // rejects the whole list.
        if (e == element.end() || b == element.end() || !e->is_string() || !b->is_number_integer()) return {};
        entries.push_back({KindFromName(e->get<std::string>()), uint8_t(b->get<int64_t>())});
    }
    return entries;
}

std::vector<uint8_t> BuildRawPresetsBlob(const std::array<RawHeaderEntry, 6>& layout) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& entry : layout)
        array.push_back({{"b", int(entry.bytes)}, {"e", kKindNames[entry.kind < 6 ? entry.kind : 0]}});
    // The digest covers exactly these bytes, indentation included, so the text must be final
    // before it is hashed. The blob is 16 bytes longer than the text.
    const std::string text = array.dump(4);
    const auto digest = Md5(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    std::vector<uint8_t> blob(digest.begin(), digest.end());
    blob.insert(blob.end(), text.begin(), text.end());
    return blob;
}

RawHeaderOptions MakeRawHeaderOptions(int byteOrder, int stretch,
                                      const std::optional<std::vector<uint8_t>>& traw) {
    RawHeaderOptions options;
    options.byteOrder = byteOrder;
    options.stretch = stretch;
    if (traw) {
        const auto entries = LoadRawPresets(*traw);
        // All or nothing: five or seven entries leave the default layout whole, and the copy can't
        // run past the array.
        if (entries.size() == options.layout.size())
            std::copy(entries.begin(), entries.end(), options.layout.begin());
    }
    return options;
}
