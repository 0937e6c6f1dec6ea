// ToolbarCustomize.h - the main toolbar's context menu, its customisation dialog and its reset.
#pragma once

#include <wx/dialog.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

class KeyboardShortcuts;
class Profile;
class wxButton;
class wxChoice;
class wxListBox;
class wxMenu;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;
class wxToolBarToolBase;
class wxFrame;

// The tooltip of a command dropped on the toolbar as an image-only button: every "..." removed,
// then the first "(X)" marker (X from A to Z, after the first character) removed.
std::string DroppedButtonText(const std::string& text);

// The toolbar's customisation: buttons dropped from the customisation dialog's command list are
// added image-only, default buttons can be taken off and put back; a reset, after the user agrees,
// restores the default buttons.
class MainToolbarCustomizer {
  public:
    // Items of the "Add or Remove Buttons" menu: this plus the button's place among the defaults.
    static constexpr int kFirstButtonItem = 0x5F00;
    // The context menu's "Add or Remove Buttons" submenu item.
    static constexpr int kButtonsSubmenu = kFirstButtonItem - 1;

    // The buttons dropped on or taken off the toolbar are kept in the profile and restored here.
    MainToolbarCustomizer(wxFrame& frame, std::string resourceFolder, KeyboardShortcuts& shortcuts,
                          Profile& profile);
    ~MainToolbarCustomizer();

    // Adds the command's button at the end of the toolbar; false for an unknown command.
    bool DropCommand(int command);
    // Asks "ids_resetask"; on OK the toolbar gets its default buttons back.
    void ResetWithQuestion();
    // Opens the customisation dialog (modeless; it deletes itself when closed).
    void ShowCustomizeDialog();
    const std::vector<int>& AddedCommands() const { return added_; }
    // The toolbar's context menu: customise, "Add or Remove Buttons" and reset.
    std::unique_ptr<wxMenu> BuildContextMenu();
    // Takes a default button off the toolbar or puts it back in its place.
    void ToggleDefaultButton(size_t place);
    bool DefaultButtonShown(size_t place) const;

    // Shows the toolbar's context menu at the mouse (a right click on the toolbar).
    void ShowContextMenu();

  private:
    void OnToolbarContextMenu(wxContextMenuEvent& event);
    // The text a button is listed with: its own label, else its command's menu text.
    wxString ButtonText(const wxToolBarToolBase* tool) const;
    void SaveLayout();
    void RestoreLayout();

    wxFrame& frame_;
    std::string resourceFolder_;
    KeyboardShortcuts& shortcuts_;
    Profile& profile_;
    bool restoring_ = false;
    std::vector<int> added_;
    // The toolbar's buttons as it was built, in order; removed ones are kept here, not deleted.
    std::vector<wxToolBarToolBase*> defaults_;
    std::vector<bool> removed_;
};

// "Customize": the Commands page (menu categories and their commands, to be dragged onto the
// toolbar) and the Keyboard page (the commands' shortcuts).
class CToolbarCustomizeDlg : public wxDialog {
  public:
    CToolbarCustomizeDlg(wxFrame* frame, KeyboardShortcuts& shortcuts);

    wxListBox* CommandList() const { return commands_; }
    // The command of a row of the command list.
    int CommandAt(int row) const { return rowCommands_.at(size_t(row)); }

    // The keyboard page.
    wxChoice* KeyCategories() const { return keyCategories_; }
    wxListBox* KeyCommandList() const { return keyCommands_; }
    int KeyCommandAt(int row) const { return keyRowCommands_.at(size_t(row)); }
    wxListBox* CurrentKeys() const { return keys_; }
    wxTextCtrl* NewKeyEdit() const { return newKey_; }
    wxStaticText* AssignedTo() const { return assignedTo_; }
    wxButton* AssignButton() const { return assign_; }
    wxButton* RemoveButton() const { return remove_; }
    wxButton* ResetAllButton() const { return resetAll_; }

  private:
    // The commands of a menu category; the last category holds every command, sorted.
    std::vector<std::pair<wxString, int>> CategoryCommands(int category) const;
    void FillCommands(int category);
    void FillKeyCommands(int category);
    void ShowCurrentKeys();
    void OnNewKey(wxKeyEvent& event);
    void UpdateKeyButtons();
    void OnDragCommand(wxMouseEvent& event);

    wxFrame* frame_;
    KeyboardShortcuts& shortcuts_;
    wxListBox* categories_ = nullptr;
    wxListBox* commands_ = nullptr;
    std::vector<int> rowCommands_;
    wxChoice* keyCategories_ = nullptr;
    wxListBox* keyCommands_ = nullptr;
    std::vector<int> keyRowCommands_;
    wxListBox* keys_ = nullptr;
    wxTextCtrl* newKey_ = nullptr;
    wxStaticText* assignedTo_ = nullptr;
    wxButton* assign_ = nullptr;
    wxButton* remove_ = nullptr;
    wxButton* resetAll_ = nullptr;
};
