// SaveRules.cpp - path and extension helpers, which formats keep layers, and the fallback extension.
#include "files/SaveRules.h"

#include <algorithm>
#include <cctype>

#include "files/SettingsStore.h"
#include "platform/picfile/PicFile.h"

namespace {

// Answers questions about paths and extensions for the save code: what a path's extension is,
// which formats can hold measurement layers, and which extension a save with layers falls back to.
// ReadSaveExtensions gathers the stored settings, and ChooseLayerSaveExtension tests them through
// CanStoreLayers, which in turn relies on picfile's format table.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

// Only the file name is searched, so a dot in a folder does not count: "/a.b/c" has no extension.
std::string LowerExtension(const std::string& path) {
    std::string name = FileNamePart(path);
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return {};
    return Lower(name.substr(dot + 1));
}

std::string ReplaceExtension(const std::string& path, const std::string& extWithDot) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "/a.b/c" with ".png" becomes "/a.b/c.png".
    // An empty extWithDot strips the extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extWithDot;
    return path.substr(0, dot) + extWithDot;
}

std::string FileNamePart(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsUrl(const std::string& path) {
    size_t colon = path.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    return std::all_of(path.begin(), path.begin() + long(colon),
                       [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

bool CanPicfileStoreLayers(const std::string& path, uint32_t layerSize) {
    int id = PicFile_GetExtFmt(path);
    const PicFileFormatInfo* info = PicFile_GetFmtInfo(id);
    if (!info || !(info->flags & kPicFlagLayers)) return false;
    // JPEG holds layers only below kJpegLayerLimit; a size equal to the limit is refused.
    return id != kPicFmtJpeg || layerSize < kJpegLayerLimit;
}

bool CanStoreLayers(const std::string& path, uint32_t layerSize) {
    return CanPicfileStoreLayers(path, layerSize) || LowerExtension(path) == "tft";
}

bool IsRawExtension(const std::string& ext) {
    std::string e = Lower(ext);
    return e == "dng" || e == "raw";
}

bool IsFitsExtension(const std::string& ext) {
    std::string e = Lower(ext);
    return e == "fit" || e == "fits" || e == "fts";
}

bool IsSaveExtension(const std::string& ext, bool astronomy) {
    std::string e = Lower(ext);
    if (astronomy && IsFitsExtension(e)) return true;
    for (const PicFileExt* x = PicFile_ExtFmt(); x->ext; ++x) {
        std::string name(x->ext, x->ext + std::char_traits<char16_t>::length(x->ext));
        // The capability threshold agrees with the type list in SaveAsModel, which skips values
        // below 64.
        const PicFileFormatInfo* info = PicFile_GetFmtInfo(x->formatId);
        if (name == e && info && info->capability > 63) return true;
    }
    return false;
}

std::string TitleExtText(const std::string& value, const std::string& def) {
    const size_t first = value.find_first_not_of(" \t");
    if (first == std::string::npos) return def;
    const std::string word = value.substr(first, value.find_first_of(" \t", first) - first);
    return Lower(word);
}

std::string GetTitleExtSetting(const SettingsStore& settings, const std::string& name,
                               const std::string& def) {
    // With the empty default, a missing setting and a blank one both end in `def`.
    return TitleExtText(settings.GetString("titleext", name, ""), def);
}

SaveExtensions ReadSaveExtensions(const SettingsStore& settings, bool astronomy) {
    SaveExtensions exts;
    // The preferences store the type list's whole entry ("png (PNG)"): the extension is its first word.
    const std::string fallback = astronomy ? "png" : "tif";
    exts.capture = GetTitleExtSetting(settings, "ext", fallback);
    // A stored capture extension that cannot be saved gives way to the mode's fallback; the
    // remembered one is not checked here.
    if (!IsSaveExtension(exts.capture, astronomy)) exts.capture = fallback;
    exts.rememberedSave = GetTitleExtSetting(settings, "save", "");
    exts.astronomy = astronomy;
    return exts;
}

// Tries the remembered type if preferred, then the capture extension, then a fixed one for the
// mode. An empty remembered type moves straight on to the capture extension.
std::string ChooseLayerSaveExtension(const SaveExtensions& exts, uint32_t layerSize, bool preferSaveType) {
    std::string candidate = preferSaveType ? exts.rememberedSave : exts.capture;
    if (!candidate.empty() && CanStoreLayers("." + candidate, layerSize)) return "." + candidate;
    if (!exts.capture.empty() && CanStoreLayers("." + exts.capture, layerSize)) return "." + exts.capture;
    return exts.astronomy ? ".png" : ".jpg";
}
