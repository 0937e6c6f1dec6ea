// PresetGroupTest.cpp - the Presets group, its name dialog and the preset manager on a driver camera.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>

#include <filesystem>

#include "camera/presets/PresetDialogs.h"
#include "camera/presets/PresetGroup.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"

namespace {

// Works the preset controls of a simulated camera's pane as a user would and asks the camera's
// preset interface what was really stored. SetUp opens the camera, empties the stored presets and
// only then shows the pane, so the combo starts with the factory entry alone. Steps for a dialog
// go to driver_ before the click that opens it, and Finished() is asserted once that click has
// returned. A step that returns false is tried again, so steps also serve as waits. Index 0 of the
// combo is the factory entry; stored presets follow from index 1.
class PresetGroupTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        OpenCamera(RegisterNoTriggerZg410());
        void* out = nullptr;
        // The reference handed out here is owned by the fixture and given back in TearDown.
        ASSERT_EQ(camera_->QueryInterface(ZenvoycamIid::Preset, &out), 0);
        presets_ = static_cast<IPreset*>(out);
        // The driver keeps presets in its store between runs: every test starts without any.
        ASSERT_EQ(presets_->put_Presets(nullptr, 0), 0);
        ShowPane();
        CCameraPresetDlg* group = ShowPaneGroup<CCameraPresetDlg>(pane_);
        ASSERT_NE(group, nullptr);
        // The cast gives null for a missing window as well as for one of another class, so the
        // assert below covers both.
        combo_ = dynamic_cast<wxChoice*>(group->FindWindow(kPresetCombo));
        ASSERT_NE(combo_, nullptr);
    }
    void TearDown() override {
        // A chooser set by a test may capture that test's locals by reference, so it must not
        // outlive the test.
        SetPresetFileChooser(nullptr);
        // TearDown runs even when an assert ended SetUp early, so the pointer can still be null.
        if (presets_) presets_->Release();
        PaneCameraFixture::TearDown();
    }

    // Searches from the combo's parent, which holds the group's other controls. Callers use the
    // result at once, so the id must exist.
    wxWindow* Item(int id) const { return combo_->GetParent()->FindWindow(id); }

    // Types `name` into the open name dialog and presses OK.
    std::vector<PaneDialogDriver::Step> NameSteps(const std::string& name) {
        // Typing and pressing OK are two steps, each looking the dialog up afresh. The name is
        // captured by value because the step runs after this method has returned.
        return {[name] {
                    auto* dialog = PaneDialogDriver::OpenDialog<CNameDlg>();
                    return dialog && PaneDialogDriver::Type(dialog, CNameDlg::kNameEditId, name)();
                },
                [this] {
                    auto* dialog = PaneDialogDriver::OpenDialog<CNameDlg>();
                    return dialog && driver_.Click(dialog, wxID_OK)();
                }};
    }

    void SelectEntry(int index) {
        // SetSelection sends no event in wxWidgets. Without the hand-made one below, the group
        // would not learn of the choice.
        combo_->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, kPresetCombo);
        event.SetInt(index);
        combo_->GetEventHandler()->ProcessEvent(event);
    }

    IPreset* presets_ = nullptr;
    wxChoice* combo_ = nullptr;
};

TEST_F(PresetGroupTest, SavedPresetRestoresTheExposureAndTakenNamesAreRefused) {
    ASSERT_EQ(combo_->GetCount(), 1u);
    EXPECT_EQ(combo_->GetString(0), "Factory Settings");
    // Overwrite is off while the factory entry is selected; selecting "A" further down turns it
    // on.
    EXPECT_FALSE(Item(kPresetOverwrite)->IsEnabled());
    ASSERT_EQ(camera_->put_ExpoTime(20000), 0);

    driver_.Run(NameSteps("A"));
    ClickItem(Item(kPresetSave));
    ASSERT_TRUE(driver_.Finished());
    ASSERT_EQ(combo_->GetCount(), 2u);
    EXPECT_EQ(combo_->GetString(1), "A");
    EXPECT_EQ(combo_->GetSelection(), 0);  // saving keeps the selection

    // "A" again and the factory entry's text are refused; the dialog stays until Cancel.
    std::vector<PaneDialogDriver::Step> steps = NameSteps("A");
    steps.push_back(driver_.CloseMessage());
    // No stored preset has this name, so the dialog must check the factory text in addition to the
    // stored names.
    for (const PaneDialogDriver::Step& s : NameSteps("Factory Settings"))
        steps.push_back(s);
    steps.push_back(driver_.CloseMessage());
    // Both refusals leave the dialog open, so it takes a Cancel to let the click on Save return.
    steps.push_back([this] {
        auto* dialog = PaneDialogDriver::OpenDialog<CNameDlg>();
        return dialog && driver_.Click(dialog, wxID_CANCEL)();
    });
    driver_.Run(steps);
    ClickItem(Item(kPresetSave));
    ASSERT_TRUE(driver_.Finished());
    EXPECT_EQ(driver_.messages,
              (std::vector<std::string>{"The name is already in use.", "The name is already in use."}));
    // The factory entry is not counted here: the combo shows two entries, the driver holds one.
    EXPECT_EQ(presets_->get_PresetCount(), 1);

    // Moves the exposure away from the saved 20000, so that reading 20000 again can only come from
    // the load.
    ASSERT_EQ(camera_->put_ExpoTime(5000), 0);
    SelectEntry(1);
    EXPECT_TRUE(Item(kPresetOverwrite)->IsEnabled());
    ClickItem(Item(kPresetLoad));
    uint32_t time = 0;
    ASSERT_EQ(camera_->get_ExpoTime(&time), 0);
    EXPECT_EQ(time, 20000u);
}

// With the single auto-exposure options dialog, loading a user preset switches the damping and the
// over-exposure policy off, even when the preset was saved with them on.
TEST_F(PresetGroupTest, UserPresetWithoutTheAeSheetClearsDampingAndOverExposurePolicy) {
    profile_.WriteInt("Settings", "AeSheet", 0);
    // Non-zero damping goes into the preset, so the zeros expected at the end cannot be the saved
    // values coming back.
    ASSERT_GE(camera_->put_Option(ZENVOYCAM_OPTION_AUTOEXP_EXPOTIME_DAMP, 300), 0);
    ASSERT_GE(camera_->put_Option(ZENVOYCAM_OPTION_AUTOEXP_GAIN_DAMP, 200), 0);
    driver_.Run(NameSteps("A"));
    ClickItem(Item(kPresetSave));
    ASSERT_TRUE(driver_.Finished());
    SelectEntry(1);
    ClickItem(Item(kPresetLoad));
    for (uint32_t option : {ZENVOYCAM_OPTION_AUTOEXP_EXPOTIME_DAMP, ZENVOYCAM_OPTION_AUTOEXP_GAIN_DAMP,
                            ZENVOYCAM_OPTION_OVEREXP_POLICY}) {
        // Starts at -1 so that a read that writes nothing cannot pass for the expected 0.
        int32_t value = -1;
        EXPECT_GE(camera_->get_Option(option, &value), 0) << option;
        EXPECT_EQ(value, 0) << option;
    }
}

// The selection stays at index 0 throughout, so the Load button's state is that of the factory
// entry.
TEST_F(PresetGroupTest, FactoryLoadWaitsWhileTheCameraRecords) {
    EXPECT_TRUE(Item(kPresetLoad)->IsEnabled());
    pane_->SetRunMode(true, 0x1);
    EXPECT_FALSE(Item(kPresetLoad)->IsEnabled());
    pane_->SetRunMode(false, 0x1);
    EXPECT_TRUE(Item(kPresetLoad)->IsEnabled());
    pane_->SetRunMode(true, 0x200);  // live stacking counts on run-mode changes
    EXPECT_FALSE(Item(kPresetLoad)->IsEnabled());
}

// The list goes from one, two, three to one, three, two after Up, and to three, two after Remove.
// Export writes that list while the driver still holds three presets; OK then stores it.
TEST_F(PresetGroupTest, ManagerEditsACopyUntilOkAndRefusesForeignFiles) {
    for (const char16_t* name : {u"one", u"two", u"three"})
        ASSERT_EQ(presets_->AddPreset(name), 0);
    // The presets were added past the pane, so the camera is set again to refill the combo: the
    // factory entry plus three.
    pane_->SetCamera(camera_, camera_, CameraDriver, 0, model_);
    ASSERT_EQ(combo_->GetCount(), 4u);

    const std::string folder = std::string(BuildPath("tests/camera")) + "/preset-manager";
    std::filesystem::create_directories(folder);
    const std::string exported = folder + "/edited.pgt";
    // A file left by an earlier run would make the export step's exists() check pass without an
    // export.
    std::filesystem::remove(exported);
    // Zero-filled first, so the five characters copied in are followed by zeros.
    PresetModelTag foreignTag{};
    const std::u16string foreign = u"ZX900";
    std::copy(foreign.begin(), foreign.end(), foreignTag.begin());
    ASSERT_EQ(WriteCameraPresetFile(folder + "/foreign.pgt", foreignTag, {}), 0);
    std::string answer;
    // The chooser reads `answer` when it is called, so a step must set the path before the click
    // that opens it.
    SetPresetFileChooser([&answer](wxWindow*, bool) { return answer; });

    // Uses the dialog without a null check; the first step waits until it is open before anything
    // calls this.
    auto list = [] {
        return dynamic_cast<wxListCtrl*>(
            PaneDialogDriver::OpenDialog<CPresetManDlg>()->FindWindow(kPresetManList));
    };
    // Clears every other row as well, so exactly one row is selected whatever was selected before.
    auto select = [list](long item) {
        for (long i = 0; i < list()->GetItemCount(); ++i)
            list()->SetItemState(i, i == item ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        GuiSettle(kGuiStepSettleRounds);
    };
    // Returns a step and does not click by itself, which is why some steps below call it with a
    // second pair of brackets.
    auto click = [this](int id) {
        return [this, id] {
            auto* dialog = PaneDialogDriver::OpenDialog<CPresetManDlg>();
            return dialog && driver_.Click(dialog, id)();
        };
    };
    // Filled while the dialog is open and checked after it has closed. The steps hold references
    // to these locals.
    bool upAndDownOn = false, removeOffAfter = false;
    std::vector<std::u16string> namesAfterMove;
    // Import and Export come before Remove: a button greyed under the pointer may swallow the next click.
    driver_.Run({[&] {
                     if (!PaneDialogDriver::OpenDialog<CPresetManDlg>()) return false;
                     select(2);
                     answer = folder + "/foreign.pgt";
                     return true;
                 },
                 [&] {
                     // The first click may reach the dialog before it takes input: clicked until it moved.
                     click(kPresetManUp)();
                     GuiSettle(kGuiStepSettleRounds);
                     // Stops at the first move: one more click on Up would carry "three" on to row
                     // 0.
                     return PaneDialogDriver::OpenDialog<CPresetManDlg>()->Records()[1].Name() == u"three";
                 },
                 [&] {
                     auto* dialog = PaneDialogDriver::OpenDialog<CPresetManDlg>();
                     // The selection has to travel with the moved preset from row 2 to row 1.
                     upAndDownOn = dialog->FindWindow(kPresetManUp)->IsEnabled() &&
                                   list()->GetItemState(1, wxLIST_STATE_SELECTED) != 0;
                     for (const CameraPresetRecord& r : dialog->Records())
                         namesAfterMove.push_back(r.Name());
                     return true;
                 },
                 click(kPresetManImport), driver_.CloseMessage(),
                 [&] {
                     select(0);
                     return true;
                 },
                 click(kPresetManRemove),
                 [&] {
                     auto* dialog = PaneDialogDriver::OpenDialog<CPresetManDlg>();
                     // Waits for the removal, so the button is not looked at too early.
                     if (dialog->Records().size() != 2) return false;
                     removeOffAfter = !dialog->FindWindow(kPresetManRemove)->IsEnabled();
                     answer = exported;
                     // The driver's list is untouched until OK.
                     EXPECT_EQ(presets_->get_PresetCount(), 3);
                     return true;
                 },
                 [&] {
                     // Clicked again until the file is there, should a click be lost.
                     click(kPresetManExport)();
                     GuiSettle(kGuiStepSettleRounds);
                     return std::filesystem::exists(exported);
                 },
                 click(wxID_OK)});
    ClickItem(Item(kPresetManagement));
    ASSERT_TRUE(driver_.Finished());
    EXPECT_TRUE(upAndDownOn);
    EXPECT_EQ(namesAfterMove, (std::vector<std::u16string>{u"one", u"three", u"two"}));
    EXPECT_TRUE(removeOffAfter);
    EXPECT_EQ(driver_.messages, std::vector<std::string>{"The presets were made for another camera model."});

    // OK stored the edited list in the driver; the file holds the same list.
    ASSERT_EQ(presets_->get_PresetCount(), 2);
    CameraPresetRecord first;
    presets_->get_PresetName(0, first.bytes.data());
    EXPECT_EQ(first.Name(), u"three");
    EXPECT_EQ(combo_->GetCount(), 3u);
    PresetModelTag tag{};
    // Reading a preset file needs the model tag it was written for, so the camera's own is fetched
    // first.
    ASSERT_EQ(presets_->get_PresetModelName(tag.data()), 0);
    CameraPresetList file;
    ASSERT_EQ(ReadCameraPresetFile(exported, tag, file), 0);
    ASSERT_EQ(file.size(), 2u);
    // With "three" first in the driver, "two" at index 1 shows that the file keeps the edited
    // order.
    EXPECT_EQ(file[1].Name(), u"two");
}

}  // namespace
