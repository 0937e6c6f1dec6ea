// ToolbarCustomize.cpp - the toolbar's context menu, dragging commands onto it and its reset.
#include "app/ToolbarCustomize.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <cstring>

#include "app/CommandIcons.h"
#include "app/LookTexts.h"
#include "view/CommandIds.h"

namespace {

// Lets the user put menu commands on the main toolbar as extra image buttons and take them off
// again. The dialog lists the commands of a chosen menu and starts a text drag that carries a
// prefixed command number; the toolbar's drop target parses that text and hands the number to
// DropCommand, which adds the button and records it in added_. A reset removes as many buttons
// from the end of the toolbar as added_ holds. Menu identifiers and program command numbers can
// differ, so numbers are converted whenever they pass between a menu or toolbar and the rest of
// the code.
const char* const kDraggedCommandPrefix = "vireon-command:";

// The program's command number of a menu item's identifier.
int CommandOfMenuId(int id) {
    // Identifiers in the moved block go back to the standard block at the same offset:
    // kStandardCommandMoved + 3 becomes kStandardCommandFirst + 3. Both ends of the block are
    // included, and an identifier outside it is returned as it is.
    return id >= kStandardCommandMoved &&
                   id <= kStandardCommandMoved + (kStandardCommandLast - kStandardCommandFirst)
               ? id - kStandardCommandMoved + kStandardCommandFirst
               : id;
}

// The label of a menu command without its accelerator, or empty.
wxString MenuCommandLabel(wxFrame& frame, int command) {
    wxMenuBar* bar = frame.GetMenuBar();
    // FindItem searches the submenus too. A frame without a menu bar and a command that is in no
    // menu both end in an empty label, which DropCommand takes as a refusal.
    wxMenuItem* item = bar ? bar->FindItem(WxCommandId(command)) : nullptr;
    return item ? item->GetItemLabel().BeforeFirst('\t') : wxString();
}

// Dropping a command from the customisation dialog on the toolbar.
class ToolbarCommandDropTarget : public wxTextDropTarget {
  public:
    explicit ToolbarCommandDropTarget(MainToolbarCustomizer& owner) : owner_(owner) {}
    bool OnDropText(wxCoord, wxCoord, const wxString& text) override {
        long command = 0;
        // The prefix tells a command from other text dragged here. ToLong fails unless the whole
        // rest is a number, so "vireon-command:120" gives 120 while "vireon-command:120x" is
        // refused.
        if (!text.StartsWith(kDraggedCommandPrefix) ||
            !text.Mid(strlen(kDraggedCommandPrefix)).ToLong(&command))
            return false;
        return owner_.DropCommand(int(command));
    }

  private:
    MainToolbarCustomizer& owner_;
};

}  // namespace

std::string DroppedButtonText(const std::string& text) {
    std::string result = text;
    // The search restarts from the beginning after each removal and ends because the text gets
    // three characters shorter every time: "Open...." becomes "Open.".
    for (size_t at; (at = result.find("...")) != std::string::npos;)
        result.erase(at, 3);
    // The alphabet decides which marker goes, not the position: of "(B)" and "(A)" in one text,
    // "(A)" is removed and "(B)" stays. One marker at most is taken out, and a blank before it
    // remains: "Open (O)..." becomes "Open (O)" and then "Open ".
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string marker = std::string("(") + letter + ")";
        // Searching from index 1 keeps a marker that begins the text, so a label made of nothing
        // but "(A)" is not emptied.
        const size_t at = result.find(marker, 1);
        if (at == std::string::npos) continue;
        result.erase(at, marker.size());
        break;
    }
    return result;
}

// The frame must already have its toolbar. The drop target and the handlers keep pointers to this
// object, which therefore has to live as long as the frame and the toolbar can send events.
MainToolbarCustomizer::MainToolbarCustomizer(wxFrame& frame, std::string resourceFolder)
    : frame_(frame), resourceFolder_(std::move(resourceFolder)) {
    wxToolBar* bar = frame_.GetToolBar();
    // The toolbar takes ownership of the drop target and deletes it.
    bar->SetDropTarget(new ToolbarCommandDropTarget(*this));
    bar->Bind(wxEVT_CONTEXT_MENU, &MainToolbarCustomizer::OnToolbarContextMenu, this);
    frame_.Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ShowCustomizeDialog(); }, kCustomizeCommand);
    frame_.Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ResetWithQuestion(); }, kResetCommand);
    // The two commands stay enabled whatever the state of the program.
    for (int command : {kCustomizeCommand, kResetCommand})
        frame_.Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, command);
}

// The menu pops up on the frame, so a choice reaches the handlers that the constructor bound
// there. PopupMenu returns only after the menu is closed, which is why the menu can live on the
// stack.
void MainToolbarCustomizer::OnToolbarContextMenu(wxContextMenuEvent&) {
    wxMenu menu;
    menu.Append(kCustomizeCommand, LookText("ids_customize") + "...");
    menu.Append(kResetCommand, LookText("ids_toolbarreset"));
    frame_.PopupMenu(&menu);
}

bool MainToolbarCustomizer::DropCommand(int command) {
    const wxString label = MenuCommandLabel(frame_, command);
    // The label check comes before any change, so a refused command leaves the toolbar and added_
    // untouched.
    if (label.empty()) return false;
    wxToolBar* bar = frame_.GetToolBar();
    const wxSize size = bar->GetToolBitmapSize();
    wxBitmapBundle image = CommandIconBundle(command, resourceFolder_, size);
    // A command without an icon of its own still gets a visible button, with the stock
    // "image-missing" picture in the same size.
    if (!image.IsOk()) image = wxArtProvider::GetBitmapBundle("image-missing", wxART_TOOLBAR, size);
    const wxString tip = wxString::FromUTF8(DroppedButtonText(label.utf8_string()));
    bar->AddTool(WxCommandId(command), tip, image, tip);
    // New tools have to be realized before the toolbar shows them.
    bar->Realize();
    // One entry per button, even when the same command is dropped twice: the reset relies on this
    // count.
    added_.push_back(command);
    return true;
}

void MainToolbarCustomizer::ResetWithQuestion() {
    if (wxMessageBox(LookText("ids_resetask"), wxTheApp->GetAppDisplayName(),
                     wxOK | wxCANCEL | wxICON_WARNING, &frame_) != wxOK)
        return;
    wxToolBar* bar = frame_.GetToolBar();
    // The dropped buttons are the last ones; the default buttons stay as the resource made them.
    for (auto it = added_.rbegin(); it != added_.rend(); ++it)
        bar->DeleteToolByPos(bar->GetToolsCount() - 1);
    // Clearing the list keeps a second reset from deleting default buttons.
    added_.clear();
    bar->Realize();
}

void MainToolbarCustomizer::ShowCustomizeDialog() {
    auto* dialog = new CToolbarCustomizeDlg(&frame_);
    // The default close handling of a dialog hides it; a modeless one has to destroy itself, or it
    // would stay in memory until its parent goes.
    dialog->Bind(wxEVT_CLOSE_WINDOW, [dialog](wxCloseEvent&) { dialog->Destroy(); });
    dialog->Show();
}

CToolbarCustomizeDlg::CToolbarCustomizeDlg(wxFrame* frame)
    : wxDialog(frame, wxID_ANY, LookText("ids_customize"), wxDefaultPosition, wxSize(560, 420),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      frame_(frame) {
    auto* tabs = new wxNotebook(this, wxID_ANY);
    auto* commandsPage = new wxPanel(tabs);
    // The lists are created unsorted, because a row number serves as an index: a category row is
    // the menu's position in the menu bar, and a command row is the index into rowCommands_.
    categories_ = new wxListBox(commandsPage, wxID_ANY);
    commands_ = new wxListBox(commandsPage, wxID_ANY);
    wxMenuBar* bar = frame_->GetMenuBar();
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
        categories_->Append(wxMenuItem::GetLabelText(bar->GetMenuLabel(i)));
    auto* grid = new wxFlexGridSizer(2, 2, 4, 8);
    grid->Add(new wxStaticText(commandsPage, wxID_ANY, LookText("ids_tccat")));
    grid->Add(new wxStaticText(commandsPage, wxID_ANY, LookText("ids_tccmd")));
    grid->Add(categories_, 1, wxEXPAND);
    grid->Add(commands_, 1, wxEXPAND);
    grid->AddGrowableCol(0, 1);
    grid->AddGrowableCol(1, 2);
    grid->AddGrowableRow(1);
    auto* commandsColumn = new wxBoxSizer(wxVERTICAL);
    commandsColumn->Add(grid, 1, wxEXPAND | wxALL, 8);
    commandsColumn->Add(new wxStaticText(commandsPage, wxID_ANY, LookText("ids_tctip")), 0, wxALL, 8);
    commandsPage->SetSizer(commandsColumn);
    tabs->AddPage(commandsPage, LookText("ids_tctitle"));

    auto* keyboardPage = new wxPanel(tabs);
    keyCommands_ = new wxListBox(keyboardPage, wxID_ANY);
    keys_ = new wxListBox(keyboardPage, wxID_ANY);
    auto* keyGrid = new wxFlexGridSizer(2, 2, 4, 8);
    keyGrid->Add(new wxStaticText(keyboardPage, wxID_ANY, LookText("ids_kcmd")));
    keyGrid->Add(new wxStaticText(keyboardPage, wxID_ANY, LookText("ids_kcur")));
    keyGrid->Add(keyCommands_, 1, wxEXPAND);
    keyGrid->Add(keys_, 1, wxEXPAND);
    keyGrid->AddGrowableCol(0, 2);
    keyGrid->AddGrowableCol(1, 1);
    keyGrid->AddGrowableRow(1);
    auto* keyColumn = new wxBoxSizer(wxVERTICAL);
    keyColumn->Add(keyGrid, 1, wxEXPAND | wxALL, 8);
    keyboardPage->SetSizer(keyColumn);
    tabs->AddPage(keyboardPage, LookText("ids_tckey"));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(tabs, 1, wxEXPAND | wxALL, 6);
    auto* close = new wxButton(this, wxID_CANCEL, LookText("ids_close"));
    column->Add(close, 0, wxALIGN_RIGHT | wxALL, 6);
    SetSizer(column);
    // Handling the button here leads to the close event, where ShowCustomizeDialog's handler
    // destroys the dialog, instead of to the default handling of wxID_CANCEL, which would hide it.
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    SetEscapeId(wxID_NONE);

    categories_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { FillCommands(e.GetSelection()); });
    commands_->Bind(wxEVT_LEFT_DOWN, &CToolbarCustomizeDlg::OnDragCommand, this);
    // The keyboard list is filled row by row together with the command list, so CommandAt serves
    // both. The shortcut is the part of the menu label after the tab; a command without one leaves
    // the key list empty.
    keyCommands_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) {
        keys_->Clear();
        wxMenuItem* item = frame_->GetMenuBar()->FindItem(WxCommandId(CommandAt(e.GetSelection())));
        const wxString key = item ? item->GetItemLabel().AfterFirst('\t') : wxString();
        if (!key.empty()) keys_->Append(key);
    });
    if (!categories_->IsEmpty()) {
        // Selecting a row from code sends no event, so the first category's commands are filled in
        // explicitly.
        categories_->SetSelection(0);
        FillCommands(0);
    }
    CentreOnParent();
}

// Shows the commands of one top-level menu on both pages. The two lists and rowCommands_ are
// cleared and extended together, so that row n means the same command in all three; a category out
// of range, such as -1 for no selection, leaves them empty.
void CToolbarCustomizeDlg::FillCommands(int category) {
    commands_->Clear();
    keyCommands_->Clear();
    rowCommands_.clear();
    wxMenuBar* bar = frame_->GetMenuBar();
    if (!bar || category < 0 || size_t(category) >= bar->GetMenuCount()) return;
    // Submenus wait on a stack instead of being listed in place. A menu with A, submenu S, B and
    // submenu T yields A, B, then T's commands and last those of S.
    std::vector<wxMenu*> pending = {bar->GetMenu(size_t(category))};
    while (!pending.empty()) {
        wxMenu* menu = pending.back();
        pending.pop_back();
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->GetSubMenu()) {
                pending.push_back(item->GetSubMenu());
                continue;
            }
            if (item->IsSeparator()) continue;
            const wxString label = item->GetItemLabelText();
            commands_->Append(label);
            keyCommands_->Append(label);
            // The program's number is stored, not the menu's identifier, because the drag text and
            // DropCommand work with program numbers.
            rowCommands_.push_back(CommandOfMenuId(item->GetId()));
        }
    }
}

void CToolbarCustomizeDlg::OnDragCommand(wxMouseEvent& event) {
    const int row = commands_->HitTest(event.GetPosition());
    // A click beside the rows is left to the list's normal handling.
    if (row == wxNOT_FOUND) return event.Skip();
    // The click is not passed on once a drag starts, so the row is selected here.
    commands_->SetSelection(row);
    wxTextDataObject data(wxString(kDraggedCommandPrefix) + wxString::Format("%d", CommandAt(row)));
    wxDropSource source(data, commands_);
    // The call returns when the drag has ended, so the data and the source can be local objects.
    source.DoDragDrop(wxDrag_CopyOnly);
}
