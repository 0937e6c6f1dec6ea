// LiveSourceFolder.cpp - the folder a double click on the source pane opens while the live frame captures.
#include <algorithm>
#include <filesystem>

#include "app/AppState.h"
#include "app/live/CaptureFolders.h"
#include "app/live/LiveCapture.h"
#include "app/live/VideoFrame.h"
#include "capture/CaptureSubfolder.h"
#include "files/ImageDocument.h"
#include "files/SettingsStore.h"
#include "platform/lingo/Utf.h"
#include "view/ScopeView.h"

namespace {

std::string SourceFolderOfFile(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

}  // namespace

std::optional<std::string> LiveCapture::SourcePaneFolder() const {
    const SettingsStore& settings = frame_.View()->Document().Context().settings;
    if (timeLapse_) {
        // An astronomy time-lapse has no job folder of its own: nothing opens.
        if (job_.path.empty()) return std::string();
        if (job_.avi) return SourceFolderOfFile(job_.path);
        return AppendDateSubfolder(job_.path, std::clamp(settings.GetInt("Auto", "Subdir", 0), 0, 2),
                                   CaptureLocalDate());
    }
    if (batch_) return GetRecordFolder(settings, state_.astronomy(), state_.target);
    FramehubHandle handle = frame_.CaptureHandle();
    if (handle && framehub_frecording(handle))
        return SourceFolderOfFile(Utf16ToUtf8(framehub_filepath(handle)));
    if (!noticeText_.empty()) return noticeFolder_;
    return std::nullopt;
}
