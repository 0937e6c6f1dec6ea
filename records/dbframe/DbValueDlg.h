// DbValueDlg.h - the enumeration values of a column: CDbValueDlg edits the list and its enum-only flag,
// CDbValueNameDlg asks for one value.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

#include "records/database/DbSchema.h"
#include "view/NameDlg.h"

class wxCheckBox;
class wxListBox;

// Edits the caller's values in the order they were added; on OK the enum-only flag is written too.
class CDbValueDlg : public wxDialog {
  public:
    static constexpr int kValueList = 1136;
    static constexpr int kAdd = 1092;
    static constexpr int kDelete = 1101;
    static constexpr int kEnumOnly = 1059;

    CDbValueDlg(wxWindow* parent, DbColumnType type, std::vector<std::string>& values, uint8_t& enumOnly);

  private:
    void OnAdd();
    void OnDelete();
    // OK needs a value while only listed values may be entered.
    void UpdateOk();

    DbColumnType m_nType;
    std::vector<std::string>& m_pValues;
    uint8_t& m_pEnumOnly;
    wxListBox* m_list;
    wxCheckBox* m_enumOnly;
};

// One new value: a number for number columns, and none that the list already holds.
class CDbValueNameDlg : public CNameDlg {
  public:
    static constexpr int kMaxValue = 260;

    CDbValueNameDlg(wxWindow* parent, DbColumnType type, const std::vector<std::string>& values);

  protected:
    bool AcceptName() override;

  private:
    DbColumnType m_nType;
    const std::vector<std::string>& m_pValues;
};
