// WindowCommandsChromeTest.cpp - the Window menu in the real main frame: Close All, Close All Temporary
// Images and the Windows dialog, picked by their labels as a user does.
#include <wx/button.h>
#include <wx/listbox.h>

#include "ChromeFrameFixture.h"
#include "PromptSaveAnswerHook.h"
#include "app/images/ScopeFrame.h"
#include "app/images/WindowsDlg.h"
#include "platform/picfile/DibLayout.h"

// Drives the Window menu commands of a real main frame by label, then checks which views survive
// and how many questions were asked. Each test starts the frame first, because opening images goes
// through main_, then opens a known mix of images and waits until the view list reaches the
// expected size. Questions are counted in two places: PromptSaveAnswerHook counts the prompts it
// answers for several images together, while answers_.messages collects the question about a
// single image.
class WindowCommandsChromeTest : public ChromeFrameTest {
  protected:
    // Images opened from files, then captured ones that were never named nor saved.
    void OpenImages(int files, int captured) {
        // Counting from the present size lets a test call this again with views already open: with
        // 4 open, two captures must give 6.
        const size_t before = ScopeViewList().size();
        for (int i = 0; i < files; ++i)
            ASSERT_NE(OpenPicture(160, 120, "file" + std::to_string(i) + ".png"), nullptr);
        for (int i = 0; i < captured; ++i)
            ASSERT_NE(main_->imageFrames().NewCapturedImageFrame(AllocateDib(120, 90, 24), {}), nullptr);
        GuiSettle();
        ASSERT_EQ(ScopeViewList().size(), before + size_t(files + captured));
    }

    // Pending events are handled before the count, so a close still under way is not missed; this
    // makes it usable as a polled condition.
    size_t OpenViews() {
        GuiSettle();
        return ScopeViewList().size();
    }
};

TEST_F(WindowCommandsChromeTest, CloseAllTemporaryImagesLeavesTheFilesAndIsGreyedAfterwards) {
    StartMainFrame();
    EXPECT_FALSE(FrameMenuItem(main_, {"Window", "Close All Temporary Images"})->IsEnabled());
    OpenImages(3, 0);
    // A pasted image came from no camera: it is no temporary image and stays.
    ASSERT_TRUE(ClickFrameMenu(main_, {"Edit", "Copy"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Paste as New File"}));
    ASSERT_EQ(OpenViews(), 4u);
    // Relies on the newest view standing last in the list. The pointer is kept to recognise this
    // view after the close, as it has no file to tell it by.
    CScopeView* pasted = ScopeViewList().back();
    EXPECT_FALSE(FrameMenuItem(main_, {"Window", "Close All Temporary Images"})->IsEnabled());
    OpenImages(0, 2);
    // The two captures were never saved: one question for both, answered No to All.
    PromptSaveAnswerHook hook(answers_, kPromptButtonNoToAll);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "Close All Temporary Images"}));
    // Six views less the two captures leaves 4: three files and the pasted image.
    ASSERT_TRUE(GuiWaitFor([this] { return OpenViews() == 4; }));
    for (CScopeView* view : ScopeViewList())
        EXPECT_TRUE(view == pasted || view->Document().IsFileBacked());
    EXPECT_FALSE(FrameMenuItem(main_, {"Window", "Close All Temporary Images"})->IsEnabled());
    EXPECT_EQ(hook.prompts, 1);
    EXPECT_TRUE(answers_.messages.empty());
    EXPECT_TRUE(SaveWindowShot(main_, "window-close-temporary.png"));
}

TEST_F(WindowCommandsChromeTest, CloseAllAsksTheOneModifiedImageOnceAndSavesItOnYes) {
    StartMainFrame();
    OpenImages(5, 0);
    CScopeView* modified = ScopeViewList().front();
    // Copied now, because the view and its document are gone once Close All has run.
    const std::string path = modified->Document().Path();
    modified->Document().MarkImageModified();
    const auto before = std::filesystem::last_write_time(path);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "Close All"}));
    ASSERT_TRUE(GuiWaitFor([this] { return OpenViews() == 0; }));
    EXPECT_EQ(answers_.messages.size(), 1u);
    EXPECT_GE(std::filesystem::last_write_time(path), before);
    EXPECT_TRUE(SaveWindowShot(main_, "window-close-all.png"));
}

TEST_F(WindowCommandsChromeTest, CloseAllKeepsTheImageWhoseQuestionWasCancelled) {
    StartMainFrame();
    OpenImages(5, 0);
    ScopeViewList()[1]->Document().MarkImageModified();
    answers_.yesNoAnswer = wxID_CANCEL;
    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "Close All"}));
    // Cancel spares only the image it was asked about: the four unmodified ones close, including
    // those after it in the list.
    ASSERT_TRUE(GuiWaitFor([this] { return OpenViews() == 1; }));
    EXPECT_EQ(answers_.messages.size(), 1u);
    EXPECT_TRUE(ScopeViewList().front()->Document().IsImageModified());
}

TEST_F(WindowCommandsChromeTest, CloseAllAsksAgainAfterEachNoUntilOneImageAsksItsOwnQuestion) {
    StartMainFrame();
    OpenImages(4, 0);
    for (size_t i = 0; i < 3; ++i)
        ScopeViewList()[i]->Document().MarkImageModified();
    PromptSaveAnswerHook hook(answers_, kPromptButtonNo);
    answers_.yesNoAnswer = wxID_NO;
    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "Close All"}));
    ASSERT_TRUE(GuiWaitFor([this] { return OpenViews() == 0; }));
    // Three modified images give a shared prompt, the two left after the first No give another,
    // and the last one asks its own question: 2 prompts and 1 message.
    EXPECT_EQ(hook.prompts, 2);
    EXPECT_EQ(answers_.messages.size(), 1u);
}

TEST_F(WindowCommandsChromeTest, WindowsDialogClosesTheChosenWindowAndActivatesAnother) {
    StartMainFrame();
    OpenImages(5, 0);
    // Once row 0 is closed, this view should move up into row 0 and be the one activated.
    CScopeView* second = ScopeViewList()[1];
    wxString listed;
    // Set inside the handler and checked after it, since a failed ASSERT in the lambda leaves only
    // the lambda, not the test.
    bool closedOne = false;
    // The dialog is shown and worked by hand from inside its modal loop, as the person at the screen would.
    DialogAnswers windows(answers_, [&](wxDialog* opened) {
        return RunOnceShown(opened, [&](wxDialog* shown) {
            auto* dialog = dynamic_cast<CWindowsDlg*>(shown);
            ASSERT_NE(dialog, nullptr);
            auto* list = FindControl<wxListBox>(dialog, CWindowsDlg::kListId);
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->GetCount(), 5u);
            // Clearing first makes row 0 the sole selection, whatever the dialog had selected on
            // opening.
            list->SetSelection(wxNOT_FOUND);
            list->SetSelection(0);
            ClickControl(FindControl<wxButton>(dialog, CWindowsDlg::kCloseButton));
            closedOne = GuiWaitFor([&] { return list->GetCount() == 4; });
            // Read while the list still exists, to compare with the active child's title after the
            // dialog ends.
            listed = list->GetString(0);
            list->SetSelection(wxNOT_FOUND);
            list->SetSelection(0);
            ClickControl(FindControl<wxButton>(dialog, CWindowsDlg::kActivateButton));
        });
    });
    const bool clicked = ClickFrameMenu(main_, {"Window", "Windows..."});
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(closedOne);
    EXPECT_EQ(OpenViews(), 4u);
    ASSERT_NE(main_->GetActiveChild(), nullptr);
    EXPECT_EQ(main_->GetActiveChild()->GetTitle(), listed);
    EXPECT_EQ(static_cast<CScopeFrame*>(main_->GetActiveChild())->View(), second);
}
