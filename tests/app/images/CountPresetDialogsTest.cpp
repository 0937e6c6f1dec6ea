// CountPresetDialogsTest.cpp - the presets of the automatic and the manual counting dialogs in the real
// main frame: Save with its name rules, loading, the preset manager's rename, import of foreign,
// damaged and oversized files, Cancel and OK, driven through the Preset menus, the buttons and the
// file dialogs.
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>

#include <functional>

#include "CountFrameFixture.h"
#include "count/CountColorCubeDlg.h"
#include "count/CountHistogramDlg.h"
#include "count/CountOptionDlg.h"
#include "count/CountPagePresets.h"
#include "count/CountPresetBlob.h"
#include "count/CountPresetManagerDlg.h"
#include "count/ManualPresetContainer.h"
#include "view/NameDlg.h"

using namespace countframe;

// Drives the counting preset menus with synthetic mouse and key input, and checks the outcome in
// both the dialogs and the profile. A test sets `typedName`, `importPath` and `managerSteps`, then
// picks a menu item through one of the Choose helpers; the dialogs this opens reach `Answer`,
// which reads those three fields while the dialog is up. The fields therefore have to be filled
// before the menu is used, and `answers_.other`, or a nested `DialogAnswers`, has to lead to
// `Answer` first. The Stored helpers decode the profile afresh at each call, so they show what was
// really written rather than what a dialog holds in memory.
class CountPresetDialogsTest : public CountFrameTest {
  protected:
    // Preset > the item labelled `label`, typed into the popup menu.
    bool ChoosePreset(CCountAutoDlg* dialog, const char* label) {
        dialog->Raise();
        GuiSettle();
        // The keys are worked out from a menu built just for this, so they fit the presets that
        // exist now; a key sequence kept from an earlier call would miss once a preset is added.
        // The typist has to be bound before the click, because it types when the menu's open event
        // arrives.
        PopupMenuTypist typist(PopupMenuKeys(dialog->BuildPresetMenu().get(), {label}));
        dialog->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        ClickControl(dialog->FindWindow(CCountAutoDlg::kPresetId));
        const bool typed = GuiWaitFor([&] { return typist.typed; }, kGuiLongWaitMilliseconds);
        // The typist is a local object, so the handler must be gone before the function returns; a
        // later menu opening would otherwise call into a destroyed object. This runs on a timeout
        // too, as the wait above returns false instead of leaving the function.
        dialog->Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        GuiSettle();
        return typed;
    }

    // The manual dialog's Preset > the item labelled `label`.
    bool ChooseManualPreset(CCountManualDlg* dialog, const char* label) {
        dialog->Raise();
        GuiSettle();
        PopupMenuTypist typist(PopupMenuKeys(dialog->BuildPresetMenu().get(), {label}));
        dialog->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        ClickControl(dialog->FindWindow(CCountManualDlg::kPresetId));
        const bool typed = GuiWaitFor([&] { return typist.typed; }, kGuiLongWaitMilliseconds);
        dialog->Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        GuiSettle();
        return typed;
    }

    // A method page's Preset > the item labelled `label`.
    template <class Page>
    bool ChoosePagePreset(Page* page, const char* label) {
        // `Page` can be any window with a static `kPresetId`, a `BuildPresetMenu()` and the usual
        // window calls; the tests use it for the colour cube, Otsu, histogram and options dialogs.
        // The menu event is bound on the page itself, not on the counting dialog that opened it.
        page->Raise();
        GuiSettle();
        PopupMenuTypist typist(PopupMenuKeys(page->BuildPresetMenu().get(), {label}));
        page->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        ClickControl(page->FindWindow(Page::kPresetId));
        const bool typed = GuiWaitFor([&] { return typist.typed; }, kGuiLongWaitMilliseconds);
        page->Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        GuiSettle();
        return typed;
    }

    // The automatic counting dialog's Add > `label`, until `opened` holds.
    bool AddPage(CCountAutoDlg* dialog, const char* label, const std::function<bool()>& opened) {
        dialog->Raise();
        GuiSettle();
        PopupMenuTypist typist(PopupMenuKeys(CCountAutoDlg::BuildAddMenu().get(), {label}));
        dialog->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        ClickControl(dialog->FindWindow(CCountAutoDlg::kAddId));
        // Typing the keys is not enough here: the page appears some time later, so the wait also
        // needs `opened()`. That condition has to be false beforehand, otherwise a page still open
        // from an earlier step would count as the new one.
        const bool done = GuiWaitFor([&] { return typist.typed && opened(); }, kGuiLongWaitMilliseconds);
        dialog->Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        GuiSettle();
        return done;
    }

    // `Record` is deduced from the reader passed in, so the section and the reader must belong
    // together. A value missing from the profile gives an empty list, which lets callers poll for
    // a size before anything has been saved. The options presets are stored under "preset" rather
    // than the default value name.
    template <class Record>
    std::vector<Record> StoredPage(const char* section, std::vector<Record> (*read)(std::string_view),
                                   const char* value = "preset1") {
        const std::optional<std::vector<uint8_t>> bytes = profile_.ReadBinary(section, value);
        if (!bytes) return {};
        return read(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }

    // The manual presets sit in one container under "CountManual" / "save", unlike the automatic
    // ones, and need their own reader. As above, nothing stored yet reads as an empty list.
    std::vector<CountManualPreset> StoredManual() {
        const std::optional<std::vector<uint8_t>> bytes = profile_.ReadBinary("CountManual", "save");
        if (!bytes) return {};
        return ReadPresetContainer(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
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
                // The text goes to whatever has the keyboard focus, so this relies on the chooser
                // being shown and active, which is why it runs inside `RunOnceShown`. Waiting
                // until the chooser is no longer modal keeps the step from ending while Return is
                // still being handled.
                wxUIActionSimulator keys;
                TestKeys().Text(importPath.c_str());
                GuiSettle();
                keys.Char(WXK_RETURN);
                GuiWaitFor([chooser] { return !chooser->IsModal(); }, kGuiLongWaitMilliseconds);
            });
        }
        if (auto* name = dynamic_cast<CNameDlg*>(dialog)) {
            return RunOnceShown(name, [this, name](wxDialog*) {
                // With no `typedName` the proposed text is confirmed untouched, which is how the
                // tests try a rename to the same name and a save under the proposal. Otherwise
                // everything is selected first, so the typed text replaces the proposal instead of
                // being added to it.
                if (typedName) {
                    ClickControl(name->NameEdit());
                    name->NameEdit()->SetFocus();
                    name->NameEdit()->SelectAll();
                    TestKeys().Text(typedName->c_str());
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
                // The steps have to close the manager themselves with OK or Cancel; nothing is
                // pressed after they return. `managerSteps` must hold a function by then, since
                // calling an empty `std::function` throws.
                managerSteps(manager);
            });
        // Any dialog not recognised above is cancelled, so an unexpected one does not wait for
        // input that never comes.
        return wxID_CANCEL;
    }

    // Clicks the middle of the row, up to three times, until exactly one row is selected. The loop
    // looks at the number of selected rows and not at which one it is, so call it while nothing is
    // selected.
    void SelectRow(wxListCtrl* list, long row) {
        wxRect rect;
        list->GetItemRect(row, rect);
        for (int attempt = 0; attempt < 3 && list->GetSelectedItemCount() != 1; ++attempt) {
            ClickAt(list->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
            GuiWaitFor([&] { return list->GetSelectedItemCount() == 1; });
        }
    }

    // These three are read when a dialog appears, not when the answer handler is installed, so a
    // test can change them between steps, even from inside `managerSteps`.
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
    // All 70 characters are typed, and the stored name is expected to hold the first 63.
    ASSERT_TRUE(ChoosePreset(dialog, "Save..."));
    ASSERT_TRUE(GuiWaitFor([&] { return Stored().size() == 1; }));
    EXPECT_EQ(Stored()[0].name, std::u16string(63, u'n'));
    EXPECT_EQ(Stored()[0].bits, 24);
    EXPECT_EQ(Stored()[0].categories.size(), 1u);
    // The same name again is refused with a message and the dialog stays open (left by Cancel).
    typedName = std::string(63, 'n');
    // The 63 characters typed now are exactly what the 70 were cut to, so the clash is with the
    // stored name and not with the text typed the first time.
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
    // All forty are copies of "Spots", so the import is also expected to accept equal names within
    // one file.
    std::ofstream(forty, std::ios::binary)
        << PresetFileBytes(".capst", WriteAutoPresetBlob(std::vector<CountAutoSave>(40, Stored()[1])));

    bool managed = false;
    // These steps use EXPECT and not ASSERT: a failed ASSERT would return from the lambda before
    // the button that closes the manager is pressed.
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
        // The check above does not stop the steps, and `back()` on an empty list is undefined, so
        // the text is compared only if a message really arrived.
        if (person.messages.size() > messages) {
            EXPECT_EQ(person.messages.back(), "The file is not a preset file or it is damaged.");
        }
        EXPECT_EQ(list->GetItemCount(), 2);
        // Forty presets replace the list, the first 32 kept.
        importPath = forty;
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(CCountPresetManagerDlg::kImportId)));
        EXPECT_TRUE(GuiWaitFor([&] { return list->GetItemCount() == 32; }));
        EXPECT_TRUE(SaveWindowShot(manager, "count-preset-manager.png"));
        // Set just before the closing click, so the test body can tell that the steps ran to their
        // end and were not skipped.
        managed = true;
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(wxID_CANCEL)));
    };
    ASSERT_TRUE(ChoosePreset(dialog, "Management..."));
    ASSERT_TRUE(GuiWaitFor([&] { return managed; }, kGuiLongWaitMilliseconds));
    // Cancel: the profile keeps its two presets.
    EXPECT_EQ(Stored().size(), 2u);

    managed = false;
    managerSteps = [&](CCountPresetManagerDlg* manager) {
        // The same import as before, this time ended with OK: the 32 presets kept in the list now
        // replace the two in the profile.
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
    // With the categories cleared, the one category can only come from the preset. Every stored
    // preset is now a copy of "Spots", so it does not matter which of the equal menu items is hit.
    // Ten rows are the eight rectangles plus total and average.
    ASSERT_TRUE(ChoosePreset(dialog, "Spots"));
    EXPECT_TRUE(GuiWaitFor([&] { return view->CountCategories().size() == 1u && PaneRows() == 10; }));
}

TEST_F(CountPresetDialogsTest, ManualPresetsKeepCategoriesWithoutMarksAndTheManagerImportsContainers) {
    // This list lives outside the dialog, so it is emptied first; categories left by an earlier
    // test could otherwise be there at the start, and Save would not be greyed.
    LastManualCountCategories().clear();
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    CCountManualDlg* dialog = OpenManual(view);
    ASSERT_NE(dialog, nullptr);
    // Nothing to keep yet: Save is greyed.
    EXPECT_FALSE(dialog->BuildPresetMenu()->FindItem(kCmdCountPresetSave)->IsEnabled());
    ASSERT_TRUE(AddCategory(dialog, "Cells"));
    // The ampersand is deliberate: in wxWidgets labels it marks a shortcut letter, so a name
    // passed through a label unescaped could lose it. The stored name below must still contain it.
    ASSERT_TRUE(AddCategory(dialog, "Spores & dust"));
    answers_.other = [this](wxDialog* d) { return Answer(d); };
    DialogAnswers& person = answers_;

    typedName = "Pair";
    ASSERT_TRUE(ChooseManualPreset(dialog, "Save..."));
    ASSERT_TRUE(GuiWaitFor([&] { return StoredManual().size() == 1; }));
    const CountManualPreset pair = StoredManual()[0];
    EXPECT_EQ(pair.name, u"Pair");
    ASSERT_EQ(pair.categories.size(), 2u);
    EXPECT_EQ(pair.categories[1].name, u"Spores & dust");
    EXPECT_EQ(pair.categories[1].colour, dialog->Categories()[1].colour);
    EXPECT_EQ(pair.categories[1].size, 3);

    // A third category, then the preset loaded: its two categories, none current.
    ASSERT_TRUE(AddCategory(dialog, "Extra"));
    // The third category makes the load visible: the count goes from three to two only if the
    // preset replaces the list instead of adding to it.
    ASSERT_TRUE(ChooseManualPreset(dialog, "Pair"));
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->Categories().size() == 2; }));
    EXPECT_EQ(dialog->Current(), -1);
    EXPECT_EQ(dialog->List()->RowCount(), 3);

    // Files the manager is given: a damaged container, and forty presets.
    const std::string damaged = folder_.File("damaged.cmpst");
    std::string bytes = PresetFileBytes(".cmpst", WritePresetContainer({pair}));
    // Flips one bit of the last byte. The length and the start of the file stay as they were, so
    // the refusal depends on the reader noticing damage in the content itself.
    bytes[bytes.size() - 1] ^= 0x20;
    std::ofstream(damaged, std::ios::binary) << bytes;
    const std::string forty = folder_.File("forty.cmpst");
    std::ofstream(forty, std::ios::binary)
        << PresetFileBytes(".cmpst", WritePresetContainer(std::vector<CountManualPreset>(40, pair)));

    bool managed = false;
    managerSteps = [&](CCountPresetManagerDlg* manager) {
        wxListCtrl* list = manager->List();
        EXPECT_EQ(list->GetItemCount(), 1);
        const size_t messages = person.messages.size();
        importPath = damaged;
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(CCountPresetManagerDlg::kImportId)));
        EXPECT_TRUE(GuiWaitFor([&] { return person.messages.size() == messages + 1; }));
        if (person.messages.size() > messages) {
            EXPECT_EQ(person.messages.back(), "The file is not a preset file or it is damaged.");
        }
        EXPECT_EQ(list->GetItemCount(), 1);
        importPath = forty;
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(CCountPresetManagerDlg::kImportId)));
        EXPECT_TRUE(GuiWaitFor([&] { return list->GetItemCount() == 32; }));
        managed = true;
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(wxID_OK)));
    };
    ASSERT_TRUE(ChooseManualPreset(dialog, "Management..."));
    ASSERT_TRUE(GuiWaitFor([&] { return managed; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(StoredManual().size(), kMostCountPresets);
    // OK has to update the open dialog's own list as well as the profile.
    EXPECT_EQ(dialog->Presets().size(), kMostCountPresets);
    // Thirty-two presets: Save does nothing.
    typedName = "More";
    ASSERT_TRUE(ChooseManualPreset(dialog, "Save..."));
    EXPECT_EQ(StoredManual().size(), kMostCountPresets);
}

TEST_F(CountPresetDialogsTest, OtsuFilesStayOutOfTheColourCubeManagerAndColourCubeFilesLoadIntoOtsu) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(PressPaneButton(kCmdCountAuto));
    CCountAutoDlg* dialog = view->CountAutoDialog();
    ASSERT_TRUE(dialog && GuiWaitFor([&] { return dialog->IsShownOnScreen(); }));
    answers_.other = [this](wxDialog* d) { return Answer(d); };
    DialogAnswers& person = answers_;

    // Both kinds of file carry the tag ".ccpst".
    const std::string otsuFile = folder_.File("dark.ccpst");
    std::ofstream(otsuFile, std::ios::binary)
        << PresetFileBytes(".ccpst", WriteOtsuPresetBlob({{u"Dark", u"Nuclei", 0x0000FF, {}}}));
    const std::string cubeFile = folder_.File("red.ccpst");
    const CountColorCubeSave red{u"Red", u"Cells", 24, 0x00FF00, {}, {{150, 255, 150, 255, 150, 255, 0}}};
    std::ofstream(cubeFile, std::ios::binary) << PresetFileBytes(".ccpst", WriteColorCubePresetBlob({red}));

    ASSERT_TRUE(AddPage(dialog, "Color Cube...", [&] { return dialog->ColorCubeDialog() != nullptr; }));
    CCountColorCubeDlg* cube = dialog->ColorCubeDialog();
    bool managed = false;
    managerSteps = [&](CCountPresetManagerDlg* manager) {
        const size_t messages = person.messages.size();
        importPath = otsuFile;
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(CCountPresetManagerDlg::kImportId)));
        EXPECT_TRUE(GuiWaitFor([&] { return person.messages.size() == messages + 1; }));
        if (person.messages.size() > messages) {
            EXPECT_EQ(person.messages.back(), "The file is not a preset file or it is damaged.");
        }
        // The refused file must leave the list empty, so the single row after the next import can
        // only be the colour cube preset.
        EXPECT_EQ(manager->List()->GetItemCount(), 0);
        importPath = cubeFile;
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(CCountPresetManagerDlg::kImportId)));
        EXPECT_TRUE(GuiWaitFor([&] { return manager->List()->GetItemCount() == 1; }));
        managed = true;
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(wxID_OK)));
    };
    ASSERT_TRUE(ChoosePagePreset(cube, "Management..."));
    ASSERT_TRUE(GuiWaitFor([&] { return managed; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(StoredPage("CountColorCubeDlg", ReadColorCubePresetBlob).size(), 1u);
    // Loaded, the page takes the preset's category, colour and table, and OK comes on.
    ASSERT_TRUE(ChoosePagePreset(cube, "Red"));
    ASSERT_TRUE(GuiWaitFor([&] { return cube->Table().size() == 1; }));
    // The field shows the preset's category, "Cells", and not the name it was chosen by, "Red".
    EXPECT_EQ(FindControl<wxTextCtrl>(cube, CCountColorCubeDlg::kNameId)->GetValue(), "Cells");
    EXPECT_EQ(cube->Colour(), 0x00FF00u);
    EXPECT_TRUE(cube->FindWindow(wxID_OK)->IsEnabled());
    ClickControl(cube->FindWindow(wxID_CANCEL));
    // The page goes away some time after the click, and `cube` must not be used after this point.
    // Waiting here also means the Otsu page is added with no other page open.
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->ColorCubeDialog() == nullptr; }));

    ASSERT_TRUE(AddPage(dialog, "OTSU Dark...", [&] { return dialog->OtsuDialog() != nullptr; }));
    CCountOtsuDlg* otsu = dialog->OtsuDialog();
    managed = false;
    managerSteps = [&](CCountPresetManagerDlg* manager) {
        importPath = cubeFile;
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(CCountPresetManagerDlg::kImportId)));
        EXPECT_TRUE(GuiWaitFor([&] { return manager->List()->GetItemCount() == 1; }));
        managed = true;
        EXPECT_TRUE(ClickButtonUntilPressed(manager->FindWindow(wxID_OK)));
    };
    ASSERT_TRUE(ChoosePagePreset(otsu, "Management..."));
    ASSERT_TRUE(GuiWaitFor([&] { return managed; }, kGuiLongWaitMilliseconds));
    // The imported colour cube preset is read back here with the Otsu reader from the Otsu
    // section, so it must have been stored in that form.
    ASSERT_EQ(StoredPage("CountOtsuDlg", ReadOtsuPresetBlob).size(), 1u);
    ASSERT_TRUE(ChoosePagePreset(otsu, "Red"));
    ASSERT_TRUE(GuiWaitFor([&] { return otsu->NameEdit()->GetValue() == "Cells"; }));
    // Save proposes the category's name; confirmed unchanged it passes the name dialog, the second
    // time too, so two presets may share it.
    typedName.reset();
    // The list grows from "Red" to "Red", "Cells" and then to "Red", "Cells", "Cells". The size is
    // awaited after each save, so the second one starts only when the first has reached the
    // profile.
    ASSERT_TRUE(ChoosePagePreset(otsu, "Save..."));
    ASSERT_TRUE(GuiWaitFor([&] { return StoredPage("CountOtsuDlg", ReadOtsuPresetBlob).size() == 2; }));
    ASSERT_TRUE(ChoosePagePreset(otsu, "Save..."));
    ASSERT_TRUE(GuiWaitFor([&] { return StoredPage("CountOtsuDlg", ReadOtsuPresetBlob).size() == 3; }));
    const std::vector<CountOtsuSave> stored = StoredPage("CountOtsuDlg", ReadOtsuPresetBlob);
    EXPECT_EQ(stored[1].name, u"Cells");
    EXPECT_EQ(stored[2].name, u"Cells");
    EXPECT_EQ(stored[1].category, u"Cells");
    EXPECT_EQ(stored[1].color, 0x00FF00u);
    // The page's own OK makes the category with what was loaded.
    ClickControl(otsu->FindWindow(wxID_OK));
    ASSERT_TRUE(
        GuiWaitFor([&] { return dialog->OtsuDialog() == nullptr && !view->CountCategories().empty(); }));
    EXPECT_EQ(view->CountCategories().back().name, u"Cells");
}

TEST_F(CountPresetDialogsTest, OptionsPresetsSaveWhatTheControlsShowOnlyWhenTheLimitsAreNumbers) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(PressPaneButton(kCmdCountAuto));
    CCountAutoDlg* dialog = view->CountAutoDialog();
    ASSERT_TRUE(dialog && GuiWaitFor([&] { return dialog->IsShownOnScreen(); }));
    ASSERT_TRUE(AddPage(dialog, "OTSU Bright...", [&] { return dialog->OtsuDialog() != nullptr; }));
    CCountOtsuDlg* page = dialog->OtsuDialog();

    const auto stored = [&] { return StoredPage("CountOption", ReadCountOptionsPresetBlob, "preset"); };
    bool worked = false;
    std::string refusal;
    std::string loadedMinimum;
    // Takes over from `answers_` while it exists: it handles the options dialog itself and passes
    // the rest to `Answer`, so the name dialog opened from within the steps still gets its text.
    // The lambda names `person` inside its own initialiser, which works because it is captured by
    // reference and used only once a dialog is shown.
    DialogAnswers person(answers_, [&](wxDialog* shown) {
        auto* options = dynamic_cast<CCountOptionDlg*>(shown);
        if (!options) return Answer(shown);
        return RunOnceShown(options, [&, options](wxDialog*) {
            auto* minimum = FindControl<wxTextCtrl>(options, CCountOptionDlg::kMinAreaId);
            const auto typeMinimum = [&](const char* text) {
                ClickControl(minimum);
                minimum->SetFocus();
                minimum->SelectAll();
                TestKeys().Text(text);
                return GuiWaitFor([&] { return minimum->GetValue() == text; });
            };
            // Each early return leaves `worked` false, so a step that fails in here shows up as
            // the failed wait in the test body.
            if (!typeMinimum("250")) return;
            typedName = "Large";
            if (!ChoosePagePreset(options, "Save...") || !GuiWaitFor([&] { return stored().size() == 1; }))
                return;
            // A limit that is no number: the message, and nothing saved.
            const size_t messages = person.messages.size();
            // The text starts with digits on purpose: a conversion that stops at the first letter
            // would accept it as 12. The refusal shows that the whole text has to be a number.
            if (!typeMinimum("12abc")) return;
            typedName = "Broken";
            ChoosePagePreset(options, "Save...");
            if (GuiWaitFor([&] { return person.messages.size() > messages; }))
                refusal = person.messages.back();
            // Loaded, the preset's limits return to the controls.
            ChoosePagePreset(options, "Large");
            GuiWaitFor([&] { return minimum->GetValue() == "250"; });
            loadedMinimum = minimum->GetValue().utf8_string();
            worked = true;
            ClickButtonUntilPressed(options->FindWindow(wxID_OK));
        });
    });
    page->Raise();
    GuiSettle();
    ClickControl(page->FindWindow(CCountOtsuDlg::kOptionsId));
    ASSERT_TRUE(GuiWaitFor([&] { return worked; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(refusal, "Please enter a valid value.");
    EXPECT_EQ(loadedMinimum, "250");
    const std::vector<CountOptionsSave> presets = stored();
    // Still one preset, so "Broken" was not saved along with the message.
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].name, u"Large");
    // The limit is kept twice, as the text shown in the control and as the number made from it,
    // and both have to agree.
    EXPECT_EQ(presets[0].extra.strminArea, u"250");
    EXPECT_EQ(presets[0].extra.minArea, 250);
    ASSERT_TRUE(GuiWaitFor([&] { return page->Options().minArea == 250; }));
}

TEST_F(CountPresetDialogsTest, HistogramPresetsAreKeptPerModeAndLoadTheirBounds) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(PressPaneButton(kCmdCountAuto));
    CCountAutoDlg* dialog = view->CountAutoDialog();
    ASSERT_TRUE(dialog && GuiWaitFor([&] { return dialog->IsShownOnScreen(); }));
    answers_.other = [this](wxDialog* d) { return Answer(d); };
    const auto stored = [&](const char* section) { return StoredPage(section, ReadHistogramPresetBlob); };

    ASSERT_TRUE(AddPage(dialog, "RGB Histogram...", [&] { return dialog->HistogramDialog() != nullptr; }));
    CCountHistogramDlg* rgb = dialog->HistogramDialog();
    // Read before saving, so the stored bounds are compared with what the page held and not with
    // fixed numbers.
    const std::array<uint16_t, 3> low = rgb->Low();
    const std::array<uint16_t, 3> high = rgb->High();
    typedName = "Bright";
    ASSERT_TRUE(ChoosePagePreset(rgb, "Save..."));
    ASSERT_TRUE(GuiWaitFor([&] { return stored("CountHistogramRGBDlg").size() == 1; }));
    const CountHistogramSave saved = stored("CountHistogramRGBDlg")[0];
    EXPECT_EQ(saved.bits, 24);
    EXPECT_EQ(saved.low, low);
    EXPECT_EQ(saved.high, high);
    EXPECT_TRUE(stored("CountHistogramHSVDlg").empty());
    // A preset of other bounds, loaded: the page takes its bounds and its category.
    CountHistogramSave narrow = saved;
    narrow.name = u"Narrow";
    narrow.category = u"Spots";
    narrow.low = {150, 150, 150};
    narrow.high = {250, 250, 250};
    const std::string blob = WriteHistogramPresetBlob({saved, narrow});
    // Written to the profile while the page is already open. The menu can offer "Narrow" only if
    // the page reads the profile again after this.
    profile_.WriteBinary("CountHistogramRGBDlg", "preset1", std::vector<uint8_t>(blob.begin(), blob.end()));
    ASSERT_TRUE(ChoosePagePreset(rgb, "Narrow"));
    ASSERT_TRUE(GuiWaitFor([&] { return rgb->Low() == narrow.low && rgb->High() == narrow.high; }));
    EXPECT_EQ(FindControl<wxTextCtrl>(rgb, CCountHistogramDlg::kNameId)->GetValue(), "Spots");
    ClickControl(rgb->FindWindow(wxID_CANCEL));
    // Both histogram modes are reached through `HistogramDialog()`. Without this wait the RGB page
    // could still be there, and the next `AddPage` would take it for the HSV one.
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->HistogramDialog() == nullptr; }));

    // The HSV page keeps its own list: none of the RGB presets is offered.
    ASSERT_TRUE(AddPage(dialog, "HSV Histogram...", [&] { return dialog->HistogramDialog() != nullptr; }));
    std::unique_ptr<wxMenu> menu = dialog->HistogramDialog()->BuildPresetMenu();
    // The count for a menu without presets. "Bright" and "Narrow" are both stored for RGB by now,
    // so a shared list would make it larger.
    EXPECT_EQ(menu->GetMenuItemCount(), 3u);
}
