// PresetManagerDlg.h - the dialog that renames, removes, imports and exports colour composite presets.
#pragma once

#include <wx/dialog.h>

#include <vector>

#include "imaging/multi/composite/CompositePresets.h"

class wxListCtrl;

// Works on its own copy of the presets; OK hands the copy back through presets(), Cancel drops it.
class CPresetManagerDlg : public wxDialog {
  public:
    static constexpr int kList = 1185;
    static constexpr int kRename = 1365;
    static constexpr int kRemove = 1343;
    static constexpr int kImport = 1366;
    static constexpr int kExport = 1367;

    CPresetManagerDlg(wxWindow* parent, std::vector<CompositePreset> presets);
    const std::vector<CompositePreset>& presets() const { return presets_; }

  private:
    void Fill();
    void UpdateButtons();
    long SelectedRow() const;
    void Rename();
    void Import();
    void Export();

    std::vector<CompositePreset> presets_;
    wxListCtrl* list_;
};
