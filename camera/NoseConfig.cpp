// NoseConfig.cpp - the nosepiece configuration, its ".jnose" file and the current objective.
#include "camera/NoseConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include "measure/layers/MagnificationTable.h"
#include "measure/settings/MagicJsonFile.h"
#include "measure/settings/UserDataPath.h"
#include "platform/lingo/Utf.h"
#include "platform/registry/ReplaceFile.h"

namespace {

// {5D9E8E87-903F-41D4-B8B8-4FD6C20758C1} in its little-endian binary form.
constexpr unsigned char kSignature[16] = {0x87, 0x8E, 0x9E, 0x5D, 0x3F, 0x90, 0xD4, 0x41,
                                          0xB8, 0xB8, 0x4F, 0xD6, 0xC2, 0x07, 0x58, 0xC1};

// A vendor: the protocol it speaks, the key the file stores, the short brand name compared with the
// product's maker (null: none) and its display names in English, simplified and traditional Chinese.
struct NoseVendor {
    NoseProtocol protocol;
    const char* key;
    const char* brand;
    const char* english;
    const char* hans;
    const char* hant;
};

// A handful of positions with their names; a longer file is refused before it is read.
constexpr size_t kNoseFileMaxBytes = 1024 * 1024;

// The first row must stay the generic one: BuildNoseVendorList skips index 0 in its search for
// vendors without a brand and puts that row at the head of the list itself.
constexpr NoseVendor kVendors[] = {
    {NoseProtocol::Kavalo, "generic", nullptr, "Generic", "\u901a\u7528", "\u901a\u7528"},
    {NoseProtocol::Kavalo, "qxw", "QXW", "QXW", "QXW", "QXW"},
    {NoseProtocol::Kavalo, "brenlo", "BRN", "Brenlo", "Brenlo", "Brenlo"},
    {NoseProtocol::Kavalo, "dastro", "Dastro", "Dastro", "Dastro", "Dastro"},
    {NoseProtocol::Kavalo, "pelvor", "Pelvor", "PELVOR", "PELVOR", "PELVOR"},
    {NoseProtocol::Kavalo, "nubrek", "NuBrek", "NuBrek", "NuBrek", "NuBrek"},
    {NoseProtocol::Kavalo, "ostra", "OSTRA", "OSTRA", "OSTRA", "OSTRA"},
    {NoseProtocol::Kavalo, "kelwit", "KLW", "KLW", "KLW", "KLW"},
    {NoseProtocol::Kavalo, "halvik", "HalVik", "HalVik", "HalVik", "HalVik"},
    {NoseProtocol::Meridan, "meridan", nullptr, "Meridan", "Meridan", "Meridan"},
};

// Any language code other than hans and hant gets the English name.
const char* VendorDisplayName(const NoseVendor& vendor, const std::string& language) {
    if (language == "hans") return vendor.hans;
    if (language == "hant") return vendor.hant;
    return vendor.english;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower((unsigned char)(x)) < std::tolower((unsigned char)(y));
    });
}

// Takes both letter cases, though EncodeXy writes only lower case; -1 marks any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Sixteen hexadecimal digits: the eight little-endian bytes of a binary64, high nibble first.
double DecodeXy(const std::string& text) {
    // A text of the wrong length only leaves this position uncalibrated, while a wrong character
    // below throws and makes ParseNoseConfigFile refuse the whole file.
    if (text.size() != 16) return 0;
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) {
        const int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) throw std::invalid_argument("xy is not hexadecimal");
        bytes[i] = uint8_t(high * 16 + low);
    }
    uint64_t bits = 0;
    // Going from the last byte to the first puts byte 0 in the lowest bits whatever the byte order
    // of the machine: 000000000000f03f gives 0x3FF0000000000000, which is 1.0.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string EncodeXy(double value) {
    static const char kDigits[] = "0123456789abcdef";
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::string text;
    for (int i = 0; i < 8; ++i) {
        // The lowest byte goes out first, the order DecodeXy reads, so a value survives saving and
        // loading bit for bit.
        const uint8_t byte = uint8_t(bits >> (8 * i));
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// A missing key or a value of the wrong type throws from at() or get(), and ParseNoseConfigFile
// turns that into nullopt; no half-read configuration gets out.
NoseConfig FromJson(const nlohmann::json& json) {
    NoseConfig config;
    config.port = json.at("com").get<std::string>();
    config.vendor = json.at("vendor").get<std::string>();
    const auto& positions = json.at("vec");
    // Without this test the loop below would walk the values of a JSON object, or take null for an
    // empty list.
    if (!positions.is_array()) throw std::invalid_argument("vec is not an array");
    config.electric = true;
    if (const auto electric = json.find("electric"); electric != json.end() && electric->is_boolean())
        config.electric = electric->get<bool>();
    for (const auto& item : positions) {
        NosePosition position;
        position.resolution = DecodeXy(item.at("xy").get<std::string>());
        position.name = item.at("name").get<std::string>();
        position.unit = item.at("unit").get<std::string>();
        config.positions.push_back(std::move(position));
    }
    return config;
}

}  // namespace

std::optional<NoseConfig>& CurrentNoseConfig() {
    static std::optional<NoseConfig> config;
    return config;
}

NoseProtocol& CurrentNoseProtocol() {
    static NoseProtocol protocol = NoseProtocol::None;
    return protocol;
}

int& CurrentNosePosition() {
    static int position = -1;
    return position;
}

// The vendor only has to be non-empty; one that is not in the table is still complete, and
// FindNoseProtocol then gives None.
bool IsNoseConfigComplete(const std::optional<NoseConfig>& config) {
    return config && !config->port.empty() && !config->vendor.empty() && !config->positions.empty();
}

NoseProtocol FindNoseProtocol(const std::string& vendor) {
    for (const auto& row : kVendors)
        if (vendor == row.key) return row.protocol;
    return NoseProtocol::None;
}

std::optional<NoseConfig> ParseNoseConfigFile(const std::string& bytes) {
    // The length is tested first so that memcmp stays inside the bytes; a signature with nothing
    // behind it is refused as well.
    if (bytes.size() <= sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    try {
        // Parsing starts behind the signature, which is not JSON. The exceptions of the JSON
        // library derive from std::exception, so the one handler below covers them and those of
        // DecodeXy.
        return FromJson(nlohmann::json::parse(bytes.begin() + sizeof kSignature, bytes.end()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string NoseConfigFileBytes(const NoseConfig& config) {
    nlohmann::json positions = nlohmann::json::array();
    // The resolution is saved as the hexadecimal text of its bits, because a JSON number cannot
    // hold NaN or infinity.
    for (const auto& position : config.positions)
        positions.push_back(
            {{"name", position.name}, {"unit", position.unit}, {"xy", EncodeXy(position.resolution)}});
    const nlohmann::json json = {
        {"com", config.port}, {"electric", config.electric}, {"vec", positions}, {"vendor", config.vendor}};
    std::string bytes(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
    // Texts that are not UTF-8 are replaced rather than failing the save.
    bytes += json.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
    return bytes;
}

std::vector<NoseVendorItem> BuildNoseVendorList(const std::string& maker, const std::string& language) {
    std::vector<NoseVendorItem> items;
    // The brand must match the maker exactly, including case, and a match ends the search with
    // that single vendor.
    for (const NoseVendor& row : kVendors)
        if (row.brand && maker == row.brand) return {{row.key, VendorDisplayName(row, language)}};
    // With the table as it stands only Meridan passes here, so a maker without a row gets Generic
    // and Meridan.
    for (size_t i = 1; i < std::size(kVendors); ++i)
        if (!kVendors[i].brand) items.push_back({kVendors[i].key, VendorDisplayName(kVendors[i], language)});
    std::sort(items.begin(), items.end(), [](const NoseVendorItem& a, const NoseVendorItem& b) {
        return LessIgnoringCase(a.name, b.name);
    });
    // Inserted after the sort, since Generic leads the list whatever its name is in the chosen
    // language.
    items.insert(items.begin(), {kVendors[0].key, VendorDisplayName(kVendors[0], language)});
    return items;
}

void LoadNoseConfig(std::optional<int> storedPosition) {
    auto& config = CurrentNoseConfig();
    // Reset first, so a missing, oversized or unreadable file leaves an empty configuration that
    // is present but not complete.
    config = NoseConfig{};
    if (const auto path = GetUserDataPath(".jnose")) {
        if (const auto bytes = ReadFileBytes(*path, kNoseFileMaxBytes)) {
            if (auto parsed = ParseNoseConfigFile(*bytes)) config = std::move(*parsed);
        }
    }
    if (IsNoseConfigComplete(config)) {
        CurrentNoseProtocol() = FindNoseProtocol(config->vendor);
        // The names count from 1 while the positions count from 0, so an unnamed entry at index 2
        // becomes #3.
        for (size_t i = 0; i < config->positions.size(); ++i)
            if (config->positions[i].name.empty()) config->positions[i].name = "#" + std::to_string(i + 1);
    }
    int position = storedPosition.value_or(CurrentNosePosition());
    if (position < 0) position = -1;
    // The cast keeps the comparison signed; compared with size_t, -1 would turn into a huge number
    // and end up as 0. A stored 5 with four positions gives 0, and so does a stored 0 with an
    // empty list.
    if (position >= int(config->positions.size())) position = 0;
    CurrentNosePosition() = position;
}

bool SaveNoseConfig() {
    const auto& config = CurrentNoseConfig();
    // Having no configuration counts as success: nothing is written and the file stays as it is.
    if (!config) return true;
    const auto path = GetUserDataPath(".jnose");
    return path && ReplaceFileBytes(*path, NoseConfigFileBytes(*config));
}

void InstallNosepieceLookup() {
    // The lambda captures nothing and reads the live configuration and position at each call, so
    // later changes take effect without installing it again.
    ActiveNosePositionHook() = []() -> std::optional<ActiveNosePosition> {
        const std::optional<NoseConfig>& nose = CurrentNoseConfig();
        const int index = CurrentNosePosition();
        // The completeness test comes first because it also covers an absent configuration, which
        // must not be dereferenced. The index is tested again here since callers can change it
        // through CurrentNosePosition().
        if (!IsNoseConfigComplete(nose) || index < 0 || index >= int(nose->positions.size()))
            return std::nullopt;
        const NosePosition& p = nose->positions[size_t(index)];
        return ActiveNosePosition{Utf8ToUtf16(p.name), p.resolution, Utf8ToUtf16(p.unit)};
    };
}
