// DbSourceControls.cpp - the connection settings controls, their check and the profile values "Db".
#include "records/dbframe/DbSourceControls.h"

#include <wx/sizer.h>

#include "records/dbframe/DbEnvironment.h"

namespace {

constexpr const char* kSection = "Db";
constexpr int kSourceEditWidth = 260;  // at 96 dots per inch

std::string TrimmedEdit(const wxTextCtrl* edit) {
    wxString text = edit->GetValue();
    text.Trim(true).Trim(false);
    return text.utf8_string();
}

}  // namespace

DbConnectSettings DbSettingsFromProfile() {
    DbConnectSettings settings;
    const DbProfile* profile = GetDbEnvironment().profile;
    if (!profile) return settings;
    settings.driver = profile->GetString(kSection, "Source", "");
    settings.host = profile->GetString(kSection, "Host", "localhost");
    settings.user = profile->GetString(kSection, "User", "");
    settings.database = profile->GetString(kSection, "Db", "");
    return settings;
}

wxSizer* COdbcSourceImpl::CreateControls(wxWindow* owner, bool withDatabaseHint,
                                         std::function<void(bool)> onValid) {
    m_pOwner = owner;
    m_onValid = std::move(onValid);
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);
    const auto label = [&](const char* text) {
        grid->Add(new wxStaticText(owner, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    const wxSize edit(owner->FromDIP(kSourceEditWidth), -1);
    label("ODBC Driver:");
    auto* driverColumn = new wxBoxSizer(wxVERTICAL);
    m_driver = new wxChoice(owner, kDriverCombo, wxDefaultPosition, edit);
    m_noDriver = new wxStaticText(owner, wxID_ANY, DbText("ids_noodbcdriver"));
    driverColumn->Add(m_driver, 0, wxEXPAND);
    driverColumn->Add(m_noDriver, 0, wxEXPAND);
    grid->Add(driverColumn, 1, wxEXPAND);
    label("Server:");
    m_server = new wxTextCtrl(owner, kServerEdit, wxString(), wxDefaultPosition, edit);
    grid->Add(m_server, 1, wxEXPAND);
    label("User:");
    m_user = new wxTextCtrl(owner, kUserEdit, wxString(), wxDefaultPosition, edit);
    grid->Add(m_user, 1, wxEXPAND);
    label("Password:");
    m_password = new wxTextCtrl(owner, kPasswordEdit, wxString(), wxDefaultPosition, edit, wxTE_PASSWORD);
    grid->Add(m_password, 1, wxEXPAND);
    label("Database:");
    m_database = new wxTextCtrl(owner, kDatabaseEdit, wxString(), wxDefaultPosition, edit);
    grid->Add(m_database, 1, wxEXPAND);
    if (withDatabaseHint) {
        grid->AddSpacer(0);
        grid->Add(new wxStaticText(owner, wxID_ANY,
                                   "Alphabets (A~Z, a~z) or digits (0~9); cannot begin width digits."));
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxALL, 8);
    m_autoConnect =
        new wxCheckBox(owner, kAutoConnectCheck, "Connect automatically when the Application startup");
    column->Add(m_autoConnect, 0, wxALL, 8);
    m_driver->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Validate(); });
    for (wxTextCtrl* text : {m_server, m_user, m_password, m_database})
        text->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Validate(); });
    return column;
}

void COdbcSourceImpl::InitControls() {
    m_drivers = ListOdbcDrivers();
    for (const std::string& driver : m_drivers)
        m_driver->Append(wxString::FromUTF8(driver));
    // With no driver installed the dialog says so in place of the empty list.
    m_driver->Show(!m_drivers.empty());
    m_noDriver->Show(m_drivers.empty());
    const DbConnectSettings saved = DbSettingsFromProfile();
    int selection = m_drivers.empty() ? wxNOT_FOUND : 0;
    for (size_t i = 0; i < m_drivers.size(); ++i) {
        if (wxString::FromUTF8(m_drivers[i]).IsSameAs(wxString::FromUTF8(saved.driver), false))
            selection = int(i);
    }
    m_driver->SetSelection(selection);
    m_server->ChangeValue(wxString::FromUTF8(saved.host));
    m_user->ChangeValue(wxString::FromUTF8(saved.user));
    m_database->ChangeValue(wxString::FromUTF8(saved.database.empty() ? kDbDefaultDatabase : saved.database));
    const DbProfile* profile = GetDbEnvironment().profile;
    m_autoConnect->SetValue(profile && profile->GetInt("Db", "AutoConnect", 0) != 0);
    m_pOwner->Layout();
    Validate();
}

bool COdbcSourceImpl::Validate() {
    const bool valid = m_driver->GetSelection() >= 0 && !TrimmedEdit(m_server).empty() &&
                       IsValidDbIdentifier(TrimmedEdit(m_database));
    if (m_onValid) m_onValid(valid);
    return valid;
}

bool COdbcSourceImpl::ReadControls() {
    m_nDriver = m_driver->GetSelection();
    if (m_nDriver < 0 || size_t(m_nDriver) >= m_drivers.size()) return false;
    m_settings.driver = m_drivers[size_t(m_nDriver)];
    m_settings.host = TrimmedEdit(m_server);
    m_settings.user = TrimmedEdit(m_user);
    // A password is taken as typed: blanks at its ends may belong to it.
    m_settings.password = m_password->GetValue().utf8_string();
    m_settings.database = TrimmedEdit(m_database);
    if (DbProfile* profile = GetDbEnvironment().profile)
        profile->WriteInt("Db", "AutoConnect", m_autoConnect->GetValue() ? 1 : 0);
    return true;
}

void COdbcSourceImpl::SaveSettings() const {
    DbProfile* profile = GetDbEnvironment().profile;
    if (!profile) return;
    profile->WriteString(kSection, "Source", m_settings.driver);
    profile->WriteString(kSection, "Host", m_settings.host);
    profile->WriteString(kSection, "User", m_settings.user);
    profile->WriteString(kSection, "Db", m_settings.database);
}
