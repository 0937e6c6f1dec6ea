// ToolbarCustomize.h - the main toolbar's context menu, its customisation dialog and its reset.
#pragma once

#include <wx/dialog.h>

#include <set>
#include <string>
#include <vector>

class wxListBox;
class wxToolBar;
class wxFrame;

// The tooltip of a command dropped on the toolbar as an image-only button: every "..." removed,
// then the first "(X)" marker (X from A to Z, after the first character) removed.
std::string DroppedButtonText(const std::string& text);

// The toolbar's customisation: buttons dropped from the customisation dialog's command list are
// added image-only; a reset, after the user agrees, takes them off again.
class MainToolbarCustomizer {
  public:
    static constexpr int kCustomizeCommand = 31174;
    static constexpr int kResetCommand = 30203;

    MainToolbarCustomizer(wxFrame& frame, std::string resourceFolder);

    // Adds the command's button at the end of the toolbar; false for an unknown command.
    bool DropCommand(int command);
    // Asks "ids_resetask"; on OK the toolbar gets its default buttons back.
    void ResetWithQuestion();
    // Opens the customisation dialog (modeless; it deletes itself when closed).
    void ShowCustomizeDialog();
    const std::vector<int>& AddedCommands() const { return added_; }

  private:
    void OnToolbarContextMenu(wxContextMenuEvent& event);

    wxFrame& frame_;
    std::string resourceFolder_;
    std::vector<int> added_;
};

// "Customize": the Commands page (menu categories and their commands, to be dragged onto the
// toolbar) and the Keyboard page (the commands' shortcuts).
class CToolbarCustomizeDlg : public wxDialog {
  public:
    CToolbarCustomizeDlg(wxFrame* frame);

    wxListBox* CommandList() const { return commands_; }
    // The command of a row of the command list.
    int CommandAt(int row) const { return rowCommands_.at(size_t(row)); }

  private:
    void FillCommands(int category);
    void OnDragCommand(wxMouseEvent& event);

    wxFrame* frame_;
    wxListBox* categories_ = nullptr;
    wxListBox* commands_ = nullptr;
    wxListBox* keyCommands_ = nullptr;
    wxListBox* keys_ = nullptr;
    std::vector<int> rowCommands_;
};
