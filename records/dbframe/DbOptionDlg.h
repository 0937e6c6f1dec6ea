// DbOptionDlg.h - CDbOptionDlg, the database options: the find box's text search mode, the decimals of
// floating-point values and the date format of the database views.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>

class CDbOptionDlg : public wxDialog {
  public:
    static constexpr int kNormalMode = 1197;
    static constexpr int kSqlMode = 1207;
    static constexpr int kSearchHelp = 1141;
    static constexpr int kDecimalsList = 1143;
    static constexpr int kDateFormatList = 1147;

    explicit CDbOptionDlg(wxWindow* parent);

  private:
    void OnOK(wxCommandEvent& event);

    wxRadioButton* m_normal = nullptr;
    wxRadioButton* m_sql = nullptr;
    wxChoice* m_decimals = nullptr;
    wxChoice* m_dateFormat = nullptr;
};

// Options...: runs the dialog and applies a change to the open database window.
void OnDbOptions(wxWindow* parent);
