// ToolbarCustomizeTest.cpp - keyboard shortcuts of the customise dialog and the toolbar's button menu.
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "ChromeFrameFixture.h"
#include "GtkProbe.h"
#include "app/chrome/KeyboardShortcuts.h"
#include "app/chrome/ToolbarCustomize.h"
#include "view/CommandIds.h"

namespace {

TEST(ShortcutTableTest, AssignMovesTheKeyAndOnlyChangesAreKept) {
    ShortcutTable table;
    table.SetDefaults({{57601, {"Ctrl+O"}}, {57603, {"Ctrl+S"}}});
    EXPECT_EQ(table.Changes(), "");
    table.Assign(57603, "Ctrl+O");
    EXPECT_TRUE(table.KeysOf(57601).empty());
    EXPECT_EQ(table.KeysOf(57603), (ShortcutTable::Keys{"Ctrl+S", "Ctrl+O"}));
    EXPECT_EQ(table.CommandOfKey("Ctrl+O"), 57603);
    table.Assign(30000, "Ctrl+Shift+K");
    const std::string kept = table.Changes();
    EXPECT_EQ(kept, "30000=Ctrl+Shift+K\n57601=\n57603=Ctrl+S\tCtrl+O\n");

    // A fresh table reads the changes back; lines that do not parse are passed over.
    ShortcutTable restarted;
    restarted.SetDefaults({{57601, {"Ctrl+O"}}, {57603, {"Ctrl+S"}}});
    restarted.ApplyChanges("x=Ctrl+A\n=Ctrl+B\n5\n-4=Ctrl+C\n12a=Ctrl+D\n" + kept);
    EXPECT_EQ(restarted.Current(), table.Current());
    EXPECT_EQ(restarted.CommandOfKey("Ctrl+A"), 0);

    restarted.ResetAll();
    EXPECT_EQ(restarted.Changes(), "");
    EXPECT_EQ(restarted.KeysOf(57601), ShortcutTable::Keys{"Ctrl+O"});
}

TEST(ShortcutTableTest, PlainKeysAndLoneModifiersAreNoShortcuts) {
    EXPECT_EQ(ShortcutText(wxACCEL_NORMAL, 'A'), "");
    EXPECT_EQ(ShortcutText(wxACCEL_SHIFT, 'a'), "");
    EXPECT_EQ(ShortcutText(wxACCEL_CTRL, WXK_CONTROL), "");
    EXPECT_EQ(ShortcutText(wxACCEL_NORMAL, ' '), "");
    EXPECT_EQ(ShortcutText(wxACCEL_CTRL | wxACCEL_SHIFT, 'k'), "Ctrl+Shift+K");
    EXPECT_EQ(ShortcutText(wxACCEL_NORMAL, WXK_F7), "F7");
}

// Answers message boxes and notes every other modal dialog, which it cancels.
class CustomizeDialogAnswers : public DialogAnswers {
  public:
    CustomizeDialogAnswers()
        : DialogAnswers([this](wxDialog*) {
              ++otherDialogs;
              return wxID_CANCEL;
          }) {}
    // Questions are answered as OK or Cancel would be: Yes or No to a Yes/No one.
    void Answer(int code) {
        okCancelAnswer = code;
        yesNoAnswer = code == wxID_OK ? wxID_YES : wxID_NO;
    }
    int otherDialogs = 0;
};

class ToolbarCustomizeTest : public ChromeFrameTest {
  protected:
    void SetUp() override { answers_.Unregister(); }
    void TearDown() override {
        ChromeFrameTest::TearDown();
        answers_.Register();
    }

    // A right click on the toolbar's first button opens its context menu; the item at a label
    // path is then chosen with the keyboard as a user would. Returns the labels of the menu's top
    // level; an item missing from it leaves the menu closed unchosen.
    std::vector<wxString> ChooseToolbarMenuItem(std::initializer_list<const char*> path) {
        std::unique_ptr<wxMenu> menu = main_->toolbarCustomizer().BuildContextMenu();
        std::vector<wxString> shown;
        for (wxMenuItem* item : menu->GetMenuItems())
            shown.push_back(item->GetItemLabelText());
        std::vector<int> keys = PopupMenuKeys(menu.get(), path);
        if (keys.empty()) keys.assign(1, WXK_ESCAPE);
        // A greyed button takes no clicks: the right click goes to the first one that works.
        wxToolBar* bar = main_->GetToolBar();
        bar->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxRect button;
        for (size_t i = 0; i < bar->GetToolsCount() && button.IsEmpty(); ++i) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
            if (tool->IsButton() && tool->IsEnabled()) button = ToolScreenRect(*bar, tool->GetId());
        }
        if (button.IsEmpty()) return shown;
        // From outside, so the button sees the pointer arrive (a new window may open under it).
        EXPECT_TRUE(RightClickAndType(main_, button.GetPosition() + button.GetSize() / 2, std::move(keys),
                                      button.GetPosition() + wxPoint(button.width / 2, button.height * 3)));
        return shown;
    }

    CToolbarCustomizeDlg* OpenCustomizeDialog() {
        ChooseToolbarMenuItem({"Customize Toolbar..."});
        CToolbarCustomizeDlg* dialog = nullptr;
        GuiWaitFor([&] { return (dialog = ShownTopLevel<CToolbarCustomizeDlg>()) != nullptr; });
        return dialog;
    }

    CustomizeDialogAnswers hook_;
};

TEST_F(ToolbarCustomizeTest, AKeyAssignedOnTheKeyboardPageRunsItsCommandAndIsKept) {
    StartMainFrame();
    CToolbarCustomizeDlg* dialog = OpenCustomizeDialog();
    ASSERT_NE(dialog, nullptr);
    // The keyboard page starts on the File menu; its first command is Open.
    static_cast<wxBookCtrlBase*>(dialog->KeyCommandList()->GetParent()->GetParent())->SetSelection(1);
    GuiSettle();
    ASSERT_EQ(dialog->KeyCommandAt(0), 57601);
    ClickControl(dialog->KeyCommandList(), wxPoint(20, 8));
    ASSERT_EQ(dialog->KeyCommandList()->GetSelection(), 0);
    ASSERT_EQ(dialog->CurrentKeys()->GetCount(), 1u);
    EXPECT_EQ(dialog->CurrentKeys()->GetString(0), "Ctrl+O");
    EXPECT_FALSE(dialog->RemoveButton()->IsEnabled());

    // A key another command holds says so; a free one is unassigned.
    ClickControl(dialog->NewKeyEdit());
    wxUIActionSimulator keys;
    keys.Char('s', wxMOD_CONTROL);
    GuiSettle();
    EXPECT_EQ(dialog->NewKeyEdit()->GetValue(), "Ctrl+S");
    EXPECT_EQ(dialog->AssignedTo()->GetLabel(), "Save");
    keys.Char('k', wxMOD_CONTROL | wxMOD_SHIFT);
    GuiSettle();
    EXPECT_EQ(dialog->NewKeyEdit()->GetValue(), "Ctrl+Shift+K");
    EXPECT_EQ(dialog->AssignedTo()->GetLabel(), "Unassigned");
    ClickControl(dialog->AssignButton());
    ASSERT_EQ(dialog->CurrentKeys()->GetCount(), 2u);
    EXPECT_EQ(dialog->CurrentKeys()->GetString(1), "Ctrl+Shift+K");
    EXPECT_EQ(profile_.GetString("Keyboard", "Shortcuts"), "57601=Ctrl+O\tCtrl+Shift+K\n");

    // Ctrl+O goes: the menu then shows the new key, and the new key opens the file dialog.
    ClickControl(dialog->CurrentKeys(), wxPoint(20, 8));
    ASSERT_TRUE(dialog->RemoveButton()->IsEnabled());
    ClickControl(dialog->RemoveButton());
    EXPECT_EQ(dialog->CurrentKeys()->GetCount(), 1u);
    wxMenuItem* open = main_->GetMenuBar()->FindItem(WxCommandId(57601));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->GetItemLabel().AfterFirst('\t'), "Ctrl+Shift+K");
    dialog->Close();
    GuiSettle();
    main_->Raise();
    main_->SetFocus();
    GuiSettle();
    keys.MouseMove(main_->GetClientWindow()->GetScreenRect().GetPosition() + wxPoint(200, 200));
    keys.Char('k', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(GuiWaitFor([&] { return hook_.otherDialogs == 1; }));

    // A restart on the same profile keeps the key; Reset All, after a Yes, brings Ctrl+O back.
    main_->Destroy();
    GuiSettle();
    main_ = nullptr;
    StartMainFrame();
    open = main_->GetMenuBar()->FindItem(WxCommandId(57601));
    EXPECT_EQ(open->GetItemLabel().AfterFirst('\t'), "Ctrl+Shift+K");
    dialog = OpenCustomizeDialog();
    ASSERT_NE(dialog, nullptr);
    static_cast<wxBookCtrlBase*>(dialog->KeyCommandList()->GetParent()->GetParent())->SetSelection(1);
    GuiSettle();
    hook_.Answer(wxID_CANCEL);
    ClickControl(dialog->ResetAllButton());
    EXPECT_EQ(open->GetItemLabel().AfterFirst('\t'), "Ctrl+Shift+K");
    hook_.Answer(wxID_OK);
    ClickControl(dialog->ResetAllButton());
    ASSERT_EQ(hook_.messages.size(), 2u);
    EXPECT_EQ(hook_.messages[0], "Do you want to reset all keyboard shortcuts?");
    EXPECT_EQ(open->GetItemLabel().AfterFirst('\t'), "Ctrl+O");
    EXPECT_EQ(profile_.GetString("Keyboard", "Shortcuts"), "");
    dialog->Close();
    GuiSettle();
}

TEST_F(ToolbarCustomizeTest, ButtonsComeOffAndTheResetAsksFirst) {
    StartMainFrame();
    wxToolBar* bar = main_->GetToolBar();
    const size_t tools = bar->GetToolsCount();
    const wxToolBarToolBase* first = bar->GetToolByPos(0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->IsButton());
    const int firstId = first->GetId();

    // The "Add or Remove Buttons" menu lists the buttons, ticked; unticking the first takes it off.
    const auto shown = ChooseToolbarMenuItem({"Add or Remove Buttons", "Open"});
    EXPECT_EQ(shown,
              (std::vector<wxString>{"Customize Toolbar...", "Add or Remove Buttons", "", "Reset Toolbar"}));
    EXPECT_EQ(bar->GetToolsCount(), tools - 1);
    EXPECT_EQ(bar->FindById(firstId), nullptr);
    EXPECT_FALSE(main_->toolbarCustomizer().DefaultButtonShown(0));
    EXPECT_EQ(profile_.GetString("Toolbar", "Layout"), "removed=0;added=");

    // A restart on the same profile comes back without it.
    main_->Destroy();
    GuiSettle();
    main_ = nullptr;
    StartMainFrame();
    bar = main_->GetToolBar();
    EXPECT_EQ(bar->GetToolsCount(), tools - 1);
    EXPECT_EQ(bar->FindById(firstId), nullptr);

    // Reset Toolbar: Cancel keeps the toolbar as it is, OK puts the button back in its place.
    hook_.Answer(wxID_CANCEL);
    ChooseToolbarMenuItem({"Reset Toolbar"});
    ASSERT_EQ(hook_.messages.size(), 1u);
    EXPECT_EQ(hook_.messages[0], "All changes made to the toolbar will be lost. Do you want to continue?");
    EXPECT_EQ(bar->GetToolsCount(), tools - 1);
    hook_.Answer(wxID_OK);
    ChooseToolbarMenuItem({"Reset Toolbar"});
    EXPECT_EQ(hook_.messages.size(), 2u);
    ASSERT_EQ(bar->GetToolsCount(), tools);
    EXPECT_EQ(bar->GetToolByPos(0)->GetId(), firstId);
    EXPECT_EQ(profile_.GetString("Toolbar", "Layout"), "");
    // Taken off and put back from the same menu.
    ChooseToolbarMenuItem({"Add or Remove Buttons", "Open"});
    ChooseToolbarMenuItem({"Add or Remove Buttons", "Open"});
    EXPECT_EQ(bar->GetToolByPos(0)->GetId(), firstId);
}

}  // namespace
