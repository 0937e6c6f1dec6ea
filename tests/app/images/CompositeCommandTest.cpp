// CompositeCommandTest.cpp - tests that "Color Co&mposite..." over open grey images builds the dyed
// composite in an image window and closes when a source image goes away.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "imaging/multi/composite/CompositeDlg.h"
#include "imaging/multi/composite/CompositeSourcesDlg.h"
#include "imaging/multi/composite/DyeList.h"
#include "imaging/multi/composite/DyeListDlg.h"
#include "imaging/multi/composite/PresetManagerDlg.h"
#include "imaging/multi/composite/SelectColorDlg.h"
#include "measure/settings/UserDataPath.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "tests/support/TestDataHome.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

namespace composite_command_test {

// Window ids of colour swatches, looked up with FindWindow in the colour dialog. The colours are
// 0xBBGGRR: Dye() expects 0x0300FF from the red swatch, which is red 255, green 0 and blue 3, so a
// channel dyed with it also adds a little blue to the composite.
constexpr int kRedSwatch = 1174;
constexpr int kGreenSwatch = 1642;
constexpr int kBlueSwatch = 1276;

// Drives the composite window through real clicks, while answers_ handles the dialogs those clicks
// open. A test first sets what the next dialog needs (a swatch in swatches_, a name in
// presetName_, a step in sourcesStep_), then clicks the control that opens it, then waits for the
// composite or list to change. Setting it after the click is too late, since an unprepared dialog
// is cancelled. answers_ is declared after the members it reads, so it is built after them and
// destroyed before them.
class CompositeCommandTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        main_ = ShowTestMainFrame(state_, profile_, {.size = {1400, 900}});
        // A fatal failure in SetUp makes gtest skip the test body, but TearDown still runs, then
        // with main_ null.
        ASSERT_NE(main_, nullptr);
        GuiSettle();
    }

    void TearDown() override { EndTestMainFrame(main_); }

    // Writes one uniform 40 x 30 single-channel PNG per level and opens them one at a time, so the
    // view list keeps the order of the levels. An ASSERT that fails in here returns from this
    // helper only; the calling test goes on.
    void OpenGreys(const std::vector<int>& levels) {
        for (size_t i = 0; i < levels.size(); ++i) {
            const std::string path = folder_.File("grey" + std::to_string(i) + ".png");
            ASSERT_TRUE(cv::imwrite(path, cv::Mat(30, 40, CV_8UC1, cv::Scalar(levels[i]))));
            main_->imageFrames().OpenPath(path);
            GuiSettle();
        }
        // Compares with the size of the whole view list, so no view may be open before the call. A
        // second call in the same test would count the earlier views too and never match.
        ASSERT_TRUE(GuiWaitFor([&] { return ScopeViewList().size() == levels.size(); }));
    }

    // Looks the window up anew at each call and gives null when there is none, so the tests can
    // wait both for its opening and for its closing. Wait for a non-null result before
    // dereferencing it.
    static CDialogColorComposite* Shown() { return ShownTopLevel<CDialogColorComposite>(); }

    // Selects the list row as a click would and presses "Dye...", where the swatch is clicked and OK.
    void Dye(CDialogColorComposite& dialog, long row, int swatch) {
        auto* list = FindControl<wxListCtrl>(&dialog, CDialogColorComposite::kList);
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        GuiSettle();
        // Queued before the click: the colour dialog opens from it, and answers_ cancels that
        // dialog when the queue is empty.
        swatches_.push_back(swatch);
        ClickControl(dialog.FindWindow(CDialogColorComposite::kDye));
        // A swatch that is neither the red nor the green one is taken to be blue, so another
        // swatch id needs its own case here.
        const uint32_t chosen = swatch == kRedSwatch     ? 0x0300FF
                                : swatch == kGreenSwatch ? 0x00FF00
                                                         : 0xFF0000;
        // The list row doubles as the index into the channels. That holds while the channels were
        // added in source order, as row 0 is then channel 0.
        ASSERT_TRUE(GuiWaitFor([&] { return dialog.composite().channels()[size_t(row)].colour == chosen; },
                               kGuiLongWaitMilliseconds));
        GuiSettle();
    }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    // Swatches to click, first in, first out: each colour dialog answered by answers_ uses up one
    // entry.
    std::deque<int> swatches_;
    // Chooses from the "Preset" button's menu by typing these keys into it.
    void ChoosePreset(CDialogColorComposite& dialog, std::vector<int> keys) {
        // The typist has to be bound before the click that opens the menu, or the open event would
        // pass it by. It is a local object, so it must be unbound again before this method
        // returns.
        PopupMenuTypist typist(std::move(keys));
        dialog.Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        ClickControl(dialog.FindWindow(CDialogColorComposite::kPreset));
        // EXPECT and not ASSERT: a fatal failure would return before the Unbind and leave the
        // dialog holding a handler on a destroyed typist.
        EXPECT_TRUE(GuiWaitFor([&] { return typist.typed; }, kGuiLongWaitMilliseconds));
        dialog.Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        GuiSettle();
    }

    // The text given to a name prompt. While it is empty, the prompt has no answer of its own in
    // answers_ and falls through to the later cases.
    std::string presetName_;
    // What the user does in the "Source Images" dialog.
    std::function<void(CCompositeAvaDlg&)> sourcesStep_;
    // Tries the cases from the most specific to the most general: the source images dialog if a
    // step is set, a text prompt if a name is set, and at the end any other dialog is taken for a
    // colour dialog as long as a swatch is queued. A new kind of dialog needs its case before that
    // last one, or a swatch would be looked for in it.
    DialogAnswers answers_{[this](wxDialog* dialog) {
        if (auto* sources = dynamic_cast<CCompositeAvaDlg*>(dialog); sources && sourcesStep_)
            return RunOnceShown(dialog, [this, sources](wxDialog*) { sourcesStep_(*sources); });
        if (auto* name = dynamic_cast<wxTextEntryDialog*>(dialog); name && !presetName_.empty())
            return RunOnceShown(dialog, [this, name](wxDialog*) {
                name->SetValue(wxString::FromUTF8(presetName_));
                ClickButtonUntilPressed(name->FindWindow(wxID_OK));
            });
        // The composite window is tested for here so that a queued swatch is kept for the colour
        // dialog. The cast is needed because all returns of the lambda must have one type, int,
        // and wxID_CANCEL is an enum constant.
        if (dynamic_cast<CDialogColorComposite*>(dialog) || swatches_.empty()) return int(wxID_CANCEL);
        return RunOnceShown(dialog, [this](wxDialog* shown) {
            ClickControl(shown->FindWindow(swatches_.front()));
            GuiSettle();
            // Removed only after the click has used it, and before OK, so that a dialog opened
            // next finds its own swatch at the front.
            swatches_.pop_front();
            ClickButtonUntilPressed(shown->FindWindow(wxID_OK));
        });
    }};
    FrameScratchFolder folder_;
};

TEST_F(CompositeCommandTest, GreyChannelsDyedRedGreenBlueAddIntoOneColourImage) {
    OpenGreys({200, 100, 50});
    ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Color Composite..."));
    ASSERT_TRUE(GuiWaitFor([] { return Shown() != nullptr; }));
    // This reference is valid only as long as the window lives; nothing may use it after the
    // source image is destroyed at the end of the test.
    CDialogColorComposite& dialog = *Shown();
    ASSERT_EQ(dialog.composite().channels().size(), 3u);
    auto* list = FindControl<wxListCtrl>(&dialog, CDialogColorComposite::kList);
    // Each channel is coloured as it joins.
    const int swatches[3] = {kRedSwatch, kGreenSwatch, kBlueSwatch};
    for (int k = 0; k < 3; ++k) {
        swatches_.push_back(swatches[k]);
        ClickControl(dialog.FindWindow(CDialogColorComposite::kAdd));
        // Waiting for the row before queueing the next swatch keeps the add dialogs apart, so each
        // one gets the swatch meant for it.
        ASSERT_TRUE(GuiWaitFor([&] { return list->GetItemCount() == k + 1; }, kGuiLongWaitMilliseconds));
    }
    // The result window opened with the first channel; it is the newest view.
    ASSERT_EQ(ScopeViewList().size(), 4u);
    // Views are listed in the order they opened: the three sources come first and the composite,
    // the fourth, is at the back.
    CScopeView* output = ScopeViewList().back();
    GuiSettle();
    // Points at the pixel in the 10th column and 10th stored row, three bytes in the order blue,
    // green, red. The sources are uniform, so any pixel would give the same values. The checks
    // after the preset steps read through this same pointer, so they count on the composite being
    // rebuilt in the same image block.
    const uint8_t* pixel = DibPixels(output->Image()) + DibStride(*DibHeader(output->Image())) * 10 + 3 * 10;
    EXPECT_EQ(pixel[0], 52);  // blue: 50, and 200 x 3 / 255 of the red swatch
    EXPECT_EQ(pixel[1], 100);
    EXPECT_EQ(pixel[2], 200);
    EXPECT_EQ(ScopeViewList().size(), 4u);
    EXPECT_FALSE(FrameMenuItemLabelled(main_, "Color Composite...", true));
    EXPECT_TRUE(SaveWindowShot(main_, "color-composite.png"));

    // Saved as a preset, dyed otherwise, then the preset brings the dyes back.
    presetName_ = "Three dyes";
    // With channels in the list "Save..." is enabled, so one step down reaches it. The name prompt
    // it opens is answered from presetName_, which has to be set by now.
    ChoosePreset(dialog, {WXK_DOWN, WXK_RETURN});
    ASSERT_EQ(dialog.presets().size(), 1u);
    EXPECT_GT(profile_.ReadBinary("ColorComposite", "save").value_or(std::vector<uint8_t>{}).size(), 36u);
    Dye(dialog, 0, kBlueSwatch);
    // With the first channel turned blue no dye holds any red: green is 0x00FF00 and both blues
    // are 0xFF0000. The 200 that stood here came from the first channel alone.
    EXPECT_EQ(pixel[2], 0);
    ChoosePreset(dialog, {WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN});  // past "Management..."
    EXPECT_EQ(pixel[2], 200);
    EXPECT_EQ(pixel[0], 52);

    // A source image closed: the composite window closes rather than read it.
    ScopeViewList().front()->GetParent()->Destroy();
    EXPECT_TRUE(GuiWaitFor([] { return Shown() == nullptr; }));
}

TEST_F(CompositeCommandTest, TheDyeListEditorDeletesAndAddsDyesInTheUsersFile) {
    // The variable belongs to the whole process and has to be set before the user path is asked
    // for and the editor opens. It stays in force until RestoreStartDataHome().
    setenv("XDG_DATA_HOME", folder_.File("data").c_str(), 1);
    const std::optional<std::string> user = GetUserDataPath(".dye");
    ASSERT_TRUE(user.has_value());
    // The dyes are stored with B before A, so the names collected below show that the editor lists
    // them by name. The stream is a temporary: it is flushed and closed at the end of this
    // statement, before the editor reads the file.
    std::ofstream(*user) << "Dyes\n500\t400\t10\t20\t30\tB dye\n600\t500\t1\t2\t3\tA dye\n-1\t-1\t-1\t-1\t-1";
    std::vector<std::string> shownNames;
    {
        // Handles the dialogs in place of the fixture's answers until the block ends. It is
        // entered twice: for the editor, and again for the name prompt that "New" opens while the
        // editor is still up.
        DialogAnswers editing(answers_, [&](wxDialog* dialog) {
            if (auto* name = dynamic_cast<wxTextEntryDialog*>(dialog))
                return RunOnceShown(dialog, [name](wxDialog*) {
                    name->SetValue("C dye");
                    ClickButtonUntilPressed(name->FindWindow(wxID_OK));
                });
            if (!dynamic_cast<CDialogDyeList*>(dialog)) return int(wxID_CANCEL);
            return RunOnceShown(dialog, [&](wxDialog* shown) {
                auto& dyes = *static_cast<CDialogDyeList*>(shown);
                for (const DyeEntry& d : dyes.dyes().dyes)
                    shownNames.push_back(d.name);
                ClickControl(dyes.FindWindow(CDialogDyeList::kDelete));  // the first, "A dye"
                GuiWaitFor([&] { return dyes.dyes().dyes.size() == 1; });
                ClickControl(dyes.FindWindow(CDialogDyeList::kNew));
                // OK must wait for the new dye to reach the list, as the dye is added only once
                // the name prompt has been answered.
                GuiWaitFor([&] { return dyes.dyes().dyes.size() == 2; }, kGuiLongWaitMilliseconds);
                ClickButtonUntilPressed(dyes.FindWindow(wxID_OK));
            });
        });
        ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Edit Dye List..."));
        GuiSettle();
    }
    // Done before the checks, so that an ASSERT failing below cannot leave the changed folder to
    // the tests that follow. The file is still found, because its full path was kept in user.
    RestoreStartDataHome();
    EXPECT_EQ(shownNames, (std::vector<std::string>{"A dye", "B dye"}));
    const std::optional<DyeList> saved = ReadDyeList({*user});
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->dyes.size(), 2u);
    EXPECT_EQ(saved->header, "Dyes");
    EXPECT_EQ(saved->dyes[0].name, "B dye");
    EXPECT_EQ(saved->dyes[1].name, "C dye");
    // The prompt supplied only a name, so these two wavelengths are the ones the editor gives a
    // new dye.
    EXPECT_EQ(saved->dyes[1].excitation, 546);
    EXPECT_EQ(saved->dyes[1].emission, 647);
}

// The dyes of a list as (name, excitation, emission, colour), by name.
std::vector<std::tuple<std::string, int32_t, int32_t, uint32_t>> DyesByName(const DyeList& list) {
    std::vector<std::tuple<std::string, int32_t, int32_t, uint32_t>> dyes;
    for (const DyeEntry& d : list.dyes)
        dyes.emplace_back(d.name, d.excitation, d.emission, d.colour);
    // Tuples compare field by field, so dyes of equal name are ordered by wavelengths and then
    // colour. Two lists with the same dyes thus compare equal whatever their order in the file.
    std::sort(dyes.begin(), dyes.end());
    return dyes;
}

TEST_F(CompositeCommandTest, ShippedDyeListServesAFreshInstallItsEditorReloadAndTheColourDialog) {
    // The list the program ships beside itself; this test program finds the same one beside itself.
    const std::optional<DyeList> shipped = ReadDyeList({BuildPath("bin/vireon.dye")});
    ASSERT_TRUE(shipped.has_value());
    ASSERT_GE(shipped->dyes.size(), 10u);
    std::vector<std::string> shippedNames;
    for (const DyeEntry& d : shipped->dyes)
        shippedNames.push_back(d.name);
    // binary_search needs the names sorted, and the later comparisons with the editor's and the
    // colour dialog's names sort their side in the same way.
    std::sort(shippedNames.begin(), shippedNames.end());
    EXPECT_TRUE(std::binary_search(shippedNames.begin(), shippedNames.end(), "DAPI"));
    EXPECT_EQ(DyeColourNames(*shipped).size(), shipped->dyes.size());

    // A fresh settings folder holds no list of the user's.
    setenv("XDG_DATA_HOME", folder_.File("fresh").c_str(), 1);
    const std::optional<std::string> user = GetUserDataPath(".dye");
    ASSERT_TRUE(user.has_value());
    ASSERT_FALSE(std::filesystem::exists(*user));
    EXPECT_NE(FrameMenuItemLabelled(main_, "Edit Dye List...", true), nullptr);

    // The editor opens on the shipped dyes; Reload All, answered Yes, writes them as the user's list.
    std::vector<std::string> shownNames;
    {
        DialogAnswers editing(answers_, [&](wxDialog* dialog) {
            if (!dynamic_cast<CDialogDyeList*>(dialog)) return int(wxID_CANCEL);
            return RunOnceShown(dialog, [&](wxDialog* shown) {
                auto& dyes = *static_cast<CDialogDyeList*>(shown);
                for (const DyeEntry& d : dyes.dyes().dyes)
                    shownNames.push_back(d.name);
                ClickControl(dyes.FindWindow(CDialogDyeList::kReloadAll));
                // The file did not exist before, so its appearance shows that the reload was
                // confirmed and written. The names were copied before the click and so are those
                // the editor opened with.
                GuiWaitFor([&] { return std::filesystem::exists(*user); }, kGuiLongWaitMilliseconds);
                ClickButtonUntilPressed(dyes.FindWindow(wxID_OK));
            });
        });
        ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Edit Dye List..."));
        GuiSettle();
    }
    std::sort(shownNames.begin(), shownNames.end());
    EXPECT_EQ(shownNames, shippedNames);
    const std::optional<DyeList> reloaded = ReadDyeList({*user});
    ASSERT_TRUE(reloaded.has_value());
    EXPECT_EQ(DyesByName(*reloaded), DyesByName(*shipped));
    // The data folder still points to the fresh one, so this restores the state without a user's
    // list. Left in place, the reloaded file would offer the same names and the fallback to the
    // shipped list would go untested.
    std::filesystem::remove(*user);

    // Without the user's list again, the composite's colour dialog offers every shipped dye by name.
    OpenGreys({120});
    ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Color Composite..."));
    ASSERT_TRUE(GuiWaitFor([] { return Shown() != nullptr; }));
    CDialogColorComposite& dialog = *Shown();
    auto* list = FindControl<wxListCtrl>(&dialog, CDialogColorComposite::kList);
    swatches_.push_back(kRedSwatch);
    ClickControl(dialog.FindWindow(CDialogColorComposite::kAdd));
    ASSERT_TRUE(GuiWaitFor([&] { return list->GetItemCount() == 1; }, kGuiLongWaitMilliseconds));
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    GuiSettle();
    std::vector<std::string> offered;
    {
        // Installed only after the channel was added, since adding needs the fixture's answer with
        // the red swatch. It collects the entries of every choice control directly in the dialog
        // and then cancels, which leaves the dye as it was.
        DialogAnswers colouring(answers_, [&](wxDialog* colourDialog) {
            for (wxWindow* child : colourDialog->GetChildren())
                if (auto* choice = dynamic_cast<wxChoice*>(child))
                    for (unsigned i = 0; i < choice->GetCount(); ++i)
                        offered.push_back(choice->GetString(i).utf8_string());
            return int(wxID_CANCEL);
        });
        ClickControl(dialog.FindWindow(CDialogColorComposite::kDye));
        GuiWaitFor([&] { return !offered.empty(); }, kGuiLongWaitMilliseconds);
    }
    RestoreStartDataHome();
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, shippedNames);
    dialog.Destroy();
    GuiSettle();
}

TEST_F(CompositeCommandTest, PresetManagementKeepsTheFirst32PresetsAndRemovesOne) {
    // A stored list of 40 presets, as another program could write it: the first 32 are kept.
    std::vector<CompositePreset> forty(40);
    for (size_t i = 0; i < forty.size(); ++i) {
        forty[i].name = "Preset " + std::to_string(i + 1);
        forty[i].channels = {{int32_t(0x0000FF), 50, 50, 50, 0, 0, 0, 0, 0, 0, "Red dye"}};
    }
    // Written before the composite window opens, because the window shows the presets it finds in
    // the profile at that point.
    profile_.WriteBinary("ColorComposite", "save", SerializeCompositePresets(forty));
    OpenGreys({120});
    ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Color Composite..."));
    ASSERT_TRUE(GuiWaitFor([] { return Shown() != nullptr; }));
    CDialogColorComposite& dialog = *Shown();
    const std::vector<CompositePreset> first32(forty.begin(), forty.begin() + kMostPresets);
    EXPECT_EQ(dialog.presets(), first32);

    // In the management dialog: the last preset removed, OK.
    size_t listed = 0;
    {
        DialogAnswers managing(answers_, [&](wxDialog* shown) {
            if (!dynamic_cast<CPresetManagerDlg*>(shown)) return int(wxID_CANCEL);
            return RunOnceShown(shown, [&](wxDialog* managerWindow) {
                auto& manager = *static_cast<CPresetManagerDlg*>(managerWindow);
                auto* list = FindControl<wxListCtrl>(&manager, CPresetManagerDlg::kList);
                listed = size_t(list->GetItemCount());
                // Rows count from 0: with 32 presets listed, row 31 is selected, which is "Preset
                // 32".
                list->SetItemState(long(listed) - 1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                GuiSettle();
                ClickControl(manager.FindWindow(CPresetManagerDlg::kRemove));
                GuiWaitFor([&] { return manager.presets().size() + 1 == listed; });
                ClickButtonUntilPressed(manager.FindWindow(wxID_OK));
            });
        });
        // "Save..." is greyed with no channel listed, so the first item down is "Management...".
        ChoosePreset(dialog, {WXK_DOWN, WXK_RETURN});
        EXPECT_TRUE(GuiWaitFor([&] { return dialog.presets().size() == kMostPresets - 1; },
                               kGuiLongWaitMilliseconds));
    }
    // listed is set only inside the management dialog, so it would still be 0 if that dialog had
    // never been shown.
    EXPECT_EQ(listed, kMostPresets);
    const std::vector<CompositePreset> kept(forty.begin(), forty.begin() + kMostPresets - 1);
    EXPECT_EQ(dialog.presets(), kept);
    const std::vector<uint8_t> stored =
        profile_.ReadBinary("ColorComposite", "save").value_or(std::vector<uint8_t>{});
    // Reads the profile back as well, since the window's own list alone would not show that the
    // removal was stored.
    EXPECT_EQ(ParseCompositePresets(stored.data(), stored.size()), kept);
}

TEST_F(CompositeCommandTest, SourceImagesDialogReordersAndRemovesImagesWhichThenStartAfresh) {
    OpenGreys({200, 100, 50});
    ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Color Composite..."));
    ASSERT_TRUE(GuiWaitFor([] { return Shown() != nullptr; }));
    CDialogColorComposite& dialog = *Shown();
    swatches_.push_back(kRedSwatch);
    ClickControl(dialog.FindWindow(CDialogColorComposite::kAdd));
    ASSERT_TRUE(
        GuiWaitFor([&] { return dialog.composite().channels()[0].inList; }, kGuiLongWaitMilliseconds));
    // The original order, kept by name: the dialog moves and removes images, so their indexes stop
    // telling which is which.
    std::vector<std::string> names;
    for (const CompositeChannel& c : dialog.composite().channels())
        names.push_back(c.name);
    ASSERT_EQ(names.size(), 3u);

    bool stepped = false;
    // Runs while the "Source Images" dialog is open and uses the test's locals by reference. It
    // returns nothing, so a failing ASSERT ends this step only and the test body carries on.
    sourcesStep_ = [&](CCompositeAvaDlg& sources) {
        stepped = true;
        auto* list = FindControl<wxListCtrl>(&sources, CCompositeAvaDlg::kList);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetItemCount(), 3);
        // Nothing selected: nothing to move or remove.
        for (int id : {CCompositeAvaDlg::kRemove, CCompositeAvaDlg::kUp, CCompositeAvaDlg::kDown})
            EXPECT_FALSE(sources.FindWindow(id)->IsEnabled()) << id;
        // The last image up one: it stays selected in its new row; from the top it moves no further.
        list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        GuiSettle();
        ClickControl(sources.FindWindow(CCompositeAvaDlg::kUp));
        // Calling the images 0, 1, 2, the order is now 0, 2, 1; the next move up makes it 2, 0, 1.
        ASSERT_TRUE(GuiWaitFor([&] { return sources.channels()[1].name == names[2]; }));
        EXPECT_EQ(list->GetItemState(1, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
        ClickControl(sources.FindWindow(CCompositeAvaDlg::kUp));
        ASSERT_TRUE(GuiWaitFor([&] { return sources.channels()[0].name == names[2]; }));
        ClickControl(sources.FindWindow(CCompositeAvaDlg::kUp));
        // This move should change nothing, so there is no condition to wait for; the events are
        // let run out before the order is checked.
        GuiSettle();
        EXPECT_EQ(sources.channels()[0].name, names[2]);
        // The first image, now second, removed.
        list->SetItemState(0, 0, wxLIST_STATE_SELECTED);
        list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        GuiSettle();
        ClickControl(sources.FindWindow(CCompositeAvaDlg::kRemove));
        ASSERT_TRUE(GuiWaitFor([&] { return sources.channels().size() == 2; }));
        EXPECT_EQ(list->GetItemCount(), 2);
        ClickButtonUntilPressed(sources.FindWindow(wxID_OK));
    };
    ClickControl(dialog.FindWindow(CDialogColorComposite::kSourceImages));
    ASSERT_TRUE(
        GuiWaitFor([&] { return dialog.composite().channels().size() == 2; }, kGuiLongWaitMilliseconds));
    EXPECT_TRUE(stepped);
    const auto& channels = dialog.composite().channels();
    EXPECT_EQ(channels[0].name, names[2]);
    EXPECT_EQ(channels[1].name, names[1]);
    // Every image starts afresh: offered again, white, neutral.
    for (const CompositeChannel& c : channels) {
        EXPECT_FALSE(c.inList);
        EXPECT_EQ(c.colour, 0xFFFFFFu);
        EXPECT_TRUE(c.levels.Neutral());
    }
    auto* sourcesChoice = FindControl<wxChoice>(&dialog, CDialogColorComposite::kSources);
    ASSERT_NE(sourcesChoice, nullptr);
    EXPECT_EQ(sourcesChoice->GetCount(), 2u);
    dialog.Destroy();
    GuiSettle();
}

TEST_F(CompositeCommandTest, AChannelJoinsAsTheOnlyBackgroundAndEachRowTellsItsColourInATooltip) {
    OpenGreys({200, 100});
    ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Color Composite..."));
    ASSERT_TRUE(GuiWaitFor([] { return Shown() != nullptr; }));
    CDialogColorComposite& dialog = *Shown();
    auto* list = FindControl<CListCtrlEx>(&dialog, CDialogColorComposite::kList);
    ASSERT_NE(list, nullptr);
    // A reference and not a copy, so the checks after each add see the channels as they are then.
    const auto& channels = dialog.composite().channels();
    // What the add dialog showed: whether "Background" could be ticked, whether colours could be chosen.
    std::vector<bool> boxEnabled, choosingAfterTick;
    // Adds one channel through the add dialog with answers of its own, leaving swatches_ unused. A
    // background add ticks the box and only looks at the swatch; another add clicks it. The wait's
    // result is dropped here, so callers check the row count themselves.
    const auto add = [&](bool background, int swatch) {
        DialogAnswers adding(answers_, [&, background, swatch](wxDialog* shown) {
            if (!dynamic_cast<CDialogAddImage*>(shown)) return int(wxID_CANCEL);
            return RunOnceShown(shown, [&, background, swatch](wxDialog* colour) {
                auto* box = FindControl<wxCheckBox>(colour, CDialogAddImage::kBackground);
                boxEnabled.push_back(box->IsEnabled());
                if (background) {
                    ClickControl(box);
                    GuiWaitFor([&] { return box->GetValue(); });
                    // Records false only if the slider, the dye list and the swatch are all
                    // disabled, so a single control left usable shows up as true.
                    choosingAfterTick.push_back(
                        colour->FindWindow(CDialogSelectColor::kHueSlider)->IsEnabled() ||
                        colour->FindWindow(CDialogSelectColor::kDyeList)->IsEnabled() ||
                        colour->FindWindow(swatch)->IsEnabled());
                } else {
                    ClickControl(colour->FindWindow(swatch));
                    GuiSettle();
                }
                ClickButtonUntilPressed(colour->FindWindow(wxID_OK));
            });
        });
        const int rows = list->GetItemCount();
        ClickControl(dialog.FindWindow(CDialogColorComposite::kAdd));
        GuiWaitFor([&] { return list->GetItemCount() == rows + 1; }, kGuiLongWaitMilliseconds);
    };
    add(true, kRedSwatch);
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(choosingAfterTick, std::vector<bool>{false});
    EXPECT_TRUE(channels[0].background);
    // White although the red swatch was passed: for a background that id serves only to check that
    // the swatch is disabled.
    EXPECT_EQ(channels[0].colour, 0xFFFFFFu);
    // With a background in the list a second one cannot be made; this one joins green.
    add(false, kGreenSwatch);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(boxEnabled, (std::vector<bool>{true, false}));
    EXPECT_FALSE(channels[1].background);
    EXPECT_EQ(channels[1].colour, 0x00FF00u);
    // The background row takes no dye.
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    GuiSettle();
    EXPECT_FALSE(dialog.FindWindow(CDialogColorComposite::kDye)->IsEnabled());

    // The dye column names the background channel whole and shows the other channel's colour as a swatch
    // in its cell; the rest of the row keeps the list's own colours.
    EXPECT_EQ(list->GetItemText(0, 1), "Background");
    EXPECT_GE(list->GetColumnWidth(1), list->GetTextExtent("Background").x);
    EXPECT_TRUE(list->GetItemText(1, 1).empty());
    GuiSettle();
    const wxImage shot = GuiScreenshot(list);
    // Reads the screenshot at the centre of a cell. The cell's corner goes through screen
    // coordinates into the rows window, and that window's offset within the list is added, because
    // the screenshot covers the whole list and not just its rows.
    const auto pixel = [&](long row, int column) {
        wxRect cell;
        list->GetSubItemRect(row, column, cell);
        const wxPoint at = list->RowsWindow()->ScreenToClient(list->ClientToScreen(cell.GetPosition())) +
                           list->RowsWindow()->GetPosition() + cell.GetSize() / 2;
        return wxColour(shot.GetRed(at.x, at.y), shot.GetGreen(at.x, at.y), shot.GetBlue(at.x, at.y));
    };
    EXPECT_EQ(pixel(1, 1), wxColour(0, 255, 0));
    EXPECT_NE(pixel(1, 2), wxColour(0, 255, 0));

    // The pointer over each row shows that row's colour.
    const auto pointAt = [&](long row) {
        wxRect cell;
        list->GetItemRect(row, cell);
        wxUIActionSimulator().MouseMove(list->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
        return GuiWaitFor([&] { return list->TipRow() == row; });
    };
    // The tooltip is set on the inner window that draws the rows, so it is read there and not from
    // the list.
    wxWindow* rows = list->RowsWindow();
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(pointAt(1));
    EXPECT_TRUE(rows->GetToolTipText().StartsWith("Color: 0, 255, 0")) << rows->GetToolTipText();
    ASSERT_TRUE(pointAt(0));
    EXPECT_TRUE(rows->GetToolTipText().StartsWith("Color: 255, 255, 255")) << rows->GetToolTipText();
    MovePointerAway();
    dialog.Destroy();
    GuiSettle();
}

}  // namespace composite_command_test
