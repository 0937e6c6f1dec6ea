// RoiPresets.cpp - the ROI preset blob, its profile values and the validity rule.
#include "camera/RoiPresets.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "camera/engine/HisPresetFile.h"
#include "driver/include/zenvoycam.h"
#include "files/SettingsStore.h"

namespace {

// Opens each blob that is written and is compared byte for byte on reading. A changed byte would
// make stored presets and existing ".roi" files fail with -5.
constexpr uint8_t kRoiBlobSignature[16] = {0x69, 0xE6, 0xE5, 0x80, 0xD8, 0xDF, 0x2F, 0x4B,
                                           0xA8, 0x80, 0xD4, 0x73, 0xAB, 0x58, 0xDA, 0x2E};
constexpr const char* kRoiSection = "Roi";

// Without binning the size is returned as it is, even if odd. Otherwise the quotient is cut to an
// even number: 1822 at binning 4 gives 455, then 454. The binning must not be 0.
int32_t RoiBinnedExtent(int32_t size, int32_t bin) {
    return bin == 1 ? size : (size / bin) & ~1;
}

// All keys are checked before the first one is read, so a rejected object leaves `preset`
// untouched. The lookups below also rely on this, since reading a missing key of a const object is
// undefined.
bool RoiPresetFromJson(const nlohmann::json& object, RoiPreset& preset) {
    if (!object.is_object()) return false;
    for (const char* key : {"left", "top", "right", "bottom"}) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_number_integer()) return false;
    }
    const auto def = object.find("def");
    const auto name = object.find("name");
    if (def == object.end() || !(def->is_number() || def->is_boolean())) return false;
    if (name == object.end() || !name->is_string()) return false;
    preset.left = object["left"].get<int32_t>();
    preset.top = object["top"].get<int32_t>();
    preset.right = object["right"].get<int32_t>();
    preset.bottom = object["bottom"].get<int32_t>();
    // BuildRoiPresetBlob writes 0 or 1, but a JSON boolean or another number is accepted too; any
    // nonzero number means default.
    preset.def = def->is_boolean() ? def->get<bool>() : def->get<double>() != 0;
    preset.name = PresetNameUtf16(name->get<std::string>());
    return true;
}

}  // namespace

// The layout is 16 signature bytes, the model as UTF-16 with the low byte first, two zero bytes,
// the resolution in four bytes with the low byte first, then the JSON text up to the end. For a
// model of 5 characters the resolution is at byte 28 and the JSON at 32.
std::vector<uint8_t> BuildRoiPresetBlob(const RoiPresetList& list, const std::u16string& model,
                                        uint32_t resolution) {
    std::vector<uint8_t> blob(std::begin(kRoiBlobSignature), std::end(kRoiBlobSignature));
    for (char16_t c : model) {
        blob.push_back(static_cast<uint8_t>(c));
        blob.push_back(static_cast<uint8_t>(c >> 8));
    }
    blob.insert(blob.end(), {0, 0});
    for (int shift = 0; shift < 32; shift += 8)
        blob.push_back(static_cast<uint8_t>(resolution >> shift));
    nlohmann::json array = nlohmann::json::array();
    for (const RoiPreset& p : list)
        array.push_back({{"bottom", p.bottom},
                         {"def", p.def ? 1 : 0},
                         {"left", p.left},
                         {"name", PresetNameUtf8(p.name)},
                         {"right", p.right},
                         {"top", p.top}});
    // The replace handler puts a substitute character for invalid UTF-8 in a name, where the
    // default handler would throw.
    const std::string text = array.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
    blob.insert(blob.end(), text.begin(), text.end());
    return blob;
}

int ParseRoiPresetBlob(const std::vector<uint8_t>& blob, const RoiPresetScope& scope, RoiPresetList& out) {
    const size_t n = scope.model.size();
    const size_t indexAt = 18 + 2 * n;
    // At least one byte of JSON must follow the header. This size test also guards the
    // fixed-offset reads below, and it turns the empty blob of an absent value into -5.
    if (blob.size() <= indexAt + 4 || std::memcmp(blob.data(), kRoiBlobSignature, 16) != 0) return -5;
    // The loop includes the terminator, so a stored name that merely starts with the expected one
    // is refused.
    for (size_t i = 0; i <= n; ++i) {
        const char16_t expected = i < n ? scope.model[i] : u'\0';
        const char16_t found = static_cast<char16_t>(blob[16 + 2 * i] | (blob[17 + 2 * i] << 8));
        if (found != expected) return -6;
    }
    const uint32_t index = uint32_t(blob[indexAt]) | uint32_t(blob[indexAt + 1]) << 8 |
                           uint32_t(blob[indexAt + 2]) << 16 | uint32_t(blob[indexAt + 3]) << 24;
    if (index != scope.resolution) return -8;
    // Parsing with exceptions turned off gives a discarded value for bad text, which is tested
    // next.
    const nlohmann::json json = nlohmann::json::parse(blob.begin() + static_cast<std::ptrdiff_t>(indexAt + 4),
                                                      blob.end(), nullptr, false);
    if (json.is_discarded() || !json.is_array()) return -5;
    RoiPresetList read;
    for (const nlohmann::json& element : json) {
        RoiPreset preset;
        if (!RoiPresetFromJson(element, preset)) return -5;
        // A malformed element rejects the whole blob, while a well-formed rectangle that does not
        // fit the scope is only dropped.
        if (IsRoiPresetValid(scope.width, scope.height, scope.binX, scope.binY, preset))
            read.push_back(std::move(preset));
    }
    out = std::move(read);
    return 0;
}

// Edges are in binned pixels: a width of 1920 at binning 2 allows a right edge up to 960. Each
// side must be at least 32.
bool IsRoiPresetValid(int32_t width, int32_t height, int32_t binX, int32_t binY, const RoiPreset& p) {
    if (p.left == 0 && p.top == 0 && p.right == 0 && p.bottom == 0) return true;
    if (p.left < 0 || p.top < 0) return false;
    // Widened to 64 bits because the edges may come from a file and their difference could
    // overflow int32_t.
    const int64_t w = int64_t{p.right} - p.left, h = int64_t{p.bottom} - p.top;
    if (w < 32 || h < 32) return false;
    const int32_t wb = RoiBinnedExtent(width, binX), hb = RoiBinnedExtent(height, binY);
    return w <= wb && h <= hb && p.right <= wb && p.bottom <= hb;
}

// Model "Cam" at resolution 0 gives "Cam0", and "Cam033" at 3 x 3. The binning is recorded only in
// this name; the blob does not carry it.
std::string RoiPresetValueName(const RoiPresetScope& scope) {
    std::string name = PresetNameUtf8(scope.model) + std::to_string(scope.resolution);
    if (scope.binX != 1 || scope.binY != 1) name += std::to_string(scope.binX) + std::to_string(scope.binY);
    return name;
}

RoiPresetList ReadRoiPresets(const SettingsStore& store, const RoiPresetScope& scope) {
    RoiPresetList list;
    const std::vector<uint8_t> blob = store.GetBinary(kRoiSection, RoiPresetValueName(scope));
    if (ParseRoiPresetBlob(blob, scope, list) != 0) list.clear();
    return list;
}

// Replaces the stored value as a whole. An empty list is stored as an empty JSON array.
void WriteRoiPresets(SettingsStore& store, const RoiPresetScope& scope, const RoiPresetList& list) {
    store.WriteBinary(kRoiSection, RoiPresetValueName(scope),
                      BuildRoiPresetBlob(list, scope.model, scope.resolution));
}

std::vector<CaptureRoiPreset> ReadAllRoiPresets(const SettingsStore& store, ICam* camera) {
    const ZenvoycamModelV2* model = camera ? camera->query_Model() : nullptr;
    if (!model) return {};
    const uint32_t resolutions = std::min<uint32_t>(model->preview, 16);
    const int32_t binnings = camera->get_BinningNumber();
    // With 3 binning choices and 2 resolutions there are 6 entries. Entries start as zero
    // rectangles, which stand for no default.
    std::vector<CaptureRoiPreset> entries(binnings < 2 ? resolutions : uint32_t(binnings) * resolutions);
    const std::u16string name = model->name ? std::u16string(model->name) : std::u16string();
    auto defaultOf = [&](uint32_t resolution, int32_t binX, int32_t binY) {
        const RoiPresetScope scope{
            name, resolution, int32_t(model->res[resolution].width), int32_t(model->res[resolution].height),
            binX, binY};
        for (const RoiPreset& p : ReadRoiPresets(store, scope))
            if (p.def) return CaptureRoiPreset{p.left, p.top, p.right, p.bottom};
        return CaptureRoiPreset{};
    };
    if (binnings < 2) {
        for (uint32_t i = 0; i < resolutions; ++i)
            entries[i] = defaultOf(i, 1, 1);
        return entries;
    }
    for (uint32_t i = 0; i < entries.size() && resolutions > 0; ++i) {
        const char* value = nullptr;
        int bx = 0, by = 0;
        // The index runs over all entries, also past the number of binning choices. Where the call
        // fails or the text is not like "2x2", the entry stays zero.
        if (camera->get_BinningValue(i, &value) >= 0 && value && std::sscanf(value, "%dx%d", &bx, &by) == 2 &&
            bx > 0 && by > 0)
            entries[i] = defaultOf(0, bx, by);
    }
    return entries;
}

// Each failure returns before the first write, so on false `scope` is as the caller left it.
bool CurrentRoiPresetScope(ICam* camera, RoiPresetScope* scope) {
    if (!camera || !scope) return false;
    const ZenvoycamModelV2* model = camera->query_Model();
    uint32_t index = 0;
    if (!model || camera->get_eSize(&index) < 0 || index >= model->preview || index >= 16) return false;
    scope->model = model->name ? std::u16string(model->name) : std::u16string();
    scope->resolution = index;
    scope->width = static_cast<int32_t>(model->res[index].width);
    scope->height = static_cast<int32_t>(model->res[index].height);
    // 1 x 1 holds unless the camera reports two positive numbers; this keeps a zero from reaching
    // the division in RoiBinnedExtent.
    scope->binX = scope->binY = 1;
    const char* value = nullptr;
    const char* method = nullptr;
    int bx = 0, by = 0;
    if (camera->get_BinningNumber() > 1 && camera->get_Binning(&value, &method) >= 0 && value &&
        std::sscanf(value, "%dx%d", &bx, &by) == 2 && bx > 0 && by > 0) {
        scope->binX = bx;
        scope->binY = by;
    }
    return true;
}

std::string RoiPresetMenuText(const RoiPreset& preset, const std::string& times) {
    std::string name;
    for (char c : PresetNameUtf8(preset.name)) {
        name.push_back(c);
        // A single "&" would mark a menu shortcut key. Going byte by byte is fine in UTF-8, where
        // "&" is never part of a longer character.
        if (c == '&') name.push_back('&');
    }
    return name + " [" + std::to_string(preset.right - preset.left) + " " + times + " " +
           std::to_string(preset.bottom - preset.top) + "]" + (preset.def ? "*" : "");
}
