// BrowseCommand.cpp - File > Browse: the folder browser frame with its list, cache and profile values.
#include "app/images/BrowseCommand.h"

#include <wx/window.h>

#include "app/DatabaseBinding.h"
#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/images/BatchSave.h"
#include "app/images/SaveFormatTable.h"
#include "app/live/VideoFrame.h"
#include "browse/BrowseFrame.h"
#include "browse/FoldersPane.h"
#include "browse/ThumbnailStrip.h"
#include "capture/LiveVideoGeometry.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "controls/WindowMessages.h"
#include "files/FileTexts.h"
#include "platform/lingo/Utf.h"
#include "records/dbframe/DbInsertCommand.h"
#include "view/CommandIds.h"
#include "view/ViewEnvironment.h"

namespace {

// Opens the folder browser and the thumbnail window, each at most once, and connects them to the
// main frame. Two file-level pointers hold the open frames; they are set after creation and
// cleared by the frame's destroy event, and a second command only activates the existing frame.
// Both windows get their actions as callbacks, and on activation each asks for its own status bar
// layout and then fills its panes. BindBrowseCommand ties this to the menu and to the image views'
// request to browse a folder.
constexpr int kBrowseNamePane = 141;
constexpr int kBrowseCountPane = 142;
constexpr int kBrowseSizePane = 144;
constexpr int kThumbnailPane = 169;
CThumbnailFrame* g_thumbnailFrame = nullptr;
CBrowseFrame* g_browseFrame = nullptr;

}  // namespace

CBrowseFrame* CurrentBrowseFrame() {
    return g_browseFrame;
}

// The browser panes of the status bar follow the view's selection and items.
static void UpdateBrowsePanes(CMainFrame& main, CBrowseView& view) {
    MainStatusBar* bar = main.statusBar();
    if (!bar) return;
    // The lock is held across all three texts, so that name, count and size describe the same
    // state of the list.
    std::lock_guard<std::recursive_mutex> guard(view.list().lock());
    const auto& items = view.list().items();
    bar->SetPaneText(kBrowseNamePane, wxString::FromUTF8(BrowseSelectionText(items)));
    bar->SetPaneText(kBrowseCountPane, wxString::FromUTF8(BrowseCountText(items)));
    bar->SetPaneText(kBrowseSizePane, wxString::FromUTF8(BrowseImageSizeText(items, FileText("ids_mul"))));
}

// Builds the list with the sort order and icon size from the profile, then the frame that shows
// it. The callbacks hold references to the main frame, the state and the profile, so these must
// outlive the browser.
static void OpenBrowseFrame(CMainFrame& main, const AppState& state, Profile& profile) {
    if (g_browseFrame) {
        ActivateChildFrame(g_browseFrame);
        return;
    }
    BrowseListOptions options;
    options.geometry = ScaledBrowseGeometry(main.FromDIP(96));
    options.astronomy = state.astronomy();
    // The browser lists the files of the formats enabled on the preferences' file page.
    const std::vector<SaveFormatEntry>& formats = state.saveFormats;
    // The format table is held by reference, so a format switched on or off in it later counts at
    // the next test without a new browser.
    options.formats = [&formats](const std::string& ext) { return IsFileFormatEnabled(formats, ext); };
    const std::string name = state.config.app.empty() ? "vireon" : state.config.app;
    options.cacheRoot = MakeThumbnailCacheRoot(name);
    auto list = std::make_shared<BrowseList>(options);
    list->sortKey = profile.GetInt("browse", "sortby", 0);
    list->descending = profile.GetInt("browse", "sortmode", 0) != 0;
    list->largeMode = profile.GetInt("browse", "bLargemode", 1) != 0;
    auto open = [&main](const std::string& path) { main.imageFrames().OpenPath(path); };
    auto remember = [&profile](const std::string& folder) {
        profile.WriteString("titleext", "bdir", folder);
    };
    CBrowseFrame* frame = nullptr;
    // The factory also leaves the new frame in the local pointer, which the bindings below need
    // with its full type.
    CreateChildFrame(
        main,
        [&]() -> wxMDIChildFrame* {
            frame = new CBrowseFrame(&main, list, open, profile.GetString("titleext", "bdir", ""), remember);
            return frame;
        },
        0);
    // The handler shares ownership of the list, so the sort values can still be read while the
    // frame is being destroyed.
    frame->Bind(wxEVT_DESTROY, [&profile, list, frame](wxWindowDestroyEvent& event) {
        event.Skip();
        // Destroy events of child windows travel up to this handler too; without the test, the end
        // of a child control would clear the pointer while the browser is still open.
        if (event.GetEventObject() != frame) return;
        profile.WriteInt("browse", "sortby", list->sortKey);
        profile.WriteInt("browse", "sortmode", list->descending ? 1 : 0);
        profile.WriteInt("browse", "bLargemode", list->largeMode ? 1 : 0);
        g_browseFrame = nullptr;
    });
    CBrowseView* view = frame->view();
    view->SetOpenImage([&main](DibBuffer image) { main.imageFrames().NewImageFrame(std::move(image)); });
    view->SetStatusChanged([&main, view] { UpdateBrowsePanes(main, *view); });
    // Skip lets the usual child frame activation go on. Deactivation changes nothing here.
    frame->Bind(wxEVT_ACTIVATE, [&main, view](wxActivateEvent& event) {
        event.Skip();
        if (!event.GetActive()) return;
        SendFrameMessage(&main, kMsgBrowseStatusLayout, 1, 0);
        UpdateBrowsePanes(main, *view);
    });
    g_browseFrame = frame;
    frame->Show();
    // Sets the layout and the texts directly, in the same order as on activation, so the first
    // display does not depend on an activation event.
    SendFrameMessage(&main, kMsgBrowseStatusLayout, 1, 0);
    UpdateBrowsePanes(main, *view);
}

CThumbnailFrame* CurrentThumbnailFrame() {
    return g_thumbnailFrame;
}

void RefreshThumbnailLiveCells() {
    // With no thumbnail window open this costs one pointer test, which matters because it runs for
    // each live frame.
    if (g_thumbnailFrame) g_thumbnailFrame->view()->RefreshLiveCells();
}

// The thumbnail window of the open images: one at most, brought to the front when it exists.
static void OpenThumbnailFrame(CMainFrame& main, const AppState& state) {
    if (g_thumbnailFrame) {
        ActivateChildFrame(g_thumbnailFrame);
        return;
    }
    CThumbnailFrame* frame = nullptr;
    CreateChildFrame(
        main,
        [&]() -> wxMDIChildFrame* {
            frame = new CThumbnailFrame(&main, wxString::FromUTF8(FileText("ids_thumbnail")));
            return frame;
        },
        0);
    CThumbnailView* view = frame->view();
    // This is copied into both the status callback and the activation handler. The status bar is
    // looked up at each call because there may be none.
    auto panes = [&main, view] {
        if (main.statusBar())
            main.statusBar()->SetPaneText(kThumbnailPane, wxString::FromUTF8(view->SelectionStatusText()));
    };
    view->SetStatusChanged(panes);
    StripProgramHooks hooks;
    hooks.batchSave = [](const std::vector<CScopeView*>& views) { BatchSaveViews(views); };
    hooks.closeWithoutAsking = [](wxWindow* child) { PostFrameMessage(child, kMsgCloseWithoutAsking, 0, 0); };
    // The external program is read from the state at each call, so a changed preference takes
    // effect in an open window.
    hooks.externalProgram = [&state] { return state.general.external; };
    // Returns false and leaves the source untouched unless a video frame is active and has a
    // capture handle. Width and height come from the shared live geometry, not from the view.
    hooks.liveSource = [](StripLiveSource& source) {
        CVideoFrame* video = ActiveVideoFrame();
        if (!video || !video->CaptureHandle()) return false;
        source.view = video->View();
        source.handle = video->CaptureHandle();
        source.width = GetVideoWidth(TheLiveVideoGeometry());
        source.height = GetVideoHeight(TheLiveVideoGeometry());
        source.name = Utf16ToUtf8(video->DeviceName());
        return true;
    };
    hooks.makeDropTarget = [&main] { return main.NewFileDropTarget(); };
    hooks.databaseOpen = [] { return DbCanInsert(); };
    hooks.insertIntoDatabase = [view](const std::vector<CScopeView*>& views) {
        InsertViewsIntoDatabase(views, view);
    };
    view->SetProgramHooks(std::move(hooks));
    frame->Bind(wxEVT_ACTIVATE, [&main, panes](wxActivateEvent& event) {
        event.Skip();
        if (!event.GetActive()) return;
        SendFrameMessage(&main, kMsgThumbnailStatusLayout, 1, 0);
        panes();
    });
    frame->Bind(wxEVT_DESTROY, [frame](wxWindowDestroyEvent& event) {
        event.Skip();
        // As in the browser, only the frame's own destroy event clears the pointer; events from
        // its children are passed on.
        if (event.GetEventObject() == frame) g_thumbnailFrame = nullptr;
    });
    g_thumbnailFrame = frame;
    frame->Show();
    SendFrameMessage(&main, kMsgThumbnailStatusLayout, 1, 0);
    panes();
}

// The handlers keep references to all three arguments, and the browse hook is stored in the shared
// view environment, so the arguments must stay alive as long as either can be called.
void BindBrowseCommand(CMainFrame& main, const AppState& state, Profile& profile) {
    main.Bind(
        wxEVT_MENU,
        [&main, &state, &profile](wxCommandEvent&) {
            OpenBrowseFrame(main, state, profile);
            // The folders pane comes with the browser unless the user asked otherwise.
            if (profile.GetInt("Settings", "AutoFoldersPane", 1) != 0)
                SendFrameMessage(&main, kMsgShowPane, CFoldersPane::kPaneId, 0);
        },
        WxCommandId(kCmdBrowse));
    // Both commands are always enabled, since they need no open image or active child frame.
    BindUpdateUi(
        main, [](wxUpdateUIEvent& event) { event.Enable(true); }, WxCommandId(kCmdBrowse));
    main.Bind(
        wxEVT_MENU, [&main, &state](wxCommandEvent&) { OpenThumbnailFrame(main, state); },
        WxCommandId(kCmdThumbnails));
    BindUpdateUi(
        main, [](wxUpdateUIEvent& event) { event.Enable(true); }, WxCommandId(kCmdThumbnails));
    // Browse Containing Folder of an image view: the browser opens on the image's folder.
    GetViewEnvironment().browseFolder = [&main, &state, &profile](const std::string& folder) {
        // With a browser already open this only activates it, so the folder is selected in a
        // separate step that serves a new and an existing browser alike.
        OpenBrowseFrame(main, state, profile);
        if (g_browseFrame) g_browseFrame->SelectFolder(folder);
    };
}
