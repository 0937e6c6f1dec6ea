// CountPresetDialogsTest.cpp - the automatic counting dialog's presets in the real main frame: Save
// with its name rules, the preset manager's rename, import of foreign and oversized files, Cancel and
// OK, driven through the Preset menu, the buttons and the file dialogs.
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>

#include <functional>

#include "CountFrameFixture.h"
#include "count/CountPresetBlob.h"
#include "count/CountPresetManagerDlg.h"
#include "count/ManualPresetContainer.h"
#include "view/NameDlg.h"

using namespace countframe;

class CountPresetDialogsTest : public CountFrameTest {
  protected:
    // Preset > the item labelled `label`, typed into the popup menu.
    bool ChoosePreset(CCountAutoDlg* dialog, const char* label) {
        dialog->Raise();
        GuiSettle();
        PopupMenuTypist typist(PopupMenuKeys(dialog->BuildPresetMenu().get(), {label}));
        dialog->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        ClickControl(dialog->FindWindow(CCountAutoDlg::kPresetId));
        const bool typed = GuiWaitFor([&] { return typist.typed; }, kGuiLongWaitMilliseconds);
        dialog->Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        GuiSettle();
        return typed;
    }

    std::vector<CountAutoSave> Stored() {
        const std::optional<std::vector<uint8_t>> bytes = profile_.ReadBinary("CountAutoDlg", "preset1");
        if (!bytes) return {};
        return ReadAutoPresetBlob(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }

    // The person at the screen: the name dialog gets `typedName` (none: left as it is) and OK, the
    // manager runs `managerSteps`, the file chooser gets `importPath` typed.
    int Answer(wxDialog* dialog) {
        if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog)) {
            // The path typed into the shown chooser, as a user types a location.
            return RunOnceShown(chooser, [this, chooser](wxDialog*) {
                wxUIActionSimulator keys;
                keys.Text(importPath.c_str());
                GuiSettle();
                keys.Char(WXK_RETURN);
                GuiWaitFor([chooser] { return !chooser->IsModal(); }, kGuiLongWaitMilliseconds);
            });
        }
        if (auto* name = dynamic_cast<CNameDlg*>(dialog)) {
            return RunOnceShown(name, [this, name](wxDialog*) {
                if (typedName) {
                    ClickControl(name->NameEdit());
                    name->NameEdit()->SetFocus();
                    name->NameEdit()->SelectAll();
                    wxUIActionSimulator().Text(typedName->c_str());
                    GuiWaitFor([&] { return name->NameEdit()->GetValue() == wxString(*typedName); });
                }
                ClickButtonUntilPressed(name->OkButton());
            });
        }
        if (auto* manager = dynamic_cast<CCountPresetManagerDlg*>(dialog))
            return RunOnceShown(manager, [this, manager](wxDialog*) {
                // Wholly on the screen, whatever the place its owner gave it.
                manager->Move(0, 0);
                GuiSettle();
                managerSteps(manager);
            });
        return wxID_CANCEL;
    }

    void SelectRow(wxListCtrl* list, long row) {
        wxRect rect;
        list->GetItemRect(row, rect);
        for (int attempt = 0; attempt < 3 && list->GetSelectedItemCount() != 1; ++attempt) {
            ClickAt(list->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
            GuiWaitFor([&] { return list->GetSelectedItemCount() == 1; });
        }
    }

    std::optional<std::string> typedName;
    std::string importPath;
    std::function<void(CCountPresetManagerDlg*)> managerSteps;
};

TEST_F(CountPresetDialogsTest, SaveCutsLongNamesAndTheManagerRenamesImportsAndKeepsItsEditsUntilOk) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    CCountAutoDlg* dialog = CountOtsuBright(view);
    ASSERT_NE(dialog, nullptr);
    answers_.other = [this](wxDialog* d) { return Answer(d); };
    DialogAnswers& person = answers_;

    const std::string longName(70, 'n');
    typedName = longName;
    ASSERT_TRUE(ChoosePreset(dialog, "Save..."));
    ASSERT_TRUE(GuiWaitFor([&] { return Stored().size() == 1; }));
    EXPECT_EQ(Stored()[0].name, std::u16string(63, u'n'));
    EXPECT_EQ(Stored()[0].bits, 24);
    EXPECT_EQ(Stored()[0].categories.size(), 1u);
    // The same name again is refused with a message and the dialog stays open (left by Cancel).
    typedName = std::string(63, 'n');
    ASSERT_TRUE(ChoosePreset(dialog, "Save..."));
    ASSERT_FALSE(person.messages.empty());
    EXPECT_EQ(person.messages.back(), "The name is already in use.");
    EXPECT_EQ(Stored().size(), 1u);
    typedName = "Spots";
    ASSERT_TRUE(ChoosePreset(dialog, "Save..."));
    ASSERT_TRUE(GuiWaitFor([&] { return Stored().size() == 2; }));
    EXPECT_EQ(Stored()[1].name, u"Spots");

    // Files the manager is given: a manual counting preset file, and forty automatic presets.
    const std::string manual = folder_.File("manual.cmpst");
    std::ofstream(manual, std::ios::binary)
        << PresetFileBytes(".cmpst", WritePresetContainer({{u"Cells", {{u"Red", 0xFF, 3, 0}}}}));
    const std::string forty = folder_.File("forty.capst");
    std::ofstream(forty, std::ios::binary)
        << PresetFileBytes(".capst", WriteAutoPresetBlob(std::vector<CountAutoSave>(40, Stored()[1])));

    bool managed = false;
    managerSteps = [&](CCountPresetManagerDlg* manager) {
        wxListCtrl* list = manager->List();
        EXPECT_EQ(list->GetItemCount(), 2);
        // Renamed to its own name: no message.
        SelectRow(list, 1);
        typedName.reset();
        const size_t messages = person.messages.size();
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(CCountPresetManagerDlg::kRenameId)));
        EXPECT_EQ(person.messages.size(), messages);
        EXPECT_EQ(list->GetItemText(1, 1), "Spots");
        // A manual counting file is no automatic preset file.
        importPath = manual;
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(CCountPresetManagerDlg::kImportId)));
        EXPECT_TRUE(GuiWaitFor([&] { return person.messages.size() == messages + 1; }));
        if (person.messages.size() > messages)
            EXPECT_EQ(person.messages.back(), "The file is not a preset file or it is damaged.");
        EXPECT_EQ(list->GetItemCount(), 2);
        // Forty presets replace the list, the first 32 kept.
        importPath = forty;
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(CCountPresetManagerDlg::kImportId)));
        EXPECT_TRUE(GuiWaitFor([&] { return list->GetItemCount() == 32; }));
        EXPECT_TRUE(SaveWindowShot(manager, "count-preset-manager.png"));
        managed = true;
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(wxID_CANCEL)));
    };
    ASSERT_TRUE(ChoosePreset(dialog, "Management..."));
    ASSERT_TRUE(GuiWaitFor([&] { return managed; }, kGuiLongWaitMilliseconds));
    // Cancel: the profile keeps its two presets.
    EXPECT_EQ(Stored().size(), 2u);

    managed = false;
    managerSteps = [&](CCountPresetManagerDlg* manager) {
        importPath = forty;
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(CCountPresetManagerDlg::kImportId)));
        EXPECT_TRUE(GuiWaitFor([&] { return manager->List()->GetItemCount() == 32; }));
        managed = true;
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(wxID_OK)));
    };
    ASSERT_TRUE(ChoosePreset(dialog, "Management..."));
    ASSERT_TRUE(GuiWaitFor([&] { return managed; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(Stored().size(), kMostCountPresets);
    // Thirty-two presets: Save does nothing.
    typedName = "More";
    ASSERT_TRUE(ChoosePreset(dialog, "Save..."));
    EXPECT_EQ(Stored().size(), kMostCountPresets);

    // A preset loaded from the menu replaces the categories and counts again.
    view->CountCategories().clear();
    ASSERT_TRUE(ChoosePreset(dialog, "Spots"));
    EXPECT_TRUE(GuiWaitFor([&] { return view->CountCategories().size() == 1u && PaneRows() == 10; }));
}
