// DbShowDlg.h - CDbShowDlg, in which the user ticks the columns that the record list shows.
#pragma once

#include <wx/checklst.h>
#include <wx/dialog.h>

#include <vector>

#include "records/database/DbSchema.h"

class CDbShowDlg : public wxDialog {
  public:
    static constexpr int kList = 1136;

    // One entry per column, ticked when shown.
    CDbShowDlg(wxWindow* parent, const std::vector<DbColumn>& columns);

    // After OK: the shown state chosen for each column.
    const std::vector<bool>& Shown() const { return m_shown; }

  private:
    void UpdateOk();

    wxCheckListBox* m_wndList = nullptr;
    std::vector<bool> m_shown;
};
