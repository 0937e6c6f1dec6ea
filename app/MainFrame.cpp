// MainFrame.cpp - the main window: menu bar, toolbar, docking panes, capture engine set-up and close.
#include "app/MainFrame.h"
#include "app/images/BrowseCommand.h"
#include "app/live/LiveCapture.h"

#include <wx/artprov.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "app/DatabaseBinding.h"
#include "app/LayoutVersion.h"
#include "app/LibraryApi.h"
#include "app/Profile.h"
#include "app/chrome/CommandIcons.h"
#include "app/chrome/DialogFit.h"
#include "app/chrome/FileChooserFit.h"
#include "app/chrome/FrameStartSize.h"
#include "app/chrome/FullScreenMode.h"
#include "app/chrome/GridPresetMenu.h"
#include "app/chrome/InterfaceStyles.h"
#include "app/chrome/KeyboardShortcuts.h"
#include "app/chrome/MenuResource.h"
#include "app/chrome/RecentFiles.h"
#include "app/chrome/ReportMenu.h"
#include "app/chrome/RulerMenu.h"
#include "app/chrome/ShapeMenuButtons.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/chrome/TabGroups.h"
#include "app/chrome/ToolbarControls.h"
#include "app/chrome/ToolbarCustomize.h"
#include "app/chrome/ToolbarResource.h"
#include "app/chrome/UndoPane.h"
#include "app/chrome/WaitDialog.h"
#include "app/images/BatchSave.h"
#include "app/images/ScopeFrame.h"
#include "app/live/DeviceChangeTimers.h"
#include "app/live/EngineeringDialogs.h"
#include "app/live/LiveFolderCommands.h"
#include "app/live/LiveFrames.h"
#include "browse/BrowseFrame.h"
#include "browse/FoldersPane.h"
#include "camera/CameraGroupSwitches.h"
#include "camera/CameraPane.h"
#include "camera/NoseConfig.h"
#include "camera/optics/NoseGroup.h"
#include "commands/CommandNames.h"
#include "controls/SvgBitmap.h"
#include "controls/WindowMessages.h"
#include "count/CountResultPane.h"
#include "imaging/analysis/HistogramPane.h"
#include "measure/layers/LayerDialogs.h"
#include "measure/layers/LayerPane.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MagnificationDialogs.h"
#include "measure/layers/MeasurementPanes.h"
#include "measure/layers/sheet/MeasurementSheetPane.h"
#include "measure/layers/sheet/SheetExport.h"
#include "measure/objects/DocumentOpener.h"
#include "measure/options/DefOptionSheet.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/FramehubDeviceName.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "platform/registry/RegStore.h"
#include "records/dbframe/DbCommands.h"
#include "view/CommandIds.h"
#include "view/DesktopShow.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"
#include "view/SpawnProgram.h"
#include "view/ViewEnvironment.h"

// Set as the last step of LoadFrame, so code that runs while the window is being built, or after a
// failed LoadFrame, finds null here and must test for it. The destructor clears it again, but not
// when it already points to another frame.
CMainFrame* g_mainFrame = nullptr;

namespace {

constexpr int kMenuBarId = 59398;
constexpr int kPaneWidth = 300;  // at 96 dots per inch
// Used a quarter at a time: 640 / 4 = 160 is the best height AddDockPane gives a pane.
constexpr int kPaneHeight = 640;
constexpr int kOuterLayer = 1;

// One row ties a command to the pane it shows and hides. Lookups go by command, so two commands
// may share a pane, as the two histogram commands do; both then toggle the same window and show
// the same check.
struct PaneCommand {
    int command;
    int paneId;
};

// Show/hide commands of the docking panes.
constexpr PaneCommand kPaneCommands[] = {
    {kCmdCamera, CCameraPane::kPaneId},
    {kCmdFolders, CFoldersPane::kPaneId},
    {kCmdUndoRedo, CUrImplPane::kPaneId},
    {kCmdHistogram, CHistogramPane::kPaneId},
    {kCmdAstronomyHistogram, CHistogramPane::kPaneId},
    {kCmdObjectCount, CCountResultPane::kPaneId},
    {kCmdMeasurementSheet, 541},
    {kCmdLayers, 520},
    {kCmdProperties, 535},
};

// Commands disabled here; the active child frame and view enable them where they apply.
constexpr int kDisabledCommands[] = {
    kCmdVideoWatermark, kCmdFreeze,      kCmdCircleTool,        kCmdAnnulusTool, kCmdTwoCirclesTool,
    kCmdVerticalTool,   kCmdAngleTool,   kCmdCustomMeasureTool, kCmdEllipseTool, kCmdRectangleTool,
    kCmdParallelTool,   kCmdPolygonTool, kCmdCurveTool};
// The reticle commands of the live video, disabled the same way; all but Center show the chosen reticle.
constexpr int kReticleCommands[] = {kCmdReticleCrosshairs, kCmdReticleCircle, kCmdReticleHollowCircle,
                                    kCmdReticleCenter};

bool IsReticleKindCommand(int command) {
    return command == kCmdReticleCrosshairs || command == kCmdReticleCircle ||
           command == kCmdReticleHollowCircle;
}

// Toolbar buttons that show the chosen tool or measurement type.
constexpr int kCheckToolCommands[] = {kCmdTrack,
                                      kCmdImageSelect,
                                      kCmdObjectSelect,
                                      kCmdAngleTool,
                                      kCmdLineArbitrary,
                                      kCmdLine3PointsArbitrary,
                                      kCmdParallelTool,
                                      kCmdVerticalTool,
                                      kCmdRectangleTool,
                                      kCmdEllipseTool,
                                      kCmdCircleTool,
                                      kCmdAnnulusTool,
                                      kCmdTwoCirclesTool,
                                      kCmdArc,
                                      kCmdText,
                                      kCmdPolygonTool,
                                      kCmdCurveTool,
                                      kCmdArrow,
                                      kCmdCustomMeasureTool};

// Consulted by both BuildMenu and BuildToolBar, so a tool's menu item and its toolbar button are
// made checkable together. A command added to the table gets both.
bool IsCheckToolCommand(int command) {
    return std::find(std::begin(kCheckToolCommands), std::end(kCheckToolCommands), command) !=
           std::end(kCheckToolCommands);
}

// Gives 0 for a command without a pane, which IsCheckMenuCommand reads as false, so a pane in the
// table needs a nonzero id. For kCmdLayers the result is 520.
int PaneForCommand(int command) {
    for (const auto& entry : kPaneCommands)
        if (entry.command == command) return entry.paneId;
    return 0;
}

// The grid modes of the Grids menu: none, automatic, manual, divided.
bool IsGridModeCommand(int command) {
    return command == kCmdNoGrids || command == kCmdAutoGrids || command == kCmdManualGrids ||
           command == kCmdDivide;
}

// Pane commands show their pane's visibility, tool and type commands the chosen tool.
bool IsCheckMenuCommand(int command) {
    // The kind of a menu item is fixed when BuildMenu appends it, and a normal item cannot show a
    // check. A command whose update handler calls Check() therefore has to be covered by this
    // condition.
    return PaneForCommand(command) || IsCheckToolCommand(command) || IsMeasureTypeCommand(command) ||
           command == kCmdPipette || IsReticleKindCommand(command) || IsGridModeCommand(command) ||
           command == kCmdFreeze || command == kCmdRealtime;
}

// The name is the key by which panes are added, found again and matched in the saved workspace; id
// 520 becomes "pane520". With another format, the panes in already saved layouts would no longer
// be recognised.
wxString PaneName(int paneId) {
    return wxString::Format("pane%d", paneId);
}

wxString FrameText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// Falls back to "en" when no language is loaded or it has no code, so the help search, window
// title and menu fixups get a usable code in each case.
std::string CurrentLanguage() {
    const LingoLanguage* current = lingo_current();
    return current && current->code ? Utf16ToUtf8(current->code) : std::string("en");
}

// Unlike CurrentLanguage, this has no default: without a loaded language the name is empty, and
// that is what the workspace check in LoadFrame then receives.
std::string LanguageName() {
    const LingoLanguage* current = lingo_current();
    return current && current->name ? Utf16ToUtf8(current->name) : std::string();
}

int ScaleX(const wxWindow* window, int size) {
    // Multiplying before dividing keeps the fraction of the scale: 16 at 120 dots per inch gives
    // 1920 / 96 = 20, while 120 / 96 taken first would be cut to 1 and leave 16. The result is
    // rounded down.
    return size * window->GetDPI().x / 96;
}

// Builds the wx menu depth first, calling itself for each nested popup. The returned menu has no
// owner yet; appending it to a menu or to the menu bar hands it over, so the caller must do one or
// the other.
wxMenu* BuildMenu(const MenuNode& popup) {
    auto* menu = new wxMenu;
    for (const auto& child : popup.children) {
        switch (child.kind) {
            case MenuNode::Kind::Separator:
                menu->AppendSeparator();
                break;
            case MenuNode::Kind::Item:
                // The pane commands show a check while their pane is visible.
                menu->Append(WxCommandId(child.command), wxString::FromUTF8(child.text), wxString(),
                             IsCheckMenuCommand(child.command) ? wxITEM_CHECK : wxITEM_NORMAL);
                break;
            case MenuNode::Kind::Popup:
                menu->AppendSubMenu(BuildMenu(child), wxString::FromUTF8(child.text));
                break;
        }
    }
    return menu;
}

// The command's image from the icon table; a command missing from it shows the theme's
// missing-image icon rather than nothing.
wxBitmapBundle ToolImage(const wxWindow* window, const std::string& resourceFolder, int command) {
    const wxSize size(ScaleX(window, 16), ScaleX(window, 16));
    wxBitmapBundle image = CommandIconBundle(command, resourceFolder, size);
    return image.IsOk() ? image : wxArtProvider::GetBitmapBundle("image-missing", wxART_TOOLBAR, size);
}

}  // namespace

// Creates no window; LoadFrame does that and can fail. The resource folder is set here because
// LoadFrame already needs icons for the toolbar and panes, and help_ because the menu fixups ask
// whether a help document was found.
CMainFrame::CMainFrame(AppState& state, Profile& profile, MainFramePaths paths)
    : state_(state), profile_(profile), paths_(std::move(paths)) {
    help_ = FindHelpDocument(paths_.programFolder, CurrentLanguage());
    SetSvgResourceFolder(paths_.resourceFolder);
}

// Takes down what refers to the frame before the members themselves go: the tab groups, which work
// on manager_, then the count pane's stores, the database binding and the shared hooks, and the
// dock manager near the end.
CMainFrame::~CMainFrame() {
    tabGroups_.reset();
    // The image frames, destroyed after this frame's own members, detach from the count pane then.
    if (countPane_) countPane_->ForgetStores();
    if (!state_.astronomy()) UnbindImageDatabase();
    // These hooks live in a program-wide object that outlasts the frame. addRecentFile, for one,
    // captures `this` and would run on a destroyed frame if it stayed set; callers such as the
    // folders pane take null to mean that there is nothing to call.
    GetViewEnvironment().openNewImage = nullptr;
    GetViewEnvironment().openResultImage = nullptr;
    GetViewEnvironment().browseFolder = nullptr;
    GetViewEnvironment().openCompare = nullptr;
    GetViewEnvironment().addRecentFile = nullptr;
    SetNoseGroupLink({});
    liveFrames_.reset();
    // wxAUI hooks itself into the managed window's event handling and has to be detached before
    // that window is destroyed.
    manager_.UnInit();
    if (g_mainFrame == this) g_mainFrame = nullptr;
}

// Builds the window in dependency order: menu, status bar and toolbar, then the docking panes and
// their layout, then the capture engine, and last the command handlers that use all of these.
// False means that the window, menu bar or toolbar could not be made; an engine that does not
// start is just noted in engineStarted_.
bool CMainFrame::LoadFrame(int resource) {
    const wxRect start = MainFrameStartRect(wxGetClientDisplayRect());
    if (!Create(nullptr, wxID_ANY, wxString::FromUTF8(state_.config.app), start.GetPosition(),
                start.GetSize(), wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU))
        return false;
    SetTitle(wxString::FromUTF8(MainWindowTitle(state_.config, CurrentLanguage())));
    KeepFileChoosersOnScreen();
    KeepDialogsOnScreen();
    if (!BuildMenuBar(resource)) return false;
    statusBar_ = new MainStatusBar(this, WxCommandId(kStatusBarId), state_.config, paths_.resourceFolder);
    SetStatusBar(statusBar_);
    // The menus carry no help texts: the toolkit would blank the first pane while a menu is open and then
    // put back the text it had then, over what the pane shows since.
    SetStatusBarPane(-1);
    if (!BuildToolBar(resource)) return false;

    // The manager needs its window before panes can be added, and BuildPanes must finish before
    // the saved layout is loaded, since wxAUI matches the saved entries by name to panes it
    // already knows.
    manager_.SetManagedWindow(this);
    manager_.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("client").CenterPane().PaneBorder(false));
    BuildPanes();
    // A saved workspace wins; without one every pane starts as built, the camera pane in front.
    KeepOrDiscardWorkspace(profile_, LanguageName());
    const std::string workspace = profile_.GetString("Workspace", "Panes");
    if (!workspace.empty())
        manager_.LoadPerspective(wxString::FromUTF8(workspace), false);
    else
        ShowFirstLayout();
    ApplyInterfaceStyle(this, &manager_, state_.uiStyle);
    tabGroups_ = std::make_unique<TabGroups>(*this, manager_, paths_.resourceFolder);

    InitCaptureEngine();
    if (g_orielnam.PriFlag) g_orielnam.PriFlag(state_.config.rtpOverRtsp ? 1 : 0, 1);

    // Bound first so that every handler bound later answers before it.
    BindCommandStateFallback();
    // One pair of handlers serves the whole table: OnTogglePane and OnUpdatePane find their pane
    // again from the event's id, so a new row in kPaneCommands needs no further binding.
    for (const auto& entry : kPaneCommands) {
        Bind(wxEVT_MENU, &CMainFrame::OnTogglePane, this, entry.command);
        updateUi_.Add([this](wxUpdateUIEvent& e) { OnUpdatePane(e); }, entry.command);
    }
    // A wxMDIParentFrame offers command and update events to its active child before handling them
    // itself. Disabling here thus takes effect when no child has answered, for instance when no
    // image is open.
    for (int command : kDisabledCommands)
        updateUi_.Add([this](wxUpdateUIEvent& e) { OnUpdateDisabled(e); }, command);
    for (int command : kReticleCommands)
        updateUi_.Add([this](wxUpdateUIEvent& e) { OnUpdateDisabled(e); }, command);
    // Must exist before the camera pane is attached to its profile below, which takes the settings
    // from it, and before the open and recent-file commands can run, as they call it without a
    // null test.
    imageFrames_ = std::make_unique<ImageFrames>(*this, state_, profile_);
    // Groups built after the style was applied (for the profile's layout, when first expanded, for a camera
    // opened later) take the style chosen since start-up.
    cameraPane_->SetGroupSkin(SkinWindowTree);
    cameraPane_->AttachProfile(imageFrames_->settings(), state_.astronomy());
    // A renamed camera shows its new name once the cameras are enumerated again.
    cameraPane_->SetDeviceNameProbe(
        [](void* handle) { return framehub_enum_name(static_cast<FramehubHandle>(handle)) != 0; });
    // Posting instead of calling lets the pane's own handler return before the cameras are
    // enumerated again, which may refill the list the user has just worked in.
    cameraPane_->SetCamerasRenamedHandler(
        [this] { PostFrameMessage(this, DeviceChangeTimers::kFirstTimer, 0, 0); });
    liveFrames_ = std::make_unique<LiveFrames>(*this, state_, cameraPane_);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { imageFrames_->OpenImageDialog(); }, WxCommandId(kCmdOpen));
    BindImageCommands();
    // Needs the finished menu bar, and comes before the toolbar customizer, which is handed a
    // reference to it.
    keyboardShortcuts_ = std::make_unique<KeyboardShortcuts>(
        *GetMenuBar(), profile_,
        [this](std::vector<wxAcceleratorEntry> keys) { SetShortcutAccelerators(std::move(keys)); });
    toolbarCustomizer_ =
        std::make_unique<MainToolbarCustomizer>(*this, paths_.resourceFolder, *keyboardShortcuts_, profile_);
    BindEngineeringCommands(*this, profile_);
    recentFiles_ = std::make_unique<RecentFileList>(profile_);
    recentFiles_->Load(state_.maxRecentFiles);
    ShowRecentFilesInMenu(GetMenuBar(), *recentFiles_);
    // Adding a file changes the list and then the menu, so both stay in step. The lambda captures
    // `this`, which is why the destructor resets the hook.
    GetViewEnvironment().addRecentFile = [this](const std::string& path) {
        recentFiles_->Add(path);
        ShowRecentFilesInMenu(GetMenuBar(), *recentFiles_);
    };
    // All possible entries are bound once, because the list grows and shrinks while the program
    // runs. With three files listed, indexes 0 to 2 are enabled and open their file; index 3 and
    // up are disabled and do nothing.
    for (int i = 0; i < RecentFileList::kCapacity; ++i) {
        Bind(
            wxEVT_MENU,
            [this, i](wxCommandEvent&) {
                // This is a copy of the list, so the path handed to OpenPath stays valid even if
                // opening the file reorders the list through addRecentFile.
                const auto entries = recentFiles_->Entries();
                if (size_t(i) < entries.size()) imageFrames_->OpenPath(entries[i]);
            },
            WxCommandId(kCmdFirstRecentFile + i));
        // An entry of the list opens at any time, with or without a window.
        updateUi_.Add([this, i](wxUpdateUIEvent& e) { e.Enable(size_t(i) < recentFiles_->Entries().size()); },
                      WxCommandId(kCmdFirstRecentFile + i));
    }
    BindBrowseCommand(*this, state_, profile_);
    BindWindowCommands();
    BindAppCommands();
    BindNosepiece();
    InstallFullScreenMode(*this, manager_, profile_);
    InstallRulerMenu(*this, state_.astronomy(), paths_.resourceFolder);
    InstallGridPresetMenus(*this);
    if (!state_.astronomy()) InstallReportMenus(*this);
    Bind(wxEVT_MENU, &CMainFrame::OnHelpContents, this, WxCommandId(kCmdHelpContents));
    // Captures nothing, so it can stay installed after this frame is gone.
    DocumentOpener() = [](const std::string& path) { ShowOnDesktop({FolderOpenerProgram(), path}); };
    ExportOffice() = DesktopOfficeHost;
    Bind(wxEVT_MENU, &CMainFrame::OnExit, this, WxCommandId(kCmdExit));
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(EVT_FRAME_MESSAGE, &CMainFrame::OnFrameMessage, this);
    // Astronomy mode has no image database, count pane, layers or magnification, so their commands
    // stay unbound there. The destructor tests the same condition before unbinding the database,
    // and the two must agree.
    if (!state_.astronomy()) {
        BindImageDatabase(*this, profile_);
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { RunMagnificationDialog(this); }, kCmdMagnification);
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { ShowMeasurementOptions(kOptionPageGeneral, this); },
            kCmdMeasurement);
        MeasurementOptionsOpener() = ShowMeasurementOptions;
        // Magnification... and Measurement... work on program-wide tables: always available.
        for (int command : {kCmdMagnification, kCmdMeasurement})
            updateUi_.Add([](wxUpdateUIEvent& e) { e.Enable(true); }, command);
        // Layer > New... and Rename... act on the shown image's layers.
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { NewLayerWithDialog(this); }, kCmdLayerNew);
        updateUi_.Add([](wxUpdateUIEvent& e) { e.Enable(ShownLayerSet() != nullptr); }, kCmdLayerNew);
        Bind(
            wxEVT_MENU,
            [this](wxCommandEvent&) {
                // The set is looked up anew when the command runs, because the active image may
                // have changed or closed since the menu item was last enabled.
                if (LayerSet* set = ShownLayerSet()) RenameLayerWithDialog(set, this, set->CurrentIndex());
            },
            kCmdLayerRename);
        // Asks for more than Layer > New does: renaming needs a current layer, while a new layer
        // can be added to a set that has none.
        updateUi_.Add(
            [](wxUpdateUIEvent& e) { e.Enable(ShownLayerSet() && ShownLayerSet()->CurrentLayer()); },
            kCmdLayerRename);
        // Layer > Current..., Remove... and Show/Hide... need a layer to act on.
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { RunCurrentLayerDialog(this); }, kCmdLayerCurrent);
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { RunRemoveLayerDialog(this); }, kCmdLayerRemove);
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { RunShowHideLayersDialog(this); }, kCmdLayerShowHide);
        for (int command : {kCmdLayerShowHide, kCmdLayerRemove, kCmdLayerCurrent})
            updateUi_.Add(
                [](wxUpdateUIEvent& e) { e.Enable(ShownLayerSet() && !ShownLayerSet()->Layers().empty()); },
                command);
        // A changed magnification table refills the toolbar's magnification box.
        MagnificationChangedHook() = [](bool calibrated) {
            // The position is reset before the message is posted, so whoever handles the message
            // already sees -1. An uncalibrated change leaves the position alone.
            if (calibrated) CurrentNosePosition() = -1;
            // Goes through g_mainFrame instead of capturing the frame, so a call after the frame's
            // destruction posts nothing.
            if (g_mainFrame) PostFrameMessage(g_mainFrame, kMsgMagnificationChanged, 1, 0);
        };
    }
    g_mainFrame = this;
    return true;
}

// Loads the menu description, translates it and adapts it to the configuration before any wx menu
// is made. Without the resource it returns false and the frame keeps no menu bar, which ends
// LoadFrame.
bool CMainFrame::BuildMenuBar(int resource) {
    auto menu = LoadMenuResource(paths_.resourceFolder + "/menus", resource);
    if (!menu) return false;
    LocalizeMenu(*menu);
    ApplyMainMenuFixups(*menu, state_.config, help_.has_value(), CurrentLanguage());
    auto* bar = new wxMenuBar;
    for (const auto& popup : menu->popups) {
        // Just popups can stand on a menu bar; a separator or a plain item at the top level is
        // left out.
        if (popup.kind == MenuNode::Kind::Popup)
            bar->Append(BuildMenu(popup), wxString::FromUTF8(popup.text));
    }
    bar->SetId(WxCommandId(kMenuBarId));
    SetMenuBar(bar);
    return true;
}

// Turns the resource's list of command numbers into tools, in order. Some become separators, some
// are taken over by toolbarControls_, and the rest become buttons. False means that the resource
// or the toolbar could not be made.
bool CMainFrame::BuildToolBar(int resource) {
    const auto buttons = LoadToolbarResource(paths_.resourceFolder + "/toolbars", resource);
    if (!buttons) return false;
    wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, WxCommandId(kToolBarId));
    if (!bar) return false;
    const auto labels = ToolbarLabelTable(state_.astronomy());
    toolbarControls_ = std::make_unique<MainToolbarControls>(*this, &state_, &profile_);
    // True when the resource holds both the pause and the resume command. The loop below then
    // makes a single button from the two, and ShowFreezeButton swaps its image; without both, the
    // button keeps the image it was built with.
    freezeImages_ = std::count(buttons->begin(), buttons->end(), kCmdPlaybackResume) &&
                    std::count(buttons->begin(), buttons->end(), kCmdPlaybackFreeze);
    for (int command : *buttons) {
        // The resume image belongs to the freeze button, which shows it in place of pause.
        if (command == kCmdPlaybackResume) continue;
        if (command == 0) {
            bar->AddSeparator();
            continue;
        }
        // A true result means the control has been placed, so no ordinary button may be added for
        // the same command.
        if (toolbarControls_->AddControl(bar, command)) continue;
        const char* key = ToolbarLabelKey(labels, command);
        const wxString tip = key ? FrameText(key) : wxString();
        bar->AddTool(WxCommandId(command), tip, ToolImage(this, paths_.resourceFolder, command), tip,
                     IsShapeMenuButton(command) || command == kCmdGoToFolder ? wxITEM_DROPDOWN
                     : IsCheckToolCommand(command)                           ? wxITEM_CHECK
                                                                             : wxITEM_NORMAL);
    }
    // The menus belong to dropdown buttons, so they are attached after the loop has added those.
    // Realize() comes last, because wxToolBar lays out the added tools at that point.
    AttachShapeMenus(bar, paths_.resourceFolder);
    AttachGoToFolderMenu(bar, paths_.resourceFolder);
    bar->SetName(FrameText("ids_toolbar"));
    toolbarControls_->Bind();
    return bar->Realize();
}

// Changes the image and leaves the command as it is: the button sends kCmdPlaybackFreeze in both
// states. Nothing happens when the resource lacked one of the two images or the toolbar no longer
// has the button.
void CMainFrame::ShowFreezeButton(bool frozen) {
    wxToolBar* bar = GetToolBar();
    if (!freezeImages_ || !bar || !bar->FindById(WxCommandId(kCmdPlaybackFreeze))) return;
    bar->SetToolNormalBitmap(
        WxCommandId(kCmdPlaybackFreeze),
        ToolImage(this, paths_.resourceFolder, frozen ? kCmdPlaybackResume : kCmdPlaybackFreeze));
}

// Registers a pane under its PaneName with the settings shared by all panes added here. `position`
// orders the panes on one side, so camera 0, folders 1 and undo 2 stack from the top at the left.
// A pane that needs another size changes it afterwards, as the histogram does.
void CMainFrame::AddDockPane(wxWindow* pane, int paneId, const char* titleKey, int direction, int position) {
    wxString title = FrameText(titleKey);
    // Doubling keeps an ampersand in this title as a visible character where a single one would be
    // taken for a shortcut mark: "A & B" becomes "A && B".
    if (paneId == CCountResultPane::kPaneId) title.Replace("&", "&&");
    manager_.AddPane(pane, wxAuiPaneInfo()
                               .Name(PaneName(paneId))
                               .Caption(title)
                               .Direction(direction)
                               // The panes at the left are outside those at the bottom: full height.
                               .Layer(direction == wxAUI_DOCK_LEFT ? kOuterLayer : 0)
                               .Position(position)
                               .BestSize(ScaleX(this, kPaneWidth), kPaneHeight / 4)
                               .MinSize(60, 60)
                               .Gripper(true)
                               .CloseButton(true)
                               .Floatable(true)
                               .Dockable(true));
}

// Creates the panes as children of the frame, which therefore deletes them, and registers them
// with the manager. Needs SetManagedWindow to have run, and leaves visibility to the saved
// workspace or ShowFirstLayout.
void CMainFrame::BuildPanes() {
    // The product configuration's hidden groups are the pane's defaults until the user switches them.
    SetDefaultHiddenCameraGroups(state_.config.hiddenCameraGroups);
    cameraPane_ = new CCameraPane(this, state_.config.cameraSidebar, state_.general.cameraSidebarButton);
    AddDockPane(cameraPane_, CCameraPane::kPaneId, "ids_camera", wxAUI_DOCK_LEFT, 0);
    // The folder chosen in the folders pane is remembered and shown by an open browser; a double click
    // or its browse button opens the browser on it.
    const bool keepFolder = profile_.GetInt("Settings", "SaveCurrentDirectory", 1) != 0;
    // Both lambdas outlive this method, so keepFolder is captured by value. The setting is thus
    // read once: with it off, the pane starts without a folder and later choices are not written
    // either.
    foldersPane_ = new CFoldersPane(
        this, keepFolder ? profile_.GetString("titleext", "bdir", "") : std::string(),
        [this, keepFolder](const std::string& folder) {
            if (keepFolder) profile_.WriteString("titleext", "bdir", folder);
            // With no browser open, the choice is remembered at most and no browser is opened for
            // it.
            if (CBrowseFrame* browser = CurrentBrowseFrame()) browser->SelectFolder(folder);
        },
        [](const std::string& folder) {
            // The hook is fetched at the moment of the double click, not when the pane is built,
            // because it may be installed later and is null once the main frame is being
            // destroyed.
            if (GetViewEnvironment().browseFolder) GetViewEnvironment().browseFolder(folder);
        });
    foldersPane_->SetOpenOnDoubleClick(profile_.GetInt("Settings", "DblclickFolders", 1) != 0);
    AddDockPane(foldersPane_, CFoldersPane::kPaneId, "ids_folders", wxAUI_DOCK_LEFT, 1);
    undoPane_ = new CUrImplPane(this);
    AddDockPane(undoPane_, CUrImplPane::kPaneId, "ids_undoredo", wxAUI_DOCK_LEFT, 2);
    // In astronomy mode countPane_ is not created, so code that uses it, such as the destructor,
    // has to test it first.
    if (!state_.astronomy()) {
        countPane_ = new CCountResultPane(
            this, state_.countResultObjects,
            CountResultWidthStore{
                [this](const std::string& name) { return profile_.ReadBinary("Workspace", name); },
                [this](const std::string& name, std::vector<uint8_t> value) {
                    profile_.WriteBinary("Workspace", name, std::move(value));
                }});
        // Updates the state in memory and the profile together, so the choice holds both for this
        // run and for the next start.
        countPane_->SetRowKindStore([this](bool objects) {
            state_.countResultObjects = objects;
            profile_.WriteInt("CountResult", "Object", objects ? 1 : 0);
        });
        countPane_->SetCountSettings(&GetViewEnvironment().counting,
                                     [this](const std::string& name, int64_t value) {
                                         profile_.WriteInt("CountGlobal", name, value);
                                         // The pane edits the view environment's settings through
                                         // the pointer given above, while state_ holds its own
                                         // copy. Refreshing that copy at each change keeps the two
                                         // from drifting apart.
                                         state_.counting = GetViewEnvironment().counting;
                                     });
        AddDockPane(countPane_, CCountResultPane::kPaneId, "ids_objcount", wxAUI_DOCK_BOTTOM, 0);
        // The measurement panes stand in a row under the pictures, leaving the left side's height to
        // the camera pane.
        CreateMeasurementPanes(this, manager_, PaneName(CCountResultPane::kPaneId).ToStdString(),
                               ScaleX(this, kPaneWidth),
                               {lingo_string_utf8("ids_measurement"), lingo_string_utf8("ids_layers"),
                                lingo_string_utf8("ids_properties")});
        GetSheetExportOptions().csvUtf8 = profile_.GetInt("Settings", "CSVUTF8", 0) != 0;
    }
    histogramPane_ = new CHistogramPane(
        this, HistogramPaneProfile{
                  [this](const char* name, int def) { return profile_.GetInt("Histogram", name, def); },
                  [this](const char* name, int value) { profile_.WriteInt("Histogram", name, value); }});
    // The histogram is refreshed from the active child when that is an image frame with a view.
    // With a browser in front, or no child at all, the pane keeps what it shows.
    histogramPane_->refreshFromView = [this] {
        if (auto* frame = dynamic_cast<CScopeFrame*>(GetActiveChild()); frame && frame->View())
            frame->View()->UpdateHistogramPane(true);
    };
    AddDockPane(histogramPane_, CHistogramPane::kPaneId, "ids_histogram", wxAUI_DOCK_BOTTOM, 1);
    // The pane's vertical toolbar shows all its buttons.
    const int toolbarHeight = histogramPane_->ToolBar()->GetBestSize().y;
    // Replaces the sizes AddDockPane has just set. A toolbar 200 high makes the best height
    // max(160, 200) = 200; one 120 high leaves it at 160 but still sets the smallest height to
    // 120.
    manager_.GetPane(histogramPane_)
        .BestSize(ScaleX(this, kPaneWidth), std::max(kPaneHeight / 4, toolbarHeight))
        .MinSize(60, toolbarHeight);
}

// The count pane does not exist in astronomy mode. The manager then returns an empty pane info
// whose IsOk() is false, and the loop passes over it.
void CMainFrame::ShowFirstLayout() {
    // The undo/redo pane waits behind the camera pane as its tab would, and the panes at the bottom
    // stay folded away until asked for, so the camera's groups get the whole height of the left side.
    for (int paneId :
         {CFoldersPane::kPaneId, CUrImplPane::kPaneId, CCountResultPane::kPaneId, CHistogramPane::kPaneId})
        if (wxAuiPaneInfo& info = manager_.GetPane(PaneName(paneId)); info.IsOk()) info.Hide();
    // Hide() merely marks the pane; the windows change when Update() lays them out, once for all
    // of them.
    manager_.Update();
}

// The const_cast is there because the manager's GetPane is not const; the result is just read.
// Returns null for a pane that was not added.
wxWindow* CMainFrame::FindPane(int paneId) const {
    const wxAuiPaneInfo& info = const_cast<CDockManager&>(manager_).GetPane(PaneName(paneId));
    return info.IsOk() ? info.window : nullptr;
}

// The demosaic switch has to be read before the record is made from state_. engineTexts_ is a
// member rather than a local, so that text the record refers to stays alive after this method
// returns.
void CMainFrame::InitCaptureEngine() {
    state_.switches.demosaicCallback = ReadHiddenSwitch(profile_, "OpencvDemosaic");
    engineTexts_ = MakeCaptureEngineTexts(state_.config);
    CaptureEngineInit record = MakeCaptureEngineInit(state_, engineTexts_, this, false);
    record.wait = &ShowWaitDialog;
    // framehub_init reports success as 0. LoadFrame goes on after a failure, so later users of the
    // engine have to go by engineStarted_.
    engineStarted_ = framehub_init(&record) == 0;
}

// Commands are bound for every row of the table, even where the pane was not created, such as the
// count pane in astronomy mode. Those find no pane here and do nothing.
void CMainFrame::OnTogglePane(wxCommandEvent& event) {
    wxAuiPaneInfo& info = manager_.GetPane(PaneName(PaneForCommand(event.GetId())));
    if (!info.IsOk()) return;
    info.Show(!info.IsShown());
    manager_.Update();
}

// Reads the visibility from the manager each time, so the check is right as well after the user
// closes a pane with its own button. A missing pane shows as unchecked.
void CMainFrame::OnUpdatePane(wxUpdateUIEvent& event) {
    const wxAuiPaneInfo& info = manager_.GetPane(PaneName(PaneForCommand(event.GetId())));
    event.Check(info.IsOk() && info.IsShown());
}

void CMainFrame::OnUpdateDisabled(wxUpdateUIEvent& event) {
    event.Enable(false);
}

void CMainFrame::OnHelpContents(wxCommandEvent&) {
    if (help_) SpawnProgram({FolderOpenerProgram(), *help_});
}

void CMainFrame::OnExit(wxCommandEvent&) {
    // Closes without force, so OnClose can still ask about unsaved images and refuse.
    Close();
}

std::vector<wxMDIChildFrame*> CMainFrame::ChildFrames() const {
    return MdiChildFrames(*this);
}

// Once the tab area is split into two or more groups, the active child is the one TabGroups keeps
// track of. With one group, and while tabGroups_ is null during start-up and destruction, the
// toolkit's own answer is used.
wxMDIChildFrame* CMainFrame::GetActiveChild() const {
    if (tabGroups_ && tabGroups_->Count() > 1) return tabGroups_->ActiveChild();
    return wxMDIParentFrame::GetActiveChild();
}

// For callers that hold just a child frame. Going through the main frame keeps the tab groups
// informed; a child of some other parent is activated directly.
void ActivateChildFrame(wxMDIChildFrame* frame) {
    if (auto* main = dynamic_cast<CMainFrame*>(frame->GetMDIParent()))
        main->ActivateChild(frame);
    else
        frame->Activate();
}

void CMainFrame::ActivateChild(wxMDIChildFrame* frame) {
    if (tabGroups_)
        tabGroups_->Activate(frame);
    else
        frame->Activate();
}

// Asks everything that can stop the close first and writes the layout last, so a refused close
// leaves the saved workspace as it was. A close that cannot be vetoed skips both questions.
void CMainFrame::OnClose(wxCloseEvent& event) {
    if (event.CanVeto() && !ConfirmCaptureExit(this)) {
        event.Veto();
        return;
    }
    // Several modified images are asked about once; the answer then holds for each of them.
    const std::vector<CScopeView*> views = ScopeViewList();
    if (event.CanVeto() && !PromptSaveModified(views, this)) {
        event.Veto();
        return;
    }
    // Takes the answer and resets it in one step. It is kept outside this frame, so if it were
    // left in place, a later close could act on an answer given for an earlier one.
    const PromptSaveAnswer answer = std::exchange(PromptSaveAnswerValue(), kPromptNone);
    if (answer == kPromptYes || answer == kPromptYesToAll) {
        for (CScopeView* view : views) {
            // A save that fails or is cancelled ends the close; images saved before it stay saved.
            // Views without changes are passed over, since the list holds all views, not just the
            // modified ones.
            if (ViewNeedsSaving(view) && !view->FileSave()) {
                event.Veto();
                return;
            }
        }
    }
    // After a "no", the children are closed by force and cannot ask again about images the user
    // has agreed to lose.
    const bool discard = answer == kPromptNo || answer == kPromptNoToAll;
    // Child frames may refuse (unsaved images); the main window then stays.
    for (wxMDIChildFrame* frame : ChildFrames()) {
        // ChildFrames() returned its own vector, so closing frames does not disturb the loop. If a
        // child refuses, those before it have already been closed while the main window stays.
        if (!frame->Close(discard)) {
            event.Veto();
            return;
        }
    }
    // The layout and a value per camera-pane group reach the disk in one save.
    const registry::RegStore::SaveHold settingsSaves;
    // Must come before SavePerspective, so that the layout it prepares is what goes into the saved
    // string.
    if (tabGroups_) tabGroups_->PrepareLayoutSave();
    profile_.WriteString("Workspace", "Panes", manager_.SavePerspective().ToStdString(wxConvUTF8));
    cameraPane_->SaveCollapsedStates();
    // Passes the event on to the toolkit's default handling, which destroys the window; without it
    // the frame would stay open.
    event.Skip();
}

// Brings a pane into view without ever hiding one. In full screen nothing is shown, so the mode is
// not disturbed; kShowBars and -1 mean the toolbar instead of a pane.
void CMainFrame::ShowPane(intptr_t paneId) {
    if (IsFullScreen()) return;
    if (paneId == kShowBars || paneId == -1) {
        if (wxToolBar* bar = GetToolBar(); bar && !bar->IsShown()) {
            bar->Show();
            // Showing the toolbar does not by itself make room for it; the size event has the
            // frame lay out its contents again.
            SendSizeEvent();
        }
        return;
    }
    wxAuiPaneInfo& info = manager_.GetPane(PaneName(static_cast<int>(paneId)));
    if (!info.IsOk() || info.IsShown()) return;
    info.Show();
    manager_.Update();
    // Showing a pane can take the keyboard, so it goes back to the active child. A pane that was
    // already visible has returned above and leaves the focus untouched.
    if (wxMDIChildFrame* child = GetActiveChild()) child->SetFocus();
}

void CMainFrame::FillCameraList() {
    if (!cameraPane_) return;
    std::vector<std::string> names;
    for (const auto& device : state_.devices)
        names.push_back(device.name);
    // The names go in the order of state_.devices, so a position in the list matches the same
    // position there.
    cameraPane_->FillDeviceList(names);
    // The first list of cameras takes the keyboard, which the toolkit would otherwise give to the first
    // toolbar button, where Space opens the file chooser.
    if (!deviceListFocused_ && !GetActiveChild()) cameraPane_->FocusDeviceList();
    // Set even when the focus was not moved because a child was open, so later lists, after a
    // camera is plugged in for example, do not pull the keyboard away.
    deviceListFocused_ = true;
}

// Receives the messages posted to the main window. What WParam and LParam hold depends on the
// message: a number, a window or an owned pointer, so each case must cast them exactly as the
// sender packed them.
void CMainFrame::OnFrameMessage(FrameMessageEvent& event) {
    switch (event.Message()) {
        case kMsgRefreshCommandStates:
            // Every toolbar, menu and status element, child frames included, refreshes at once.
            UpdateWindowUI(wxUPDATE_UI_RECURSE);
            break;
        case kMsgShowPane:
            ShowPane(event.WParam());
            break;
        case kMsgDeviceListChanged:
            // An LParam of 0 leaves the shown list as it is.
            if (event.LParam() != 0) FillCameraList();
            break;
        case kMsgOpenPath: {
            // The path is a heap copy that the handler frees whatever happens to it.
            std::unique_ptr<char, decltype(&std::free)> path(reinterpret_cast<char*>(event.WParam()),
                                                             &std::free);
            // A null pointer is ignored. The sender must allocate the text with malloc or a
            // relative of it, because it is released with std::free, after OpenPath has returned.
            if (path) imageFrames_->OpenPath(path.get());
            break;
        }
        case kMsgShowNewImage:
            // The pointer in LParam becomes a DibBuffer that is handed to the new frame, so the
            // sender gives up the image with the message.
            imageFrames_->NewImageFrame(DibBuffer(reinterpret_cast<uint8_t*>(event.LParam())));
            break;
        // The position counts from 0 and is shown from 1: WParam 0 with LParam 120 reads "1/120".
        case kMsgSerFramePosition:
            // The frame-number pane of the image layout.
            if (statusBar())
                statusBar()->SetPaneText(
                    kSerFramePane, wxString::Format("%d/%d", int(event.WParam()) + 1, int(event.LParam())));
            break;
        case kMsgDbAutoConnect:
            OnDbAutoConnect(this);
            break;
        case kMsgCloseOtherChildFrames:
            CloseChildFrames(reinterpret_cast<wxWindow*>(event.WParam()));
            break;
        default:
            // Lets other handlers on this window have the message. kMsgMagnificationChanged and
            // the device timer message are posted to this frame too and have no case here, so they
            // would be lost without it.
            event.Skip();
            break;
    }
}
