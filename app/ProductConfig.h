// What differs between the products one build serves, read once at start-up from the
// enciphered ".exml" file. Texts are UTF-8; titles keep their decoded UTF-16.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/PublicKeyRecord.h"

struct ExtraEntry {
    std::string x86;
    std::string x64;
    std::map<std::string, std::u16string> titles;  // by language; "en" from the "title" attribute
};

struct UvcName {
    std::string pidvid;
    std::string name;
};

struct ProductConfig {
    bool astronomy = false;
    bool gige = true;
    bool gentl = false;
    bool networkCameras = true;
    bool rtpOverRtsp = false;
    bool uvc = true;
    bool enumByName = false;
    bool updateCheck = false;
    std::string updateText;

    std::string app, appDisplay, company, url, display, versionPrefix;
    std::string driverLibrary, networkLibrary;
    std::string tel, email, appTrademark, companyTrademark, cameraSidebar;
    int style = -1;  // -1: the mode's default
    uint32_t uvcsam = 0;
    bool showCompanyOnMainWindow = false;
    bool showAppDisplayOnMainWindow = false;
    bool nose = false;
    int quickSave = 0;
    std::string version;  // set by ApplyProductDefaults

    std::map<std::string, std::u16string> titles;
    std::vector<ExtraEntry> extras;
    std::vector<int> hiddenCameraGroups;
    std::vector<UvcName> uvcNames;
};

constexpr const char* kBuildNumber = "30004.20251116";

// Error texts of reading the file, in the order of the checks.
enum class ProductConfigError {
    None,
    NoPath,
    Missing,
    Corrupted,
    ShortRead,
    ParserUnavailable,
    ParseFailed,
    BadSyntax,
    BadVersion,
};
const char* ProductConfigErrorText(ProductConfigError error);

// Parses the deciphered XML text into config (which should start default-constructed).
ProductConfigError ParseProductConfig(const std::string& xml, ProductConfig& config);

// Reads, deciphers and parses the file at path (nullopt: no path could be built), then
// applies the defaults. On an error config is left as it was.
ProductConfigError LoadProductConfig(const std::optional<std::string>& path, const PublicKeyRecord& key,
                                     ProductConfig& config);

// Defaults for what the file left empty: names, version text, web address, library names, style.
void ApplyProductDefaults(ProductConfig& config);

// The built-in web address, assembled at run time.
std::string DefaultWebAddress();

// "windows" 0 ... "vs97" 10; -1 for any other text (case-sensitive).
int StyleFromName(const std::string& name);
// Group number of a camera-pane group name; 0 when the name is not one.
int CameraGroupFromName(const std::string& name);
