// MainFrame.h - the one MDI main window with its menu bar, toolbar, status bar and docking panes.
#pragma once

#include <wx/accel.h>
#include <wx/aui/framemanager.h>
#include <wx/mdi.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/FrameMessage.h"
#include "app/MainFrameModel.h"
#include "app/chrome/DockManager.h"
#include "app/images/ImageFrames.h"
#include "controls/UpdateUiTable.h"

class wxDropTarget;
class CCameraPane;
class CFoldersPane;
class CCountResultPane;
class LiveFrames;
class MainToolbarControls;
class KeyboardShortcuts;
class MainToolbarCustomizer;
class MainStatusBar;
class RecentFileList;
class TabGroups;
class CHistogramPane;
class CUrImplPane;
class Profile;

// Folders the main frame reads its tables from.
struct MainFramePaths {
    std::string programFolder;
    std::string resourceFolder;  // holds menus/ and toolbars/
};

// The one MDI main window: menu bar, main toolbar, status bar and docking panes around the
// client area of the child frames; configures the capture engine when it is created.
class CMainFrame : public wxMDIParentFrame {
  public:
    static constexpr int kStatusBarId = 59393;
    static constexpr int kToolBarId = 0xE800;

    // The docking layout is kept in the profile's "Workspace" section between runs.
    CMainFrame(AppState& state, Profile& profile, MainFramePaths paths);
    ~CMainFrame() override;

    // Creates the window from menu and toolbar resource 128 (microscope) or 129 (astronomy);
    // false when the window, menu bar, toolbar or status bar cannot be made.
    bool LoadFrame(int resource);

    CCameraPane* cameraPane() const { return cameraPane_; }
    wxAuiManager& dockManager() { return manager_; }
    // The docking pane with the identifier (407, 420, 489, 505, 520, 535, 541), or null.
    wxWindow* FindPane(int paneId) const;
    bool helpExists() const { return help_.has_value(); }
    ImageFrames& imageFrames() { return *imageFrames_; }
    const MainFramePaths& paths() const { return paths_; }
    LiveFrames& liveFrames() { return *liveFrames_; }
    MainToolbarControls& toolbarControls() { return *toolbarControls_; }
    MainStatusBar* statusBar() const { return statusBar_; }
    const AppState& state() const { return state_; }
    // Adds keys to the frame's one accelerator table (a new table replaces the old one whole).
    void AddAccelerators(const std::vector<wxAcceleratorEntry>& entries);
    MainToolbarCustomizer& toolbarCustomizer() { return *toolbarCustomizer_; }
    // The user's extra shortcuts, kept apart from the fixed ones so that they can be replaced.
    void SetShortcutAccelerators(std::vector<wxAcceleratorEntry> entries);
    // A drop target that opens dropped files and images as the main window does, for other windows.
    wxDropTarget* NewFileDropTarget();
    // The toolbar's freeze button shows the resume image while the live video is frozen, else the
    // pause image; nothing when the toolbar has not both.
    void ShowFreezeButton(bool frozen);
    // Makes a child frame with `create` as every child frame is made: measurements half drawn are cancelled
    // first and the status bar keeps its layout meanwhile; afterwards the new frame's status-bar layout
    // message (`kindMessage`, 0 none) is posted and the tab groups are brought up to date. Null when
    // `create` made none.
    wxMDIChildFrame* CreateChildFrame(const std::function<wxMDIChildFrame*()>& create, int kindMessage);
    // Closes every child frame but `keep` (null keeps none); modified images are asked about first,
    // several of them together in one question.
    void CloseChildFrames(wxWindow* keep);
    // The same for the temporary images: captured, never named by the user and never on disk.
    void CloseTemporaryImages();
    // The visible tab of the tab group the user works in.
    wxMDIChildFrame* GetActiveChild() const override;
    // Brings the child frame forward in its tab group and makes that group the one worked in.
    void ActivateChild(wxMDIChildFrame* frame);
    TabGroups& tabGroups() { return *tabGroups_; }

  private:
    bool BuildMenuBar(int resource);
    bool BuildToolBar(int resource);
    void BuildPanes();
    // The layout of a first start: the camera pane alone in front at the left.
    void ShowFirstLayout();
    void AddDockPane(wxWindow* pane, int paneId, const char* titleKey, int direction, int position);
    void InitCaptureEngine();
    // Message 1927: shows a hidden docking pane, or with 0xFFFFFFFF the toolbar.
    void ShowPane(intptr_t paneId);
    // Message 1426: the camera pane lists the device table again.
    void FillCameraList();
    // The MDI child frames, wherever the platform parents them; frames closed and waiting to be
    // destroyed are left out.
    std::vector<wxMDIChildFrame*> ChildFrames() const;
    // Closes the child frames `pick` takes, asking about the modified ones as Close All does.
    void CloseFramesWhere(const std::function<bool(wxMDIChildFrame*)>& pick);
    // Close All, Close All Temporary Images, the tab groups, the tabs' menu and the Windows dialog.
    void BindWindowCommands();
    // Reset Window Layout and the extra programs of the product configuration.
    void BindAppCommands();
    // Options > Nosepieces... and what the camera pane's nosepiece group needs of the frame.
    void BindNosepiece();

    // Menu items and toolbar buttons that no handler answers are greyed: their work is not built.
    void BindCommandStateFallback();
    // Paste as New File, dropped files and images, and what the views need of the main frame.
    void BindImageCommands();
    void OnTogglePane(wxCommandEvent& event);
    void OnUpdatePane(wxUpdateUIEvent& event);
    void OnUpdateDisabled(wxUpdateUIEvent& event);
    void OnHelpContents(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnFrameMessage(FrameMessageEvent& event);

    // The commands' states: the fallback first, every command's own added after it.
    UpdateUiTable updateUi_{*this};
    AppState& state_;
    Profile& profile_;
    MainFramePaths paths_;
    std::optional<std::string> help_;
    CDockManager manager_;
    CaptureEngineTexts engineTexts_;
    bool engineStarted_ = false;
    // The toolbar resource has both the freeze button and its resume image.
    bool freezeImages_ = false;

    CCameraPane* cameraPane_ = nullptr;
    // The keyboard went to the camera list once, when the first list of cameras came.
    bool deviceListFocused_ = false;
    CFoldersPane* foldersPane_ = nullptr;
    CUrImplPane* undoPane_ = nullptr;
    CHistogramPane* histogramPane_ = nullptr;
    CCountResultPane* countPane_ = nullptr;
    std::unique_ptr<MainToolbarControls> toolbarControls_;
    std::unique_ptr<KeyboardShortcuts> keyboardShortcuts_;
    std::unique_ptr<MainToolbarCustomizer> toolbarCustomizer_;
    MainStatusBar* statusBar_ = nullptr;
    std::unique_ptr<RecentFileList> recentFiles_;
    std::unique_ptr<ImageFrames> imageFrames_;
    std::unique_ptr<LiveFrames> liveFrames_;
    std::unique_ptr<TabGroups> tabGroups_;
    std::vector<wxAcceleratorEntry> accelerators_;
    std::vector<wxAcceleratorEntry> shortcutAccelerators_;
};

// The main frame while it exists.
extern CMainFrame* g_mainFrame;

// Brings a child frame forward in its tab group and makes that group the one the user works in.
void ActivateChildFrame(wxMDIChildFrame* frame);
// CMainFrame::CreateChildFrame for the main frame; another parent only makes the frame and posts the message.
wxMDIChildFrame* CreateChildFrame(wxMDIParentFrame& main, const std::function<wxMDIChildFrame*()>& create,
                                  int kindMessage);
