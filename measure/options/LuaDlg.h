// LuaDlg.h - the dialog that defines one Lua measurement and the column it fills.
#pragma once

#include <list>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "measure/options/LuaDefinitionForm.h"
#include "measure/settings/MeasureRecords.h"

class wxButton;
class wxChoice;
class wxTextCtrl;

// The dialog that defines one Lua measurement: the column it fills, the objects it applies to, the
// kind of its result and the script file. After wxID_OK `definition` holds the new entry.
class CLuaDlg : public wxDialog {
  public:
    enum { IDD = 1625 };
    CLuaDlg(wxWindow* parent, const std::list<LuaMeasureDef>& existing);

    LuaMeasureDef definition;

  protected:
    // Shows a refusal in an information box; tests read it instead.
    virtual void ShowInformation(const std::u16string& text);

  private:
    void OnInitDialog();
    void OnColumnChanged(wxCommandEvent& event);
    void OnCodeChanged(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void UpdateOkButton();
    std::string TrimmedPath() const;

    const std::list<LuaMeasureDef>& existing_;
    std::vector<LuaColumnChoice> columns_;
    std::vector<LuaObjectChoice> objects_;
    wxChoice* column_ = nullptr;
    wxChoice* object_ = nullptr;
    wxChoice* type_ = nullptr;
    wxTextCtrl* code_ = nullptr;
    wxButton* browse_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
