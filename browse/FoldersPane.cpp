// FoldersPane.cpp - the docking folders pane of the main window: a folder tree with back, forward and
// browse buttons; the folder chosen in it is the one the browser shows.
#include "browse/FoldersPane.h"
#include "commands/CommandNames.h"

#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include "browse/SteadyScrollBars.h"
#include "files/FileTexts.h"

CFoldersPane::CFoldersPane(wxWindow* parent, const std::string& folder, FolderAction chosen,
                           FolderAction browse)
    : wxPanel(parent, wxID_ANY), chosen_(std::move(chosen)), browse_(std::move(browse)) {
    start_ = wxString::FromUTF8(folder);
    if (start_.empty() || !wxFileName::DirExists(start_)) start_ = wxGetHomeDir();
    bar_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    const wxString back = wxString::FromUTF8(FileText("ids_back"));
    const wxString browseText = wxString::FromUTF8(FileText("ids_browse"));
    bar_->AddTool(kCmdBrowseBack, back, wxArtProvider::GetBitmapBundle(wxART_GO_BACK, wxART_TOOLBAR), back);
    // The language file's "ids_forward" is the Redo command's text, so the forward button says its own.
    bar_->AddTool(kCmdBrowseForward, "Forward",
                  wxArtProvider::GetBitmapBundle(wxART_GO_FORWARD, wxART_TOOLBAR), "Forward");
    bar_->AddSeparator();
    bar_->AddTool(kCmdFoldersBrowse, browseText,
                  wxArtProvider::GetBitmapBundle(wxART_FOLDER_OPEN, wxART_TOOLBAR), browseText);
    bar_->Realize();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(bar_, 0, wxEXPAND);
    SetSizer(column);
    // The buttons act here, not through the main window's commands.
    bar_->Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { SelectFolder(history_.GoBack()); }, kCmdBrowseBack);
    bar_->Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { SelectFolder(history_.GoForward()); }, kCmdBrowseForward);
    bar_->Bind(
        wxEVT_TOOL,
        [this](wxCommandEvent&) {
            if (browse_) browse_(SelectedFolder());
        },
        kCmdFoldersBrowse);
    // The tree is built when the pane first shows: it reads the folders and the system's file types,
    // which a main window starting with the pane hidden does not need.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown()) BuildTree();
        event.Skip();
    });
    // A pane shown from the start may never be shown again; it gets its tree once it is on the screen.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        if (!tree_ && IsShownOnScreen()) BuildTree();
        event.Skip();
    });
    history_.Visited(SelectedFolder());
    UpdateButtons();
}

void CFoldersPane::BuildTree() {
    if (tree_) return;
    tree_ = new wxGenericDirCtrl(this, wxID_ANY, start_, wxDefaultPosition, wxDefaultSize,
                                 wxDIRCTRL_DIR_ONLY | wxDIRCTRL_3D_INTERNAL);
    UseSteadyScrollBars(tree_->GetTreeCtrl());
    GetSizer()->Add(tree_, 1, wxEXPAND | wxALL, 1);
    Layout();
    tree_->Bind(wxEVT_DIRCTRL_SELECTIONCHANGED, [this](wxTreeEvent&) { OnSelected(); });
    tree_->GetTreeCtrl()->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& event) {
        const std::string folder = SelectedFolder();
        if (folder.empty() || !browse_ || !openOnDoubleClick_) return event.Skip();
        browse_(folder);
    });
}

std::string CFoldersPane::SelectedFolder() const {
    const wxString path = tree_ ? tree_->GetPath() : start_;
    return !path.empty() && wxFileName::DirExists(path) ? path.utf8_string() : std::string();
}

void CFoldersPane::SelectFolder(const std::string& folder) {
    if (folder.empty()) return;
    const wxString path = wxString::FromUTF8(folder);
    if (tree_)
        tree_->SetPath(path);
    else if (wxFileName::DirExists(path))
        start_ = path;
    OnSelected();
}

void CFoldersPane::OnSelected() {
    const std::string folder = SelectedFolder();
    if (folder.empty()) return;
    history_.Visited(folder);
    UpdateButtons();
    if (chosen_) chosen_(folder);
}

void CFoldersPane::UpdateButtons() {
    bar_->EnableTool(kCmdBrowseBack, history_.CanGoBack());
    bar_->EnableTool(kCmdBrowseForward, history_.CanGoForward());
}
