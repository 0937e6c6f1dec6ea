// VideoOpen.cpp - Open Video: the file dialog of video files and where a chosen or dropped video goes.
#include <wx/filedlg.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "app/FrameMessage.h"
#include "app/live/LiveFrames.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "view/CommandIds.h"

namespace {

// A menu choice passes through a path chooser to OpenVideoPath, which posts the path to the main
// window as a message instead of opening it on the spot. This list serves both the dialog's filter
// and IsVideoFilePath, so a new extension belongs here once. The dialog adds ser by itself, so
// IsVideoFilePath is false for a .ser path.
constexpr const char* kVideoPatterns =
    "*.wmv;*.asf;*.avi;*.mp4;*.m4v;*.3gp;*.3g2;*.3gp2;*.3gpp;*.mov;*.mkv;*.flv;*.rm;*.rmvb;*.264;*.h264;*."
    "265;*.h265";

// The extension comes without its dot. A dot before the last slash belongs to a folder, so
// "/a.b/clip" gives an empty string.
std::string VideoLowerExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

}  // namespace

// The semicolons around list and entry force a whole match: "3g" looks for ";*.3g;" and does not
// hit ";*.3gp;".
bool IsVideoFilePath(const std::string& path) {
    const std::string ext = VideoLowerExtension(path);
    if (ext.empty()) return false;
    const std::string patterns = std::string(";") + kVideoPatterns + ";";
    return patterns.find(";*." + ext + ";") != std::string::npos;
}

void LiveFrames::BindOpenVideo() {
    // The menu handler calls through this member on each use, so another chooser can take the
    // dialog's place.
    chooseVideoPath = [this] { return VideoFileDialog(); };
    main_.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (ActiveVideoFrame()) return;
            const std::string path = chooseVideoPath ? chooseVideoPath() : std::string();
            if (!path.empty()) OpenVideoPath(path);
        },
        WxCommandId(kCmdOpenVideo));
    BindUpdateUi(
        main_, [](wxUpdateUIEvent& event) { event.Enable(ActiveVideoFrame() == nullptr); },
        WxCommandId(kCmdOpenVideo));
}

std::string LiveFrames::VideoFileDialog() {
    const std::string patterns = "*.ser;" + std::string(kVideoPatterns);
    const std::string filter =
        lingo_string_utf8("ids_videofiles") + "|" + patterns + "|" + lingo_string_utf8("ids_allfiles") + "|*";
    wxFileDialog dialog(&main_, wxFileSelectorPromptStr, wxString(), wxString(), wxString::FromUTF8(filter),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return {};
    return dialog.GetPath().utf8_string();
}

void LiveFrames::OpenVideoPath(const std::string& path) {
    if (state_.astronomy() && VideoLowerExtension(path) == "ser") {
        // The posted message outlives `path`, so it carries a heap copy from strdup, to be
        // released with free.
        PostFrameMessage(&main_, kMsgOpenPath, reinterpret_cast<intptr_t>(strdup(path.c_str())), 0);
        return;
    }
    LiveSourceDescriptor source;
    source.id = Utf8ToUtf16(path);
    source.kind = 4;
    PostLiveRecord(&main_, kMsgOpenVideoRequest, std::move(source));
}
