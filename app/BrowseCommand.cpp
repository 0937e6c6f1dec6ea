// BrowseCommand.cpp - File > Browse: the folder browser frame with its list, cache and profile values.
#include "app/BrowseCommand.h"

#include <wx/window.h>

#include "app/MainFrame.h"
#include "browse/BrowseFrame.h"
#include "view/CommandIds.h"
#include "view/ViewEnvironment.h"

namespace {

// Keeps a single folder browser window, opened from the menu command or when an image view asks to
// show its folder. The first request builds the list from the mode and the profile values and
// creates the frame; a later one brings that frame forward. g_browseFrame is the shared state: set
// on creation, cleared by the destroy handler, which also writes the list's sort and icon size
// back to the profile.
constexpr int kBrowseCommand = 30771;
CBrowseFrame* g_browseFrame = nullptr;

}  // namespace

CBrowseFrame* CurrentBrowseFrame() {
    return g_browseFrame;
}

bool IsBrowsableExtension(const std::string& extension, bool astronomy) {
    // The openable test takes a file name, so the extension gets a dummy stem: "png" is tested as
    // "x.png".
    return IsOpenableFile("x." + extension, astronomy);
}

static void OpenBrowseFrame(CMainFrame& main, const AppState& state, Profile& profile) {
    if (g_browseFrame) {
        g_browseFrame->Activate();
        return;
    }
    BrowseListOptions options;
    options.geometry = ScaledBrowseGeometry(main.FromDIP(96));
    options.astronomy = state.astronomy();
    const bool astronomy = state.astronomy();
    // Captured by value because the filter outlives this call.
    options.formats = [astronomy](const std::string& ext) { return IsBrowsableExtension(ext, astronomy); };
    const std::string name = state.config.app.empty() ? "vireon" : state.config.app;
    options.cacheRoot = MakeThumbnailCacheRoot(name);
    // Shared with the destroy handler below, which still reads the sort values from it while the
    // frame goes away.
    auto list = std::make_shared<BrowseList>(options);
    list->sortKey = profile.GetInt("browse", "sortby", 0);
    list->descending = profile.GetInt("browse", "sortmode", 0) != 0;
    list->largeMode = profile.GetInt("browse", "bLargemode", 1) != 0;
    auto open = [&main](const std::string& path) { main.imageFrames().OpenPath(path); };
    auto remember = [&profile](const std::string& folder) {
        profile.WriteString("titleext", "bdir", folder);
    };
    auto* frame = new CBrowseFrame(&main, list, open, profile.GetString("titleext", "bdir", ""), remember);
    frame->Bind(wxEVT_DESTROY, [&profile, list, frame](wxWindowDestroyEvent& event) {
        event.Skip();
        // Destroy events of child windows propagate up to the frame too; without this test the
        // first child destroyed would clear g_browseFrame early.
        if (event.GetEventObject() != frame) return;
        profile.WriteInt("browse", "sortby", list->sortKey);
        profile.WriteInt("browse", "sortmode", list->descending ? 1 : 0);
        profile.WriteInt("browse", "bLargemode", list->largeMode ? 1 : 0);
        g_browseFrame = nullptr;
    });
    g_browseFrame = frame;
    frame->Show();
}

void BindBrowseCommand(CMainFrame& main, const AppState& state, Profile& profile) {
    main.Bind(
        wxEVT_MENU, [&main, &state, &profile](wxCommandEvent&) { OpenBrowseFrame(main, state, profile); },
        WxCommandId(kBrowseCommand));
    main.Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, WxCommandId(kBrowseCommand));
    // Browse Containing Folder of an image view: the browser opens on the image's folder.
    GetViewEnvironment().browseFolder = [&main, &state, &profile](const std::string& folder) {
        OpenBrowseFrame(main, state, profile);
        if (g_browseFrame) g_browseFrame->SelectFolder(folder);
    };
}
