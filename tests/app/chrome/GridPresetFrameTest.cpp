// GridPresetFrameTest.cpp - grid presets in the real main frame: Save... keeps the view's lines under a
// name, the Preset menu lists and applies them, Management... and the grid page edit them, and they
// come back after a restart.
#include <stdlib.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <deque>
#include <functional>
#include <tuple>

#include "ChromeFrameFixture.h"
#include "app/images/ScopeFrame.h"
#include "measure/layers/GridPresets.h"
#include "measure/settings/UserDataPath.h"
#include "tests/support/TestDataHome.h"
#include "view/GridPresetDialogs.h"

namespace {

// The person at the screen for the dialogs of one test: each dialog that opens is worked by the next
// step while it is shown (and cancelled if the step leaves it open); message boxes are read and
// confirmed; Import... and Export... are given `path`. Stands in for the fixture's answers while it lives.
class GridPresetPerson : public DialogAnswers {
  public:
    explicit GridPresetPerson(FrameDialogAnswers& answers)
        : DialogAnswers(answers, [this](wxDialog* dialog) { return NextStep(dialog); }) {
        SetGridFileChooser([this](wxWindow*, bool) { return path; });
    }
    ~GridPresetPerson() override { SetGridFileChooser(nullptr); }

    // A name typed into the name dialog and confirmed with its OK button.
    void WillName(const char* name) {
        steps.push_back([name](wxDialog* dialog) {
            auto* names = dynamic_cast<CNameDlg*>(dialog);
            ASSERT_NE(names, nullptr);
            names->NameEdit()->SetValue(wxString::FromUTF8(name));
            ClickControl(names->OkButton());
        });
    }
    // The preset manager worked by `body`, then confirmed with OK.
    void WillManage(std::function<void(CGridManDlg*)> body) {
        steps.push_back([body](wxDialog* dialog) {
            auto* manager = dynamic_cast<CGridManDlg*>(dialog);
            ASSERT_NE(manager, nullptr);
            body(manager);
            ClickControl(manager->FindWindow(wxID_OK));
        });
    }

    std::deque<std::function<void(wxDialog*)>> steps;
    std::string path;

  private:
    int NextStep(wxDialog* dialog) {
        if (steps.empty()) return wxID_CANCEL;
        auto step = std::move(steps.front());
        steps.pop_front();
        return RunOnceShown(dialog, std::move(step));
    }
};

void ClickPresetRow(wxListCtrl* list, long row) {
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(row, rect));
    ClickAt(list->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
}

class GridPresetFrameTest : public ChromeFrameTest {
  protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", folder_.File("data").c_str(), 1);
        GridPresetList().clear();
        // The previous session left manual grids with a vertical line at 60 and a horizontal one at 30.
        profile_.WriteInt("Ruler", "Grid", 2);
        const GridLineRecord lines[] = {{1, {}, 60, 0}, {0, {}, 30, 0}};
        std::vector<uint8_t> blob(sizeof(lines));
        std::memcpy(blob.data(), lines, sizeof(lines));
        profile_.WriteBinary("Ruler", "GridLineV2", blob);
        StartWithPicture();
    }
    void TearDown() override {
        ChromeFrameTest::TearDown();
        GridPresetList().clear();
        RestoreStartDataHome();
    }

    void StartWithPicture() {
        StartMainFrame();
        view_ = OpenPicture(200, 150, "presets.png");
        ASSERT_NE(view_, nullptr);
    }

    // The items after Save..., Management... and the separator: label, command and whether enabled.
    std::vector<std::tuple<std::string, int, bool>> PresetItems() {
        std::vector<std::tuple<std::string, int, bool>> items;
        wxMenuItem* save = FrameMenuItem(main_, {"View", "Grids", "Preset", "Save..."});
        if (!save) return items;
        const wxMenuItemList& all = save->GetMenu()->GetMenuItems();
        for (size_t i = 3; i < all.size(); ++i) {
            const wxMenuItem* item = all[i];
            items.emplace_back(item->GetItemLabelText().utf8_string(), item->GetId(), item->IsEnabled());
        }
        return items;
    }

    std::vector<GridPreset> PresetFile() {
        std::vector<GridPreset> presets;
        EXPECT_EQ(LoadGridFile(*GetUserDataPath(".grid"), presets), kGridFileOk);
        return presets;
    }

    CScopeView* view_ = nullptr;
};

using PresetItem = std::tuple<std::string, int, bool>;

}  // namespace

TEST_F(GridPresetFrameTest, SavedPresetIsListedAppliedAndComesBackAfterARestart) {
    EXPECT_EQ(PresetItems(), (std::vector<PresetItem>{{"None", 30210, false}}));
    ASSERT_EQ(view_->GridLines().size(), 2u);
    {
        GridPresetPerson person(answers_);
        person.WillName("Cross & Lines");
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Preset", "Save..."}));
        EXPECT_TRUE(person.steps.empty());
    }
    ASSERT_EQ(GridPresetList().size(), 1u);
    EXPECT_EQ(GridPresetList()[0].name, u"Cross & Lines");
    const std::vector<GridPreset> saved = PresetFile();
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_EQ(saved[0].lines.size(), 2u);
    EXPECT_EQ(saved[0].lines[0].flags, 1u);
    EXPECT_EQ(saved[0].lines[0].value, 60);
    EXPECT_EQ(PresetItems(), (std::vector<PresetItem>{{"Cross & Lines", 30210, true}}));

    // The lines removed and the grids switched off; the preset brings both back.
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Remove All Grids"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "No Grids"}));
    ASSERT_TRUE(view_->GridLines().empty());
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Preset", "Cross & Lines"}));
    EXPECT_EQ(view_->GetGridMode(), GridManual);
    ASSERT_EQ(view_->GridLines().size(), 2u);
    EXPECT_EQ(view_->GridLines()[1].position, 30);
    EXPECT_EQ(profile_.ReadInt("Ruler", "Grid"), 2);
    EXPECT_TRUE(FrameMenuItem(main_, {"View", "Grids", "Manual Grids"})->IsChecked());

    // The ruler's menu lists it as well.
    std::vector<std::string> rulerPresets;
    main_->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        wxMenu* menu = e.GetMenu();
        wxMenu* owner = nullptr;
        if (!menu || !rulerPresets.empty() || !menu->FindItem(31522, &owner) || !owner) return e.Skip();
        for (wxMenuItem* item : owner->GetMenuItems())
            rulerPresets.push_back(item->GetItemLabelText().utf8_string());
        wxTheApp->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
        e.Skip();
    });
    auto* frame = dynamic_cast<CScopeFrame*>(view_->GetParent());
    ASSERT_NE(frame, nullptr);
    wxUIActionSimulator mouse;
    mouse.MouseMove(frame->HorizontalRuler()->ClientToScreen(wxPoint(120, 5)));
    GuiSettle();
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(GuiWaitFor([&] { return !rulerPresets.empty(); }));
    EXPECT_EQ(rulerPresets, (std::vector<std::string>{"Save...", "Management...", "", "Cross & Lines"}));
    GuiSettle();

    // The program ends and starts again on the same profile and per-user folder: start-up reads the
    // preset file, and the preset applies to the new view.
    main_->Destroy();
    main_ = nullptr;
    GuiSettle();
    GridPresetList().clear();
    LoadGridFile(*GetUserDataPath(".grid"), GridPresetList());
    profile_.WriteInt("Ruler", "Grid", 0);
    StartWithPicture();
    EXPECT_EQ(view_->GetGridMode(), GridNone);
    EXPECT_EQ(PresetItems(), (std::vector<PresetItem>{{"Cross & Lines", 30210, true}}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Preset", "Cross & Lines"}));
    EXPECT_EQ(view_->GetGridMode(), GridManual);
    EXPECT_EQ(view_->GridLines().size(), 2u);
}

TEST_F(GridPresetFrameTest, ManagementAndTheGridPageEditThePresetsAndTheMenuStopsAtTwenty) {
    // A preset of an earlier session: its name is taken for Save..., and the manager renames it.
    GridPresetList() = {{u"Thirds", {{1, 66, 0}, {1, 133, 0}}}};
    GridPresetPerson person(answers_);
    person.WillName("Thirds");  // taken: refused, the dialog stays open until the person gives up
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Preset", "Save..."}));
    EXPECT_EQ(person.messages, std::vector<std::string>{lingo_string_utf8("ids_errsamename")});
    EXPECT_EQ(GridPresetList().size(), 1u);

    person.WillManage([](CGridManDlg* manager) {
        ClickPresetRow(manager->List(), 0);
        wxWindow* rename = manager->FindWindow(CGridManDlg::kRenameId);
        ASSERT_TRUE(GuiWaitFor([rename] { return rename->IsEnabled(); }));
        GuiSettle();
        EXPECT_TRUE(SaveWindowShot(manager, "grid_preset_manager.png"));
        ClickControl(manager->FindWindow(CGridManDlg::kRenameId));
    });
    person.WillName("Two thirds");
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Preset", "Management..."}));
    EXPECT_TRUE(person.steps.empty());
    EXPECT_EQ(PresetItems(), (std::vector<PresetItem>{{"Two thirds", 30210, true}}));
    ASSERT_EQ(PresetFile().size(), 1u);
    EXPECT_EQ(PresetFile()[0].name, u"Two thirds");

    // The grid page's button opens the same manager: an import of 21 presets is kept on OK. The menu
    // offers the first 20 (commands up to 30229) and Save... is greyed.
    std::vector<GridPreset> many;
    for (int i = 0; i < 21; ++i)
        many.push_back({u"P" + std::u16string(1, char16_t(u'a' + i)), {{0, 10 + i, 0}}});
    person.path = folder_.File("many.grid");
    ASSERT_EQ(WriteGridFile(person.path, many), kGridFileOk);
    person.steps.push_back([](wxDialog* sheet) {
        ClickControl(sheet->FindWindow(1131));
        ClickControl(sheet->FindWindow(wxID_CANCEL));
    });
    person.WillManage([](CGridManDlg* manager) {
        ClickControl(manager->FindWindow(CGridManDlg::kImportId));
        EXPECT_EQ(manager->List()->GetItemCount(), 21);
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Settings..."}));
    EXPECT_TRUE(person.steps.empty());
    EXPECT_EQ(GridPresetList().size(), 21u);
    EXPECT_EQ(PresetFile().size(), 21u);
    const auto items = PresetItems();
    ASSERT_EQ(items.size(), 20u);
    EXPECT_EQ(items.back(), (PresetItem{"Pt", 30229, true}));
    EXPECT_FALSE(FrameMenuItem(main_, {"View", "Grids", "Preset", "Save..."})->IsEnabled());

    // Cancel in the manager changes nothing.
    person.steps.push_back([](wxDialog* manager) {
        ClickPresetRow(static_cast<CGridManDlg*>(manager)->List(), 0);
        ClickControl(manager->FindWindow(CGridManDlg::kRemoveId));
        ClickControl(manager->FindWindow(wxID_CANCEL));
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Preset", "Management..."}));
    EXPECT_EQ(GridPresetList().size(), 21u);
    EXPECT_EQ(person.messages.size(), 1u);
}
