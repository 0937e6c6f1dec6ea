// DbSourceControls.h - COdbcSourceImpl, the connection settings shared by the connect dialog and the
// first page of the new-database wizard: driver, server, user, password, database and auto-connect.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "records/database/DbConnectionString.h"

class COdbcSourceImpl {
  public:
    static constexpr int kDriverCombo = 1143;
    static constexpr int kServerEdit = 1039;
    static constexpr int kUserEdit = 1050;
    static constexpr int kPasswordEdit = 1057;
    static constexpr int kDatabaseEdit = 1044;
    static constexpr int kAutoConnectCheck = 1059;

    // Makes the controls on `owner` in a sizer it returns; `onValid` hears whether OK (or Next) may be on.
    wxSizer* CreateControls(wxWindow* owner, bool withDatabaseHint, std::function<void(bool)> onValid);
    // Lists the drivers and fills the controls from the profile.
    void InitControls();
    bool Validate();
    // False when no driver is chosen; else reads the controls and writes "AutoConnect" at once.
    bool ReadControls();
    // Writes the driver, server, user and database; the password never goes to the profile.
    void SaveSettings() const;

    const DbConnectSettings& Settings() const { return m_settings; }
    const std::vector<std::string>& Drivers() const { return m_drivers; }

  private:
    std::vector<std::string> m_drivers;
    int m_nDriver = -1;
    DbConnectSettings m_settings;
    wxWindow* m_pOwner = nullptr;
    wxChoice* m_driver = nullptr;
    wxStaticText* m_noDriver = nullptr;
    wxTextCtrl* m_server = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxTextCtrl* m_database = nullptr;
    wxCheckBox* m_autoConnect = nullptr;
    std::function<void(bool)> m_onValid;
};

// The settings the profile names (no password); a driver, server and database are needed to connect.
DbConnectSettings DbSettingsFromProfile();
