// ToolbarCustomize.cpp - the toolbar's context menu, dragging commands onto it and its reset.
#include "app/chrome/ToolbarCustomize.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "app/Profile.h"
#include "app/chrome/CommandIcons.h"
#include "app/chrome/KeyboardShortcuts.h"
#include "app/chrome/LookTexts.h"
#include "commands/CommandNames.h"
#include "controls/TabFreeNotebook.h"
#include "controls/UpdateUiTable.h"
#include "view/CommandIds.h"

namespace {

// Lets the user rearrange the main toolbar and keeps the result in the profile. A drag from the
// dialog's command list carries a prefixed command number as text; the drop target decodes it and
// DropCommand appends a button after the default ones. Default buttons are switched on and off
// from the context menu by their place in the toolbar as first built, and ToggleDefaultButton
// works out the live position from that. Every change ends in SaveLayout, while RestoreLayout
// replays the saved text through the same two methods at construction. The toolbar and the menu
// bar must therefore be complete before the customizer is made. The dialog also edits shortcuts,
// through the shared KeyboardShortcuts object.
const char* const kDraggedCommandPrefix = "vireon-command:";

// The label of a menu command without its accelerator, or empty.
wxString MenuCommandLabel(wxFrame& frame, int command) {
    // Without a menu bar, or when no menu item has the command, the result is empty, which
    // DropCommand takes as "unknown command". A label such as "Open\tCtrl+O" gives "Open"; one
    // without a tab comes back whole. Mnemonic marks stay in, so callers that show the text strip
    // them.
    wxMenuBar* bar = frame.GetMenuBar();
    wxMenuItem* item = bar ? bar->FindItem(WxCommandId(command)) : nullptr;
    return item ? item->GetItemLabel().BeforeFirst('\t') : wxString();
}

// Dropping a command from the customisation dialog on the toolbar.
class ToolbarCommandDropTarget : public wxTextDropTarget {
  public:
    explicit ToolbarCommandDropTarget(MainToolbarCustomizer& owner) : owner_(owner) {}
    bool OnDropText(wxCoord, wxCoord, const wxString& text) override {
        // Text dragged from elsewhere is refused unless it has the prefix and the whole remainder
        // is a number: the prefix followed by 700 is accepted, followed by 700x it is not.
        // DropCommand still decides whether the number is a known command.
        long command = 0;
        if (!text.StartsWith(kDraggedCommandPrefix) ||
            !text.Mid(strlen(kDraggedCommandPrefix)).ToLong(&command))
            return false;
        return owner_.DropCommand(int(command));
    }

  private:
    MainToolbarCustomizer& owner_;
};

const char* const kToolbarSection = "Toolbar";
const char* const kToolbarValue = "Layout";

// Splits at commas. Without a further comma the end of the text is used, so the last part is kept
// and start moves past the end, which stops the loop. "3,,5" gives "3", "" and "5", and "3," gives
// just "3"; empty parts are left for ParseToolbarNumber to reject.
std::vector<std::string> SplitToolbarNumbers(const std::string& text) {
    std::vector<std::string> parts;
    for (size_t start = 0; start < text.size();) {
        const size_t comma = std::min(text.find(',', start), text.size());
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

// Accepts a whole, non-negative decimal int. from_chars skips no blanks and reports empty or
// overflowing input as an error, and the end check refuses trailing characters, so "12" gives 12
// while "", " 12", "12x" and "-1" give nothing.
std::optional<int> ParseToolbarNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

// "Open(O)..." becomes "Open": the dots go first, then the marker. Letters are tried in
// alphabetical order, so in "Go(B)(A)" it is "(A)" that goes, although "(B)" stands before it. The
// search starts at index 1, which keeps a text that is nothing but "(A)" from becoming empty.
std::string DroppedButtonText(const std::string& text) {
    std::string result = text;
    for (size_t at; (at = result.find("...")) != std::string::npos;)
        result.erase(at, 3);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string marker = std::string("(") + letter + ")";
        const size_t at = result.find(marker, 1);
        if (at == std::string::npos) continue;
        result.erase(at, marker.size());
        break;
    }
    return result;
}

namespace {

// The customizer arrives as the user data given to g_signal_connect. TRUE tells GTK that the
// request is handled.
gboolean AskForToolbarMenu(GtkToolbar*, gint, gint, gint, gpointer customizer) {
    static_cast<MainToolbarCustomizer*>(customizer)->ShowContextMenu();
    return TRUE;
}

}  // namespace

MainToolbarCustomizer::MainToolbarCustomizer(wxFrame& frame, std::string resourceFolder,
                                             KeyboardShortcuts& shortcuts, Profile& profile)
    : frame_(frame), resourceFolder_(std::move(resourceFolder)), shortcuts_(shortcuts), profile_(profile) {
    // The tools present now become the defaults, and their indexes are the places used in menu ids
    // and in the saved layout. Tools added to the bar before this point count as defaults; the
    // order must stay the same between runs for a saved place to mean the same button.
    wxToolBar* bar = frame_.GetToolBar();
    for (size_t i = 0; i < bar->GetToolsCount(); ++i)
        defaults_.push_back(const_cast<wxToolBarToolBase*>(bar->GetToolByPos(int(i))));
    removed_.assign(defaults_.size(), false);
    // The toolbar takes ownership of the drop target and deletes it.
    bar->SetDropTarget(new ToolbarCommandDropTarget(*this));
    bar->Bind(wxEVT_CONTEXT_MENU, &MainToolbarCustomizer::OnToolbarContextMenu, this);
    // A right click on a button arrives as the tool's right click; on the bar's free part the
    // toolkit asks for its own context menu. Both show ours.
    bar->Bind(wxEVT_TOOL_RCLICKED, [this](wxCommandEvent&) { ShowContextMenu(); });
    g_signal_connect(bar->GTKGetToolbar(), "popup-context-menu", G_CALLBACK(AskForToolbarMenu), this);
    frame_.Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ShowCustomizeDialog(); }, kCmdToolbarCustomize);
    frame_.Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ResetWithQuestion(); }, kCmdToolbarReset);
    for (int command : {kCmdToolbarCustomize, kCmdToolbarReset, kButtonsSubmenu})
        BindUpdateUi(
            frame_, [](wxUpdateUIEvent& e) { e.Enable(true); }, command);
    // The button items of the context menu are always available (the frame greys unknown ids).
    if (!defaults_.empty())
        BindUpdateUi(
            frame_, [](wxUpdateUIEvent& e) { e.Enable(true); }, kFirstButtonItem,
            kFirstButtonItem + int(defaults_.size()) - 1);
    // Comes last because it needs defaults_ and removed_ filled, and DropCommand looks each saved
    // command up in the menu bar.
    RestoreLayout();
}

// The layout is kept as "removed=<places>;added=<commands>", and not at all while it is the default.
void MainToolbarCustomizer::SaveLayout() {
    // While RestoreLayout replays the saved text, each step ends up here; writing then would
    // replace the stored layout with a half-restored one.
    if (restoring_) return;
    std::string removed, added;
    // With places 2 and 5 taken off and command 700 dropped, the text is "removed=2,5;added=700".
    // With places off and nothing dropped, the "added=" part is still written, since RestoreLayout
    // requires both parts.
    for (size_t i = 0; i < removed_.size(); ++i)
        if (removed_[i]) removed += (removed.empty() ? "" : ",") + std::to_string(i);
    for (int command : added_)
        added += (added.empty() ? "" : ",") + std::to_string(command);
    profile_.WriteString(
        kToolbarSection, kToolbarValue,
        removed.empty() && added.empty() ? std::string() : "removed=" + removed + ";added=" + added);
}

void MainToolbarCustomizer::RestoreLayout() {
    const std::string text = profile_.GetString(kToolbarSection, kToolbarValue);
    const size_t split = text.find(";added=");
    // Text that lacks either part is ignored as a whole, and the toolbar stays as built.
    if (text.rfind("removed=", 0) != 0 || split == std::string::npos) return;
    restoring_ = true;
    // "removed=" is 8 characters and ";added=" is 7. In "removed=2,5;added=700" split is 11, so
    // the places are the 3 characters from index 8 and the commands start at index 18. Unreadable
    // or out-of-range places are passed over, and the check on removed_ keeps a repeated place
    // from toggling the button back on.
    for (const std::string& place : SplitToolbarNumbers(text.substr(8, split - 8)))
        if (const auto index = ParseToolbarNumber(place);
            index && size_t(*index) < removed_.size() && !removed_[*index])
            ToggleDefaultButton(size_t(*index));
    // Commands are replayed in saved order, which rebuilds added_ and the buttons in the same
    // order. A command that no longer has a menu item is refused by DropCommand and so drops out
    // of the layout at the next save.
    for (const std::string& command : SplitToolbarNumbers(text.substr(split + 7)))
        if (const auto number = ParseToolbarNumber(command)) DropCommand(*number);
    restoring_ = false;
}

// Default buttons that are still shown belong to the toolbar, which deletes them itself.
MainToolbarCustomizer::~MainToolbarCustomizer() {
    // Buttons taken off the toolbar belong to us until they are put back.
    for (size_t i = 0; i < defaults_.size(); ++i)
        if (removed_[i]) delete defaults_[i];
}

// Tries the tool's own label, then its tooltip, then the menu text of its command. Labels and menu
// texts lose their mnemonic marks; the tooltip is used as it is.
wxString MainToolbarCustomizer::ButtonText(const wxToolBarToolBase* tool) const {
    if (!tool->GetLabel().empty()) return wxMenuItem::GetLabelText(tool->GetLabel());
    if (!tool->GetShortHelp().empty()) return tool->GetShortHelp();
    return wxMenuItem::GetLabelText(MenuCommandLabel(frame_, CommandOfWxId(tool->GetId())));
}

std::unique_ptr<wxMenu> MainToolbarCustomizer::BuildContextMenu() {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(kCmdToolbarCustomize, LookText("IDM_31174"));
    auto* buttons = new wxMenu;
    size_t listed = 0;
    for (size_t i = 0; i < defaults_.size(); ++i) {
        const wxToolBarToolBase* tool = defaults_[i];
        // Combo boxes and other controls stay where they are.
        if (!tool->IsButton()) continue;
        // The id comes from the place among the defaults and not from the row in the menu, so
        // skipped controls and separators leave gaps: if place 3 is a combo box, the ids go from
        // kFirstButtonItem + 2 to kFirstButtonItem + 4. The handler below depends on this to get
        // the place back by subtraction. A tick means the button is shown.
        buttons->AppendCheckItem(kFirstButtonItem + int(i), ButtonText(tool))->Check(!removed_[i]);
        ++listed;
    }
    if (listed) buttons->AppendSeparator();
    buttons->Append(kCmdToolbarReset, LookText("ids_toolbarreset"));
    menu->Append(kButtonsSubmenu, LookText("ids_addrbtn"), buttons);
    menu->AppendSeparator();
    menu->Append(kCmdToolbarReset, LookText("ids_toolbarreset"));
    // Handled by the menu itself: the commands stay with the toolbar whoever shows the menu.
    menu->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
        // Negative for ids below the button range, hence the check before the cast to size_t. Ids
        // that match nothing are skipped so that other handlers can see them.
        const int place = e.GetId() - kFirstButtonItem;
        if (e.GetId() == kCmdToolbarCustomize)
            ShowCustomizeDialog();
        else if (e.GetId() == kCmdToolbarReset)
            ResetWithQuestion();
        else if (place >= 0 && size_t(place) < defaults_.size())
            ToggleDefaultButton(size_t(place));
        else
            e.Skip();
    });
    return menu;
}

void MainToolbarCustomizer::OnToolbarContextMenu(wxContextMenuEvent&) {
    ShowContextMenu();
}

void MainToolbarCustomizer::ShowContextMenu() {
    // Shown once the toolkit has finished with the click, not inside its handler.
    frame_.CallAfter([this] {
        // PopupMenu returns once the menu is dismissed, so the local pointer keeps the menu alive
        // for as long as it is needed.
        std::unique_ptr<wxMenu> menu = BuildContextMenu();
        frame_.PopupMenu(menu.get());
    });
}

bool MainToolbarCustomizer::DefaultButtonShown(size_t place) const {
    return place < removed_.size() && !removed_[place];
}

// Places outside the list, separators and controls are ignored, which also protects against such
// places in a saved layout.
void MainToolbarCustomizer::ToggleDefaultButton(size_t place) {
    if (place >= defaults_.size() || !defaults_[place]->IsButton()) return;
    wxToolBar* bar = frame_.GetToolBar();
    // The toolbar position of a default button: the default buttons before it that are shown.
    size_t position = 0;
    // Dropped buttons come after all defaults and need no counting. For place 4 with places 1 and
    // 2 taken off, the shown ones before it are 0 and 3, so the button goes in at position 2.
    for (size_t i = 0; i < place; ++i)
        position += removed_[i] ? 0 : 1;
    if (removed_[place]) {
        bar->InsertTool(position, defaults_[place]);
        removed_[place] = false;
    } else {
        // RemoveTool detaches the tool without deleting it, so the pointer in defaults_ stays
        // valid and InsertTool can put the same object back.
        bar->RemoveTool(defaults_[place]->GetId());
        removed_[place] = true;
    }
    bar->Realize();
    SaveLayout();
}

// Having a menu item with a text is the test for a known command, both for drops and for a
// restored layout. Nothing is changed when it fails.
bool MainToolbarCustomizer::DropCommand(int command) {
    const wxString label = MenuCommandLabel(frame_, command);
    if (label.empty()) return false;
    wxToolBar* bar = frame_.GetToolBar();
    const wxSize size = bar->GetToolBitmapSize();
    wxBitmapBundle image = CommandIconBundle(command, resourceFolder_, size);
    if (!image.IsOk()) image = wxArtProvider::GetBitmapBundle("image-missing", wxART_TOOLBAR, size);
    const wxString tip = wxString::FromUTF8(DroppedButtonText(label.utf8_string()));
    // The button is appended at the end, and added_ grows in the same order. ResetWithQuestion
    // relies on the last added_.size() tools being the dropped ones, so a button added elsewhere
    // on the bar would break it.
    bar->AddTool(WxCommandId(command), tip, image, tip);
    bar->Realize();
    added_.push_back(command);
    SaveLayout();
    return true;
}

void MainToolbarCustomizer::ResetWithQuestion() {
    if (wxMessageBox(LookText("ids_resetask"), wxTheApp->GetAppDisplayName(),
                     wxOK | wxCANCEL | wxICON_WARNING, &frame_) != wxOK)
        return;
    // The loop uses added_ just for the number of rounds: with 3 dropped buttons the last tool is
    // deleted three times. This has to happen before default buttons are put back.
    wxToolBar* bar = frame_.GetToolBar();
    // The dropped buttons are the last ones; the default buttons stay as the resource made them.
    for (auto it = added_.rbegin(); it != added_.rend(); ++it)
        bar->DeleteToolByPos(bar->GetToolsCount() - 1);
    // Cleared before the toggles below, because each of them saves the layout and would otherwise
    // write the deleted buttons again.
    added_.clear();
    for (size_t i = 0; i < defaults_.size(); ++i)
        if (removed_[i]) ToggleDefaultButton(i);
    bar->Realize();
    // Needed when no default button was off: no toggle has then saved the layout, and the dropped
    // commands would still be in the profile.
    SaveLayout();
}

// The dialog is modeless, so the toolbar can take drops while it is open. Being created with new,
// it has to be destroyed in its close handler.
void MainToolbarCustomizer::ShowCustomizeDialog() {
    auto* dialog = new CToolbarCustomizeDlg(&frame_, shortcuts_);
    dialog->Bind(wxEVT_CLOSE_WINDOW, [dialog](wxCloseEvent&) { dialog->Destroy(); });
    dialog->Show();
}

CToolbarCustomizeDlg::CToolbarCustomizeDlg(wxFrame* frame, KeyboardShortcuts& shortcuts)
    : wxDialog(frame, wxID_ANY, LookText("ids_customize"), wxDefaultPosition, wxSize(600, 460),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      frame_(frame),
      shortcuts_(shortcuts) {
    auto* tabs = new TabFreeNotebook(this, wxID_ANY);
    auto* commandsPage = new wxPanel(tabs);
    categories_ = new wxListBox(commandsPage, wxID_ANY);
    commands_ = new wxListBox(commandsPage, wxID_ANY);
    // One name per menu in menu bar order, then the entry for all commands. CategoryCommands reads
    // the selected index by this same order, so both must change together; the two pages share the
    // list.
    wxArrayString categoryNames;
    wxMenuBar* bar = frame_->GetMenuBar();
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
        categoryNames.push_back(wxMenuItem::GetLabelText(bar->GetMenuLabel(i)));
    categoryNames.push_back(LookText("ids_tcallcmd"));
    categories_->Append(categoryNames);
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
    keyCategories_ = new wxChoice(keyboardPage, wxID_ANY, wxDefaultPosition, wxDefaultSize, categoryNames);
    keyCommands_ = new wxListBox(keyboardPage, wxID_ANY);
    keys_ = new wxListBox(keyboardPage, wxID_ANY);
    newKey_ = new wxTextCtrl(keyboardPage, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxTE_PROCESS_ENTER | wxWANTS_CHARS);
    assignedTo_ = new wxStaticText(keyboardPage, wxID_ANY, wxEmptyString);
    assign_ = new wxButton(keyboardPage, wxID_ANY, LookText("ids_kass"));
    remove_ = new wxButton(keyboardPage, wxID_ANY, LookText("ids_krem"));
    resetAll_ = new wxButton(keyboardPage, wxID_ANY, LookText("ids_kres"));
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(keyboardPage, wxID_ANY, LookText("ids_kcate")));
    left->Add(keyCategories_, 0, wxEXPAND | wxBOTTOM, 6);
    left->Add(new wxStaticText(keyboardPage, wxID_ANY, LookText("ids_kcmd")));
    left->Add(keyCommands_, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(keyboardPage, wxID_ANY, LookText("ids_kcur")));
    right->Add(keys_, 1, wxEXPAND | wxBOTTOM, 6);
    right->Add(new wxStaticText(keyboardPage, wxID_ANY, LookText("ids_knew")));
    right->Add(newKey_, 0, wxEXPAND | wxBOTTOM, 4);
    right->Add(new wxStaticText(keyboardPage, wxID_ANY, LookText("ids_kato")));
    right->Add(assignedTo_, 0, wxEXPAND | wxBOTTOM, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(assign_, 0, wxRIGHT, 4);
    buttons->Add(remove_, 0, wxRIGHT, 4);
    buttons->Add(resetAll_);
    right->Add(buttons);
    auto* keyRow = new wxBoxSizer(wxHORIZONTAL);
    keyRow->Add(left, 3, wxEXPAND | wxALL, 8);
    keyRow->Add(right, 2, wxEXPAND | wxALL, 8);
    keyboardPage->SetSizer(keyRow);
    tabs->AddPage(keyboardPage, LookText("ids_tckey"));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(tabs, 1, wxEXPAND | wxALL, 6);
    auto* close = new wxButton(this, wxID_CANCEL, LookText("ids_close"));
    column->Add(close, 0, wxALIGN_RIGHT | wxALL, 6);
    SetSizer(column);
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    // Escape is not mapped to the close button, although that has wxID_CANCEL, so pressing it does
    // not close the dialog while a shortcut is being entered.
    SetEscapeId(wxID_NONE);

    categories_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { FillCommands(e.GetSelection()); });
    commands_->Bind(wxEVT_LEFT_DOWN, &CToolbarCustomizeDlg::OnDragCommand, this);
    keyCategories_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { FillKeyCommands(e.GetSelection()); });
    keyCommands_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowCurrentKeys(); });
    keys_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateKeyButtons(); });
    newKey_->Bind(wxEVT_KEY_DOWN, &CToolbarCustomizeDlg::OnNewKey, this);
    // Swallows typed characters by not skipping the event. The field's text comes from OnNewKey,
    // which writes the name of the whole key combination.
    newKey_->Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
    assign_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const int row = keyCommands_->GetSelection();
        // KeyCommandAt throws for a row outside the list, and wxNOT_FOUND is -1, so the selection
        // is checked first.
        if (row == wxNOT_FOUND || newKey_->GetValue().empty()) return;
        shortcuts_.Assign(KeyCommandAt(row), newKey_->GetValue());
        // Emptied before the refresh, so ShowCurrentKeys lists the new key and, through
        // UpdateKeyButtons, disables the assign button again.
        newKey_->Clear();
        ShowCurrentKeys();
    });
    remove_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const int row = keyCommands_->GetSelection();
        const int key = keys_->GetSelection();
        if (row == wxNOT_FOUND || key == wxNOT_FOUND) return;
        // The key is identified by its text as listed, so the rows of keys_ must keep the spelling
        // that KeysOf returned.
        shortcuts_.Remove(KeyCommandAt(row), keys_->GetString(unsigned(key)));
        ShowCurrentKeys();
    });
    resetAll_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (wxMessageBox(LookText("ids_kreset"), wxTheApp->GetAppDisplayName(), wxYES_NO | wxICON_QUESTION,
                         this) != wxYES)
            return;
        shortcuts_.ResetAll();
        ShowCurrentKeys();
    });
    // SetSelection sends no selection event, so the lists are filled by direct calls here.
    if (!categories_->IsEmpty()) {
        categories_->SetSelection(0);
        FillCommands(0);
        keyCategories_->SetSelection(0);
        FillKeyCommands(0);
    }
    UpdateKeyButtons();
    CentreOnParent();
}

// Index i below the number of menus means that menu, and the index equal to it means all of them:
// with 8 menus, 0 to 7 are single menus, 8 is everything and 9 gives an empty list. That is why
// the range check uses > and not >=.
std::vector<std::pair<wxString, int>> CToolbarCustomizeDlg::CategoryCommands(int category) const {
    std::vector<std::pair<wxString, int>> found;
    wxMenuBar* bar = frame_->GetMenuBar();
    if (!bar || category < 0 || size_t(category) > bar->GetMenuCount()) return found;
    const bool all = size_t(category) == bar->GetMenuCount();
    std::vector<wxMenu*> pending;
    // Inserting at the front while the loop takes from the back makes the first menu come out
    // first: menus A and B are stored as B, A.
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        if (all || i == size_t(category)) pending.insert(pending.begin(), bar->GetMenu(i));
    while (!pending.empty()) {
        wxMenu* menu = pending.back();
        pending.pop_back();
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->GetSubMenu()) {
                // A submenu waits until the current menu's own items are listed, then comes before
                // the next top-level menu. Of two submenus in one menu the later one is listed
                // first.
                pending.push_back(item->GetSubMenu());
                continue;
            }
            if (item->IsSeparator()) continue;
            found.emplace_back(item->GetItemLabelText(), CommandOfWxId(item->GetId()));
        }
    }
    // The sort ignores case and is stable, so commands with equal labels stay in the order in
    // which the menus gave them.
    if (all)
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.first.CmpNoCase(b.first) < 0; });
    return found;
}

// Row n of the list box and element n of rowCommands_ describe the same command. The list box is
// created without sorting; a sorted one would move rows and make CommandAt return the wrong
// command.
void CToolbarCustomizeDlg::FillCommands(int category) {
    commands_->Clear();
    rowCommands_.clear();
    for (const auto& [label, command] : CategoryCommands(category)) {
        commands_->Append(label);
        rowCommands_.push_back(command);
    }
}

void CToolbarCustomizeDlg::FillKeyCommands(int category) {
    keyCommands_->Clear();
    keyRowCommands_.clear();
    for (const auto& [label, command] : CategoryCommands(category)) {
        keyCommands_->Append(label);
        keyRowCommands_.push_back(command);
    }
    // Clearing the list also dropped its selection, so this empties the key list of the previously
    // chosen command.
    ShowCurrentKeys();
}

// Rebuilding the list loses the selected key, so the buttons are updated afterwards and the remove
// button stays disabled until a key is chosen. Without a chosen command the list stays empty.
void CToolbarCustomizeDlg::ShowCurrentKeys() {
    keys_->Clear();
    const int row = keyCommands_->GetSelection();
    if (row != wxNOT_FOUND)
        for (const wxString& key : shortcuts_.Table().KeysOf(KeyCommandAt(row)))
            keys_->Append(key);
    UpdateKeyButtons();
}

void CToolbarCustomizeDlg::OnNewKey(wxKeyEvent& event) {
    // Tab alone still moves between the controls.
    if (event.GetKeyCode() == WXK_TAB && event.GetModifiers() == wxMOD_NONE) return event.Skip();
    int flags = wxACCEL_NORMAL;
    if (event.ControlDown()) flags |= wxACCEL_CTRL;
    if (event.AltDown()) flags |= wxACCEL_ALT;
    if (event.ShiftDown()) flags |= wxACCEL_SHIFT;
    const wxString key = ShortcutText(flags, event.GetKeyCode());
    // A key press without a shortcut text leaves the earlier entry in the field.
    if (key.empty()) return;
    // ChangeValue sends no text event, so the buttons and the holder's name are refreshed
    // explicitly.
    newKey_->ChangeValue(key);
    UpdateKeyButtons();
}

void CToolbarCustomizeDlg::UpdateKeyButtons() {
    const wxString key = newKey_->GetValue();
    // 0 stands for "no command has this key". The label then has three cases: blank for an empty
    // field, the holder's menu text for a key in use, and the "ids_unass" text for a free one. A
    // key in use does not disable the assign button.
    const int holder = key.empty() ? 0 : shortcuts_.Table().CommandOfKey(key);
    wxString holderText;
    if (holder) holderText = wxMenuItem::GetLabelText(MenuCommandLabel(*frame_, holder));
    assignedTo_->SetLabel(key.empty() ? wxString() : holder ? holderText : LookText("ids_unass"));
    assign_->Enable(keyCommands_->GetSelection() != wxNOT_FOUND && !key.empty());
    remove_->Enable(keys_->GetSelection() != wxNOT_FOUND);
}

void CToolbarCustomizeDlg::OnDragCommand(wxMouseEvent& event) {
    const int row = commands_->HitTest(event.GetPosition());
    // A press below the last row is passed on as an ordinary click.
    if (row == wxNOT_FOUND) return event.Skip();
    // The event is not skipped from here on, so the row is selected by hand.
    commands_->SetSelection(row);
    // Produces the text that ToolbarCommandDropTarget parses, for example the prefix followed by
    // 700. DoDragDrop returns when the drag is over, so data may live on the stack.
    wxTextDataObject data(wxString(kDraggedCommandPrefix) + wxString::Format("%d", CommandAt(row)));
    wxDropSource source(data, commands_);
    source.DoDragDrop(wxDrag_CopyOnly);
}
