// MiscPage.h - the preferences page of the general options, held in one options tree.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/prefs/PreferencePage.h"
#include "app/prefs/TreeOptionsCtrl.h"

struct AppState;
class Profile;

// "A (B)" of two localised texts, as the page's items pair them.
wxString MiscPair(const char* first, const char* second);

// "Misc": start-up and display behaviour, cooling and gamma defaults, side panes, interpolation,
// queue lengths, live stitching and focus stacking, grey calibration, full screen, zoom, time
// stamps, the interface style, the language and the recent files. Leaving the page stores the
// exchanged options; Apply also stores the page's own start-up values.
class CMiscPage : public CPreferencePage {
  public:
    using SetRecentLimit = std::function<void(int)>;

    CMiscPage(wxWindow* parent, Profile& profile, AppState& state, SetRecentLimit setRecentLimit);

    bool OnApply() override;
    bool OnKillActive() override;
    CTreeOptionsCtrl* Tree() const { return tree_; }
    // The radio group or value item of the tree with this label text prefix, or an invalid id.
    wxTreeItemId FindItem(const wxString& labelPrefix) const;

  private:
    // A check box stored as a profile value (inverted: 1 when unchecked).
    struct ProfileCheck {
        wxTreeItemId item;
        const char* section;
        const char* name;
    };
    // A radio group stored as its index plus an offset (or 1 - index when inverted).
    struct ProfileRadio {
        wxTreeItemId parent;
        const char* section;
        const char* name;
        int offset;
        bool inverted;
    };

    void BuildPage() override;
    void BuildTree();
    void AddProfileCheck(const char* key, wxTreeItemId parent, const char* section, const char* name,
                         int def);
    wxTreeItemId AddRadioGroup(wxTreeItemId parent, const std::vector<wxString>& texts, int checked);
    void AddProfileRadio(wxTreeItemId parent, const std::vector<wxString>& texts, const char* section,
                         const char* name, int def, int low, int high, int offset = 0, bool inverted = false);
    // Moves the exchanged options from the tree into the profile; false on a refused value.
    bool SaveExchange();
    bool SaveCooling();
    bool SaveGamma();
    bool SaveRangedInt(wxTreeItemId item, int min, int max, int& value);
    void SaveOptions();
    // Live stitching, live focus stacking (microscope mode) and OpenCL.
    void AddStitchItems(wxTreeItemId root);
    void AddEdfItems(wxTreeItemId root);
    void AddOpenclItems(wxTreeItemId root);
    // Stores the stitching choices, also as the application's values, and the OpenCL choice.
    void SaveLiveOptions();
    // The live focus-stacking window, when one stacks, shows its inset at the size chosen.
    void NotifyLiveEdf();
    bool Failed(wxTreeItemId item, const wxString& text, long icon);
    bool Checked(wxTreeItemId item) const;
    int RadioIndex(wxTreeItemId parent) const;
    // Settings\GainShow, or the product mode's gain display when it holds none.
    int StoredGainDisplay() const;

    Profile& profile_;
    AppState& state_;
    SetRecentLimit setRecentLimit_;
    bool astronomy_;
    bool splashExists_;
    CTreeOptionsCtrl* tree_ = nullptr;

    // Start-up values held by the page (section Settings).
    bool focusNew_, remindSave_, splash_, screenSaver_, fullScreenToolbar_, fullScreenFit_, triggerSeqNew_,
        clearRecent_, saveCurrentDirectory_;
    std::string language_;

    wxTreeItemId splashItem_, screenSaverItem_, triggerItem_, focusNewItem_, remindItem_;
    wxTreeItemId whiteBalance_, gamma_, tecMode_, tecMin_, tecFan_, tempUnit_, gainShow_, aeSheet_;
    wxTreeItemId measurePane_, foldersPane_, dblclickFolders_, cameraPaneStartup_;
    wxTreeItemId videoInterp_, imageInterp_, frontEnd_, backEnd_;
    wxTreeItemId external_;
    wxTreeItemId greySum_, greyStdDev_, fullScreenToolbarItem_, fullScreenFitItem_, ctrlZoom_;
    // The camera pane's group switches: each item with its group number and the state it started in.
    struct CameraGroupSwitch {
        wxTreeItemId item;
        int number;
        bool shown;
    };
    std::vector<CameraGroupSwitch> cameraGroups_;
    void AddCameraGroupItems(wxTreeItemId root);
    // Writes the switches; true when one changed.
    bool SaveCameraGroupSwitches();
    wxTreeItemId cursorType_;  // the measurement cursor style, microscope mode only
    wxTreeItemId uiStyle_, language_Group_, recentFiles_, clearRecentItem_, saveDirectoryItem_;
    std::vector<ProfileCheck> checks_;
    std::vector<ProfileRadio> radios_;
    wxTreeItemId stitchPrecision_, stitchThreshold_, stitchBackground_, stitchScroll_, opencl_;
    // The OpenCL devices offered: name and identifier.
    std::vector<std::pair<std::string, std::string>> openclDevices_;
};
