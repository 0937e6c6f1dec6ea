// AppCommandsChromeTest.cpp - Window > Reset Window Layout, the extra programs of the Setup menu and the
// camera pane's way to the preferences in the real main frame.
#include <wx/aui/framemanager.h>

#include <filesystem>
#include <fstream>

#include "ChromeFrameFixture.h"
#include "app/LayoutVersion.h"
#include "app/prefs/PreferencesSheet.h"
#include "browse/FoldersPane.h"
#include "tests/camera/PaneMenuKeys.h"

class AppCommandsChromeTest : public ChromeFrameTest {
  protected:
    bool FoldersShown() {
        const wxAuiPaneInfo& info = main_->dockManager().GetPane(main_->FindPane(CFoldersPane::kPaneId));
        return info.IsOk() && info.IsShown();
    }
};

TEST_F(AppCommandsChromeTest, ResetWindowLayoutStartsTheNextRunWithTheFirstLayout) {
    StartMainFrame();
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Folders"}));
    ASSERT_TRUE(FoldersShown());
    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "Reset Window Layout"}));
    ASSERT_EQ(answers_.messages.size(), 1u);
    EXPECT_EQ(profile_.GetInt("Ui", "ResetLayout", 0), kResetLayoutMarker);
    // The panes stay as they are in this run; the layout saved at exit is not used again.
    EXPECT_TRUE(FoldersShown());
    ASSERT_TRUE(main_->Close());
    main_ = nullptr;
    GuiSettle();
    EXPECT_FALSE(profile_.GetString("Workspace", "Panes").empty());

    StartMainFrame();
    EXPECT_FALSE(FoldersShown());
    EXPECT_EQ(profile_.GetInt("Ui", "ResetLayout", 0), 0);
}

TEST_F(AppCommandsChromeTest, AnExtraProgramOfTheSetupMenuRunsAsConfigured) {
    const std::string marker = folder_.File("ran");
    const std::string script = folder_.File("extra tool.sh");
    {
        std::ofstream out(script);
        out << "#!/bin/sh\necho \"$#\" > '" << marker << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ExtraEntry extra;
    extra.x64 = script;
    extra.titles["en"] = u"Extra Tool";
    state_.config.extras.push_back(extra);
    StartMainFrame();
    ASSERT_TRUE(ClickFrameMenu(main_, {"Setup", "Extra Tool"}));
    ASSERT_TRUE(GuiWaitFor([&] { return std::filesystem::exists(marker); }, kGuiLongWaitMilliseconds));
    // Started directly, with no arguments and no shell splitting the path at its space.
    std::string arguments;
    ASSERT_TRUE(GuiWaitFor([&] {
        std::ifstream in(marker);
        return bool(in >> arguments);
    }));
    EXPECT_EQ(arguments, "0");
}

TEST_F(AppCommandsChromeTest, ExternalApplicationOpensTheShownPictureFile) {
    const std::string marker = folder_.File("opened");
    const std::string script = folder_.File("viewer.sh");
    {
        std::ofstream out(script);
        out << "#!/bin/sh\necho \"$1\" > '" << marker << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    state_.general.external = script;
    StartMainFrame();
    CScopeView* view = OpenPicture(200, 150, "shown picture.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "External Application"}));
    ASSERT_TRUE(GuiWaitFor([&] { return std::filesystem::exists(marker); }, kGuiLongWaitMilliseconds));
    std::string opened;
    ASSERT_TRUE(GuiWaitFor([&] {
        std::ifstream in(marker);
        return bool(std::getline(in, opened)) && !opened.empty();
    }));
    EXPECT_EQ(opened, view->Document().Path());
}

// The camera pane's right-click menu opens the preferences on the Misc page, where the pane's groups are
// chosen.
TEST_F(AppCommandsChromeTest, CameraPaneGroupsOpensThePreferencesOnTheMiscPage) {
    StartMainFrame();
    CCameraPane* pane = main_->cameraPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(GuiWaitFor([pane] { return pane->IsShownOnScreen(); }));
    // The right click lands below the camera list, where the groups stand.
    wxWindow* groups = nullptr;
    for (wxWindow* child : pane->GetChildren())
        if (dynamic_cast<wxScrolledWindow*>(child)) groups = child;
    ASSERT_NE(groups, nullptr);
    wxString shown;
    DialogAnswers sheet(answers_, [&shown](wxDialog* dialog) {
        if (auto* preferences = dynamic_cast<CPreferencesSheet*>(dialog)) {
            wxBookCtrlBase* book = preferences->GetBookCtrl();
            shown = book->GetPageText(size_t(book->GetSelection()));
        }
        return int(wxID_CANCEL);
    });
    ChooseCameraPaneMenuItem(pane, groups, {"Camera Pane Groups..."});
    ASSERT_TRUE(GuiWaitFor([&shown] { return !shown.empty(); }));
    EXPECT_EQ(shown, "Misc");
}
