// SaveAsModel.cpp - the Save As dialog's types, extension matching, RAW options and remembered choice.
#include "files/SaveAsModel.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "files/FileTexts.h"
#include "files/SettingsStore.h"
#include "platform/lingo/Utf.h"
#include "platform/picfile/PicFile.h"

namespace {

// Decides which file types a Save As dialog offers for one image and turns the user's choice into
// a format id and options. The constructor builds the type list; PrepareProposedName must run
// before SelectInitialType, which uses the flag it leaves behind. From then on the 1-based filter
// index is the central state: the format id and the extension given to names come from the first
// pattern of the selected type. A type change has to be followed by OnTypeChange so that the
// options match, and Accept finally copies everything into the image record and remembers the
// extension.
std::string LowerText(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Yields at least one piece, so front() on the result is valid: "*.fit;*.fits" gives two pieces
// and an empty string gives one empty piece.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// The text after the first "." of a pattern such as "*.tif".
std::string PatternExtension(const std::string& pattern) {
    size_t dot = pattern.find('.');
    return dot == std::string::npos ? std::string() : pattern.substr(dot + 1);
}

std::string ToUtf8(const char16_t* text) {
    return text ? Utf16ToUtf8(text) : std::string();
}

void AppendPatterns(std::string& list, const std::string& patterns) {
    if (!list.empty()) list += ";";
    list += patterns;
}

}  // namespace

SaveAsModel::SaveAsModel(const FileContext& ctx, const uint8_t* image, const ImageFileInfo& info)
    : ctx_(ctx), layerSize_(info.LayerDataSize()) {
    const BitmapInfoHeader& h = *DibHeader(image);
    rawImage_ = IsRawFrameDib(h);
    // Bits per sample: a mosaic frame states them directly, a deep colour picture holds three
    // samples per pixel (48 / 3 = 16), and the rest count as 8.
    sampleDepth_ = rawImage_ ? h.biBitCount : h.biBitCount > 32 ? h.biBitCount / 3 : 8;
    if (!ctx.astronomy) {
        containerKind_ = std::clamp(ctx.settings.GetInt("Settings", "TftCompress", 1), 0, 2);
        containerRatio_ = std::clamp(ctx.settings.GetInt("Settings", "TftCompressRatio", 100), 0, 100);
    }
    fitsStretch_ = std::clamp(ctx.settings.GetInt("Settings", "FitsStretch", 1), 0, 1);
    std::memcpy(rawOptions_, info.data() + ImageFileInfo::kRawOptions, sizeof rawOptions_);
    // A frame that carries no RAW options of its own is written with the program's current ones.
    if (rawImage_ && ctx.rawDefaults &&
        std::all_of(std::begin(rawOptions_), std::end(rawOptions_), [](uint8_t b) { return b == 0; }))
        SetRawOptions(*ctx.rawDefaults);

    std::string all;
    // A sensor mosaic in astronomy mode is kept as FITS only.
    const bool fitsOnly = ctx.astronomy && rawImage_;
    for (int id = 0; id <= 19 && !fitsOnly; ++id) {
        const PicFileFormatInfo* format = PicFile_GetFmtInfo(id);
        if (!format || format->capability < 64) continue;
        // The probe carries the format id and the layer size, so PicFile_CanSave is asked about
        // this image together with its layers.
        ImageFileInfo probe;
        probe.SetFormatId(id);
        probe.Set<uint32_t>(picrec::kLayerDataSize, layerSize_);
        if (!PicFile_CanSave(image, probe.data())) continue;
        std::string patterns;
        for (const PicFileExt* e = PicFile_ExtFmt(); e->ext; ++e)
            if (e->formatId == id) AppendPatterns(patterns, "*." + ToUtf8(e->ext));
        // The container has no picfile extension; microscope mode lists it below.
        if (patterns.empty()) continue;
        types_.push_back({ToUtf8(format->displayName) + " (" + patterns + ")", patterns});
        AppendPatterns(all, patterns);
    }
    // The program writes FITS itself in both modes, so FITS is offered in both.
    types_.push_back({std::string("FITS (") + kFitsPatterns + ")", kFitsPatterns});
    AppendPatterns(all, kFitsPatterns);
    if (!ctx.astronomy && !rawImage_) {
        ImageFileInfo probe;
        probe.SetFormatId(kPicFmtTft);
        if (PicFile_CanSave(image, probe.data())) {
            types_.push_back({"TFT (*.tft)", "*.tft"});
            AppendPatterns(all, "*.tft");
        }
    }
    if (!ctx.astronomy && rawImage_) {
        types_.push_back({"RAW (*.raw)", "*.raw"});
        AppendPatterns(all, "*.raw");
    }
    // This entry repeats the patterns of those above, so it has to come after them:
    // SelectTypeForExtension takes the first match and thus lands on the specific type.
    if (!rawImage_) types_.push_back({FileText("ids_allsupported"), all});
    types_.push_back({"All Files (*.*)", "*.*"});
}

std::string SaveAsModel::PrepareProposedName(std::string& path) {
    if (path.find('/') != std::string::npos) {
        if (layerSize_ != 0) {
            // SelectInitialType reads this flag: a path whose format can hold the layers keeps its
            // extension and needs no preferred layer type.
            keptPath_ = CanStoreLayers(path, layerSize_);
            if (!keptPath_)
                path = ReplaceExtension(
                    path, ChooseLayerSaveExtension(ReadSaveExtensions(ctx_.settings, ctx_.astronomy),
                                                   layerSize_, true));
        } else if (LowerExtension(path) == "dng") {
            // Without an extension the name no longer decides the type, so SelectInitialType goes
            // on to its preferred or remembered one: "/a/m.dng" is proposed as "m".
            path = ReplaceExtension(path, "");
        }
    }
    return FileNamePart(path);
}

// One extension is looked up, taken from the first source that has one: the name, the given
// preference, the rawsave setting for a mosaic outside astronomy mode, the layer fallback, then
// the remembered type. If no type lists it, the first type stays selected.
void SaveAsModel::SelectInitialType(const std::string& initialName, const std::string& preferredGiven) {
    std::string preferred = preferredGiven;
    if (preferred.empty() && !ctx_.astronomy && rawImage_) {
        std::string raw = ctx_.settings.GetString("titleext", "rawsave", "dng");
        preferred = LowerText(raw.substr(0, raw.find(' ')));
    } else if (preferred.empty() && layerSize_ != 0 && !keptPath_) {
        preferred =
            ChooseLayerSaveExtension(ReadSaveExtensions(ctx_.settings, ctx_.astronomy), layerSize_, true)
                .substr(1);
    }
    filterIndex_ = 1;
    std::string ext = LowerExtension(initialName);
    if (!ext.empty())
        SelectTypeForExtension(ext);
    else if (!preferred.empty())
        SelectTypeForExtension(preferred);
    else
        SelectTypeForExtension(ReadSaveExtensions(ctx_.settings, ctx_.astronomy).rememberedSave);
    formatId_ = GetSelectedFormatId();
    options_ = iopt_get_default(formatId_);
}

// Compares in lower case and takes the first type that lists the extension; when none does, the
// current selection stays.
bool SaveAsModel::SelectTypeForExtension(const std::string& ext) {
    std::string wanted = LowerText(ext);
    for (size_t i = 0; i < types_.size(); ++i) {
        if (types_[i].patterns.empty()) {
            filterIndex_ = int(i) + 1;
            return true;
        }
        for (const std::string& pattern : Split(types_[i].patterns, ';')) {
            if (LowerText(PatternExtension(pattern)) == wanted) {
                filterIndex_ = int(i) + 1;
                return true;
            }
        }
    }
    return false;
}

// Out-of-range values are ignored, which keeps types_[filterIndex_ - 1] valid for the other
// methods.
void SaveAsModel::SetFilterIndex(int index) {
    if (index >= 1 && size_t(index) <= types_.size()) filterIndex_ = index;
}

std::string SaveAsModel::FirstExtensionOfSelected() const {
    const std::string& patterns = types_[size_t(filterIndex_ - 1)].patterns;
    return PatternExtension(Split(patterns, ';').front());
}

// The program's own formats are matched before picfile is asked. RAW and TFT are recognised only
// outside astronomy mode, and the "*" of All Files gives 0.
int SaveAsModel::GetSelectedFormatId() const {
    std::string ext = LowerText(FirstExtensionOfSelected());
    if (IsFitsExtension(ext)) return ImageFileInfo::kFormatFits;
    if (!ctx_.astronomy && ext == "raw") return ImageFileInfo::kFormatRaw;
    if (!ctx_.astronomy && ext == "tft") return kPicFmtTft;
    if (ext.empty() || ext == "*") return 0;
    return PicFile_GetExtFmt("." + ext);
}

// Keeps an extension that the selected type lists and otherwise swaps it: with "*.png" selected,
// "m31.tif" becomes "m31.png". All Files leaves the name as typed.
std::string SaveAsModel::GetNameForSelectedType(const std::string& typedName) const {
    std::string name = FileNamePart(typedName);
    if (name.empty()) return name;
    std::string ext = LowerExtension(name);
    std::string first = FirstExtensionOfSelected();
    if (first.empty() || first == "*") return name;
    for (const std::string& pattern : Split(types_[size_t(filterIndex_ - 1)].patterns, ';'))
        if (!ext.empty() && LowerText(PatternExtension(pattern)) == ext) return name;
    return ReplaceExtension(name, "." + first);
}

std::string SaveAsModel::TakeTypedPath(const std::string& path) {
    std::string ext = LowerExtension(path);
    const int selected = filterIndex_;
    if (!ext.empty() && SelectTypeForExtension(ext)) {
        if (filterIndex_ != selected) OnTypeChange({});
        return path;
    }
    // Here the extension is added, not swapped, so a dot inside a name survives: "m31.v2" with
    // first extension "png" becomes "m31.v2.png".
    std::string first = FirstExtensionOfSelected();
    if (first.empty() || first == "*") return path;
    return path + "." + first;
}

std::string SaveAsModel::OnTypeChange(const std::string& typedName) {
    formatId_ = GetSelectedFormatId();
    options_ = iopt_get_default(formatId_);
    return GetNameForSelectedType(typedName);
}

// Block layout: stretch at byte 0, byte order at 4, twelve layout bytes from 8. SetRawOptions
// writes the same offsets, so both must change together.
RawHeaderOptions SaveAsModel::RawOptions() const {
    RawHeaderOptions options;
    std::memcpy(&options.stretch, rawOptions_, 4);
    std::memcpy(&options.byteOrder, rawOptions_ + 4, 4);
    std::memcpy(options.layout.data(), rawOptions_ + 8, 12);
    return options;
}

void SaveAsModel::SetRawOptions(const RawHeaderOptions& options) {
    std::memcpy(rawOptions_, &options.stretch, 4);
    std::memcpy(rawOptions_ + 4, &options.byteOrder, 4);
    std::memcpy(rawOptions_ + 8, options.layout.data(), 12);
}

bool SaveAsModel::OptionButtonEnabled() const {
    if (formatId_ == 64 || formatId_ == ImageFileInfo::kFormatFits || formatId_ == ImageFileInfo::kFormatRaw)
        return true;
    return iopt_bDlg(formatId_) != 0;
}

bool SaveAsModel::ConfirmReplace(const std::string& fullPath) const {
    std::error_code ec;
    // This overload of exists does not throw; a path that cannot be examined counts as absent and
    // no question is asked. A non-zero byte 4 in the option block also skips the question.
    if (options_.bytes[4] != 0 || !std::filesystem::exists(fullPath, ec)) return true;
    return ctx_.ui.AskYesNo(FormatOne(FileText("ids_savedlgreplace"), fullPath));
}

void SaveAsModel::Accept(const std::string& fullPath, ImageFileInfo& info) {
    formatId_ = GetSelectedFormatId();
    info.SetFormatId(formatId_);
    info.SetOptions(options_);
    info.Set<int32_t>(ImageFileInfo::kContainerKind, containerKind_);
    info.Set<int32_t>(ImageFileInfo::kContainerRatio, containerRatio_);
    info.Set<int32_t>(ImageFileInfo::kReservedFlag, 1);
    info.Set<int32_t>(ImageFileInfo::kFitsCompression, fitsCompression_);
    info.Set<int32_t>(ImageFileInfo::kFitsStretch, fitsStretch_);
    std::memcpy(info.data() + ImageFileInfo::kRawOptions, rawOptions_, sizeof rawOptions_);
    std::string ext = LowerExtension(fullPath);
    // dng and raw are remembered apart from the other types, so saving under them leaves the
    // general remembered type alone. tft is not remembered at all.
    if (ext == "dng" || ext == "raw")
        ctx_.settings.WriteString("titleext", "rawsave", ext);
    else if (ext != "tft" && !ext.empty())
        ctx_.settings.WriteString("titleext", "save", ext);
}
