// HisPresetFile.cpp - the presets of the capture engine's his devices and their ".hpst" file.
#include "camera/engine/HisPresetFile.h"

#include <wx/string.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/registry/ReadKeptFile.h"
#include "platform/registry/ReplaceFile.h"

namespace {

// Thousands of presets, far more than any list holds.
constexpr size_t kHpstLargestFile = 16 * 1024 * 1024;
// The JSON text follows these 16 bytes directly. ReadHpstFile refuses a file that starts
// otherwise, so changing one byte makes existing files unreadable.
constexpr uint8_t kHpstSignature[16] = {0xA5, 0x6F, 0x92, 0xE3, 0xBA, 0x93, 0x73, 0x48,
                                        0xB3, 0xE3, 0xD9, 0x35, 0xD5, 0x7E, 0x26, 0xE5};

}  // namespace

// Surrogate pairs are joined before the conversion: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) +
// 0x200 = 0x1F600.
std::string PresetNameUtf8(const std::u16string& text) {
    wxString wide;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        const bool pair = code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] < 0xE000;
        // The increment consumes the second half, so the loop does not meet it again as a lone
        // surrogate.
        if (pair) code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        // A lone surrogate cannot be written as UTF-8.
        wide.append(static_cast<wxUniChar>(code >= 0xD800 && code < 0xE000 ? 0xFFFD : code));
    }
    return wide.utf8_string();
}

std::u16string PresetNameUtf16(const std::string& text) {
    // FromUTF8 gives an empty string for invalid UTF-8, so such a name becomes empty instead of
    // failing.
    const wxString wide = wxString::FromUTF8(text);
    std::u16string out;
    for (wxUniChar c : wide) {
        const uint32_t code = c.GetValue();
        // 0x1F600 less 0x10000 is 0xF600; its upper bits 0x3D and lower ten bits 0x200 give 0xD83D
        // 0xDE00. Where wxString itself holds UTF-16, the halves arrive singly and pass through
        // the other branch unchanged.
        if (code >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

// Position alone ties a key to its value, so this order must stay in step with
// kHisPresetProperties. A renamed key makes older files fail, since HisPresetFromJson requires all
// 24.
const std::array<const char*, HisPreset::kValueCount>& HisPreset::Keys() {
    static const std::array<const char*, kValueCount> keys = {
        "fliphorz", "flipvert",   "aexpotarget", "denoise",    "wbmode",
        "expotime", "aexpo",      "sharpness",   "saturation", "gamma",
        "contrast", "brightness", "hz",          "wbred",      "wbgreen",
        "wbblue",   "hue",        "chrome",      "bps",        "light_adjustment",
        "again",    "negative",   "codec",       "res"};
    return keys;
}

nlohmann::json HisPresetToJson(const HisPreset& preset) {
    // nlohmann's object keeps its keys sorted, which is the order the file is written in.
    nlohmann::json object = nlohmann::json::object();
    object["name"] = PresetNameUtf8(preset.name);
    for (size_t i = 0; i < HisPreset::kValueCount; ++i)
        object[HisPreset::Keys()[i]] = preset.values[i];
    return object;
}

// The values gather in a local preset that is moved out at the end, so a failure leaves the
// caller's preset untouched. Additional keys are ignored.
bool HisPresetFromJson(const nlohmann::json& object, HisPreset& preset) {
    if (!object.is_object()) return false;
    const auto name = object.find("name");
    if (name == object.end() || !name->is_string()) return false;
    HisPreset read;
    read.name = PresetNameUtf16(name->get<std::string>());
    for (size_t i = 0; i < HisPreset::kValueCount; ++i) {
        const auto value = object.find(HisPreset::Keys()[i]);
        if (value == object.end() || !value->is_number()) return false;
        const double number = value->get<double>();
        // The test comes before the cast because converting an out-of-range double to int32_t is
        // undefined. INT32_MIN passes, so kHisNotRead survives a round trip; a fraction is cut,
        // 2.9 becoming 2.
        if (!(number >= INT32_MIN && number <= INT32_MAX)) return false;
        read.values[i] = static_cast<int32_t>(number);
    }
    preset = std::move(read);
    return true;
}

nlohmann::json HisPresetListToJson(const HisPresetList& list) {
    nlohmann::json array = nlohmann::json::array();
    for (const HisPreset& preset : list)
        array.push_back(HisPresetToJson(preset));
    return array;
}

int ReadHpstFile(const std::string& path, HisPresetList& list) {
    int error = 0;
    const auto bytes = ReadKeptFile(path, kHpstLargestFile, &error);
    // A file too long for any preset list is one of another kind; anything else could not be opened.
    if (!bytes) return error == EFBIG ? -5 : -4;
    const std::string& file = *bytes;
    if (file.size() <= sizeof kHpstSignature) return -5;
    if (std::memcmp(file.data(), kHpstSignature, sizeof kHpstSignature) != 0) return -5;
    // With exceptions turned off by the last argument, malformed text comes back as a discarded
    // value, which the next test catches.
    const nlohmann::json json =
        nlohmann::json::parse(file.begin() + sizeof kHpstSignature, file.end(), nullptr, false);
    if (json.is_discarded() || !json.is_array()) return -5;
    HisPresetList read;
    // One bad element rejects the whole file, while an empty array is valid and yields an empty
    // list.
    for (const nlohmann::json& element : json) {
        HisPreset preset;
        if (!HisPresetFromJson(element, preset)) return -5;
        read.push_back(std::move(preset));
    }
    list = std::move(read);
    return 0;
}

int WriteHpstFile(const std::string& path, const HisPresetList& list) {
    std::string bytes(reinterpret_cast<const char*>(kHpstSignature), sizeof kHpstSignature);
    // The replace handler writes U+FFFD for invalid UTF-8, where the default handler would throw.
    bytes += HisPresetListToJson(list).dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
    return ReplaceFileBytes(path, bytes) ? 0 : -4;
}

std::string HpstPathForDevice(const std::string& folder, const std::string& displayName) {
    std::string name;
    for (unsigned char c : displayName)
        name.push_back(c < 0x20 || std::strchr("<>:\"/\\|?*", c) ? '_' : static_cast<char>(c));
    // An empty name or a dot name would not name a file, so it gets an underscore: ".." becomes
    // "_..", and then "_..hpst" because a final dot is reused for the ending.
    if (name.empty() || name == "." || name == "..") name = "_" + name;
    const wxString ending = wxString::FromUTF8(name).Lower();
    if (!ending.EndsWith(".hpst")) name += name.back() == '.' ? "hpst" : ".hpst";
    return folder + "/" + name;
}
