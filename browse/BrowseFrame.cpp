// BrowseFrame.cpp - the browser frame: folders pane and thumbnail grid side by side.
#include "browse/BrowseFrame.h"

#include <wx/filename.h>
#include <wx/splitter.h>

CBrowseFrame::CBrowseFrame(wxMDIParentFrame* parent, std::shared_ptr<BrowseList> list,
                           CBrowseView::OpenPath open, const std::string& folder, FolderChanged changed)
    : wxMDIChildFrame(parent, wxID_ANY, "Browse"), changed_(std::move(changed)) {
    auto* splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE);
    wxString start = wxString::FromUTF8(folder);
    if (start.empty() || !wxFileName::DirExists(start)) start = wxGetHomeDir();
    folders_ = new wxGenericDirCtrl(splitter, wxID_ANY, start, wxDefaultPosition, wxDefaultSize,
                                    wxDIRCTRL_DIR_ONLY | wxDIRCTRL_3D_INTERNAL);
    view_ = new CBrowseView(splitter, std::move(list), std::move(open));
    splitter->SplitVertically(folders_, view_, 220);
    splitter->SetMinimumPaneSize(80);
    folders_->Bind(wxEVT_DIRCTRL_SELECTIONCHANGED, [this](wxTreeEvent&) { OnFolderChosen(); });
    CallAfter([this] { OnFolderChosen(); });
}

void CBrowseFrame::SelectFolder(const std::string& folder) {
    folders_->SetPath(wxString::FromUTF8(folder));
    OnFolderChosen();
}

void CBrowseFrame::OnFolderChosen() {
    const std::string folder = folders_->GetPath().utf8_string();
    if (!folder.empty() && wxFileName::DirExists(wxString::FromUTF8(folder))) {
        wxSetWorkingDirectory(wxString::FromUTF8(folder));
        view_->SetFolder(folder);
        if (changed_) changed_(folder);
    } else {
        view_->SetFolder({});
    }
}
