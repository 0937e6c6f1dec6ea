// GridPresetDialogs.h - the grid preset name dialogs and the preset manager.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

#include "measure/layers/GridPresets.h"
#include "view/NameDlg.h"

class wxListCtrl;

// The menu offers this many presets (commands kCmdFirstGridPreset onward), and Save... stops there.
constexpr int kGridPresetMenuLimit = 20;

// The name of a new preset: not empty, at most 255 characters, and no preset of the list has it.
class CGridPresetNameDlg : public CNameDlg {
  public:
    CGridPresetNameDlg(wxWindow* parent, const std::vector<GridPreset>& presets);
    const std::u16string& PresetName() const { return presetName_; }

  protected:
    bool AcceptName() override;

  private:
    const std::vector<GridPreset>& presets_;
    std::u16string presetName_;
};

// A new name for a preset: its own name again, or one that neither another preset nor the
// factory entry's text has.
class CGridPresetRenameDlg : public CNameDlg {
  public:
    CGridPresetRenameDlg(wxWindow* parent, const std::vector<GridPreset>& presets,
                         const std::u16string& name);
    const std::u16string& PresetName() const { return presetName_; }

  protected:
    bool AcceptName() override;

  private:
    const std::vector<GridPreset>& presets_;
    std::u16string oldName_;
    std::u16string presetName_;
};

// "Management": renames, removes, reorders, imports and exports a copy of the presets.
class CGridManDlg : public wxDialog {
  public:
    enum : int {
        kListId = 1136,
        kRenameId = 1340,
        kRemoveId = 1343,
        kUpId = 1346,
        kDownId = 1350,
        kImportId = 1334,
        kExportId = 1329,
    };

    CGridManDlg(wxWindow* parent, std::vector<GridPreset> presets);

    const std::vector<GridPreset>& Presets() const { return presets_; }
    wxListCtrl* List() const { return list_; }

  private:
    void FillList(long selection);
    void UpdateButtons();
    long SelectedRow() const;
    void OnRename();
    void OnRemove();
    void OnMove(int step);
    void OnImport();
    void OnExport();

    std::vector<GridPreset> presets_;
    wxListCtrl* list_;
};

// Where Import... and Export... ask for their file; the empty path cancels. Replaceable, so that tests
// can answer without the toolkit's file chooser.
using GridFileChooser = std::function<std::string(wxWindow* parent, bool save)>;
void SetGridFileChooser(GridFileChooser chooser);

// Runs the manager on a copy of the program's presets; OK keeps the edited list and saves it.
// True when the list was replaced.
bool RunGridPresetManager(wxWindow* parent);
