// DbEnvironment.cpp - the database windows' environment, the one connection and the database error boxes.
#include "records/dbframe/DbEnvironment.h"

#include <wx/msgdlg.h>

#include "platform/lingo/Lingo.h"
#include "records/database/DbValueFormats.h"
#include "records/dbframe/DbCommands.h"

std::unique_ptr<CDb> g_pDb;
CDbFrame* g_pDbFrame = nullptr;

DbEnvironment& GetDbEnvironment() {
    static DbEnvironment environment;
    return environment;
}

CDb* DbConnection() {
    return g_pDb.get();
}

wxString DbText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

namespace {
constexpr int kDefaultDbDecimals = 2;
}

std::string DbTrimmedText(const wxString& value) {
    wxString text = value;
    return text.Trim(true).Trim(false).utf8_string();
}

int DbDecimalsSetting() {
    const DbProfile* profile = GetDbEnvironment().profile;
    return ClampDbDecimals(profile ? profile->GetInt("Db", "Decimal", kDefaultDbDecimals)
                                   : kDefaultDbDecimals);
}

int DbDateFormatSetting() {
    const DbProfile* profile = GetDbEnvironment().profile;
    return ClampDbDateFormat(profile ? profile->GetInt("Db", "DateFormat", 0) : 0);
}

bool DbSqlLikeSetting() {
    const DbProfile* profile = GetDbEnvironment().profile;
    return profile && profile->GetInt("Db", "Search", 0) != 0;
}

namespace {

// A connection the server dropped fails every later call: once its message was read, the database window
// closes and the connection ends, as Disconnect does; the rest of the program goes on. The caller may
// still hold the connection, so the disconnect waits for the next turn of the event loop.
void DropLostConnection() {
    if (!g_pDb || !g_pDb->Connection().IsLost()) return;
    wxTheApp->CallAfter([] {
        if (!g_pDb || !g_pDb->Connection().IsLost()) return;
        // A wait dialog of a call on the connection may run this turn: the call ends (at once, the
        // connection being lost) before the connection goes.
        if (g_pDb->Connection().Busy())
            DropLostConnection();
        else
            OnDbDisconnect();
    });
}

}  // namespace

void ReportDbError(const OdbcError& error, wxWindow* parent) {
    wxMessageBox(wxString::FromUTF8(FormatDbError(error)), wxTheApp->GetAppDisplayName(),
                 wxOK | wxICON_WARNING, parent);
    DropLostConnection();
}

void ShowDbNotices(const std::vector<DbNotice>& notices, wxWindow* parent) {
    for (const DbNotice& notice : notices) {
        const wxString text =
            notice.key.empty() ? wxString::FromUTF8(notice.text) : DbText(notice.key.c_str());
        wxMessageBox(text, wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, parent);
    }
    DropLostConnection();
}
