// LuamanDlg.h - the manager of the Lua measurement definitions.
#pragma once

#include <list>

#include <wx/dialog.h>

#include "measure/settings/MeasureRecords.h"

class wxButton;
class wxListCtrl;
class wxListEvent;

// Lists the definitions of a working copy; Add... defines one more through the Lua dialog, Delete
// removes the selected one after a question. OK makes the copy the program's list and saves it.
class CLuamanDlg : public wxDialog {
  public:
    enum { IDD = 1634, kList = 1136, kAdd = 1101, kDelete = 1092 };
    CLuamanDlg(wxWindow* parent, std::list<LuaMeasureDef> copy);

    wxListCtrl* list = nullptr;
    wxButton* add = nullptr;
    wxButton* remove = nullptr;

  protected:
    // Runs the definition dialog on a new entry; true with the entry filled on OK.
    virtual bool DefineNew(LuaMeasureDef& definition);

  private:
    void AddEntryRow(const LuaMeasureDef& definition);
    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void UpdateDelete();

    std::list<LuaMeasureDef> copy_;
};
