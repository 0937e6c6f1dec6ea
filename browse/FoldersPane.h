// FoldersPane.h - the docking folders pane of the main window: a folder tree with back, forward and
// browse buttons; the folder chosen in it is the one the browser shows.
#pragma once

#include <wx/dirctrl.h>
#include <wx/panel.h>
#include <wx/toolbar.h>

#include <functional>
#include <string>

#include "browse/BrowseHistory.h"

class CFoldersPane : public wxPanel {
  public:
    static constexpr int kPaneId = 421;

    using FolderAction = std::function<void(const std::string& folder)>;

    // Starts on `folder` (the user's home when it does not exist). `chosen` hears of every folder
    // selected in the tree, `browse` of the folder to open the browser on (a double click or the
    // browse button).
    CFoldersPane(wxWindow* parent, const std::string& folder, FolderAction chosen, FolderAction browse);

    // The selected folder, empty when the selection is no folder.
    std::string SelectedFolder() const;
    // Whether a double click in the tree opens the browser (it does unless switched off).
    void SetOpenOnDoubleClick(bool open) { openOnDoubleClick_ = open; }
    void SelectFolder(const std::string& folder);
    // The folder tree, none before the pane first showed.
    wxGenericDirCtrl* tree() const { return tree_; }
    wxToolBar* toolBar() const { return bar_; }

  private:
    void BuildTree();
    void OnSelected();
    void UpdateButtons();

    wxToolBar* bar_ = nullptr;
    wxGenericDirCtrl* tree_ = nullptr;
    // The folder the tree opens on, and the selected one until it is built.
    wxString start_;
    BrowseFolderHistory history_;
    FolderAction chosen_;
    FolderAction browse_;
    bool openOnDoubleClick_ = true;
};
