// CountPaneSettingsTest.cpp - the count result pane's Settings and Region buttons in the real main
// frame: the counting settings dialog in the area-fraction scene, and the counting region drawn with
// the selection tool around two of the eight rectangles.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>

#include "CountFrameFixture.h"
#include "count/CountGlobalDlg.h"

using namespace countframe;

class CountPaneSettingsTest : public CountFrameTest {
  protected:
    // Counted from the pane, the automatic counting dialog closed again: 8 objects, total, average.
    CScopeView* OpenCounted(const std::string& name) {
        CScopeView* view = Open(EightRectangles(), name);
        if (!view || !CountOtsuBright(view) || !GuiWaitFor([&] { return PaneRows() == 10; })) return nullptr;
        view->CountAutoDialog()->Close();
        if (!GuiWaitFor([&] { return view->CountAutoDialog() == nullptr; })) return nullptr;
        main_->Raise();
        GuiSettle();
        return view;
    }

    // An image point of a view at 100% on the screen.
    static wxPoint ImageOnScreen(CScopeView* view, int x, int y) {
        const ViewRect shown = view->GetImageDisplayRect();
        return view->ClientToScreen(wxPoint(shown.left + x, shown.top + y));
    }
};

TEST_F(CountPaneSettingsTest, AreaFractionSceneKeepsBordersAndLabelsAndDisablesClassRowExports) {
    CountGlobal& settings = GetViewEnvironment().counting;
    settings.border = true;
    settings.label = 1;
    settings.labelType = 1;
    CScopeView* view = OpenCounted("settings.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(PressPaneToggle(kCmdCountClassRows, [] { return !g_countResultPane->showsObjects(); }));

    // Cancel changes nothing.
    {
        DialogAnswers cancel(answers_, [](wxDialog* dialog) {
            return dynamic_cast<CCountGlobalDlg*>(dialog) ? int(wxID_CANCEL) : int(wxID_OK);
        });
        ASSERT_TRUE(PressPaneButton(kCmdCountSettings));
    }
    EXPECT_FALSE(profile_.ReadInt("CountGlobal", "scene").has_value());

    bool enabledBefore = false, disabledAfter = false, closableInside = true;
    {
        DialogAnswers inner(answers_, [&](wxDialog* shown) {
            if (!dynamic_cast<CCountGlobalDlg*>(shown)) return int(wxID_CANCEL);
            return RunOnceShown(shown, [&](wxDialog* dialog) {
                closableInside = view->ToolWindowsClosable();
                const int guarded[] = {CCountGlobalDlg::kBorderId, CCountGlobalDlg::kMethodId,
                                       CCountGlobalDlg::kTypeId};
                const auto allEnabled = [&](bool enabled) {
                    for (int id : guarded)
                        if (dialog->FindWindow(id)->IsEnabled() != enabled) return false;
                    return true;
                };
                enabledBefore = allEnabled(true);
                // The scenario stepped to with the keys.
                auto* scene = FindControl<wxChoice>(dialog, CCountGlobalDlg::kSceneId);
                PickChoiceWithKeys(scene, 2);
                EXPECT_EQ(scene->GetSelection(), 2);
                disabledAfter = GuiWaitFor([&] { return allEnabled(false); });
                EXPECT_TRUE(SaveWindowShot(dialog, "count-settings-dialog.png"));
                ClickControl(dialog->FindWindow(wxID_OK));
                GuiWaitFor([&] { return !dialog->IsModal(); });
            });
        });
        ASSERT_TRUE(PressPaneButton(kCmdCountSettings));
        ASSERT_TRUE(GuiWaitFor([&] { return settings.scene == 2; }, kGuiLongWaitMilliseconds));
    }
    EXPECT_TRUE(enabledBefore);
    EXPECT_TRUE(disabledAfter);
    EXPECT_FALSE(closableInside);
    EXPECT_TRUE(view->ToolWindowsClosable());
    // The border and label settings are neither changed nor written.
    EXPECT_TRUE(settings.border);
    EXPECT_EQ(settings.label, 1);
    EXPECT_EQ(settings.labelType, 1);
    EXPECT_EQ(profile_.ReadInt("CountGlobal", "scene"), 2);
    EXPECT_FALSE(profile_.ReadInt("CountGlobal", "border").has_value());
    EXPECT_FALSE(profile_.ReadInt("CountGlobal", "label").has_value());

    // Region, share and rest: three columns; no row kinds, and no class rows to export.
    ASSERT_TRUE(GuiWaitFor([&] { return g_countResultPane->List()->GetColumnCount() == 3; }));
    g_countResultPane->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    GuiSettle();
    for (int command : {kCmdCountObjectRows, kCmdCountClassRows, kCmdCountExportCsv, kCmdCountExportExcel})
        EXPECT_FALSE(PaneButton(command)->IsEnabled()) << command;
    EXPECT_TRUE(PaneButton(kCmdCountSettings)->IsEnabled());
    EXPECT_TRUE(SaveWindowShot(main_, "count-settings-area-fraction.png"));
}

TEST_F(CountPaneSettingsTest, RegionCountsTheRectanglesInsideTheSelectionOrPicksTheSelectTool) {
    CScopeView* view = OpenCounted("region.png");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Tool(), ToolImageSelection);

    // On without a selection: the whole image still counts, and the selection tool is ready.
    ASSERT_TRUE(PressPaneToggle(kCmdCountRegion, [&] { return view->CountRegionOn(); }));
    EXPECT_EQ(view->Tool(), ToolImageSelection);
    EXPECT_EQ(PaneRows(), 10);

    // A selection around the two rectangles at the top left: two objects, total and average.
    const auto selectTwo = [&] {
        return DragUntil(ImageOnScreen(view, 5, 5), ImageOnScreen(view, 80, 35),
                         [&] { return view->HasImageSelection() && PaneRows() == 4; });
    };
    ASSERT_TRUE(selectTwo()) << PaneRows();
    EXPECT_TRUE(SaveWindowShot(main_, "count-region.png"));

    // Choosing the selection tool again drops the selection: the whole image counts.
    ASSERT_TRUE(ClickFrameMenu(main_, {"Edit", "Image Select"}));
    EXPECT_TRUE(GuiWaitFor([&] { return !view->HasImageSelection() && PaneRows() == 10; })) << PaneRows();
    EXPECT_TRUE(view->CountRegionOn());
    ASSERT_TRUE(selectTwo()) << PaneRows();

    // Off again: every rectangle counts.
    ASSERT_TRUE(PressPaneToggle(kCmdCountRegion, [&] { return !view->CountRegionOn(); }));
    EXPECT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; })) << PaneRows();
}
