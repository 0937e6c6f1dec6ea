// Where a settings store keeps its tree: choosing and opening the backing place, loading it, and
// writing the tree back.
#include <bzlib.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "driver/core/AppName.h"
#include "driver/core/CfgStore.h"
#include "driver/core/CfgText.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "platform/registry/ReadKeptFile.h"
#include "platform/registry/ReplaceFile.h"
#include "platform/registry/Utf16Text.h"

namespace pt = boost::property_tree;

namespace {

// Chooses where a settings store keeps its tree (an INI or JSON file, a registry key or the
// camera's EEPROM), loads it and writes it back. OpenBacking comes first: it settles kind and
// location and creates the tree, and a null tree afterwards makes the load and dump methods return
// early. File text is parsed at once, while EEPROM text waits for init_eeprom, which needs the
// camera. Both go through CfgStr, so a text that fails to parse leaves an empty tree.
constexpr char kBlockSignature[4] = {'C', 'F', 'B', 'Z'};
// Signature in bytes 0-3, packed length in 4-7, text length in 8-11, both lengths little-endian;
// the bzip2 data follows.
constexpr size_t kBlockHeader = 12;
constexpr uint32_t kBlockLimit = 0x10000;  // text and compressed lengths must stay below it
// A camera's settings file: a few hundred values; a longer file is not read.
constexpr size_t kCfgFileMaxBytes = 16 * 1024 * 1024;

// The top byte is widened first because 0x80 or more shifted by 24 would not fit a signed int.
// Bytes 10 27 00 00 give 10000.
uint32_t LoadLe32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void StoreLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

std::string DisplayName(const ModelInfo* model) {
    return model && model->name ? registry::Utf16ToUtf8(model->name) : std::string();
}

// Tabs and line ends shown as blanks keep the loaded text on one log line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

// A text that converts whole to a 32-bit unsigned number; a leading minus gives the two's complement.
std::optional<uint32_t> DwordText(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    // Only one minus is taken off: "-1" parses as 1 and returns 0xFFFFFFFF, while "-" leaves empty
    // text and gives nullopt.
    if (negative) text.remove_prefix(1);
    const auto value = ParseWholeUnsigned(text, UINT32_MAX);
    if (!value) return std::nullopt;
    return negative ? 0u - static_cast<uint32_t>(*value) : static_cast<uint32_t>(*value);
}

// A failed write never leaves a half-written settings file.
void ReplaceFile(const std::string& path, const std::string& content) {
    int error = 0;
    if (!ReplaceFileBytes(path, content, &error))
        throw std::runtime_error("cannot write " + path + ": " + strerror(error));
}

}  // namespace

// A missing file is an ordinary start without settings and is not logged; other read errors are.
// Either way the tree stays as it was.
void CfgFile(const std::string& path, char kind, pt::ptree& tree) {
    int error = 0;
    const auto text = ReadKeptFile(path, kCfgFileMaxBytes, &error);
    if (text) {
        CfgStr(*text, kind, tree);
    } else if (error != ENOENT && LogOn(LOGMASK_ERROR)) {
        LogPrintf("%s: %s, %s", "CfgFile", strerror(error), path.c_str());
    }
}

void CfgStr(const std::string& text, char kind, pt::ptree& tree) {
    if (LogDebugOn()) LogPrintf("%s: %s", "CfgStr", OneLine(text).c_str());
    // Empty text is not parsed and leaves the tree untouched; init_eeprom relies on this when
    // decompression fails.
    if (text.empty()) return;
    try {
        if (kind == 'j')
            TreeFromJson(text, tree);
        else
            TreeFromIni(text, tree);
        if (LogDebugOn()) LogPrintf("%s: ok", "CfgStr");
    } catch (const std::exception& e) {
        if (LogDebugOn()) LogPrintf("%s: ex = %s", "CfgStr", e.what());
        // Callers get an empty tree instead of the exception, so settings the tree held before are
        // dropped as well.
        tree.clear();
    }
}

void CfgStore::OpenBacking() {
    // A kind set beforehand wins; the options are consulted only while it is 0, and EEPROM goes
    // before the INI directory.
    if (kind == 0) {
        if (optCfgEEPROM) {
            kind = 'e';
            // Address 0 is kept as empty text, which ParseEepromAddress reads back as 0.
            location = optAddrEEPROM ? std::to_string(optAddrEEPROM) : std::string();
        } else if (!optCfgIni.empty()) {
            try {
                location = (std::filesystem::path(optCfgIni) / (DisplayName(model) + ".ini")).string();
            } catch (const std::exception&) {
                location.clear();
            }
            if (!location.empty()) {
                kind = 'i';
                if (LogDebugOn()) LogPrintf("%s: %s", "Implcfg", location.c_str());
            }
        }
    }
    switch (kind) {
        case 'e':
        case 'i':
        case 'j':
            if (LogDebugOn()) LogPrintf("%s: %c, %s", "Implcfg", kind, location.c_str());
            if (kind != 'e' && location.empty()) return;
            tree = std::make_unique<pt::ptree>();
            if (kind != 'e') CfgFile(location, kind, *tree);
            return;
        case 'r': {
            if (LogDebugOn()) LogPrintf("%s: %c, %s", "Implcfg", kind, location.c_str());
            if (location.empty()) {
                const std::string app = AppName();
                location = "Software\\Zenvoy\\" + (app.empty() ? std::string("zodi") : app) + "\\" +
                           DisplayName(model);
            }
            regKey = registry::RegKey::Create(registry::Hive::CurrentUser, location);
            // No tree without an open key, so dump rejects the store before it could reach
            // WriteRegistry.
            if (regKey) tree = std::make_unique<pt::ptree>();
            return;
        }
        default:
            return;
    }
}

// Reads the block layout that dump_to_eeprom writes. Each failed check returns with the tree as
// OpenBacking left it.
void CfgStore::init_eeprom(EepromAccess& camera) {
    if (!tree || kind != 'e') return;
    const auto address = ParseEepromAddress(location);
    if (!address) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: bad address, %s", "init_eeprom", location.c_str());
        return;
    }
    if (LogDebugOn()) LogPrintf("%s: addr = %u", "init_eeprom", *address);
    uint8_t header[kBlockHeader] = {};
    const int32_t got = camera.read_EEPROM(*address, header, kBlockHeader);
    if (got != static_cast<int32_t>(kBlockHeader) || memcmp(header, kBlockSignature, 4) != 0) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: bad header, hr = %d", "init_eeprom", got);
        return;
    }
    const uint32_t packedLength = LoadLe32(header + 4);
    const uint32_t textLength = LoadLe32(header + 8);
    if (LogDebugOn()) LogPrintf("%s: inlen = %u, outlen = %u", "init_eeprom", textLength, packedLength);
    // Both lengths come from the device, so they are bounded before they size any buffer: 65535
    // passes, 65536 is refused.
    if (textLength == 0 || packedLength == 0 || textLength >= kBlockLimit || packedLength >= kBlockLimit)
        return;
    std::vector<uint8_t> packed(packedLength);
    if (camera.read_EEPROM(*address + kBlockHeader, packed.data(), packedLength) !=
        static_cast<int32_t>(packedLength))
        return;
    std::string text(textLength, '\0');
    // Goes in as the capacity of text and comes back as the number of bytes produced, which must
    // equal the header's length.
    unsigned int outLength = textLength;
    const int rc = BZ2_bzBuffToBuffDecompress(text.data(), &outLength, reinterpret_cast<char*>(packed.data()),
                                              packedLength, 0, 0);
    if (rc != BZ_OK || outLength != textLength) text.clear();
    CfgStr(text, 'i', *tree);
}

HRESULT CfgStore::dump(EepromAccess* camera) {
    if (LogDebugOn()) LogPrintf("%s: %c, %s", "dump", kind ? kind : ' ', location.c_str());
    if (!tree) return E_INVALIDARG;
    if (kind == 'e') return camera ? dump_to_eeprom(*camera, 0xFFFFFFFF) : E_FAIL;
    if (regKey) {
        WriteRegistry();
        return S_OK;
    }
    if (location.empty() || (kind != 'i' && kind != 'j')) return E_INVALIDARG;
    return WriteFile(location, kind == 'j', "dump", E_INVALIDARG);
}

HRESULT CfgStore::dump_to_file(const std::string& path) {
    if (LogDebugOn()) LogPrintf("%s: %s", "dump_to_file", path.c_str());
    if (!tree) return E_INVALIDARG;
    const size_t dot = path.rfind('.');
    // Case is ignored, so "a.JSON" is written as JSON. For "x.d/cfg" the compared part is
    // ".d/cfg", and INI is written.
    const bool json = dot != std::string::npos && strcasecmp(path.c_str() + dot, ".json") == 0;
    return WriteFile(path, json, "dump_to_file", E_FAIL);
}

HRESULT CfgStore::WriteFile(const std::string& path, bool json, const char* tag, HRESULT failure) {
    try {
        // The whole text is made before the file is touched, so a tree nested too deeply for INI
        // throws while the old file is intact.
        ReplaceFile(path, json ? TreeToJson(*tree) : TreeToIni(*tree));
        return S_OK;
    } catch (const std::exception& e) {
        if (LogDebugOn()) LogPrintf("%s: ex = %s", tag, e.what());
        return failure;
    }
}

void CfgStore::WriteRegistry() {
    for (const auto& [key, child] : *tree) {
        const std::string& text = child.data();
        // Only named top-level leaves with a value are stored; sections and array elements are
        // passed over.
        if (key.empty() || text.empty() || !child.empty()) continue;
        // "x0aff" becomes the two bytes 0a ff, "25" the number 25; other text, such as "abc", is
        // not written.
        if (text.front() == 'x') {
            const std::vector<uint8_t> bytes = HexDecode(text);
            regKey->SetBinary(key, bytes.data(), bytes.size());
        } else if (const auto dword = DwordText(text)) {
            regKey->SetDword(key, *dword);
        }
    }
}

HRESULT CfgStore::dump_to_eeprom(EepromAccess& camera, uint32_t address) {
    std::string text;
    if (tree) {
        try {
            text = TreeToIni(*tree);
        } catch (const std::exception& e) {
            if (LogDebugOn()) LogPrintf("%s: ex = %s", "dump_to_eeprom", e.what());
        }
    }
    if (text.empty()) return E_FAIL;
    if (address == 0xFFFFFFFF) {
        const auto own = ParseEepromAddress(location);
        if (!own) return E_INVALIDARG;
        address = *own;
    }
    // bzip2 may grow data it cannot shrink, by up to 1% plus 600 bytes; this room exceeds that. A
    // text of 1000 bytes gets 2124.
    unsigned int packedLength = static_cast<unsigned int>(text.size() * 11 / 10 + 1024);
    std::vector<uint8_t> block(kBlockHeader + packedLength);
    // Packing straight behind the header space lets one write carry both. packedLength shrinks
    // from the capacity to the real size.
    const int rc =
        BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(block.data() + kBlockHeader), &packedLength,
                                 text.data(), static_cast<unsigned int>(text.size()), 9, 0, 30);
    if (rc != BZ_OK) return E_FAIL;
    memcpy(block.data(), kBlockSignature, 4);
    StoreLe32(block.data() + 4, packedLength);
    StoreLe32(block.data() + 8, static_cast<uint32_t>(text.size()));
    return camera.write_EEPROM(address, block.data(), static_cast<uint32_t>(kBlockHeader + packedLength));
}
