// FoldersPaneFrameTest.cpp - the folders pane docked in the real main frame: shown from View > Folders,
// a folder double-clicked in its tree opens the browser on that folder.
#include <wx/aui/framemanager.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <stdlib.h>

#include <filesystem>
#include <mutex>

#include "ChromeFrameFixture.h"
#include "app/images/BrowseCommand.h"
#include "app/images/ImageFormatList.h"
#include "app/images/SaveFormatTable.h"
#include "browse/BrowseFrame.h"
#include "browse/FoldersPane.h"

class FoldersPaneFrameTest : public ChromeFrameTest {
  protected:
    void SetUp() override {
        // The thumbnail cache goes to a scratch folder, not the user's.
        ::setenv("XDG_CACHE_HOME", cacheHome_.File("").c_str(), 1);
        // As at start-up: the browser lists the formats of this table that are enabled.
        state_.saveFormats = BuildSaveFormatTable(profile_, false, ImageFileFormats());
        StartMainFrame();
    }

    bool PaneShown() {
        const wxAuiPaneInfo& info = main_->dockManager().GetPane(main_->FindPane(CFoldersPane::kPaneId));
        return info.IsOk() && info.IsShown();
    }

    // A folder of `count` small pictures.
    std::string PictureFolder(int count) {
        const std::string folder = folder_.File("pictures");
        std::filesystem::create_directory(folder);
        for (int i = 0; i < count; ++i)
            cv::imwrite(folder + "/picture" + std::to_string(i) + ".png",
                        cv::Mat(48, 64, CV_8UC3, cv::Scalar(20 * (i % 10), 120, 200)));
        return folder;
    }

    void TearDown() override {
        ChromeFrameTest::TearDown();
        wxSetWorkingDirectory(start_);
    }

    wxString start_ = wxGetCwd();
    FrameScratchFolder cacheHome_;
};

TEST_F(FoldersPaneFrameTest, ViewFoldersShowsThePaneAndADoubleClickedFolderOpensInTheBrowser) {
    const std::string folder = PictureFolder(20);
    ASSERT_FALSE(PaneShown());
    // The hidden pane has not read the folders yet; showing it builds its tree.
    auto* pane = dynamic_cast<CFoldersPane*>(main_->FindPane(CFoldersPane::kPaneId));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->tree(), nullptr);
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Folders"}));
    ASSERT_TRUE(GuiWaitFor([this] { return PaneShown(); }));
    EXPECT_TRUE(FrameMenuItem(main_, {"View", "Folders"})->IsChecked());
    ASSERT_NE(pane->tree(), nullptr);

    // The folder is found in the tree and double-clicked.
    pane->tree()->SetPath(wxString::FromUTF8(folder));
    wxTreeCtrl* tree = pane->tree()->GetTreeCtrl();
    const wxTreeItemId item = tree->GetSelection();
    ASSERT_TRUE(item.IsOk());
    tree->EnsureVisible(item);
    GuiSettle();
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
    wxUIActionSimulator mouse;
    mouse.MouseMove(tree->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
    GuiSettle();
    mouse.MouseDblClick();
    ASSERT_TRUE(GuiWaitFor([] { return CurrentBrowseFrame() != nullptr; }, kGuiLongWaitMilliseconds));
    BrowseList& list = CurrentBrowseFrame()->view()->list();
    ASSERT_TRUE(GuiWaitFor(
        [&] {
            std::lock_guard<std::recursive_mutex> guard(list.lock());
            return std::filesystem::equivalent(list.folder(), folder) && list.items().size() == 20;
        },
        kGuiLongWaitMilliseconds));
    EXPECT_EQ(profile_.GetString("titleext", "bdir", ""), folder);
    EXPECT_TRUE(SaveWindowShot(main_, "folders-pane-browser.png"));

    // Another folder chosen in the pane follows in the open browser.
    pane->SelectFolder(folder_.File(""));
    ASSERT_TRUE(GuiWaitFor([&] {
        std::lock_guard<std::recursive_mutex> guard(list.lock());
        return !std::filesystem::equivalent(list.folder(), folder);
    }));
}
