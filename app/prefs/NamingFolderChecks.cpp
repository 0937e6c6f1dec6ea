// NamingFolderChecks - making naming folders absolute, creating them and checking they can be written.
#include "app/prefs/NamingFolderChecks.h"

#include <unistd.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <system_error>

#include "files/FileTexts.h"
#include "files/ImageDocument.h"
#include "files/SettingsStore.h"

namespace {

// Turns the folder text a user typed into an absolute path, then makes sure that directory exists
// and accepts files. Qualifying is pure text work on top of the stored section folder. Only the
// writability check touches the disk, so callers qualify first and pass on a non-empty result.
// Refusals on disk are shown in a modal box after the field gets the focus.
std::string NamingTrim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string NamingSectionFolder(const SettingsStore& settings, const char* section) {
    const std::string folder = NamingTrim(settings.GetString(section, "Path", ""));
    return folder.empty() ? DefaultImageFolder() : folder;
}

std::string QualifyNamingPath(const std::string& text, const SettingsStore& settings, bool astronomy) {
    namespace fs = std::filesystem;
    const std::string trimmed = NamingTrim(text);
    if (trimmed.empty()) return {};
    fs::path path(trimmed);
    if (path.is_relative())
        path = fs::path(NamingSectionFolder(settings, astronomy ? "Autoastro" : "Auto")) / path;
    // Still relative when the stored Path is itself relative; the caller then gets the same empty
    // result as for blank text.
    if (!path.is_absolute()) return {};
    std::string result = path.lexically_normal().string();
    // With the base "/data", "a/../b/" normalises to "/data/b/" and ends as "/data/b"; the size
    // test keeps the root "/" intact.
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

bool EnsureWritableFolder(wxWindow* dialog, wxTextCtrl* edit, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        fs::create_directories(folder, error);
        // Tests the error code, because create_directories also returns false when it had nothing
        // to create.
        if (error) {
            const bool denied =
                error == std::errc::permission_denied || error == std::errc::read_only_file_system;
            ShowNamingMessage(dialog, edit, denied ? FileText("ids_writabledir") : error.message(),
                              wxICON_WARNING);
            return false;
        }
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        ShowNamingMessage(dialog, edit, FileText("ids_writabledir"), wxICON_WARNING);
        return false;
    }
    return true;
}

void ShowNamingMessage(wxWindow* dialog, wxWindow* focus, const std::string& text, long icon) {
    if (focus) focus->SetFocus();
    wxMessageBox(wxString::FromUTF8(text), wxTheApp->GetAppDisplayName(), wxOK | icon, dialog);
}
