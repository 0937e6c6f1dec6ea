// The browser's file commands in the real main frame: copy, cut and paste through the clipboard,
// paste shortcut with its pane text, and delete by key.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "BrowseFrameSupport.h"
#include "app/chrome/StatusBarLayouts.h"
#include "files/FileTexts.h"
#include "tests/support/TestDataHome.h"

namespace {

namespace fs = std::filesystem;

class BrowseFileCommandsTest : public BrowseFrameFixture {
  protected:
    void SetUp() override {
        BrowseFrameFixture::SetUp();
        ::setenv("XDG_DATA_HOME", scratch_.File("data").c_str(), 1);
        fs::create_directories(scratch_.File("src"));
        fs::create_directories(scratch_.File("dst"));
        for (const char* name : {"a.png", "b.png", "c.png"})
            ASSERT_TRUE(cv::imwrite(scratch_.File(std::string("src/") + name), cv::Mat(30, 40, CV_8UC3)));
    }
    void TearDown() override {
        BrowseFrameFixture::TearDown();
        RestoreStartDataHome();
    }

    // Selects item k alone with a real click.
    void ClickItem(CBrowseView* view, size_t k) { ClickAt(ItemCentre(view, k)); }
    bool ItemSelected(CBrowseView* view, size_t k) {
        std::lock_guard<std::recursive_mutex> guard(view->list().lock());
        return k < view->list().items().size() && view->list().items()[k]->selected();
    }
    // Clicks an item until it is selected. A click that comes too soon after another at the same
    // place would be a double-click, so each new try waits past the double-click time.
    void SelectItem(CBrowseView* view, size_t k) {
        for (int attempt = 0; attempt < 4 && !ItemSelected(view, k); ++attempt) {
            if (attempt > 0) wxMilliSleep(600);
            ClickItem(view, k);
            GuiWaitFor([&] { return ItemSelected(view, k); });
        }
        ASSERT_TRUE(ItemSelected(view, k)) << k;
    }
    std::vector<std::string> Names(CBrowseView* view) {
        std::lock_guard<std::recursive_mutex> guard(view->list().lock());
        std::vector<std::string> names;
        for (const BrowseItemPtr& item : view->list().items())
            names.push_back(item->Name());
        return names;
    }

    FrameScratchFolder scratch_;
    FrameDialogAnswers answers_;
};

TEST_F(BrowseFileCommandsTest, ClipboardPastesCopiesMovesAndLinks) {
    StartAstronomyFrame();
    CBrowseFrame* frame = Browse(scratch_.File("src"));
    ASSERT_NE(frame, nullptr);
    CBrowseView* view = frame->view();
    WaitLoaded(frame);
    ASSERT_EQ(Names(view), (std::vector<std::string>{"a.png", "b.png", "c.png"}));

    // Copy a.png, paste it twice into another folder: copied, the clipboard kept.
    SelectItem(view, 0);
    view->CopyBrowseSelection(kBrowseEffectCopy | kBrowseEffectLink);
    frame->SelectFolder(scratch_.File("dst"));
    WaitLoaded(frame);
    view->PasteFromClipboard(false);
    BrowseClipboardFiles clip;
    ASSERT_TRUE(ReadBrowseClipboard(clip));
    EXPECT_EQ(clip.paths, std::vector<std::string>{scratch_.File("src/a.png")});
    EXPECT_TRUE(fs::exists(scratch_.File("dst/a.png")));
    EXPECT_TRUE(fs::exists(scratch_.File("src/a.png")));

    // Paste Shortcut makes a link; selected, the name pane shows where it leads.
    view->PasteFromClipboard(true);
    ASSERT_TRUE(fs::is_symlink(scratch_.File("dst/a.png.lnk")));
    view->RefreshBrowseFolder();
    WaitLoaded(frame);
    ASSERT_EQ(Names(view), (std::vector<std::string>{"a.png", "a.png.lnk"}));
    frame->Activate();
    GuiSettle();
    ClickItem(view, 1);
    EXPECT_EQ(main_->statusBar()->PaneText(141).utf8_string(), "a.png.lnk --> " + scratch_.File("src/a.png"));
    EXPECT_EQ(main_->statusBar()->PaneText(142).utf8_string(), "2/2");
    SaveWindowShot(main_, "browse-shortcut-pane.png");

    // Cut b.png and paste: moved, and the clipboard is emptied.
    frame->SelectFolder(scratch_.File("src"));
    WaitLoaded(frame);
    SelectItem(view, 1);
    view->CopyBrowseSelection(kBrowseEffectMove);
    frame->SelectFolder(scratch_.File("dst"));
    WaitLoaded(frame);
    view->PasteFromClipboard(false);
    EXPECT_TRUE(fs::exists(scratch_.File("dst/b.png")));
    EXPECT_FALSE(fs::exists(scratch_.File("src/b.png")));
    EXPECT_FALSE(ReadBrowseClipboard(clip));
}

TEST_F(BrowseFileCommandsTest, DeleteKeyTrashesAndShiftDeleteAsksAndRemoves) {
    StartAstronomyFrame();
    CBrowseFrame* frame = Browse(scratch_.File("src"));
    ASSERT_NE(frame, nullptr);
    CBrowseView* view = frame->view();
    WaitLoaded(frame);
    wxUIActionSimulator keys;

    ClickItem(view, 0);
    keys.Char(WXK_DELETE);
    GuiSettle();
    // Gone from the list at once, without waiting for the folder check; kept in the trash.
    EXPECT_EQ(Names(view), (std::vector<std::string>{"b.png", "c.png"}));
    EXPECT_TRUE(fs::exists(scratch_.File("data/Trash/files/a.png")));
    EXPECT_TRUE(answers_.messages.empty());

    answers_.yesNoAnswer = wxID_NO;
    // Under load a key or the selection may arrive late (the folder check can rebuild the list):
    // make sure of the selection and press again until the question has come.
    for (int attempt = 0; attempt < 5 && answers_.messages.empty(); ++attempt) {
        SelectItem(view, 0);
        view->SetFocus();
        keys.Char(WXK_DELETE, wxMOD_SHIFT);
        GuiWaitFor([&] { return !answers_.messages.empty(); });
    }
    EXPECT_EQ(answers_.messages, std::vector<std::string>{FileText("ids_deleteitem")});
    EXPECT_TRUE(fs::exists(scratch_.File("src/b.png")));
    answers_.yesNoAnswer = wxID_YES;
    for (int attempt = 0; attempt < 5 && fs::exists(scratch_.File("src/b.png")); ++attempt) {
        SelectItem(view, 0);
        view->SetFocus();
        keys.Char(WXK_DELETE, wxMOD_SHIFT);
        GuiWaitFor([&] { return !fs::exists(scratch_.File("src/b.png")); });
    }
    EXPECT_FALSE(fs::exists(scratch_.File("src/b.png")));
    EXPECT_FALSE(fs::exists(scratch_.File("data/Trash/files/b.png")));
    EXPECT_EQ(Names(view), std::vector<std::string>{"c.png"});
}

}  // namespace
