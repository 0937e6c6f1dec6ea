// PresetDialogs.h - the preset name dialogs and the preset manager of the camera pane's Presets group.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>

#include "camera/engine/HisPresetFile.h"
#include "camera/presets/PresetFile.h"
#include "view/NameDlg.h"

class IPreset;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

enum PresetDialogId : int {
    kPresetManList = 1136,
    kPresetManRename = 1340,
    kPresetManRemove = 1343,
    kPresetManUp = 1346,
    kPresetManDown = 1350,
    kPresetManImport = 1334,
    kPresetManExport = 1329,
};

// Shows the warning for a preset error code (-2 .. -8, anything else the generic text).
void ShowPresetError(wxWindow* parent, int code);

// The trimmed name of a name dialog as a preset name, cut to capacity - 1 characters.
std::u16string PresetNameFromDialog(const wxString& name, int capacity);

// The name of a new camera preset (at most 127 characters): neither the factory entry's text nor a name
// the list already has.
class CCameraPresetNameDlg : public CNameDlg {
  public:
    CCameraPresetNameDlg(wxWindow* parent, IPreset* preset, const HisPresetList& his);
    std::u16string PresetName() const { return PresetNameFromDialog(Name(), Capacity()); }

  protected:
    bool AcceptName() override;

  private:
    IPreset* preset_;
    const HisPresetList& his_;
};

// A new name for a preset in the manager: its own name again, or one no other entry has.
class CCameraPresetRenameDlg : public CNameDlg {
  public:
    CCameraPresetRenameDlg(wxWindow* parent, const CameraPresetList& records, const HisPresetList& his,
                           const std::u16string& oldName, bool driverMode);
    std::u16string PresetName() const { return PresetNameFromDialog(Name(), Capacity()); }

  protected:
    bool AcceptName() override;

  private:
    const CameraPresetList& records_;
    const HisPresetList& his_;
    std::u16string oldName_;
    bool driverMode_;
};

// Where Import and Export ask for their file; the empty path cancels. Replaceable for tests.
using PresetFileChooser = std::function<std::string(wxWindow* parent, bool save)>;
void SetPresetFileChooser(PresetFileChooser chooser);

// The "Management" dialog: renames, removes, reorders, imports and exports a copy of the presets;
// in driver mode OK hands the edited list to the driver.
class CPresetManDlg : public wxDialog {
  public:
    CPresetManDlg(wxWindow* parent, IPreset* preset, const HisPresetList& his);

    const CameraPresetList& Records() const { return records_; }
    const HisPresetList& HisPresets() const { return hisPresets_; }

  private:
    size_t Count() const { return preset_ ? records_.size() : hisPresets_.size(); }
    std::u16string EntryName(size_t index) const;
    void FillList(long selection);
    void UpdateButtons();
    long SelectedIndex() const;
    void OnRename(wxCommandEvent&);
    void OnRemove(wxCommandEvent&);
    void OnMove(int step);
    void OnImport(wxCommandEvent&);
    void OnExport(wxCommandEvent&);
    void OnOk(wxCommandEvent&);

    IPreset* preset_;
    CameraPresetList records_;
    PresetModelTag modelTag_{};
    HisPresetList hisPresets_;
    wxListCtrl* list_;
};
