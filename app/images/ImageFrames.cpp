// ImageFrames.cpp - opening images into child frames by path and from memory; the profile as file store.
#include "app/images/ImageFrames.h"
#include "app/images/OpenPreview.h"

#include <strings.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <filesystem>

#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/images/AstroFileServices.h"
#include "files/FileLock.h"
#include "files/FileTexts.h"
#include "files/SaveRules.h"
#include "platform/lingo/Utf.h"
#include "platform/picfile/PicFile.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"

namespace {

// Opens images in child frames, from paths or from memory. The command line and the open dialog
// both lead to OpenPath, which activates a view that already shows the file, or checks the file
// and loads it in a new frame. Images from memory skip these checks and are attached directly to a
// new view's document. The constructor prepares the file context and publishes it in the view
// environment, the destructor withdraws it, and a thin settings store passes the file code's reads
// and writes to the profile.
constexpr int kLastPicfileFormat = 19;
constexpr int kAstronomyHiddenFormat = 16;
constexpr int kRulerDips = 20;

// A symbolic link opens its target; one that does not resolve is opened as given.
std::string ResolveLink(const std::string& path) {
    // The error_code overloads do not throw: a missing file or a broken link comes back as the
    // given path, and OpenPath then reports it as not found.
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target.string();
}

// Joins a format's extensions into one filter, for example "*.jpg;*.jpeg" for the extensions jpg
// and jpeg. The result is empty when the table has none for the format, and the caller then leaves
// the format out.
std::string PatternsOfFormat(int formatId) {
    std::string patterns;
    for (const PicFileExt* e = PicFile_ExtFmt(); e && e->ext; ++e) {
        if (e->formatId != formatId) continue;
        if (!patterns.empty()) patterns += ";";
        patterns += "*." + Utf16ToUtf8(e->ext);
    }
    return patterns;
}

}  // namespace

int ProfileSettingsStore::GetInt(const std::string& section, const std::string& name, int def) const {
    return profile_.GetInt(section, name, def);
}

void ProfileSettingsStore::WriteInt(const std::string& section, const std::string& name, int value) {
    profile_.WriteInt(section, name, value);
}

std::string ProfileSettingsStore::GetString(const std::string& section, const std::string& name,
                                            const std::string& def) const {
    return profile_.GetString(section, name, def);
}

void ProfileSettingsStore::WriteBinary(const std::string& section, const std::string& name,
                                       const std::vector<uint8_t>& value) {
    profile_.WriteBinary(section, name, value);
}

std::vector<uint8_t> ProfileSettingsStore::GetBinary(const std::string& section,
                                                     const std::string& name) const {
    // A missing value is returned as an empty vector, so callers cannot tell it from a stored
    // empty one.
    return profile_.ReadBinary(section, name).value_or(std::vector<uint8_t>{});
}

void ProfileSettingsStore::WriteString(const std::string& section, const std::string& name,
                                       const std::string& value) {
    profile_.WriteString(section, name, value);
}

bool IsOpenableFile(const std::string& path, bool astronomy) {
    const std::string ext = LowerExtension(path);
    // The program's own recordings and FITS files open in both modes.
    if (IsFitsExtension(ext) || ext == "ser") return true;
    if (!astronomy && ext == "tft") return true;
    // For the remaining names the image component's lookup decides, and kPicFmtAuto counts as not
    // openable.
    return PicFile_GetExtFmt(path) != kPicFmtAuto;
}

// Collects pairs of text and patterns and joins them at the end into the
// "text|patterns|text|patterns" form that the wxWidgets file dialog expects.
std::string OpenDialogWildcard(bool astronomy, int& allSupportedIndex) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::string all;
    // Each format added here also joins the combined pattern list. The last two entries are pushed
    // directly because they are not formats of their own.
    const auto add = [&](const std::string& text, const std::string& patterns) {
        entries.push_back({text, patterns});
        all += (all.empty() ? "" : ";") + patterns;
    };
    for (int id = 0; id <= kLastPicfileFormat; ++id) {
        if (astronomy && id == kAstronomyHiddenFormat) continue;
        const PicFileFormatInfo* info = PicFile_GetFmtInfo(id);
        const std::string patterns = PatternsOfFormat(id);
        if (!info || patterns.empty()) continue;
        add(Utf16ToUtf8(info->displayName) + " (" + patterns + ")", patterns);
    }
    // The program reads its own SER recordings and FITS files in both modes.
    add("SER (*.ser)", "*.ser");
    add(std::string("FITS (") + kFitsPatterns + ")", kFitsPatterns);
    if (!astronomy) add("TFT (*.tft)", "*.tft");
    // The number of entries so far is the zero-based position of the next one: after 12 formats
    // the index is 12. It must therefore be taken right before the combined entry is pushed.
    allSupportedIndex = int(entries.size());
    entries.push_back({FileText("ids_allsupported"), all});
    entries.push_back({FileText("ids_allfiles"), "*.*"});
    std::string wildcard;
    for (const auto& [text, patterns] : entries)
        wildcard += (wildcard.empty() ? "" : "|") + text + "|" + patterns;
    return wildcard;
}

ImageFrames::ImageFrames(wxMDIParentFrame& main, const AppState& state, Profile& profile)
    : main_(main), astronomy_(state.astronomy()), settings_(profile), ui_(&main), context_{state.astronomy(),
                                                                                           settings_,
                                                                                           ui_,
                                                                                           false,
                                                                                           {},
                                                                                           {}} {
    InstallAstroFileServices(context_, state, profile);
    // The context points at this member copy of the raw defaults, not at the program state, so the
    // copy must live as long as the context is used.
    raw_ = state.raw;
    context_.rawDefaults = &raw_;
    GetViewEnvironment().files = &context_;
}

ImageFrames::~ImageFrames() {
    // Withdraws the context only if it is still the published one, so another instance's context
    // stays in place.
    if (GetViewEnvironment().files == &context_) GetViewEnvironment().files = nullptr;
}

CScopeFrame* ImageFrames::CreateImageFrame(ViewKind kind) {
    // A DPI that is not positive counts as 96. The ruler thickness is then scaled in whole pixels:
    // 20 at 96 DPI, 30 at 144.
    const int dpi = main_.GetDPI().y > 0 ? main_.GetDPI().y : 96;
    const int thickness = kRulerDips * dpi / 96;
    auto* frame = new CScopeFrame(kind, thickness, thickness);
    // The status bar switches to the image layout once the new frame is up.
    const auto create = [this, frame]() -> wxMDIChildFrame* {
        // A frame that could not be created is destroyed here, and the null result makes the whole
        // function return null.
        if (!frame->Create(&main_, wxString())) {
            frame->Destroy();
            return nullptr;
        }
        frame->Show();
        return frame;
    };
    return CreateChildFrame(main_, create, kMsgImageStatusLayout) ? frame : nullptr;
}

void ImageFrames::OpenPath(const std::string& path) {
    if (path.empty()) return;
    const bool url = IsUrl(path);
    // A URL is used as given: it skips link resolution here and the existence and lock tests
    // below.
    const std::string target = url ? path : ResolveLink(path);
    // The link is resolved before this search, so opening a link to a file that is already shown
    // activates the existing view instead of loading the file again.
    for (CScopeView* view : ScopeViewList()) {
        if (strcasecmp(view->SourcePath().c_str(), target.c_str()) != 0) continue;
        if (auto* frame = dynamic_cast<wxMDIChildFrame*>(view->GetParent())) ActivateChildFrame(frame);
        return;
    }
    std::error_code error;
    // A path whose state cannot be read counts as missing, because exists returns false on an
    // error.
    if (!url && !std::filesystem::exists(target, error)) {
        wxMessageBox(wxString::FromUTF8(FileText("ids_filenofound") + "\n" + target),
                     wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION, &main_);
        return;
    }
    // A file another program keeps locked may be half written.
    if (!url && IsFileLockedElsewhere(target)) {
        wxMessageBox(wxString::FromUTF8(FileText("ids_filelock") + "\n" + target),
                     wxTheApp->GetAppDisplayName(), wxOK | wxICON_ERROR, &main_);
        return;
    }
    // Only a local file gets the SER video view; a URL ending in .ser opens as a still image. The
    // frame is made first, since loading works through its view.
    const ViewKind kind = !url && LowerExtension(target) == "ser" ? SerVideo : StillImage;
    if (CScopeFrame* frame = CreateImageFrame(kind)) frame->View()->LoadFile(target);
}

void ImageFrames::OpenCommandLine(const std::vector<std::string>& arguments) {
    // Argument 0 is the program itself. Empty arguments and names of unsupported types are passed
    // over without a message.
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].empty() && IsOpenableFile(arguments[i], astronomy_)) OpenPath(arguments[i]);
    }
}

CScopeView* ImageFrames::NewImageFrame(DibBuffer image) {
    // The image is tested before the frame is made, so an empty one leaves no blank window behind.
    if (!image) return nullptr;
    CScopeFrame* frame = CreateImageFrame(StillImage);
    if (!frame) return nullptr;
    // The document takes over the image; it gets no layers, no metadata and a scale of 0, unlike a
    // captured image.
    frame->View()->Document().AttachImage(std::move(image), {}, 0, 0, {}, nullptr, false, 0);
    return frame->View();
}

// Follows the same steps as NewImageFrame, but the image and its layers both move into the
// document, together with the metadata and the scale in pixels per metre. Returns null when the
// image is empty or no frame could be made.
CScopeView* ImageFrames::NewCapturedImageFrame(DibBuffer image, std::vector<uint8_t> layers,
                                               double pixelsPerMetre, const CaptureMetadata* metadata) {
    if (!image) return nullptr;
    CScopeFrame* frame = CreateImageFrame(StillImage);
    if (!frame) return nullptr;
    frame->View()->Document().AttachImage(std::move(image), std::move(layers), 0, 0, {}, metadata, true,
                                          pixelsPerMetre);
    return frame->View();
}

void ImageFrames::OpenImageDialog() {
    int allSupported = 0;
    const std::string wildcard = OpenDialogWildcard(astronomy_, allSupported);
    wxFileDialog dialog(&main_, wxFileSelectorPromptStr, wxString(), wxString(), wxString::FromUTF8(wildcard),
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    // Starts on the combined filter, which stands after the single formats; without this the
    // dialog would begin with the first format.
    dialog.SetFilterIndex(allSupported);
    // The preview has to be attached before ShowModal, which does not return until the dialog
    // closes.
    AttachOpenPreview(dialog, settings_, astronomy_);
    if (dialog.ShowModal() != wxID_OK) return;
    wxArrayString paths;
    dialog.GetPaths(paths);
    // Each chosen file passes through the checks of OpenPath by itself, so one that is locked or
    // missing gets its message and the others still open.
    for (const wxString& path : paths)
        OpenPath(path.utf8_string());
}
