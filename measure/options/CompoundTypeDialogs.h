// CompoundTypeDialogs.h - the dialogs that define the user's compound measurement types.
#pragma once

#include <list>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "measure/settings/MeasureRecords.h"

class wxButton;
class wxListBox;
class wxListCtrl;
class wxTextCtrl;

// Picks one selectable measurement type; the line starts selected.
class CLuaobjDlg : public wxDialog {
  public:
    enum { IDD = 1626, kList = 1136 };
    explicit CLuaobjDlg(wxWindow* parent);
    // OK's step: false without a selection.
    bool TakeSelection();

    wxListBox* list = nullptr;
    int32_t chosen = 0;
};

// A new compound type: a name and at least two member types.
class CAddMeatypeDlg : public wxDialog {
  public:
    enum { IDD = 1632, kName = 1039, kList = 1136, kAdd = 1092, kDelete = 1101 };
    explicit CAddMeatypeDlg(wxWindow* parent);

    void OnAdd();
    void OnDelete();
    // OK's step: false (with a message) when the name is a measurement type's or a committed
    // compound type's.
    bool Accept();

    wxTextCtrl* nameEdit = nullptr;
    wxListBox* list = nullptr;
    wxButton* remove = nullptr;
    std::vector<int32_t> members;
    std::u16string name;

  protected:
    // The member type from the type dialog; 0 when cancelled.
    virtual int32_t AskMemberType();
    virtual void ShowInformation(const wxString& text);

  private:
    void UpdateButtons();
};

// The compound types as a working list; OK makes it the program's list, saves it and drops the
// Lua definitions of removed types.
class CMeatypeDlg : public wxDialog {
  public:
    enum { IDD = 1633, kList = 1136, kAdd = 1092, kDelete = 1101 };
    CMeatypeDlg(wxWindow* parent, std::list<UserMeasureType> working);

    void OnAdd();
    void OnDelete();
    // OK's step after the dialog ended.
    void Commit();

    wxListCtrl* list = nullptr;
    wxButton* remove = nullptr;
    std::list<UserMeasureType> working;

  protected:
    // The new type's name and members from CAddMeatypeDlg; false when cancelled.
    virtual bool AskNewType(std::u16string& name, std::vector<int32_t>& members);

  private:
    void AddRow(const UserMeasureType& type);
};
