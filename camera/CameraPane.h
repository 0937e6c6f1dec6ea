// CameraPane.h - the camera docking pane: the camera list and the setting groups of the attached camera.
#pragma once

#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camera/CameraGroup.h"
#include "camera/CameraState.h"
#include "camera/PaneLayouts.h"
#include "controls/WindowMessages.h"

class CCameraAbbBaseDlg;
class CCameraExposureFbsHisSamDlg;
class CCameraWBFbsHisBaseDlg;
class CCameraWBSamDlg;
class CCameraExposureBaseDlg;
class CCameraPreviewDlg;
class CCameraRoiDlg;
class CCameraGroupCaption;
class CCameraNoseDlg;
class CCameraTriggerDlg;
class CCameraWBBaseDlg;
class CCameraWBRgbgainDlg;
class wxMenu;
class wxScrolledWindow;
class SettingsStore;

// The groups the pane reaches by name, when the layout has them; their factories fill them in.
struct PaneNamedGroups {
    CCameraExposureBaseDlg* exposure = nullptr;
    CCameraTriggerDlg* trigger = nullptr;
    CCameraPreviewDlg* capture = nullptr;
    CCameraWBBaseDlg* whiteBalance = nullptr;
    CCameraWBRgbgainDlg* whiteBalanceGains = nullptr;
    CCameraAbbBaseDlg* blackBalance = nullptr;
    CCameraRoiDlg* roi = nullptr;
    CCameraExposureFbsHisSamDlg* engineExposure = nullptr;
    CCameraWBFbsHisBaseDlg* engineWhiteBalance = nullptr;
    CCameraWBSamDlg* samWhiteBalance = nullptr;
    CCameraNoseDlg* nose = nullptr;
};

// The camera docking pane: the list of attached cameras that live frames are opened from, and the
// record of the camera of the active live frame that decides the pane's groups.
class CCameraPane : public wxPanel {
  public:
    static constexpr int kPaneId = 407;
    // Timer 1 reads the focus state every second.
    static constexpr int kFocusTimer = 1;
    static constexpr int kFocusTimerMilliseconds = 1000;

    // layoutText: the configuration's "camerasidebar" text; button: CameraSidebar\button (0..2).
    CCameraPane(wxWindow* parent, const std::string& layoutText, int button);

    // Reads the capability switches of the last camera from the profile, which also keeps them.
    void AttachProfile(SettingsStore& store, bool astronomy);

    // Rebuilds the list from the application's device table (display names), or "ids_nodevice".
    void FillDeviceList(const std::vector<std::string>& deviceNames);
    // Gives the keyboard to the camera list.
    void FocusDeviceList();
    int deviceCount() const { return deviceCount_; }

    // Attaches the camera of a live frame (null handle: detaches, keeping the layout).
    void SetCamera(void* captureHandle, void* camera, int kind, uint32_t family, const void* model);
    // Sets or clears run-mode bits; clearing an unset bit only notifies the groups.
    void SetRunMode(bool on, uint32_t bits);
    // Stores the switches and rebuilds when they changed or a rebuild was requested; true when rebuilt.
    bool SaveCaps();
    // kMsgRebuildAtNextAttach: the next attachment stores and rebuilds even when nothing changed.
    // The switches of the groups may have changed too: the next layout starts afresh.
    void RequestRebuild() {
        state_.rebuildRequested = true;
        groupLayout_.clear();
    }
    // Lays out the groups the device type of the capability switches asks for.
    void RebuildGroups();

    // How a network camera's device record is read (the network library's get_Device).
    void SetNetworkDeviceReader(std::function<bool(void* camera, NetCameraInfo* out)> reader) {
        netDeviceReader_ = std::move(reader);
    }

    // The profile the pane keeps its switches in (null before AttachProfile).
    SettingsStore* Settings() const { return store_; }
    // The driver's entry points that read and write a GigE camera's network address (key "ip").
    struct GigeCalls {
        int32_t (*read)(ICam* camera, const char* key, int32_t length, void* record) = nullptr;
        int32_t (*write)(ICam* camera, const char* key, int32_t length, void* record) = nullptr;
    };
    void SetGigeCalls(const GigeCalls& calls) { gige_ = calls; }
    // How the groups reach a network camera's parameters.
    void SetNetworkParaCalls(const NetParaCalls& calls) { net_ = calls; }
    // A network camera reported a parameter change.
    void OnNetParaChanged(int para, int32_t value);
    // An engine device reported changes as event bits (CameraPaneEvents.cpp).
    void OnCameraEvent(uint32_t bits);

    // The exposure and gain group, when the layout has one.
    CCameraExposureBaseDlg* ExposureGroup() { return NamedGroup(&PaneNamedGroups::exposure); }
    // The capture group (Snap, Record, resolutions, capture format), when the layout has one.
    CCameraPreviewDlg* CaptureGroup() { return NamedGroup(&PaneNamedGroups::capture); }
    // Whether a picture of the live frame must come from the camera's still capture.
    bool IsIspEnabled() const;
    // The trigger group of trigger cameras, when the layout has one.
    CCameraTriggerDlg* TriggerGroup() { return NamedGroup(&PaneNamedGroups::trigger); }
    // The white-balance group, when the layout has one.
    CCameraWBBaseDlg* WhiteBalanceGroup() { return NamedGroup(&PaneNamedGroups::whiteBalance); }
    CCameraWBRgbgainDlg* WhiteBalanceGainGroup() { return NamedGroup(&PaneNamedGroups::whiteBalanceGains); }
    // The black-balance group, when the layout has one.
    CCameraAbbBaseDlg* BlackBalanceGroup() { return NamedGroup(&PaneNamedGroups::blackBalance); }
    // The ROI group, when the layout has one.
    CCameraRoiDlg* RoiGroup() { return NamedGroup(&PaneNamedGroups::roi); }
    // The groups of the engine's fbs, his and sam devices, when the layout has them.
    CCameraExposureFbsHisSamDlg* EngineExposureGroup() {
        return NamedGroup(&PaneNamedGroups::engineExposure);
    }
    CCameraWBFbsHisBaseDlg* EngineWhiteBalanceGroup() {
        return NamedGroup(&PaneNamedGroups::engineWhiteBalance);
    }
    CCameraWBSamDlg* SamWhiteBalanceGroup() { return NamedGroup(&PaneNamedGroups::samWhiteBalance); }
    // The nosepiece group, shown first while the nosepiece configuration is complete (microscope mode),
    // so never left to be built later.
    CCameraNoseDlg* NoseGroup() const { return named_.nose; }
    // The nosepiece group's "Calibrate..." follows the port, the live video and the Nosepieces dialog.
    void UpdateNoseCalibrateButton();
    // Every group of the layout, the ones not built yet built first.
    std::vector<CCameraBaseDlg*> Groups();
    // Exposure (µs), gain and auto exposure from elsewhere in the program (the live colour composite),
    // through the group that shows them for the device: the trigger group, the exposure group or the
    // engine's exposure group. False when the layout has none of them.
    bool SetExposure(uint32_t exposure, uint32_t gain, bool automatic);
    // The Centigrade preference changed: the cooling group shows its target in the new unit.
    void RefreshTemperatureUnit();
    // The gain display preference changed: the trigger and exposure groups show their gain in the new form.
    void RefreshGainDisplay();
    // A format group changed the sample format: the capture formats are listed again.
    void RefillCaptureFormats();
    // A camera parameter preset (or the factory settings) was loaded: every group reads its values again.
    void OnPresetLoaded(bool factory, int oldFormat, int newFormat);

    const CameraState& State() const { return state_; }
    CameraState& MutableState() { return state_; }
    int RebuildCount() const { return rebuildCount_; }

    // The pane's right-click menu as it stands for the attached camera, and running its commands
    // (PaneMenu.cpp).
    std::unique_ptr<wxMenu> BuildPaneMenu();
    void RunPaneMenuCommand(int command);
    // Whether the capture engine can name the device of a capture handle (it then offers Rename).
    void SetDeviceNameProbe(std::function<bool(void* captureHandle)> probe) { nameProbe_ = std::move(probe); }
    // Called after the user renamed the attached camera, so the camera list is enumerated again.
    void SetCamerasRenamedHandler(std::function<void()> handler) { onCamerasRenamed_ = std::move(handler); }
    // Gives each group dialog the interface style's colours as it is created.
    void SetGroupSkin(std::function<void(wxWindow* group)> skin) { skinGroup_ = std::move(skin); }

    // Collapsing and expanding the groups (CameraPaneGroups.cpp). A collapsed group shows only its
    // caption; its window is made when it is first expanded, when a camera is attached or when the
    // program asks for it. Task-group indices count the camera list as 0, so the first group is 1.
    int GroupCount() const { return static_cast<int>(groupSlots_.size()); }
    // The group number (0..45, which names it in the profile) at a task-group index, or -1.
    int GroupNumberAt(int index) const;
    bool IsGroupCollapsed(int index) const;
    // The caption a user clicks to collapse or expand the group, or null.
    wxWindow* GroupCaption(const CCameraBaseDlg* group) const;
    void SetGroupCollapsed(int index, bool collapsed);
    // Expands the group's task group (no-op for a group not in the pane).
    void ExpandGroup(const CCameraBaseDlg* group);
    void CollapseAllGroups(bool collapse);
    // Collapses each group as CameraPane\Collapse<number> says (default collapsed).
    void RestoreCollapsedStates();
    // Writes CameraPane\Collapse<number> for every group shown.
    void SaveCollapsedStates() const;
    // Compares the tracked groups' states with the groups and tells every group that one changed.
    void OnGroupsCollapsedChanged();
    // The tracked collapsed states: white balance, lens focus, exposure, histogram, region of interest,
    // colour and monochrome black balance (1 collapsed).
    enum TrackedGroup : int {
        kTrackWhiteBalance,
        kTrackLensFocus,
        kTrackExposure,
        kTrackHistogram,
        kTrackRoi,
        kTrackColourBlackBalance,
        kTrackMonoBlackBalance,
        kTrackedGroups
    };
    int TrackedCollapsed(TrackedGroup which) const { return tracked_[which]; }

    // The focus state the live view shows (CameraPaneGroups.cpp). Every second, and when a group is
    // collapsed or expanded, an engine device's or a network camera's state is read into focusPosition
    // while its first focus group is expanded (or it has none).
    void RefreshFocusPosition();
    // The state decided by the first expanded focus group (zoom-and-focus, then auto focus): a network
    // camera's parameter 28, a driver camera's autofocus state option, an engine device's focusPosition;
    // 0 with none expanded or a failed read.
    uint32_t GetFocusPosition();
    // Whether the first focus group is collapsed; false when there is none.
    bool IsFocusGroupCollapsed() const;

  private:
    // The live view's white-balance area of a network camera with the three modes: shown while its
    // group's "ROI" is selected (and, with `whenExpanded`, the group is expanded).
    void PostNetWhiteBalanceArea(bool whenExpanded);
    void LayoutGroups();
    // The factories fill in the named groups and read how the capture buttons show.
    friend class PaneGroupBuild;
    // Adds the captions of a layout's groups in order (the groups switched off: the groups themselves).
    void MakeGroups(const std::vector<const PaneGroupFactory*>& factories);
    // Adds a group's caption below the others; the caption key names its group number.
    void AddGroup(const PaneGroupFactory& factory);
    // Makes the group of the slot at a task-group index below its caption, shown as its caption says.
    void BuildGroup(int index);
    // Makes every group not made yet: the camera's groups each set the camera up as they always did.
    void BuildAllGroups();
    // Makes the groups left expanded once a layout's collapsed states are set (every group while a
    // camera is attached); whether it made any.
    bool BuildExpandedGroups();
    // The groups made so far, in the pane's order.
    std::vector<CCameraBaseDlg*> BuiltGroups() const;
    template <class Group>
    Group* NamedGroup(Group* PaneNamedGroups::*which) {
        if (!(named_.*which)) BuildAllGroups();
        return named_.*which;
    }
    // The wheel over the window and its children scrolls the group area unless the control has the focus.
    void ScrollPaneOnWheel(wxWindow* window);
    void ScrollGroupsByWheel(const wxMouseEvent& event);
    void CollapseAfterRebuild();
    // The task-group index of the first group with that number, or -1.
    int IndexOfGroupNumber(int number) const;
    // The current collapsed state of a tracked group (a group not shown counts as collapsed).
    int CurrentTracked(TrackedGroup which) const;
    void RelayoutGroups();
    // Shows the group folded or open without laying the pane out again, so that a run of groups costs one
    // layout; whether it changed.
    bool ShowGroupCollapsed(int index, bool collapsed);
    void RenameCamera(ICam* camera);
    // "IP Address...": the camera's network address read, edited and, when changed, written back.
    void EditGigeAddress(ICam* camera);
    void OnPaneMenu(wxContextMenuEvent& event);
    void OnDeviceDoubleClick(wxCommandEvent& event);

    wxListBox* list_;
    std::string layoutText_;
    int button_;
    int deviceCount_ = 0;
    CameraState state_;
    SettingsStore* store_ = nullptr;
    int rebuildCount_ = 0;
    std::function<bool(void*, NetCameraInfo*)> netDeviceReader_;
    std::function<void()> onCamerasRenamed_;
    std::function<bool(void*)> nameProbe_;
    std::function<void(wxWindow*)> skinGroup_;
    NetParaCalls net_;
    GigeCalls gige_;
    // The groups stand in one always-shown panel, the scrolled window's only child: the toolkit moves every
    // child of a window it scrolls, and moving a hidden (collapsed) group logs a critical warning.
    wxScrolledWindow* groupScroller_ = nullptr;
    wxPanel* groupArea_ = nullptr;
    int wheelRotation_ = 0;  // of a wheel notch not yet scrolled
    bool astronomy_ = false;
    // The groups laid out, by their factories in order; empty when the next layout starts afresh.
    std::vector<const PaneGroupFactory*> groupLayout_;
    std::vector<wxWindow*> groupWindows_;
    // Groups of the layout that the user's switches leave out: kept hidden until the next layout.
    std::vector<wxWindow*> switchedOff_;
    struct GroupSlot {
        int number;
        const PaneGroupFactory* factory;
        CCameraGroupCaption* caption;
        CCameraBaseDlg* group;  // null until made
    };
    std::vector<GroupSlot> groupSlots_;
    // What the factories of the current layout share, kept for the groups made later.
    std::unique_ptr<PaneGroupBuild> groupBuild_;
    // The focus groups in the order they decide, with their task-group indices (0: not shown).
    int FirstFocusGroupIndex() const;
    wxTimer focusTimer_;
    int tracked_[kTrackedGroups] = {1, 1, 1, 1, 1, 1, 1};
    PaneNamedGroups named_;
};
