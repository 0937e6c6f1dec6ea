// UserListDialogs.h - the dialogs that define the user's own sheet columns and sheet rows.
#pragma once

#include <list>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "measure/settings/MeasureRecords.h"

class wxButton;
class wxListBox;

// A list of names with Add... and Delete over a working list. A new name must differ from every
// name of the list and from the captions of the built-in sheet columns.
class CUserListDlg : public wxDialog {
  public:
    enum { kList = 1136, kAdd = 1092, kDelete = 1101 };

    void OnAdd();
    void OnDelete();

    wxListBox* list = nullptr;
    wxButton* add = nullptr;
    wxButton* remove = nullptr;

  protected:
    CUserListDlg(wxWindow* parent, int id, const char* caption, const char* lingoName,
                 const std::vector<std::u16string>& names);
    // The name of a new entry from the name dialog; empty when cancelled.
    virtual std::u16string AskNewName();
    virtual std::vector<std::u16string> Names() const = 0;
    virtual void AppendEntry(const std::u16string& name) = 0;
    virtual void EraseEntry(size_t index) = 0;

  private:
    void UpdateDelete();
};

// Null when `name` may be added to a list holding `names`, else the key of the refusal message.
const char* RefuseUserListName(const std::vector<std::u16string>& names, const std::u16string& name);

class CColtypeDlg : public CUserListDlg {
  public:
    enum { IDD = 1635 };
    CColtypeDlg(wxWindow* parent, std::list<UserColumnDef> working);
    std::list<UserColumnDef> working;

  protected:
    std::vector<std::u16string> Names() const override;
    void AppendEntry(const std::u16string& name) override;
    void EraseEntry(size_t index) override;
};

// On OK the statistic rows that are switched on go back to the front of the working list.
class CRowtypeDlg : public CUserListDlg {
  public:
    enum { IDD = 1637 };
    CRowtypeDlg(wxWindow* parent, std::list<SheetRowDef> working);
    std::list<SheetRowDef> working;

  protected:
    std::vector<std::u16string> Names() const override;
    void AppendEntry(const std::u16string& name) override;
    void EraseEntry(size_t index) override;
};
