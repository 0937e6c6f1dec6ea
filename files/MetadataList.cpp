// The metadata list: built-in items, user FITS keywords, their stored form and the coordinate parser.
#include "files/MetadataList.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/lingo/Utf.h"

namespace {

struct MetadataSeed {
    const char* key;
    const char* exif;
    const char* fits;
    const char* label;
    bool automatic;
    bool micro;
    bool on;
    const char* type;
};

const char kTypeLatitude[] = "latitude";
const char kTypeLongitude[] = "longitude";
const char kTypeReal[] = "real";
const char kCustomInt[] = "int";
const char kCustomReal[] = "real";
const char kCustomStr[] = "str";

// Keys are the items' identities: the page stores these pointers as row data.
const MetadataSeed kMetadataSeeds[] = {
    {"model", "Model", "INSTRUME", "ids_model", true, true, true, nullptr},
    {"sn", "SerialNumber", "", "ids_cameraid", true, true, true, nullptr},
    {"imageid", "ImageUniqueID", "", "ids_imageid", true, true, true, nullptr},
    {"datetimeorg", "DateTimeOriginal", "DATE-OBS", "ids_fitsdateobs", true, true, true, nullptr},
    {"datetimedig", "DateTimeDigitized", "DATE", "", true, true, true, nullptr},
    {"exptime", "ExposureTime", "EXPTIME", "ids_expti", true, true, true, nullptr},
    {"copyright", "Copyright", "", "ids_copyright", false, true, true, nullptr},
    {"observer", "Artist", "OBSERVER", "ids_observer", false, true, true, nullptr},
    {"comment", "UserComment", "COMMENT", "ids_comment", false, true, true, nullptr},
    {"description", "ImageDescription", "NOTES", "ids_desc", false, true, true, nullptr},
    {"latitude", "Latitude", "LATITUDE", "ids_latitude", false, true, true, kTypeLatitude},
    {"longitude", "Longitude", "LONGITUD", "ids_longitude", false, true, true, kTypeLongitude},
    {"timestamp", "Timestamp", "TIMESTAM", "ids_timestamp", true, true, false, nullptr},
    {"creator", "", "CREATOR", "ids_fitscreator", true, false, true, nullptr},
    {"program", "", "PROGRAM", "ids_fitscreator", true, false, true, nullptr},
    {"swcreate", "", "SWCREATE", "ids_fitsswcreate", true, false, true, nullptr},
    {"imagetype", "", "IMAGETYP", "ids_fitsimagetype", true, false, true, nullptr},
    {"sitelat", "", "SITELAT", "ids_latitude", false, false, true, nullptr},
    {"sitelong", "", "SITELONG", "ids_longitude", false, false, true, nullptr},
    {"telescope", "", "TELESCOP", "ids_telescope", false, false, true, nullptr},
    {"exposure", "", "EXPOSURE", "ids_fitsexptime", true, false, true, nullptr},
    {"gain", "", "GAIN", "ids_gain", true, false, true, nullptr},
    {"title", "", "TITLE", "ids_title", false, false, true, nullptr},
    {"focal", "", "FOCALLEN", "ids_fitsfocal", false, false, true, kTypeReal},
    {"ccdtemp", "", "CCD-TEMP", "ids_fitsccdtemp", true, false, true, nullptr},
    {"settemp", "", "SET-TEMP", "ids_fitssettemp", true, false, true, nullptr},
    {"object", "", "OBJECT", "ids_fitsobject", true, false, true, nullptr},
    {"xpixsz", "", "XPIXSZ", "ids_fitsxpixsz", true, false, true, nullptr},
    {"ypixsz", "", "YPIXSZ", "ids_fitsypixsz", true, false, true, nullptr},
    {"xbinning", "", "XBINNING", "ids_fitsxbinning", true, false, true, nullptr},
    {"ybinning", "", "YBINNING", "ids_fitsybinning", true, false, true, nullptr},
    {"aptdia", "", "APTDIA", "ids_fitsaptdia", false, false, true, kTypeReal},
    {"filter", "", "FILTER", "ids_fitsfilter", false, false, true, nullptr},
    {"airmass", "", "AIRMASS", "ids_fitsairmass", false, false, true, kTypeReal},
    {"aptarea", "", "APTAREA", "ids_fitsaptarea", false, false, true, kTypeReal},
    {"centaz", "", "CENTAZ", "ids_fitscentaz", false, false, true, kTypeReal},
    {"centalt", "", "CENTALT", "ids_fitscentalt", false, false, true, kTypeReal},
    {"rotatang", "", "ROTATANG", "ids_fitsrotatang", false, false, true, kTypeReal},
    {"author", "", "AUTHOR", "ids_author", false, false, true, nullptr},
    {"origin", "", "ORIGIN", "ids_fitsorg", false, false, true, nullptr},
    {"dec", "", "DEC", "ids_fitsdec", false, false, true, kTypeReal},
    {"decnom", "", "DEC_NOM", "ids_fitsdecnom", false, false, true, kTypeReal},
    {"decobj", "", "DEC_OBJ", "ids_fitsdecobj", false, false, true, nullptr},
    {"decpnt", "", "DEC_PNT", "ids_fitsdecpnt", false, false, true, kTypeReal},
    {"decscx", "", "DEC_SCX", "ids_fitsdecscx", false, false, true, kTypeReal},
    {"decscy", "", "DEC_SCY", "ids_fitsdecscy", false, false, true, kTypeReal},
    {"decscz", "", "DEC_SCZ", "ids_fitsdecscz", false, false, true, kTypeReal},
    {"rascx", "", "RA_SCX", "ids_fitsrascx", false, false, true, kTypeReal},
    {"rascy", "", "RA_SCY", "ids_fitsrascy", false, false, true, kTypeReal},
    {"rascz", "", "RA_SCZ", "ids_fitsrascz", false, false, true, kTypeReal},
    {"detnam", "", "DETNAM", "ids_fitsdetnam", false, false, true, nullptr},
    {"sunangle", "", "SUNANGLE", "ids_fitssunangle", false, false, true, kTypeReal},
    {"moonangl", "", "MOONANGL", "ids_fitsmoonangl", false, false, true, kTypeReal},
    {"objname", "", "OBJNAME", "ids_fitsobjname", false, false, true, nullptr},
    {"obsid", "", "OBS_ID", "ids_fitsobsid", false, false, true, nullptr},
    {"orientat", "", "ORIENTAT", "ids_fitsorientat", false, false, true, kTypeReal},
    {"papnt", "", "PA_PNT", "ids_fitspapnt", false, false, true, kTypeReal},
    {"ra", "", "RA", "ids_fitsra", false, false, true, kTypeReal},
    {"ranom", "", "RA_NOM", "ids_fitsranom", false, false, true, kTypeReal},
    {"raobj", "", "RA_OBJ", "ids_fitsraobj", false, false, true, kTypeReal},
    {"rapnt", "", "RA_PNT", "ids_fitsrapnt", false, false, true, kTypeReal},
};

std::string MetadataBytesToText(const std::vector<uint8_t>& stored, bool& ok) {
    ok = !stored.empty() && stored.size() % 2 == 0;
    if (!ok) return {};
    std::u16string wide(stored.size() / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = char16_t(stored[2 * i] | stored[2 * i + 1] << 8);
    return Utf16ToUtf8(wide);
}

std::vector<uint8_t> MetadataTextToBytes(const std::string& text) {
    std::u16string wide = Utf8ToUtf16(text);
    std::vector<uint8_t> bytes;
    bytes.reserve(wide.size() * 2);
    for (char16_t c : wide) {
        bytes.push_back(uint8_t(c & 0xFF));
        bytes.push_back(uint8_t(c >> 8));
    }
    return bytes;
}

std::vector<std::string> SplitMetadataText(const std::string& text, char separator, bool keepEmptyLast) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            if (keepEmptyLast || start < text.size()) parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return parts;
}

void ReplaceAllMetadata(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool ParseWholeDouble(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0';
}

}  // namespace

MetadataList::MetadataList(const MetadataList& other) {
    *this = other;
}

MetadataList& MetadataList::operator=(const MetadataList& other) {
    if (this != &other) {
        items_ = other.items_;
        custom_ = other.custom_;
        astronomy_ = other.astronomy_;
    }
    return *this;
}

MetadataList MetadataList::Snapshot() const {
    std::lock_guard<std::mutex> hold(lock_);
    return *this;
}

void MetadataList::InitDefaults(bool astronomy) {
    astronomy_ = astronomy;
    for (const MetadataSeed& s : kMetadataSeeds) {
        MetadataItem item;
        item.key = s.key;
        item.type = s.type;
        if (s.type == kTypeLatitude) {
            item.minimum = "-90";
            item.maximum = "90";
        } else if (s.type == kTypeLongitude) {
            item.minimum = "-180";
            item.maximum = "180";
        }
        item.exifName = s.exif;
        item.fitsKeyword = s.fits;
        item.labelKey = s.label;
        item.enabled = astronomy || s.on;
        item.listedInMicroscope = s.micro;
        if (s.automatic) item.value = kMetadataAuto;
        items_.push_back(std::move(item));
    }
}

const MetadataItem& MetadataList::Find(const char* key) const {
    if (key) {
        for (const MetadataItem& item : items_)
            if (item.key == key || std::strcmp(item.key, key) == 0) return item;
    }
    return empty_;
}

void MetadataList::SetValue(uintptr_t rowData, const char* text) {
    if (rowData == 0) return;
    if (rowData < 255) {
        if (rowData <= custom_.size()) custom_[rowData - 1].value = text ? text : "";
        return;
    }
    for (MetadataItem& item : items_) {
        if (reinterpret_cast<uintptr_t>(item.key) != rowData) continue;
        if (!item.IsAutomatic()) item.value = text ? text : "";
        return;
    }
}

std::vector<uint8_t> MetadataList::SaveValues() const {
    std::string text;
    for (const MetadataItem& item : items_) {
        if (!astronomy_ && !item.listedInMicroscope) continue;
        text += std::string(item.key) + "=en=" + (item.enabled ? "1" : "0") + ";";
        if (!item.IsAutomatic())
            text += std::string(item.key) + "=val=" + EscapeMetadataValue(item.value) + ";";
    }
    return MetadataTextToBytes(text);
}

void MetadataList::LoadValues(const std::vector<uint8_t>& stored) {
    bool ok = false;
    std::string text = MetadataBytesToText(stored, ok);
    if (!ok) return;
    for (const std::string& record : SplitMetadataText(text, ';', false)) {
        std::vector<std::string> fields = SplitMetadataText(record, '=', true);
        if (fields.size() != 3) continue;
        for (MetadataItem& item : items_) {
            if (fields[0] != item.key) continue;
            if (fields[1] == "en")
                item.enabled = std::atoi(fields[2].c_str()) != 0;
            else if (fields[1] == "val" && !item.IsAutomatic())
                item.value = UnescapeMetadataValue(fields[2]);
            break;
        }
    }
}

std::vector<uint8_t> MetadataList::SaveCustomKeys() const {
    std::string text;
    for (const FitsCustomKey& key : custom_)
        text += key.keyword + "=" + (key.enabled ? "1" : "0") + "=" + key.type + "=" +
                EscapeMetadataValue(key.value) + ";";
    return MetadataTextToBytes(text);
}

void MetadataList::LoadCustomKeys(const std::vector<uint8_t>& stored) {
    bool ok = false;
    std::string text = MetadataBytesToText(stored, ok);
    if (!ok) return;
    for (const std::string& record : SplitMetadataText(text, ';', false)) {
        std::vector<std::string> fields = SplitMetadataText(record, '=', true);
        if (fields.size() != 4) continue;
        const char* type = fields[2] == "int" ? kCustomInt : fields[2] == "real" ? kCustomReal : kCustomStr;
        AddCustomKey(fields[0], UnescapeMetadataValue(fields[3]), type, std::atoi(fields[1].c_str()) != 0);
    }
}

bool MetadataList::AddCustomKey(const std::string& keyword, const std::string& value, const char* type,
                                bool enabled) {
    if (keyword.empty() || custom_.size() >= kMaxFitsCustomKeys || IsReservedFitsKeyword(keyword))
        return false;
    for (const MetadataItem& item : items_)
        if (item.fitsKeyword == keyword) return false;
    for (const FitsCustomKey& key : custom_)
        if (key.keyword == keyword) return false;
    const char* kind = type && std::strcmp(type, "int") == 0    ? kCustomInt
                       : type && std::strcmp(type, "real") == 0 ? kCustomReal
                                                                : kCustomStr;
    custom_.push_back({enabled, kind, keyword, value});
    return true;
}

bool MetadataList::RemoveCustomKey(size_t index) {
    if (index >= custom_.size()) return false;
    custom_.erase(custom_.begin() + std::ptrdiff_t(index));
    return true;
}

bool IsReservedFitsKeyword(const std::string& keyword) {
    std::string upper = keyword;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    static const char* const kFixed[] = {
        "SIMPLE",   "BITPIX",   "NAXIS",    "EXTEND",  "BZERO",    "BSCALE",   "BLANK",    "END",
        "XTENSION", "PCOUNT",   "GCOUNT",   "ZIMAGE",  "ZBITPIX",  "ZCMPTYPE", "ZTILE1",   "ZTILE2",
        "ZQUANTIZ", "ZSIMPLE",  "ZEXTEND",  "ZBLANK",  "ZNAME1",   "ZVAL1",    "ZNAME2",   "ZVAL2",
        "COLORTYP", "BAYERPAT", "BAYOFFX",  "BAYOFFY", "BITDEPTH", "DATE-OBS", "DATE",     "EXPTIME",
        "EXPOSURE", "GAIN",     "XPIXSZ",   "YPIXSZ",  "XBINNING", "YBINNING", "INSTRUME", "OBJECT",
        "CCD-TEMP", "SET-TEMP", "IMAGETYP", "CREATOR", "PROGRAM",  "SWCREATE", "TIMESTAM", "SEQUENCE",
        "COMMENT",  "HISTORY",  "CONTINUE"};
    for (const char* fixed : kFixed)
        if (upper == fixed) return true;
    // NAXISn and ZNAXISn describe the data layout.
    for (const char* prefix : {"NAXIS", "ZNAXIS", "ZTILE"}) {
        size_t n = std::strlen(prefix);
        if (upper.size() > n && upper.compare(0, n, prefix) == 0 &&
            std::all_of(upper.begin() + std::ptrdiff_t(n), upper.end(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    }
    return false;
}

bool ApplyHemisphere(double& degrees, char letter, bool isLatitude) {
    char upper = char(std::toupper(static_cast<unsigned char>(letter)));
    if (upper == (isLatitude ? 'N' : 'E')) return true;
    if (upper == (isLatitude ? 'S' : 'W')) {
        if (degrees > 0) degrees = -degrees;
        return true;
    }
    return false;
}

bool ParseGpsCoordinate(const std::string& text, double& result, bool isLatitude) {
    if (text.empty()) return false;
    double value = 0;
    if (ParseWholeDouble(text, value)) {
        result = value;
        return true;
    }
    char last = text.back();
    if ((last == 'E' || last == 'e') && ParseWholeDouble(text.substr(0, text.size() - 1), value)) {
        if (!ApplyHemisphere(value, last, isLatitude)) return false;
        result = value;
        return true;
    }
    char letter = 0;
    if (std::sscanf(text.c_str(), "%lf%c", &value, &letter) == 2) {
        if (!ApplyHemisphere(value, letter, isLatitude)) return false;
        result = value;
        return true;
    }
    // Degree sign U+00BA in UTF-8.
    static const char* const kForms[] = {"%c%d.%d.%d", "%c%d\xC2\xBA%d'%d\"", "%c%d\xC2\xBA%d.%d'"};
    for (const char* form : kForms) {
        int d = 0, m = 0, s = 0;
        if (std::sscanf(text.c_str(), form, &letter, &d, &m, &s) != 4) continue;
        value = d + m / 60.0 + s / 3600.0;
        if (!ApplyHemisphere(value, letter, isLatitude)) return false;
        result = value;
        return true;
    }
    return false;
}

std::string EscapeMetadataValue(const std::string& value) {
    std::string out = value;
    ReplaceAllMetadata(out, "$", "$1");
    ReplaceAllMetadata(out, ";", "$2");
    ReplaceAllMetadata(out, "=", "$3");
    return out;
}

std::string UnescapeMetadataValue(const std::string& value) {
    std::string out = value;
    ReplaceAllMetadata(out, "$3", "=");
    ReplaceAllMetadata(out, "$2", ";");
    ReplaceAllMetadata(out, "$1", "$");
    return out;
}
