// ColumnPresetDialogs.h - saving the sheet's columns as a named preset, and managing the presets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "measure/layers/sheet/SheetColumns.h"
#include "measure/settings/MeasureRecords.h"

class wxButton;
class wxListCtrl;
class wxTextCtrl;

// The sheet's header menu lists at most this many presets, one command each.
constexpr size_t kColumnPresetMenuLimit = 20;

// The items of a preset of `table`: the index column always; built-in quantities; user columns that
// still exist. Widths are kept within 16 and 512 pixels at 96 DPI scaled by `dpi`.
std::vector<ColumnPresetItem> ColumnPresetItemsOf(const ColumnTable& table, int dpi);

// A name entry: OK stays disabled while the trimmed text is empty; on OK the text is trimmed, cut to
// `maxLength` - 1 characters and offered to `refuse`, whose message key (when not null) keeps the
// dialog open.
class CPresetNameDlg : public wxDialog {
  public:
    CPresetNameDlg(wxWindow* parent, const std::u16string& initial, size_t maxLength,
                   std::function<const char*(const std::u16string&)> refuse);
    // OK's step; false when the name was refused.
    bool Accept();

    wxTextCtrl* edit = nullptr;
    std::u16string name;

  protected:
    virtual void ShowInformation(const wxString& text);

  private:
    size_t maxLength_;
    std::function<const char*(const std::u16string&)> refuse_;
};

// Renames and removes presets of a working copy; OK makes it the program's list and saves it.
class CColpresetManDlg : public wxDialog {
  public:
    enum { kList = 1136, kRename = 1340, kRemove = 1343 };
    explicit CColpresetManDlg(wxWindow* parent);

    void OnRename();
    void OnRemove();
    // OK's step: the working copy replaces an existing list (an empty copy removes it) and is saved.
    void ApplyWorkingCopy();
    const std::vector<ColumnPreset>& WorkingCopy() const { return copy_; }

    wxListCtrl* list = nullptr;
    wxButton* rename = nullptr;
    wxButton* remove = nullptr;

  private:
    void FillList();
    void UpdateButtons();
    long SelectedRow() const;

    std::vector<ColumnPreset> copy_;
};

// The header menu's Save... and Management...: the name is asked, the current columns appended as a
// preset and the file written; refused with "ids_presetfull" once the menu's limit is reached.
void SaveColumnPresetWithDialog(wxWindow* parent, const ColumnTable& table, int dpi);
void RunColumnPresetManagement(wxWindow* parent);
