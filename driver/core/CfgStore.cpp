// CfgStore.cpp - a camera's settings: the open call's switches, the tree's typed readers and writers.
#include "driver/core/CfgStore.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "driver/core/CfgText.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "platform/registry/Utf16Text.h"

namespace pt = boost::property_tree;

namespace {

// Looks a setting up in the in-memory tree first, then in the registry, and falls back to the
// caller's default. The constructor starts from the library options, lets parse override them and
// only then opens the backing place, so that kind and location are already set. The typed getters
// mostly share Read, which clamps, or ReadStrict, which refuses; the typed putters turn values
// into text and end in Put.
constexpr size_t kArgsBufferSize = 4096;

// Keys are flat names; a "." inside one must not open a sub-tree.
pt::ptree::path_type KeyPath(const char* key) {
    // A NUL cannot occur inside a C string key, so as the separator it never splits one.
    return pt::ptree::path_type(key, '\0');
}

template <typename T>
T RaiseThenLower(T value, T min, T max) {
    // The order matters when the limits cross: with min 10 and max 3, a 5 is raised to 10 and then
    // lowered to 3, so max wins.
    if (value < min) value = min;
    if (value > max) value = max;
    return value;
}

// The tree's text of `key` when it converts whole to T.
template <typename T>
std::optional<T> TreeNumber(const pt::ptree& tree, const char* key) {
    const auto child = tree.get_child_optional(KeyPath(key));
    if (!child) return std::nullopt;
    // The parse is bounded by T's own limits so that the cast loses nothing. A failed parse looks
    // like a missing key to the callers, which then try the registry.
    if constexpr (std::is_signed_v<T>) {
        const auto v =
            ParseWholeSigned(child->data(), std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        return v ? std::optional<T>(static_cast<T>(*v)) : std::nullopt;
    } else {
        const auto v = ParseWholeUnsigned(child->data(), std::numeric_limits<T>::max());
        return v ? std::optional<T>(static_cast<T>(*v)) : std::nullopt;
    }
}

// Looks in the tree, then in the registry (a 4-byte DWORD narrowed to T, copied into the tree);
// the result is clamped into [min, max].
template <typename T>
std::optional<T> Lookup(CfgStore& store, const char* key, T min, T max) {
    if (const auto v = TreeNumber<T>(*store.tree, key)) return RaiseThenLower(*v, min, max);
    if (!store.regKey) return std::nullopt;
    const auto dword = store.regKey->QueryDword(key);
    if (!dword) return std::nullopt;
    // Narrowing comes before clamping: a DWORD of 300 read as uint8_t is 44 by the time the limits
    // apply.
    const T value = RaiseThenLower(static_cast<T>(*dword), min, max);
    // The clamped value goes into the tree, so later reads find it there without asking the
    // registry; a default is not stored this way.
    store.tree->put(KeyPath(key), std::to_string(value));
    return value;
}

template <typename T>
T Read(CfgStore& store, const char* key, T def, T min, T max) {
    if (!store.tree) return def;
    // The default is returned as given, even when it lies outside [min, max].
    return Lookup<T>(store, key, min, max).value_or(def);
}

// The tree's number, else a registry DWORD narrowed to T and copied into the tree; refused (false,
// `out` untouched) when missing or outside [min, max].
template <typename T>
bool ReadStrict(CfgStore& store, const char* key, T& out, T min, T max) {
    if (!store.tree) return false;
    std::optional<T> value = TreeNumber<T>(*store.tree, key);
    if (!value && store.regKey) {
        if (const auto dword = store.regKey->QueryDword(key)) {
            value = static_cast<T>(*dword);
            // The copy is made before the range test, so a refused registry value also lands in
            // the tree and is refused from there next time.
            store.tree->put(KeyPath(key), std::to_string(*value));
        }
    }
    if (!value || *value < min || *value > max) return false;
    out = *value;
    return true;
}

template <typename T>
T ReadAny(CfgStore& store, const char* key, T def) {
    return Read<T>(store, key, def, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
}

// "ae" and "tecfan": "true" or "false", else a decimal number whose non-zero sets the switch.
bool SwitchValue(const std::string& value) {
    if (value == "true") return true;
    if (value == "false") return false;
    // Text without leading digits converts to 0, so "yes" and "True" switch off while "2" switches
    // on.
    return std::strtol(value.c_str(), nullptr, 10) != 0;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // On the last part end is npos and substr stops at the end of the text. Empty text still
        // yields one empty part, which is why parse can use parts[0] unchecked.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

CfgStore::CfgStore(const ModelInfo* model_, const char16_t* args)
    : model(model_),
      tempTint(optTempTint),
      tecFan(optTecFan),
      hFlip(optHFlip),
      vFlip(optVFlip),
      ispEnable(optIspEnable),
      cpuLatency(optCpuLatency) {
    if (args && *args) {
        std::string narrow = registry::Utf16ToUtf8(args);
        // At most 4095 bytes of UTF-8 are parsed; longer text loses its tail, possibly in the
        // middle of an item.
        if (narrow.size() >= kArgsBufferSize) narrow.resize(kArgsBufferSize - 1);
        parse(narrow);
    }
    // Leaving here keeps the tree null, so getters give their defaults, while the switches parsed
    // above stay in force.
    if (LogOn(BARE_DEVICE)) return;
    OpenBacking();
}

void CfgStore::parse(const std::string& args) {
    for (const std::string& item : Split(args, ';')) {
        const std::vector<std::string> parts = Split(item, '=');
        if (parts.size() > 2) continue;
        const std::string& key = parts[0];
        if (key == "eeprom" || key == "ini" || key == "json" || key == "registry") {
            // The first letter is the kind code, and the last such item wins. Without "=" the item
            // changes the kind but keeps any earlier location.
            kind = key[0];
            if (parts.size() == 2) location = parts[1];
            if (LogDebugOn()) LogPrintf("%s: %c, %s", "parse", kind, location.c_str());
            continue;
        }
        // The switches below need an "=". For god, disableaf, vflip and hflip its presence is
        // enough: "hflip=" sets the flip, a bare "hflip" does nothing.
        if (parts.size() != 2) continue;
        const std::string& value = parts[1];
        if (key == "wb") {
            if (value == "temptint") tempTint = true;
            if (value == "rgb") tempTint = false;
            if (LogDebugOn()) LogPrintf("%s: temptint = %s", "parse", tempTint ? "true" : "false");
        } else if (key == "ae") {
            aeDefault = SwitchValue(value);
        } else if (key == "tecfan") {
            tecFan = SwitchValue(value);
        } else if (key == "god") {
            extendedMode = true;
        } else if (key == "disableaf") {
            disableAf = true;
        } else if (key == "vflip") {
            vFlip = true;
        } else if (key == "hflip") {
            hFlip = true;
        } else if (key == "usbblocksize") {
            const double number = std::strtod(value.c_str(), nullptr);
            // The range is tested before the cast because converting a double that uint32_t cannot
            // hold is undefined. Negative, huge or NaN input becomes 0, which the next test
            // rejects, so the previous percentage stays; "250.7" gives 250.
            const auto percent = number >= 0 && number < 4294967296.0 ? static_cast<uint32_t>(number) : 0u;
            if (percent >= 10 && percent <= 1000) usbBlockPercent = percent;
            if (LogDebugOn()) LogPrintf("%s: usbblocksize = %u, %u", "parse", usbBlockPercent, percent);
        } else if (key == "cpulatency") {
            cpuLatency = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
            if (LogDebugOn()) LogPrintf("%s: cpulatency = %d", "parse", cpuLatency);
        }
    }
}

uint8_t CfgStore::GetUChar(const char* key, uint8_t def, uint8_t min, uint8_t max) {
    return Read<uint8_t>(*this, key, def, min, max);
}

uint16_t CfgStore::GetUShort(const char* key, uint16_t def, uint16_t min, uint16_t max) {
    return Read<uint16_t>(*this, key, def, min, max);
}

uint32_t CfgStore::GetUInt(const char* key, uint32_t def, uint32_t min, uint32_t max) {
    return Read<uint32_t>(*this, key, def, min, max);
}

uint32_t CfgStore::GetULong(const char* key, uint32_t def, uint32_t min, uint32_t max) {
    return Read<uint32_t>(*this, key, def, min, max);
}

int32_t CfgStore::GetIntRange(const char* key, int32_t def, int32_t min, int32_t max) {
    return Read<int32_t>(*this, key, def, min, max);
}

int32_t CfgStore::GetInt(const char* key, int32_t def) {
    return ReadAny<int32_t>(*this, key, def);
}

uint32_t CfgStore::GetUIntAny(const char* key, uint32_t def) {
    return ReadAny<uint32_t>(*this, key, def);
}

bool CfgStore::GetUIntStrict(const char* key, uint32_t& out, uint32_t min, uint32_t max) {
    return ReadStrict<uint32_t>(*this, key, out, min, max);
}

bool CfgStore::GetAeMaxGain(uint16_t& out) {
    return ReadStrict<uint16_t>(*this, "AeMaxGain", out, 100, 5000);
}

uint8_t CfgStore::GetByte(const char* key) {
    return ReadAny<uint8_t>(*this, key, 0);
}

int32_t CfgStore::GetRectCoord(const char* key, int32_t def) {
    // Stored coordinates are clamped on reading, not on writing: a -5 put into the tree reads back
    // as 0.
    return Read<int32_t>(*this, key, def, 0, 10000000);
}

int16_t CfgStore::GetPseudoEnable() {
    if (!tree) return 0;
    if (const auto v = TreeNumber<int16_t>(*tree, "PseudoEnable")) return RaiseThenLower<int16_t>(*v, -1, 26);
    const auto dword = regKey ? regKey->QueryDword("PseudoEnable") : std::nullopt;
    if (!dword) return 0;
    // Unlike Lookup, this clamps the full 32 bits before narrowing: a DWORD of 65536 gives 26,
    // where narrowing first would give 0. 0xFFFFFFFF reads as -1.
    const auto value = static_cast<int16_t>(RaiseThenLower<int32_t>(static_cast<int32_t>(*dword), -1, 26));
    tree->put(KeyPath("PseudoEnable"), std::to_string(value));
    return value;
}

std::vector<uint8_t> CfgStore::GetHex(const char* key) {
    if (!tree) return {};
    // A key present in the tree ends the search, whatever its text decodes to; the registry is
    // asked only when the key is missing.
    if (const auto child = tree->get_child_optional(KeyPath(key))) return HexDecode(child->data());
    const auto value = regKey ? regKey->Query(key) : std::nullopt;
    if (!value) return {};
    tree->put(KeyPath(key), HexEncode(value->data.data(), value->data.size()));
    return value->data;
}

void CfgStore::GetPrecise(uint32_t& value, uint8_t pixelFormat, uint32_t resolutionIndex) {
    // The longest key is 7 letters, 3 digits and 10 digits plus the terminator, 21 bytes, so it
    // fits.
    char key[32];
    snprintf(key, sizeof key, "Precise%hhu%u", pixelFormat, resolutionIndex);
    // The incoming value serves as the default, so it stays unchanged when nothing is stored.
    value = GetUIntAny(key, value);
}

void CfgStore::Put(const char* key, const std::string& text) {
    // The registry is not touched, yet later reads see the new text because they look in the tree
    // first.
    if (tree) tree->put(KeyPath(key), text);
}

void CfgStore::PutUChar(const char* key, uint8_t value) {
    Put(key, std::to_string(value));
}

void CfgStore::PutUShort(const char* key, uint16_t value) {
    Put(key, std::to_string(value));
}

void CfgStore::PutUInt(const char* key, uint32_t value) {
    Put(key, std::to_string(value));
}

void CfgStore::PutInt(const char* key, int32_t value) {
    Put(key, std::to_string(value));
}

void CfgStore::PutULong(const char* key, uint32_t value) {
    PutUInt(key, value);
}

void CfgStore::PutRectCoord(const char* key, int32_t value) {
    PutInt(key, value);
}

void CfgStore::PutPseudoEnable(int16_t value) {
    PutInt("PseudoEnable", value);
}

void CfgStore::PutHex(const char* key, const uint8_t* bytes, size_t length) {
    // Null bytes count as length 0, so the key is stored with empty hex text instead of reading
    // through the pointer.
    Put(key, HexEncode(bytes, bytes ? length : 0));
}

void CfgStore::PutPrecise(uint32_t value, uint8_t pixelFormat, uint32_t resolutionIndex) {
    char key[32];
    // The format must match the one in GetPrecise, or stored values are not found again.
    snprintf(key, sizeof key, "Precise%hhu%u", pixelFormat, resolutionIndex);
    PutUInt(key, value);
}

void CfgStore::PutLevelRange(uint16_t range, const uint16_t* low, const uint16_t* high) {
    PutUShort("LevelRange", range);
    // The range is already stored at this point; without both arrays the earlier low and high
    // entries stay as they were.
    if (!low || !high) return;
    uint32_t packedLow = 0;
    uint32_t packedHigh = 0;
    for (int channel = 0; channel < 4; ++channel) {
        // Channel 0 takes the lowest byte, and only 8 bits of each level are kept: levels 1, 2, 3,
        // 4 pack to 0x04030201.
        packedLow |= static_cast<uint32_t>(low[channel] & 0xFF) << (8 * channel);
        packedHigh |= static_cast<uint32_t>(high[channel] & 0xFF) << (8 * channel);
    }
    // The packed word is written as signed decimal text, so 0xFF000000 is stored as -16777216; a
    // reader has to take it as signed and cast back.
    PutInt("LevelRangeLow", static_cast<int32_t>(packedLow));
    PutInt("LevelRangeHigh", static_cast<int32_t>(packedHigh));
}
