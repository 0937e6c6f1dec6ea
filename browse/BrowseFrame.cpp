// BrowseFrame.cpp - the browser frame: folders pane and thumbnail grid side by side.
#include "browse/BrowseFrame.h"

#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include "browse/SteadyScrollBars.h"
#include "commands/CommandNames.h"
#include "files/FileTexts.h"

// Puts the folder tree and its toolbar beside the thumbnail view and keeps tree, view and history
// in step. A folder picked in the tree arrives at OnFolderChosen, which hands it to the view,
// reports it through changed_ and records it in history_. Back and Forward take a folder out of
// history_ and pass it to SelectFolder, which moves the tree and ends in OnFolderChosen as well.
// The toolbar buttons are enabled again from history_ after each recorded folder.
CBrowseFrame::CBrowseFrame(wxMDIParentFrame* parent, std::shared_ptr<BrowseList> list,
                           CBrowseView::OpenPath open, const std::string& folder, FolderChanged changed)
    : wxMDIChildFrame(parent, wxID_ANY, "Browse"), changed_(std::move(changed)) {
    auto* splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE);
    wxString start = wxString::FromUTF8(folder);
    if (start.empty() || !wxFileName::DirExists(start)) start = wxGetHomeDir();
    auto* pane = new wxPanel(splitter);
    historyBar_ =
        new wxToolBar(pane, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    historyBar_->AddTool(kCmdBrowseBack, wxString::FromUTF8(FileText("ids_back")),
                         wxArtProvider::GetBitmapBundle(wxART_GO_BACK, wxART_TOOLBAR),
                         wxString::FromUTF8(FileText("ids_back")));
    // The language file's "ids_forward" is the Redo command's text, so the forward button says its own.
    historyBar_->AddTool(kCmdBrowseForward, "Forward",
                         wxArtProvider::GetBitmapBundle(wxART_GO_FORWARD, wxART_TOOLBAR), "Forward");
    historyBar_->Realize();
    folders_ = new wxGenericDirCtrl(pane, wxID_ANY, start, wxDefaultPosition, wxDefaultSize,
                                    wxDIRCTRL_DIR_ONLY | wxDIRCTRL_3D_INTERNAL);
    UseSteadyScrollBars(folders_->GetTreeCtrl());
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(historyBar_, 0, wxEXPAND);
    column->Add(folders_, 1, wxEXPAND | wxALL, 1);
    pane->SetSizer(column);
    view_ = new CBrowseView(splitter, std::move(list), std::move(open));
    splitter->SplitVertically(pane, view_, 220);
    historyBar_->Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { SelectFolder(history_.GoBack()); }, kCmdBrowseBack);
    historyBar_->Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { SelectFolder(history_.GoForward()); }, kCmdBrowseForward);
    UpdateHistoryButtons();
    splitter->SetMinimumPaneSize(80);
    folders_->Bind(wxEVT_DIRCTRL_SELECTIONCHANGED, [this](wxTreeEvent&) { OnFolderChosen(); });
    // Runs from the event loop after the constructor has returned, so the start folder is loaded
    // and reported to changed_ only when the frame is complete.
    CallAfter([this] { OnFolderChosen(); });
}

bool CBrowseFrame::TryBefore(wxEvent& event) {
    // ProcessEventLocally tries the view's own handlers without passing the event on to parents;
    // ProcessEvent would send an unhandled command back up to this frame. view_ is still null
    // while the constructor builds the pane.
    if (view_ && event.IsCommandEvent() && view_->GetEventHandler()->ProcessEventLocally(event)) return true;
    return wxMDIChildFrame::TryBefore(event);
}

void CBrowseFrame::SelectFolder(const std::string& folder) {
    if (folder.empty()) return;
    // If SetPath raises the selection event itself, OnFolderChosen runs twice for the one folder;
    // Visited drops the repeat.
    folders_->SetPath(wxString::FromUTF8(folder));
    OnFolderChosen();
}

void CBrowseFrame::OnFolderChosen() {
    const std::string folder = folders_->GetPath().utf8_string();
    if (!folder.empty() && wxFileName::DirExists(wxString::FromUTF8(folder))) {
        // The working directory belongs to the whole process, so relative paths used anywhere in
        // the program now start from this folder.
        wxSetWorkingDirectory(wxString::FromUTF8(folder));
        view_->SetFolder(folder);
        if (changed_) changed_(folder);
        history_.Visited(folder);
        UpdateHistoryButtons();
    } else {
        // An empty path clears the grid; the history and the working directory keep their last
        // folder.
        view_->SetFolder({});
    }
}

void CBrowseFrame::UpdateHistoryButtons() {
    historyBar_->EnableTool(kCmdBrowseBack, history_.CanGoBack());
    historyBar_->EnableTool(kCmdBrowseForward, history_.CanGoForward());
}
