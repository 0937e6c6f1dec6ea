// DbInsertDlg.h - CDbInserDlg, which asks for the values of the user columns of a new record in a
// property grid, checks them against the column types and remembers the last inputs.
#pragma once

#include <wx/dialog.h>
#include <wx/propgrid/propgrid.h>

#include <vector>

#include "records/database/DbRecordInsert.h"

class CDbInserDlg : public wxDialog {
  public:
    static constexpr int kGrid = 1548;

    // The grid holds one item per user column of `columns`, in order.
    CDbInserDlg(wxWindow* parent, const std::vector<DbColumn>& columns);

    // After OK: one value per user column, in column order.
    const std::vector<DbInsertValue>& Values() const { return m_values; }
    std::vector<DbInsertValue>& Values() { return m_values; }
    wxPropertyGrid* Grid() const { return m_wndGrid; }

  private:
    void AddItem(const DbColumn& column, size_t index);
    void OnOK(wxCommandEvent& event);
    // Selects the item and shows the warning; the dialog stays open.
    void Refuse(wxPGProperty* item, const wxString& text);
    void RememberInputs();

    const std::vector<DbColumn>& m_columns;
    wxPropertyGrid* m_wndGrid = nullptr;
    std::vector<wxPGProperty*> m_items;
    std::vector<DbInsertValue> m_values;
};

// The display format (strftime) of date (withTime false) and date-time values for a date option.
wxString DbDateEditFormat(int dateFormat, bool withTime);
