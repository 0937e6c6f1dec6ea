// FilefmtPage.h - the preferences page that chooses which file formats the folder browser lists.
#pragma once

#include <vector>

#include "app/prefs/PreferencePage.h"

struct SaveFormatEntry;
class wxButton;
class wxListCtrl;

// "File": one row per format of the save-format table with a check box in its last column; Apply
// copies the ticks back into the table (the profile gets them at exit). "Options..." opens a
// format's save options where the image-file component has a dialog for it.
class CFilefmtPage : public CPreferencePage {
  public:
    CFilefmtPage(wxWindow* parent, std::vector<SaveFormatEntry>& table, bool astronomy);

    bool OnApply() override;
    wxListCtrl* List() const { return list_; }
    wxButton* OptionsButton() const { return options_; }
    // Screen rectangle of a row's check box.
    wxRect CheckBoxRect(long row) const;
    bool RowEnabled(long row) const { return flags_.at(size_t(row)); }

  private:
    void BuildPage() override;
    void OnClick(wxMouseEvent& event);
    void ShowRowCheck(long row);
    void UpdateOptionsButton();
    int FormatNumber(long row) const;
    void OpenFormatOptions(long row);

    std::vector<SaveFormatEntry>& table_;
    bool astronomy_;
    std::vector<bool> flags_;
    wxListCtrl* list_ = nullptr;
    wxButton* options_ = nullptr;
};
