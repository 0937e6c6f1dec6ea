// BrowseFrame.h - the child frame of the folder browser: the folders pane beside the thumbnail grid.
#pragma once

#include <wx/dirctrl.h>
#include <wx/mdi.h>
#include <wx/toolbar.h>

#include <functional>
#include <memory>
#include <string>

#include "browse/BrowseHistory.h"
#include "browse/BrowseView.h"

class CBrowseFrame : public wxMDIChildFrame {
  public:
    using FolderChanged = std::function<void(const std::string& folder)>;

    // Opens on `folder` (the user's home when it does not exist); every folder chosen afterwards is
    // reported to `changed`.
    CBrowseFrame(wxMDIParentFrame* parent, std::shared_ptr<BrowseList> list, CBrowseView::OpenPath open,
                 const std::string& folder, FolderChanged changed);

    CBrowseView* view() const { return view_; }
    wxGenericDirCtrl* folders() const { return folders_; }
    // Shows a folder in the pane and in the grid.
    void SelectFolder(const std::string& folder);
    // The pane's toolbar of the back and forward buttons through the folders shown.
    wxToolBar* historyBar() const { return historyBar_; }

  protected:
    // Commands reach the view first, so that its keys and the main menu act on the browser's files.
    bool TryBefore(wxEvent& event) override;

  private:
    void OnFolderChosen();
    void UpdateHistoryButtons();

    wxToolBar* historyBar_ = nullptr;
    BrowseFolderHistory history_;
    wxGenericDirCtrl* folders_ = nullptr;
    CBrowseView* view_ = nullptr;
    FolderChanged changed_;
};
