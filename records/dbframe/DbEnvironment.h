// DbEnvironment.h - what the image database's windows need of the program around them: the profile,
// the main frame and its messages, and the one connection and database frame of the program.
#pragma once

#include <wx/mdi.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/database/Db.h"
#include "records/database/DbImageFiles.h"

class CDbFrame;

// The per-user profile, section "Db" and others, as the program keeps it.
class DbProfile {
  public:
    virtual ~DbProfile() = default;
    virtual std::string GetString(const std::string& section, const std::string& name,
                                  const std::string& def) const = 0;
    virtual int GetInt(const std::string& section, const std::string& name, int def) const = 0;
    virtual void WriteString(const std::string& section, const std::string& name,
                             const std::string& value) = 0;
    virtual void WriteInt(const std::string& section, const std::string& name, int value) = 0;
};

struct DbEnvironment {
    DbProfile* profile = nullptr;
    wxMDIParentFrame* mainFrame = nullptr;
    // Queues a numbered message for the main frame.
    std::function<void(int message, intptr_t wParam)> postToMain;
    // Opens a stored image in an image window, titled with its stored name.
    std::function<void(const DbImageFile& file)> openImage;
    // Makes one report of stored images with the template `name` of the template folder (none: the current
    // template) and shows it.
    std::function<void(const std::vector<DbImageFile>& images, const std::optional<std::string>& name)>
        reportImages;
    // Hands a file to the desktop, which opens it with the program it chooses; false when that failed.
    std::function<bool(const std::string& path)> openFile;
    // The program's private temporary folder; empty leaves the system's.
    std::string tempFolder;
};

DbEnvironment& GetDbEnvironment();

// The program's one connection (null when not connected) and its database frame (null when closed).
extern std::unique_ptr<CDb> g_pDb;
CDb* DbConnection();
extern CDbFrame* g_pDbFrame;

// Warning boxes for what a database step left behind, and for one driver error.
void ShowDbNotices(const std::vector<DbNotice>& notices, wxWindow* parent);
void ReportDbError(const OdbcError& error, wxWindow* parent);
// The localised text of a key.
wxString DbText(const char* key);
// A typed text without its leading and trailing blanks, as UTF-8.
std::string DbTrimmedText(const wxString& value);
// The profile's display settings of the database views: decimals of floating values ("Db" "Decimal"),
// the date format ("Db" "DateFormat") and the SQL LIKE find mode ("Db" "Search" not 0).
int DbDecimalsSetting();
int DbDateFormatSetting();
bool DbSqlLikeSetting();
