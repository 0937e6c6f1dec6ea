// CaptureSubfolder - date and target sub-folders, file-name checks and format identifiers of captures.
#include "capture/CaptureSubfolder.h"

#include <strings.h>

#include <cstring>

#include "platform/picfile/PicFile.h"

namespace {

// Builds the folder path a capture is saved under and turns a file-type text into a format number.
// Both Append functions pick the parts by a style number and chain JoinSubfolder, which returns
// the folder unchanged for an empty part, so an unusable target simply drops out of the path. Only
// text is built here; no folder is created on disk.
constexpr int kCaptureFormatFits = 65, kCaptureFormatRaw = 66;

// With an empty folder the part stands alone, without a leading slash that would make the path
// absolute.
std::string JoinSubfolder(const std::string& folder, const std::string& part) {
    if (part.empty()) return folder;
    if (folder.empty() || folder.back() == '/') return folder + part;
    return folder + "/" + part;
}

std::string SubfolderDate(const std::tm& date, bool nested) {
    char text[32] = {};
    std::strftime(text, sizeof text, nested ? "%Y/%m/%d" : "%Y%m%d", &date);
    return text;
}

// A target becomes a folder only as one valid name: not "NA", not empty, "." or "..".
std::string TargetFolder(const std::string& target) {
    // "." and ".." hold no forbidden character, so IsValidFileNamePart alone would let them
    // through.
    if (target.empty() || target == "NA" || target == "." || target == "..") return {};
    return IsValidFileNamePart(target) ? target : std::string();
}

}  // namespace

bool IsValidFileNamePart(const std::string& text) {
    return text.find_first_of("<>:\"/\\|?*") == std::string::npos;
}

std::string AppendDateSubfolder(const std::string& folder, int style, const std::tm& date) {
    if (style == 0) return folder;
    return JoinSubfolder(folder, SubfolderDate(date, style != 1));
}

std::string AppendAstronomySubfolder(const std::string& folder, int style, const std::string& target,
                                     const std::tm& date) {
    const std::string name = TargetFolder(target);
    switch (style) {
        case 1:
            return JoinSubfolder(folder, name);
        case 2:
        case 3:
            return JoinSubfolder(folder, SubfolderDate(date, style == 3));
        case 4:
        case 5:
            // Style 5 with "/c", target "M31" and 5 March 2024 gives "/c/M31/2024/03/05"; target
            // "NA" gives "/c/2024/03/05".
            return JoinSubfolder(JoinSubfolder(folder, name), SubfolderDate(date, style == 5));
        case 6:
        case 7:
            return JoinSubfolder(JoinSubfolder(folder, SubfolderDate(date, style == 7)), name);
        default:
            return folder;
    }
}

std::tm CaptureLocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

int CaptureFormatIdOf(const std::string& typeText, bool astronomy) {
    // Without a space, find gives npos and substr keeps the whole text.
    std::string text = typeText.substr(0, typeText.find(' '));
    if (!text.empty() && text[0] == '.') text.erase(0, 1);
    if (text.empty()) return 0;
    if (astronomy && (strcasecmp(text.c_str(), "fit") == 0 || strcasecmp(text.c_str(), "fits") == 0))
        return kCaptureFormatFits;
    if (!astronomy && strcasecmp(text.c_str(), "raw") == 0) return kCaptureFormatRaw;
    for (const PicFileExt* e = PicFile_ExtFmt(); e && e->ext; ++e) {
        std::string ext;
        // Non-ASCII characters become '?', so cutting them to one byte cannot produce a false
        // match.
        for (const char16_t* c = e->ext; *c; ++c)
            ext += *c < 0x80 ? static_cast<char>(*c) : '?';
        if (strcasecmp(ext.c_str(), text.c_str()) == 0) return e->formatId;
    }
    return 0;
}
