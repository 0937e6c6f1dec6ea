// DbColumnDlg.h - CDbColumnDlg, which defines or changes one column of the main table: id, display
// name, type, decimals, default value, index and enumeration values.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "records/database/DbSchema.h"
#include "records/database/DbValueFormats.h"

class CDbColumnDlg : public wxDialog {
  public:
    static constexpr int kIdEdit = 1039;
    static constexpr int kCaptionEdit = 1041;
    static constexpr int kTypeList = 1143;
    static constexpr int kDefineValues = 1092;
    static constexpr int kDecimalsEdit = 1050;
    static constexpr int kDefaultCombo = 1147;
    static constexpr int kIndexCheck = 1059;

    // Edits `column` (index -1: a new one) against the other columns of `columns`.
    CDbColumnDlg(wxWindow* parent, const std::vector<DbColumn>& columns, int index, bool idEditable,
                 DbColumn column);

    const DbColumn& Column() const { return m_column; }

  private:
    void UpdateControls();
    // "Define...": the value list and enum-only flag of an enumerable type.
    void OnDefineValues();
    void OnOK(wxCommandEvent& event);
    DbColumnType SelectedType() const;
    void Refuse(wxWindow* focus, const wxString& text);

    const std::vector<DbColumn>& m_columns;
    int m_nIndex;
    bool m_bIdEditable;
    DbColumn m_column;
    wxTextCtrl* m_id = nullptr;
    wxTextCtrl* m_caption = nullptr;
    wxChoice* m_type = nullptr;
    wxButton* m_define = nullptr;
    wxSpinCtrl* m_decimals = nullptr;
    wxComboBox* m_default = nullptr;
    wxCheckBox* m_index = nullptr;
};

// The localised caption of a type code.
wxString DbColumnTypeCaption(DbColumnType type);
