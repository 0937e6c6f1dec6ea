// DbCommands.cpp - connecting, disconnecting, creating and dropping the image database.
#include "records/dbframe/DbCommands.h"
#include "commands/CommandNames.h"

#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "platform/secret/SecretStore.h"
#include "records/database/DbSchemaCommands.h"
#include "records/dbframe/DbConnectDlg.h"
#include "records/dbframe/DbConnectWait.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbFrame.h"
#include "records/dbframe/DbOptionDlg.h"
#include "records/dbframe/DbWizard.h"

namespace {

// Opens a connection with the settings and loads its column model; null after the warnings were shown.
std::unique_ptr<CDb> OpenDb(const DbConnectSettings& settings, wxWindow* parent) {
    // With no driver, host or database name there is nothing to connect to, and null comes back
    // without a message.
    if (settings.driver.empty() || settings.host.empty() || settings.database.empty()) return nullptr;
    std::optional<OdbcError> error;
    auto db = OpenDbWithWait(settings, true, parent, error);
    // A cancelled wait leaves both error and db empty, so the two are tested apart: a failure
    // shows its message, a cancel returns silently.
    if (error) ReportDbError(*error, parent);
    if (!db) return nullptr;
    std::vector<DbNotice> notices;
    const bool ready = db->Initialize(notices);
    // The notices are shown whether or not the model loaded. When it did not, db goes out of scope
    // on return and takes the connection with it.
    ShowDbNotices(notices, parent);
    if (!ready) return nullptr;
    return db;
}

void OpenDbFrame() {
    if (g_pDbFrame) {
        g_pDbFrame->Activate();
        return;
    }
    wxMDIParentFrame* main = GetDbEnvironment().mainFrame;
    if (!main) return;
    // The new frame is not stored here: its constructor sets g_pDbFrame, which is what the test
    // above finds on the next call.
    auto* frame = new CDbFrame(main);
    frame->Show();
    frame->Activate();
}

// The name of a connection's password in the desktop's secret store.
SecretAttributes PasswordKey(const DbConnectSettings& settings) {
    // Storing, looking up and forgetting a password all go through these four pairs, so a changed
    // name or value leaves passwords already kept out of reach.
    return {{"driver", settings.driver},
            {"host", settings.host},
            {"user", settings.user},
            {"database", settings.database}};
}

// The password of a connection made with "AutoConnect" set goes to the secret store for the next start;
// without it none is kept.
void KeepPasswordForAutoConnect(const DbConnectSettings& settings) {
    const DbProfile* profile = GetDbEnvironment().profile;
    const bool automatic = profile && profile->GetInt("Db", "AutoConnect", 0) != 0;
    if (!automatic || settings.password.empty()) return;
    secret_store_password(PasswordKey(settings),
                          settings.user + "@" + settings.host + "/" + settings.database, settings.password);
}

// The old frame goes before the connection it works on is replaced. Clearing g_pDbFrame at once
// makes a following OpenDbFrame build a new frame instead of activating the one being destroyed.
void TakeIntoUse(std::unique_ptr<CDb> db) {
    if (g_pDbFrame) g_pDbFrame->Destroy();
    g_pDbFrame = nullptr;
    g_pDb = std::move(db);
}

}  // namespace

void ReopenDbFrame() {
    if (g_pDbFrame) g_pDbFrame->Destroy();
    g_pDbFrame = nullptr;
    if (g_pDb && g_pDb->IsOpen()) OpenDbFrame();
}

void ReconnectDb(wxWindow* parent) {
    if (!g_pDb || !g_pDb->IsOpen()) return;
    std::vector<DbNotice> notices;
    const bool ready = g_pDb->LoadColumns(notices);
    ShowDbNotices(notices, parent);
    if (!ready) {
        // The old column model cannot be relied on after a failed reload, so the frame and the
        // connection both go.
        OnDbDisconnect();
        return;
    }
    ReopenDbFrame();
}

void OnDbConnect(wxWindow* parent) {
    // With a connection already open the command only brings up the frame, which is how the frame
    // first appears after OnDbAutoConnect.
    if (g_pDb && g_pDb->IsOpen()) {
        OpenDbFrame();
        return;
    }
    CDbConnectDlg dialog(parent);
    if (dialog.ShowModal() != wxID_OK) return;
    auto db = OpenDb(dialog.Settings(), parent);
    if (!db) return;
    // The password is kept only once the connection has opened and its model has loaded, so a
    // password the server refused is not stored.
    KeepPasswordForAutoConnect(dialog.Settings());
    TakeIntoUse(std::move(db));
    OpenDbFrame();
}

void OnDbDisconnect() {
    if (g_pDbFrame) g_pDbFrame->Destroy();
    g_pDbFrame = nullptr;
    g_pDb.reset();
}

void OnDbDisconnectCommand(wxWindow* parent) {
    // The key is built from the profile's settings, which the connect dialog saves on OK, and not
    // from the open connection.
    const SecretAttributes key = PasswordKey(DbSettingsFromProfile());
    const bool kept = secret_lookup_password(key).has_value();
    OnDbDisconnect();
    // The connection has ended by now whatever the answer; it decides only about the stored
    // password, and No is the default.
    if (kept && wxMessageBox(DbText("ids_dbforget"), wxTheApp->GetAppDisplayName(),
                             wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, parent) == wxYES)
        secret_forget_password(key);
}

void OnDbDrop(wxWindow* parent) {
    if (!g_pDb || !g_pDb->IsOpen()) return;
    if (wxMessageBox(DbText("ids_dbdrop"), wxTheApp->GetAppDisplayName(),
                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, parent) != wxYES)
        return;
    if (g_pDbFrame) g_pDbFrame->Destroy();
    g_pDbFrame = nullptr;
    // The connection leaves the global before the drop, so DbConnection() gives null to whatever
    // runs meanwhile. The local owner closes it when the function returns.
    std::unique_ptr<CDb> db = std::move(g_pDb);
    wxBusyCursor wait;
    for (const OdbcError& error : DropDbSchema(*db))
        ReportDbError(error, parent);
}

void OnDbNew(wxWindow* parent) {
    CDbSheet sheet(parent);
    if (!sheet.Run()) return;
    sheet.m_page1->SaveSettings();
    const DbConnectSettings& settings = sheet.m_page1->Settings();
    // The connections are made, and the statements run, on a worker thread behind a wait dialog: a server
    // that does not answer never holds up the program's windows. A null connection without an error is
    // the user's Cancel.
    std::optional<OdbcError> error;
    // Where the server keeps databases of its own, the new one is created over a connection made
    // without a database. That connection closes at the end of this block, before the one to the
    // new database is opened.
    if (HasOwnDatabases(DbmsKindFromDriver(settings.driver))) {
        auto server = OpenDbWithWait(settings, false, parent, error);
        if (server) error = CreateDatabaseOn(*server, settings);
        if (error) ReportDbError(*error, parent);
        if (!server || error) return;
    }
    auto db = OpenDbWithWait(settings, true, parent, error);
    if (error) ReportDbError(*error, parent);
    if (!db) return;
    // The schema must exist before Initialize loads the column model from it. Up to TakeIntoUse
    // the new connection is held only here, so a failure or a cancel on the way does not replace
    // the current one.
    if (auto failed = CreateDbSchema(*db, sheet.m_page2->m_columns)) {
        ReportDbError(*failed, parent);
        return;
    }
    std::vector<DbNotice> notices;
    const bool ready = db->Initialize(notices);
    ShowDbNotices(notices, parent);
    if (!ready) return;
    KeepPasswordForAutoConnect(settings);
    TakeIntoUse(std::move(db));
    OpenDbFrame();
}

void OnDbAutoConnect(wxWindow* parent) {
    DbConnectSettings settings = DbSettingsFromProfile();
    // OpenDb makes the same test, but here it also keeps an incomplete profile from asking for a
    // password at start-up.
    if (settings.driver.empty() || settings.host.empty() || settings.database.empty()) return;
    // A named user's password comes from the secret store, else the user is asked for it; it is never
    // kept in the profile.
    if (const auto kept =
            settings.user.empty() ? std::nullopt : secret_lookup_password(PasswordKey(settings))) {
        settings.password = *kept;
    } else if (!settings.user.empty()) {
        // Cancelling this prompt gives up the connection attempt. With an empty user name neither
        // the store nor the prompt is used.
        wxPasswordEntryDialog ask(parent, wxString::FromUTF8(settings.user + "@" + settings.host),
                                  DbText("ids_db"));
        if (ask.ShowModal() != wxID_OK) return;
        settings.password = ask.GetValue().utf8_string();
    }
    auto db = OpenDb(settings, parent);
    if (!db) return;
    TakeIntoUse(std::move(db));
}

void InstallDatabaseCommands(wxFrame& main) {
    // The handlers capture the frame as a bare pointer, which holds because they are bound on that
    // same frame and end with it.
    wxWindow* parent = &main;
    main.Bind(
        wxEVT_MENU, [parent](wxCommandEvent&) { OnDbConnect(parent); }, kCmdDatabaseConnect);
    main.Bind(
        wxEVT_MENU, [parent](wxCommandEvent&) { OnDbDisconnectCommand(parent); }, kCmdDatabaseDisconnect);
    main.Bind(
        wxEVT_MENU, [parent](wxCommandEvent&) { OnDbDrop(parent); }, kCmdDatabaseDrop);
    main.Bind(
        wxEVT_MENU, [parent](wxCommandEvent&) { OnDbNew(parent); }, kCmdDatabaseNew);
    main.Bind(
        wxEVT_MENU, [parent](wxCommandEvent&) { OnDbOptions(parent); }, kCmdOptions);
    main.Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdOptions);
    main.Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdDatabaseConnect);
    main.Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdDatabaseNew);
    // Disconnect needs only a connection object, even one that is no longer open, while Drop must
    // run statements and so needs an open one.
    main.Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(g_pDb != nullptr); }, kCmdDatabaseDisconnect);
    main.Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(g_pDb && g_pDb->IsOpen()); }, kCmdDatabaseDrop);
}
