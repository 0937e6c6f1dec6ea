// DbOptionDlg.cpp - the database options dialog and how its changes reach the database window.
#include "records/dbframe/DbOptionDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "records/database/DbValueFormats.h"
#include "records/dbframe/DbCommands.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbFrame.h"

namespace {

constexpr int kOptionMostDecimals = 6;
// The explanation of the search modes wraps at this width (before scaling), about that of the group.
constexpr int kSearchHelpWidth = 340;
constexpr const char* kDateFormatNames[] = {"YYYY-MM-DD", "YYYY/MM/DD", "YY-MM-DD",   "YY/MM/DD",
                                            "MM/DD/YYYY", "MM/DD/YY",   "YYYY.MM.DD", "YY.MM.DD"};
constexpr int kDateFormatCount = int(std::size(kDateFormatNames));

}  // namespace

CDbOptionDlg::CDbOptionDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Options") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* search = new wxStaticBoxSizer(wxVERTICAL, this, "Text Search Mode");
    m_normal = new wxRadioButton(search->GetStaticBox(), kNormalMode, "Normal mode, use * as the wildcard",
                                 wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_sql = new wxRadioButton(search->GetStaticBox(), kSqlMode, "SQL mode, use the SQL LIKE syntax");
    (DbSqlLikeSetting() ? m_sql : m_normal)->SetValue(true);
    search->Add(m_normal, 0, wxALL, FromDIP(4));
    search->Add(m_sql, 0, wxALL, FromDIP(4));
    auto* help = new wxStaticText(search->GetStaticBox(), kSearchHelp, DbText("ids_sqllike"));
    help->Wrap(FromDIP(kSearchHelpWidth));
    search->Add(help, 0, wxALL, FromDIP(4));
    sizer->Add(search, 0, wxEXPAND | wxALL, FromDIP(8));

    auto* numbers = new wxStaticBoxSizer(wxHORIZONTAL, this, "Floating point number");
    numbers->Add(new wxStaticText(numbers->GetStaticBox(), wxID_ANY, "Decimal places:"), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(4));
    m_decimals = new wxChoice(numbers->GetStaticBox(), kDecimalsList);
    for (int n = 0; n <= kOptionMostDecimals; ++n)
        m_decimals->Append(wxString::Format("%d", n));
    m_decimals->SetSelection(DbDecimalsSetting());
    numbers->Add(m_decimals, 0, wxALL, FromDIP(4));
    sizer->Add(numbers, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));

    auto* dates = new wxStaticBoxSizer(wxHORIZONTAL, this, "Date");
    dates->Add(new wxStaticText(dates->GetStaticBox(), wxID_ANY, "Format:"), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(4));
    m_dateFormat = new wxChoice(dates->GetStaticBox(), kDateFormatList);
    for (const char* name : kDateFormatNames)
        m_dateFormat->Append(name);
    // A format beyond the list shows no selection.
    const int format = DbDateFormatSetting();
    if (format < kDateFormatCount) m_dateFormat->SetSelection(format);
    dates->Add(m_dateFormat, 0, wxALL, FromDIP(4));
    sizer->Add(dates, 0, wxEXPAND | wxALL, FromDIP(8));
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, &CDbOptionDlg::OnOK, this, wxID_OK);
}

void CDbOptionDlg::OnOK(wxCommandEvent&) {
    DbProfile* profile = GetDbEnvironment().profile;
    if (!profile) {
        EndModal(wxID_OK);
        return;
    }
    const int oldDate = DbDateFormatSetting();
    const int newDate = std::clamp(m_dateFormat->GetSelection(), 0, kDateFormatCount);
    profile->WriteInt("Db", "DateFormat", newDate);
    const int oldDecimals = DbDecimalsSetting();
    const int newDecimals = std::clamp(m_decimals->GetSelection(), 0, kOptionMostDecimals);
    profile->WriteInt("Db", "Decimal", newDecimals);
    const bool oldSql = DbSqlLikeSetting();
    const bool newSql = m_sql->GetValue();
    profile->WriteInt("Db", "Search", newSql ? 1 : 0);
    EndModal(wxID_OK);
    if (!g_pDbFrame) return;
    if (newDate != oldDate) {
        // The window opens again with the dates in the new format.
        ReopenDbFrame();
    } else if (newSql != oldSql && g_pDbFrame->HasFindText()) {
        g_pDbFrame->FindAgain();
    } else if (newDecimals != oldDecimals) {
        g_pDbFrame->GoToPage(g_pDbFrame->Page());
    }
}

void OnDbOptions(wxWindow* parent) {
    CDbOptionDlg dialog(parent);
    dialog.ShowModal();
}
