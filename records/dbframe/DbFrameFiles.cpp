// DbFrameFiles.cpp - the row menus of the record list, the report of a record's images, and the commands of
// a file cell: open a copy with the desktop's program, save a copy, delete and replace the stored file.
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "commands/CommandNames.h"
#include "records/ReportTemplates.h"
#include "records/database/DbCellFiles.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbFrame.h"
#include "view/CommandIds.h"

namespace {

// Writes all bytes to a descriptor; false on a write error.
bool WriteAll(int fd, const DbBytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += size_t(written);
    }
    return true;
}

// A copy of the bytes under `name` in a fresh private folder (mode 0700) of the program's temporary
// folder, itself readable and writable by the user only: nothing of it is executable. Empty when it
// could not be made.
std::string WritePrivateCopy(const std::string& name, const DbBytes& bytes) {
    std::string base = GetDbEnvironment().tempFolder;
    if (base.empty()) base = std::filesystem::temp_directory_path().string();
    std::string folder = base + "/dbfile-XXXXXX";
    if (!::mkdtemp(folder.data())) return {};
    const std::string path = folder + "/" + name;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return {};
    const bool written = WriteAll(fd, bytes);
    if (::close(fd) != 0 || !written) {
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

// Writes the bytes to `path` through a temporary name beside it, so that the file at `path` is either the
// old one or the whole new one; the system's error number when that failed, else 0.
int SaveThroughTemporary(const std::string& path, const DbBytes& bytes) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return errno;
    int error = WriteAll(fd, bytes) ? 0 : errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error) {
        // mkstemp makes the file private; the copy gets the usual permissions of a new file.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temporary.c_str(), (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) & ~mask);
        if (::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    }
    if (error) ::unlink(temporary.c_str());
    return error;
}

// The report templates in report command order: every Word template, then every Excel one.
std::vector<std::string> ReportTemplateNames() {
    std::vector<std::string> names;
    FindReportTemplates(names, "*.docx");
    FindReportTemplates(names, "*.xlsx");
    return names;
}

// The Report submenu: one item per template, its name shown literally, the first ones bound to the template
// commands; a greyed "None" without templates.
std::unique_ptr<wxMenu> BuildReportMenu(bool enabled) {
    auto menu = std::make_unique<wxMenu>();
    const std::vector<std::string> names = ReportTemplateNames();
    if (names.empty()) menu->Append(wxID_ANY, DbText("ids_none"))->Enable(false);
    const int commands = kCmdLastReportTemplate - kCmdFirstReportTemplate + 1;
    for (size_t i = 0; i < names.size(); ++i) {
        wxString label = wxString::FromUTF8(names[i]);
        label.Replace("&", "&&");
        menu->Append(int(i) < commands ? kCmdFirstReportTemplate + int(i) : wxID_ANY, label)->Enable(enabled);
    }
    return menu;
}

}  // namespace

std::unique_ptr<wxMenu> CDbFrame::BuildRowMenu(bool fileColumn, bool report) {
    auto menu = std::make_unique<wxMenu>();
    if (fileColumn) {
        menu->Append(kCmdDbFileOpen, DbText("ids_dbmopen"));
        menu->Append(kCmdDbFileSaveAs, DbText("ids_dbmsaveas"));
        menu->AppendSeparator();
        menu->Append(kCmdDbFileDelete, DbText("ids_dbmdelete"));
        menu->Append(kCmdDbFileModify, DbText("ids_dbmmodify"));
        menu->AppendSeparator();
    }
    menu->Append(kCmdDbOpenImage, DbText("ids_dbmopenimage"));
    menu->AppendSeparator();
    menu->Append(kCmdCurrentReport, DbText("ids_dbmreport"));
    menu->AppendSubMenu(BuildReportMenu(report).release(), "Re&port");
    menu->AppendSeparator();
    menu->Append(WxCommandId(kCmdCopy), DbText("ids_dbmcopy"));
    if (!fileColumn) menu->Append(kCmdDelete, DbText("ids_dbmdelete"));
    return menu;
}

std::string CDbFrame::CellKey(long row, int subItem) const {
    const CDb* db = DbConnection();
    const int index = ColumnIndexOfSubItem(subItem);
    if (!db || index < 0 || row < 0 || row >= m_wndList->GetItemCount()) return {};
    return db->Columns()[size_t(index)].id + std::to_string(m_wndList->GetItemData(row));
}

bool CDbFrame::ClickCellIsFileColumn() const {
    const CDb* db = DbConnection();
    const int index = ColumnIndexOfSubItem(m_nClickColumn);
    return db && m_nClickRow >= 0 && m_nClickRow < m_wndList->GetItemCount() && index >= 0 &&
           db->Columns()[size_t(index)].type == DbType::kFile;
}

bool CDbFrame::ClickCellHasFile() const {
    return ClickCellIsFileColumn() && m_cellKeys.count(CellKey(m_nClickRow, m_nClickColumn)) > 0;
}

bool CDbFrame::ClickRowHasImages() const {
    return m_wndList->GetSelectedItemCount() == 1 && m_nClickRow >= 0 &&
           m_nClickRow < m_wndList->GetItemCount() &&
           m_cellKeys.count("CIMAGE" + std::to_string(m_wndList->GetItemData(m_nClickRow))) > 0;
}

void CDbFrame::OnListRightClick(long row, int subItem) {
    const CDb* db = DbConnection();
    const int index = ColumnIndexOfSubItem(subItem);
    if (!db || row < 0 || row >= m_wndList->GetItemCount() || index < 0) return;
    m_nClickRow = row;
    m_nClickColumn = subItem;
    std::unique_ptr<wxMenu> menu =
        BuildRowMenu(db->Columns()[size_t(index)].type == DbType::kFile, ClickRowHasImages());
    PopupMenu(menu.get());
}

void CDbFrame::BindCellCommands() {
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OpenRecordImages(m_nClickRow); }, kCmdDbOpenImage);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OpenCellFile(m_nClickRow, m_nClickColumn); }, kCmdDbFileOpen);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnSaveCellFileAs(); }, kCmdDbFileSaveAs);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnDeleteCellFile(); }, kCmdDbFileDelete);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnReplaceCellFile(); }, kCmdDbFileModify);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(ClickRowHasImages()); }, kCmdDbOpenImage);
    for (const int command : {kCmdDbFileOpen, kCmdDbFileSaveAs, kCmdDbFileDelete})
        Bind(
            wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(ClickCellHasFile()); }, command);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(ClickCellIsFileColumn()); }, kCmdDbFileModify);
    // The report of a record is made of its images: the window takes the commands itself, so that the
    // report handlers of the main window, which report an image window, never act on it.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ReportRecordImages(std::nullopt); }, kCmdCurrentReport);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) {
            const std::vector<std::string> names = ReportTemplateNames();
            const size_t index = size_t(event.GetId() - kCmdFirstReportTemplate);
            // The folder may have changed since the menu was shown.
            if (index < names.size()) ReportRecordImages(names[index]);
        },
        kCmdFirstReportTemplate, kCmdLastReportTemplate);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(ClickRowHasImages()); }, kCmdCurrentReport);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(ClickRowHasImages()); },
        kCmdFirstReportTemplate, kCmdLastReportTemplate);
}

void CDbFrame::OpenCellFile(long row, int subItem) {
    CDb* db = DbConnection();
    const auto& open = GetDbEnvironment().openFile;
    const auto key = m_cellKeys.find(CellKey(row, subItem));
    if (!db || !open || key == m_cellKeys.end()) return;
    DbImageFile file;
    file.cid = key->second;
    {
        wxBusyCursor wait;
        if (auto error = ReadDbImageFile(db->Connection(), file)) {
            ReportDbError(*error, this);
            return;
        }
    }
    // Whatever the stored name says, the copy stays inside its folder.
    const std::string name = DbFileBaseName(m_wndList->GetItemText(row, subItem).utf8_string());
    if (file.bytes.empty() || name.empty()) return;
    if (wxMessageBox(wxString::Format(DbText("ids_dbopenfile"), wxString::FromUTF8(name)),
                     wxTheApp->GetAppDisplayName(), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    const std::string path = WritePrivateCopy(name, file.bytes);
    if (!path.empty()) open(path);
}

void CDbFrame::OnSaveCellFileAs() {
    CDb* db = DbConnection();
    const auto key = m_cellKeys.find(CellKey(m_nClickRow, m_nClickColumn));
    if (!db || !ClickCellIsFileColumn() || key == m_cellKeys.end()) return;
    DbImageFile file;
    file.cid = key->second;
    {
        wxBusyCursor wait;
        if (auto error = ReadDbImageFile(db->Connection(), file)) {
            ReportDbError(*error, this);
            return;
        }
    }
    if (file.bytes.empty()) return;
    const wxString name =
        wxString::FromUTF8(DbFileBaseName(m_wndList->GetItemText(m_nClickRow, m_nClickColumn).utf8_string()));
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxString(), name, wxFileSelectorDefaultWildcardStr,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    if (const int error = SaveThroughTemporary(dialog.GetPath().utf8_string(), file.bytes))
        wxMessageBox(wxString::FromUTF8(std::strerror(error)), wxTheApp->GetAppDisplayName(),
                     wxOK | wxICON_WARNING, this);
}

void CDbFrame::OnDeleteCellFile() {
    CDb* db = DbConnection();
    const auto key = m_cellKeys.find(CellKey(m_nClickRow, m_nClickColumn));
    if (!db || !ClickCellIsFileColumn() || key == m_cellKeys.end()) return;
    const wxString name = m_wndList->GetItemText(m_nClickRow, m_nClickColumn);
    if (wxMessageBox(wxString::Format(DbText("ids_dbdeletefile"), name), wxTheApp->GetAppDisplayName(),
                     wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    const int64_t record = int64_t(m_wndList->GetItemData(m_nClickRow));
    const size_t index = size_t(ColumnIndexOfSubItem(m_nClickColumn));
    {
        wxBusyCursor wait;
        if (auto error = DeleteDbCellFile(*db, index, record, key->second)) {
            ReportDbError(*error, this);
            return;
        }
    }
    m_wndList->SetItem(m_nClickRow, m_nClickColumn, wxString());
    m_cellKeys.erase(key);
}

void CDbFrame::OnReplaceCellFile() {
    CDb* db = DbConnection();
    if (!db || !ClickCellIsFileColumn()) return;
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxString(), wxString(),
                        wxFileSelectorDefaultWildcardStr, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::string path = dialog.GetPath().utf8_string();
    // A file larger than the database takes is refused by its size, before it is read.
    std::error_code unknown;
    const uintmax_t size = std::filesystem::file_size(path, unknown);
    if (auto tooLarge = unknown ? std::nullopt : db->CheckFileSize(size)) {
        ShowDbNotices({*tooLarge}, this);
        return;
    }
    DbImageFile file;
    if (!LoadDbImageFile(path, file)) {
        // An empty file is no file to store; one that cannot be read is said so.
        std::error_code ignored;
        if (std::filesystem::file_size(path, ignored) != 0)
            wxMessageBox(DbText("ids_erropenfile") + "\n" + dialog.GetPath(), wxTheApp->GetAppDisplayName(),
                         wxOK | wxICON_WARNING, this);
        return;
    }
    file.name = DbFileBaseName(path);
    const std::string key = CellKey(m_nClickRow, m_nClickColumn);
    const auto old = m_cellKeys.find(key);
    const std::string oldId = old == m_cellKeys.end() ? std::string() : old->second;
    {
        wxBusyCursor wait;
        if (auto error = ReplaceDbCellFile(*db, size_t(ColumnIndexOfSubItem(m_nClickColumn)),
                                           int64_t(m_wndList->GetItemData(m_nClickRow)), oldId, file)) {
            ReportDbError(*error, this);
            return;
        }
    }
    m_cellKeys[key] = file.cid;
    m_wndList->SetItem(m_nClickRow, m_nClickColumn, wxString::FromUTF8(file.name));
}
