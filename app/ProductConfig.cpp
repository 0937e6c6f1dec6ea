// ProductConfig.cpp - reading the enciphered product configuration file at start-up.
#include "app/ProductConfig.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/HexUtf16.h"
#include "app/RsaPublicDecrypt.h"
#include "platform/lingo/Utf.h"
#include "platform/registry/ReadKeptFile.h"

namespace {

constexpr size_t kMaxFileSize = 1024 * 1024;

// What is there but is no regular file within the limit is as bad as a damaged one; a file that opened
// and then failed to read was cut short.
ProductConfigError ReadFailure(int error) {
    switch (error) {
        case ENOENT:
        case EACCES:
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return ProductConfigError::Missing;
        case EFBIG:
        case EISDIR:
        case EINVAL:
            return ProductConfigError::Corrupted;
        default:
            return ProductConfigError::ShortRead;
    }
}

bool EqualsNoCase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// An attribute can only switch a value on: "true" in any case, or exactly "1".
void ReadSwitch(const pugi::xml_node& node, const char* name, bool& value) {
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr) return;
    const std::string text = attr.value();
    if (EqualsNoCase(text, "true") || text == "1") value = true;
}

void ReadText(const pugi::xml_node& node, const char* name, std::string& value) {
    const char* text = node.attribute(name).value();
    if (*text) value = text;
}

// PathAddExtension: ".dll" unless the file name already has an extension.
std::string WithDllExtension(const std::string& name) {
    return name.find('.') == std::string::npos ? name + ".dll" : name;
}

void ReadOem(const pugi::xml_node& oem, ProductConfig& c) {
    std::string text;
    ReadText(oem, "app", c.app);
    ReadText(oem, "appdisplay", c.appDisplay);
    ReadText(oem, "company", c.company);
    ReadText(oem, "url", c.url);
    ReadText(oem, "display", c.display);
    ReadText(oem, "ver", c.versionPrefix);
    if (text.clear(), ReadText(oem, "orielcam", text), !text.empty())
        c.driverLibrary = WithDllExtension(text);
    if (text.clear(), ReadText(oem, "orielnam", text), !text.empty())
        c.networkLibrary = WithDllExtension(text);
    ReadText(oem, "tel", c.tel);
    ReadText(oem, "email", c.email);
    ReadText(oem, "apptmr", c.appTrademark);
    ReadText(oem, "companytmr", c.companyTrademark);
    if (text.clear(), ReadText(oem, "uistyle", text), !text.empty()) {
        const int style = StyleFromName(text);
        if (style >= 0) c.style = style;
    }
    if (text.clear(), ReadText(oem, "uvcsam", text), !text.empty())
        c.uvcsam = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
    ReadSwitch(oem, "showcompanyonmainwindow", c.showCompanyOnMainWindow);
    ReadSwitch(oem, "showappdisplayonmainwindow", c.showAppDisplayOnMainWindow);
    ReadText(oem, "camerasidebar", c.cameraSidebar);
    ReadSwitch(oem, "nose", c.nose);
    if (text.clear(), ReadText(oem, "quicksave", text), !text.empty())
        c.quickSave = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
    if (!c.url.empty() && c.display.empty()) c.display = c.url;
}

// Children with "lang" and hexadecimal "val"; the first title of a language wins.
void ReadTitles(const pugi::xml_node& parent, std::map<std::string, std::u16string>& titles) {
    for (const pugi::xml_node child : parent.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string lang = child.attribute("lang").value();
        const std::string val = child.attribute("val").value();
        if (lang.empty() || val.empty()) continue;
        std::u16string title = DecodeHexUtf16(val);
        if (!title.empty()) titles.emplace(lang, std::move(title));
    }
}

void ReadExtra(const pugi::xml_node& node, ProductConfig& c) {
    const std::string title = node.attribute("title").value();
    const pugi::xml_attribute x86 = node.attribute("x86");
    const pugi::xml_attribute x64 = node.attribute("x64");
    if (title.empty() || (!x86 && !x64)) return;
    ExtraEntry entry{x86.value(), x64.value(), {}};
    entry.titles.emplace("en", Utf8ToUtf16(title));
    ReadTitles(node, entry.titles);
    c.extras.push_back(std::move(entry));
}

void ReadCameraPane(const pugi::xml_node& node, ProductConfig& c) {
    for (const pugi::xml_node child : node.children()) {
        const int group = CameraGroupFromName(child.attribute("e").value());
        if (group > 0) c.hiddenCameraGroups.push_back(group);
    }
}

void ReadUvc(const pugi::xml_node& node, ProductConfig& c) {
    for (const pugi::xml_node child : node.children()) {
        const std::string pidvid = child.attribute("pidvid").value();
        const pugi::xml_attribute name = child.attribute("name");
        if (pidvid.empty() || !name) continue;
        c.uvcNames.push_back({pidvid, name.value()});
    }
}

std::string XorDecode(const uint16_t* data, size_t size, uint8_t key) {
    std::string out;
    for (size_t i = 0; i < size; ++i)
        out += static_cast<char>(data[i] ^ key);
    return out;
}

}  // namespace

const char* ProductConfigErrorText(ProductConfigError error) {
    switch (error) {
        case ProductConfigError::None:
            return "";
        case ProductConfigError::NoPath:
            return "the exml file is missing.";
        case ProductConfigError::Missing:
            return "The exml file is missing.";
        case ProductConfigError::Corrupted:
            return "The exml file is corrupted.";
        case ProductConfigError::ShortRead:
            return "Failed to read the exml file.";
        case ProductConfigError::ParserUnavailable:
            return "Cannot parse the exml file. MSXML 3.0 or above is required, you can download it from "
                   "Microsoft "
                   "website.";
        case ProductConfigError::ParseFailed:
            return "Failed to parse the exml file, loadXML error.";
        case ProductConfigError::BadSyntax:
            return "Bad syntax in the exml file.";
        case ProductConfigError::BadVersion:
            return "Bad version of the exml file.";
    }
    return "";
}

int StyleFromName(const std::string& name) {
    static const char* const kStyles[] = {"windows",       "windows7", "vs2008", "lunablue",
                                          "obsidianblack", "aqua",     "silver", "vs2005",
                                          "office2003",    "officexp", "vs97"};
    for (int i = 0; i < 11; ++i)
        if (name == kStyles[i]) return i;
    return -1;
}

int CameraGroupFromName(const std::string& name) {
    static const struct {
        const char* name;
        int group;
    } kGroups[] = {{"bitdepth", 2},       {"whitebalance", 3}, {"coloradjust", 4},
                   {"power", 5},          {"framerate", 6},    {"color", 7},
                   {"flip", 8},           {"rotate", 9},       {"sample", 10},
                   {"roi", 11},           {"digitalbin", 12},  {"histogram", 13},
                   {"dfc", 14},           {"bl", 15},          {"livestack", 16},
                   {"cool", 17},          {"misc", 18},        {"preset", 19},
                   {"bps", 20},           {"format", 21},      {"cg", 22},
                   {"blackbalance", 23},  {"pixelformat", 24}, {"ffc", 25},
                   {"usm", 26},           {"focus", 27},       {"nr", 28},
                   {"heat", 29},          {"codec", 30},       {"lightsource", 31},
                   {"dynamicdefect", 32}, {"overclock", 34},   {"cds", 39},
                   {"shutter", 40},       {"readout", 41},     {"hardwarebin", 42},
                   {"lane", 43},          {"voltagebias", 44}};
    for (const auto& g : kGroups)
        if (name == g.name) return g.group;
    return 0;
}

std::string DefaultWebAddress() {
    static const uint16_t kStored[] = {0x32, 0x2e, 0x2e, 0x2a, 0x29, 0x60, 0x75, 0x75, 0x2d, 0x2d, 0x2d,
                                       0x74, 0x39, 0x3b, 0x36, 0x2c, 0x3f, 0x22, 0x3b, 0x74, 0x33, 0x35};
    return XorDecode(kStored, sizeof kStored / sizeof kStored[0], 0x5A);
}

ProductConfigError ParseProductConfig(const std::string& xml, ProductConfig& c) {
    pugi::xml_document doc;
    // External entities and DTD validation are never processed by this parser.
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default)) return ProductConfigError::ParseFailed;
    const pugi::xml_node root = doc.child("vireon");
    if (!root) return ProductConfigError::BadSyntax;
    const pugi::xml_attribute version = root.attribute("version");
    if (!version || !EqualsNoCase(version.value(), "2")) return ProductConfigError::BadVersion;
    ReadSwitch(root, "ascom", c.astronomy);
    ReadSwitch(root, "gige", c.gige);
    ReadSwitch(root, "gentl", c.gentl);
    ReadSwitch(root, "orielnam", c.networkCameras);
    ReadSwitch(root, "rtpoverrtsp", c.rtpOverRtsp);
    ReadSwitch(root, "uvc", c.uvc);
    ReadSwitch(root, "enumname", c.enumByName);
    // The update manifest's address: the checker is started with whatever text is given (it starts
    // nothing for "0" and fetches https addresses only), as a switch's "1" holds no address.
    ReadText(root, "qvupdate", c.updateText);
    c.updateCheck = !c.updateText.empty();
    for (const pugi::xml_node child : root.children()) {
        const std::string name = child.name();
        if (name == "oem")
            ReadOem(child, c);
        else if (name == "title")
            ReadTitles(child, c.titles);
        else if (name == "extra")
            ReadExtra(child, c);
        else if (name == "camerapane")
            ReadCameraPane(child, c);
        else if (name == "uvc" && !c.astronomy)
            ReadUvc(child, c);
    }
    return ProductConfigError::None;
}

void ApplyProductDefaults(ProductConfig& c) {
    if (c.app.empty()) c.app = c.astronomy ? "Astryn" : "Vireon";
    c.version =
        c.versionPrefix.empty() ? std::string("4.12.") + kBuildNumber : c.versionPrefix + "." + kBuildNumber;
    if (c.company.empty()) c.company = "Calvexa";
    if (c.url.empty()) c.url = DefaultWebAddress();
    if (c.display.empty()) c.display = DefaultWebAddress();
    if (c.driverLibrary.empty()) c.driverLibrary = "orielcam.dll";
    if (c.networkLibrary.empty()) c.networkLibrary = "orielnam.dll";
    if (c.style < 0) c.style = c.astronomy ? 4 : 0;
}

ProductConfigError LoadProductConfig(const std::optional<std::string>& path, const PublicKeyRecord& key,
                                     ProductConfig& config) {
    if (!path) return ProductConfigError::NoPath;
    int readError = 0;
    const auto bytes = ReadKeptFile(*path, kMaxFileSize, &readError);
    if (!bytes) return ReadFailure(readError);
    if (bytes->empty()) return ProductConfigError::Corrupted;
    const std::vector<uint8_t> cipher(bytes->begin(), bytes->end());
    std::vector<uint8_t> plain;
    if (RsaPublicDecrypt(cipher.data(), cipher.size(), key.data(), key.size(), plain) != 0 || plain.empty())
        return ProductConfigError::Corrupted;
    ProductConfig parsed;
    const ProductConfigError error =
        ParseProductConfig(std::string(reinterpret_cast<const char*>(plain.data()), plain.size()), parsed);
    std::fill(plain.begin(), plain.end(), 0);
    if (error != ProductConfigError::None) return error;
    ApplyProductDefaults(parsed);
    config = std::move(parsed);
    return ProductConfigError::None;
}
