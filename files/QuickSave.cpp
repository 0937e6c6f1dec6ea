// QuickSave.cpp - Quick Save of a still image: in place, or as a new file in the Quick Save folder.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "files/CaptureNaming.h"
#include "files/FileTexts.h"
#include "files/ImageDocument.h"
#include "files/ImageSaver.h"
#include "files/PackedDib.h"
#include "files/QuickSaveRename.h"
#include "files/SaveRules.h"
#include "files/SettingsStore.h"

namespace {

// The user's documents folder: XDG_DOCUMENTS_DIR when set, else ~/Documents; empty without a home.
std::string QuickSaveDocumentsFolder() {
    if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents) return documents;
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/Documents" : std::string();
}

// An existing directory, or one made now.
bool PrepareQuickSaveFolder(const std::string& folder) {
    // The error_code overloads report a failure through `error` instead of throwing, so a bad
    // folder ends as false.
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    std::filesystem::create_directories(folder, error);
    // Looks at the disk again after creating, so true means a directory is there and not merely
    // that no error came back.
    return !error && std::filesystem::is_directory(folder, error);
}

}  // namespace

// Has a side effect: the "Vireon" folder is created when it is absent. Without a documents folder,
// or when that folder can't be made, the current directory is the answer, and a failure to read
// even that gives an empty string.
std::string DefaultImageFolder() {
    const std::string documents = QuickSaveDocumentsFolder();
    if (!documents.empty()) {
        const std::string folder = documents + "/Vireon";
        if (PrepareQuickSaveFolder(folder)) return folder;
    }
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// A configured path is returned as it stands and is neither checked nor created here;
// SaveUnderCaptureName prepares it just before saving.
std::string QuickSaveFolder(const SettingsStore& settings) {
    const std::string folder = settings.GetString("QuickSave", "Path", "");
    return folder.empty() ? DefaultImageFolder() : folder;
}

NamingSettings QuickSaveNaming(const FileContext& ctx) {
    NamingSettings naming;
    naming.folder = QuickSaveFolder(ctx.settings);
    naming.prefix = ctx.settings.GetString("titleext", "title", "");
    const int style = ctx.settings.GetInt("Auto", "filenameFormat", ctx.astronomy ? 0 : 4);
    // A stored style outside 0 to 6 gets the same default as a missing one: 7 or -1 becomes 0 in
    // astronomy mode and 4 otherwise.
    naming.nameStyle = style < 0 || style > 6 ? (ctx.astronomy ? 0 : 4) : style;
    naming.extensions = ReadSaveExtensions(ctx.settings, ctx.astronomy);
    naming.allowBmp = ctx.settings.GetInt("Auto", "BMP", 0) != 0;
    // Comes last because it works on the filled structure; extensions and allowBmp must be set
    // before it.
    ResetBmpExtension(naming);
    return naming;
}

bool ImageDocument::QuickSave(const NamingSettings& naming, const LocalTime* captureTime) {
    uint8_t* image = host_.Image();
    if (!image || kind_ == SerVideo) return false;
    const uint32_t layerSize = LayerDataSize();
    // Saving in place needs a file of its own, no URL origin, no astronomy mode, and a format that
    // can hold the layers if there are any. With layerSize 0 the path is not tested; with 500
    // bytes of layers and a format that can't store them, control falls through to a new file.
    if (fileBacked_ && !url_ && !ctx_.astronomy && (layerSize == 0 || CanStoreLayers(path_, layerSize))) {
        if (!SaveImage()) return false;
        lastQuickSave_ = path_;
        return true;
    }
    return SaveUnderCaptureName(naming, captureTime, untitledNumber_, true);
}

// Skips the in-place branch of QuickSave, asks no name and leaves lastQuickSave_ alone. On success
// the document still becomes the new file, since SaveUnderCaptureName sets path_.
bool ImageDocument::SaveBatchCopy(const NamingSettings& naming, uint32_t counter) {
    if (!host_.Image() || kind_ == SerVideo) return false;
    return SaveUnderCaptureName(naming, nullptr, counter, false);
}

// path_, fileBacked_, url_ and lastQuickSave_ change only after SaveImageFile has succeeded, so
// every early return leaves the document tied to its former file.
bool ImageDocument::SaveUnderCaptureName(const NamingSettings& naming, const LocalTime* captureTime,
                                         uint32_t counter, bool askName) {
    uint8_t* image = host_.Image();
    // The flag, the naming step and the layer pointer work on a copy, which keeps them out of
    // info_ when the save is given up.
    ImageFileInfo copy = info_;
    copy.Set<int32_t>(ImageFileInfo::kReservedFlag, 1);
    std::vector<uint8_t> layerData = ctx_.astronomy ? std::vector<uint8_t>() : BuildLayerData(copy, false);
    if (!PrepareQuickSaveFolder(naming.folder)) {
        ctx_.ui.ShowWarning(FileText("ids_savefilefail3"));
        return false;
    }
    CaptureNameRequest request;
    request.folder = naming.folder;
    // An untitled image the user has named keeps that name.
    if (!fileBacked_ && !url_ && untitledNumber_ == 0) request.fixedName = path_;
    request.time = captureTime;
    request.layerSize = uint32_t(layerData.size());
    request.deep = IsDeepRgbDib(image);
    request.counter = counter;
    std::string path = MakeCaptureFilePath(naming, request, &copy);
    if (path.empty()) {
        ctx_.ui.ShowWarning(FileText("ids_savefilefail3"));
        return false;
    }
    // Asked once the full path is known and before anything is written to it; a cancel leaves at
    // most a newly created folder.
    if (askName && !AskQuickSaveName(ctx_, path)) return false;
    // layerData lives until the function returns, so the pointer stays valid through
    // SaveImageFile.
    copy.SetLayerData(layerData.empty() ? nullptr : layerData.data(), uint32_t(layerData.size()));
    const int code = SaveImageFile(ctx_, path, image, copy, captured_, true, false, false);
    // Only the two low bits tell success: 1, 2 or 3 passes, while 0 or 4 counts as failed.
    if ((code & 3) == 0) return false;
    ApplySaveResult(code);
    fileBacked_ = true;
    url_ = false;
    path_ = path;
    UpdateTitle();
    host_.AddToRecentFiles(path);
    if (askName) lastQuickSave_ = path;
    return true;
}

bool ImageDocument::QuickSave() {
    return QuickSave(QuickSaveNaming(ctx_), nullptr);
}
