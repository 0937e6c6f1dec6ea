// ScopeViewFileCommands.cpp - the commands on the file behind a still view: copy its path, browse or
// open its folder, show its properties, rename an image that has no file.
#include <sys/stat.h>

#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "commands/CommandNames.h"
#include "files/TextServices.h"
#include "platform/lingo/LingoDialog.h"
#include "view/NameDlg.h"
#include "view/ScopeView.h"
#include "view/SpawnProgram.h"
#include "view/ViewEnvironment.h"

namespace {

// The folder of a path: everything before its last separator; empty when it has none.
std::string ContainingFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    // A separator at position 0 would give an empty substring, so the root is returned by name:
    // "/a.tif" gives "/", while "/data/a.tif" has its last separator at 5 and gives "/data".
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The file's name, folder, size and time of change.
class FilePropertiesDialog : public wxDialog {
  public:
    // The rows are filled in once, while the dialog is built; it doesn't follow later changes to
    // the file. The controls are children of the dialog and are destroyed with it.
    FilePropertiesDialog(wxWindow* parent, const std::string& path)
        : wxDialog(parent, wxID_ANY, "Properties") {
        // Two columns, filled in the order of adding, so each row must add exactly one label and
        // one value.
        auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(12));
        const size_t slash = path.find_last_of('/');
        // Starts after the last separator, or at 0 when there is none: "/data/a.tif" is cut at 6
        // and shows "a.tif".
        AddRow(grid, "Name:", path.substr(slash == std::string::npos ? 0 : slash + 1));
        AddRow(grid, "Folder:", ContainingFolderOf(path));
        struct stat info {};
        // When the file can't be examined, for instance because it has been deleted, the size
        // shows a dash and the row for the time is left out.
        if (::stat(path.c_str(), &info) == 0) {
            AddRow(grid, "Size:", std::to_string(uint64_t(info.st_size)) + " bytes");
            // The space replaces the "T" that normally stands between date and time in the ISO
            // form. The text goes back to UTF-8 because AddRow expects it.
            AddRow(grid, "Modified:", wxDateTime(time_t(info.st_mtime)).FormatISOCombined(' ').utf8_string());
        } else {
            AddRow(grid, "Size:", "-");
        }
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(grid, 0, wxALL, FromDIP(12));
        sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxALL | wxALIGN_RIGHT, FromDIP(8));
        SetSizerAndFit(sizer);
        lingo_dialog(this, "IDD_FILEPROPERTIES");
    }

  private:
    // The value must be UTF-8, as paths are; the labels are plain ASCII.
    void AddRow(wxFlexGridSizer* grid, const char* label, const std::string& value) {
        grid->Add(new wxStaticText(this, wxID_ANY, label));
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(value)));
    }
};

}  // namespace

// A path is enough here, even when the document isn't backed by a file.
bool CScopeView::CanCopyFullPath() const {
    return !IsLive() && !SourcePath().empty();
}

// Requires a separator, so that ContainingFolderOf has a folder to return. A bare name such as
// "a.tif" disables the folder commands.
bool CScopeView::CanBrowseContainingFolder() const {
    return !IsLive() && SourcePath().find('/') != std::string::npos;
}

// Being backed by a file is required because the dialog reads size and time from disk.
bool CScopeView::CanShowFileProperties() const {
    return !IsLive() && m_document.IsFileBacked() && !SourcePath().empty();
}

// Asks for the opposite of CanShowFileProperties on file backing, so the two commands are never
// enabled together.
bool CScopeView::CanRenameImage() const {
    return !IsLive() && HasImage() && !m_document.IsFileBacked();
}

void CScopeView::CopyFullPath() {
    if (CanCopyFullPath()) CopyTextToClipboard(wxString::FromUTF8(SourcePath()));
}

void CScopeView::OpenContainingFolder() {
    if (!CanBrowseContainingFolder()) return;
    // Program and folder are separate items of the list, not one command line.
    SpawnProgram({FolderOpenerProgram(), ContainingFolderOf(SourcePath())});
}

void CScopeView::RenameImage() {
    if (!CanRenameImage()) return;
    // Opens with the present name filled in. Anything but OK leaves the document's name alone.
    CFileNameDlg dialog(this, wxString::FromUTF8(SourcePath()));
    if (dialog.ShowModal() != wxID_OK) return;
    m_document.Rename(dialog.Name().utf8_string());
}

// Pairs each command with an enabling rule built on the same test that its handler makes again
// before acting. A new condition belongs in the shared Can method, so that both sides follow it.
void CScopeView::BindFileCommands() {
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CopyFullPath(); }, kCmdCopyFullPath);
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CanCopyFullPath()); }, kCmdCopyFullPath);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // The browser is an optional hook of the environment, so it is tested before the call;
            // the enabling rule below asks for it too.
            if (CanBrowseContainingFolder() && GetViewEnvironment().browseFolder)
                GetViewEnvironment().browseFolder(ContainingFolderOf(SourcePath()));
        },
        kCmdBrowseContainingFolder);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            e.Enable(CanBrowseContainingFolder() && GetViewEnvironment().browseFolder != nullptr);
        },
        kCmdBrowseContainingFolder);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OpenContainingFolder(); }, kCmdOpenContainingFolder);
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CanBrowseContainingFolder()); },
                   kCmdOpenContainingFolder);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (!CanShowFileProperties()) return;
            FilePropertiesDialog dialog(this, SourcePath());
            dialog.ShowModal();
        },
        kCmdFileProperties);
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CanShowFileProperties()); }, kCmdFileProperties);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RenameImage(); }, kCmdRename);
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CanRenameImage()); }, kCmdRename);
}
