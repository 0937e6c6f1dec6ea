// LockedFileChromeTest.cpp - an image whose file another program keeps locked, in the real main frame: its
// frame stays open and says why at each attempt, it is not written over, and such a file does not open.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ChromeFrameFixture.h"
#include "tests/support/OtherProcessLock.h"

namespace {

std::string LockedFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t LockRefusals(const std::vector<std::string>& messages) {
    size_t count = 0;
    for (const std::string& text : messages)
        if (text.find("locked by another program") != std::string::npos) ++count;
    return count;
}

}  // namespace

class LockedFileChromeTest : public ChromeFrameTest {};

TEST_F(LockedFileChromeTest, AnImageWhoseFileIsLockedStaysOpenUnwrittenAndALockedFileDoesNotOpen) {
    StartMainFrame();
    CScopeView* view = OpenPicture(160, 120, "held.tif");
    ASSERT_NE(view, nullptr);
    const std::string path = folder_.File("held.tif");
    const std::string before = LockedFileBytes(path);
    {
        OtherProcessLock lock(path, LockKind::RecordWrite);
        ASSERT_TRUE(lock.Held());
        // File > Close, twice: the frame stays and says why each time.
        for (size_t attempt = 1; attempt <= 2; ++attempt) {
            ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Close"}));
            GuiSettle();
            ASSERT_EQ(ScopeViewList().size(), 1u);
            EXPECT_EQ(LockRefusals(answers_.messages), attempt);
        }
        // A changed image is not saved over the locked file (TIFF keeps the measurements: no Save As), and
        // stays
        // changed.
        view->Document().MarkImageModified();
        ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Save"}));
        EXPECT_EQ(LockRefusals(answers_.messages), 3u);
        EXPECT_EQ(LockedFileBytes(path), before);
        EXPECT_TRUE(view->Document().IsImageModified());
        // Close All asks nothing about saving it and leaves it open.
        const size_t shown = answers_.messages.size();
        ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "Close All"}));
        GuiSettle();
        EXPECT_EQ(ScopeViewList().size(), 1u);
        EXPECT_EQ(answers_.messages.size(), shown + 1);
        EXPECT_EQ(LockRefusals(answers_.messages), 4u);
        EXPECT_TRUE(SaveWindowShot(main_, "locked-file.png"));
    }

    // Another locked file is not opened.
    cv::imwrite(folder_.File("other.png"), cv::Mat(40, 30, CV_8UC3, cv::Scalar(10, 20, 30)));
    {
        OtherProcessLock lock(folder_.File("other.png"), LockKind::WholeFile);
        ASSERT_TRUE(lock.Held());
        main_->imageFrames().OpenPath(folder_.File("other.png"));
        GuiSettle();
        EXPECT_EQ(ScopeViewList().size(), 1u);
        EXPECT_EQ(LockRefusals(answers_.messages), 5u);
    }

    // Once the other program let go, the image closes as any other: its question answered No.
    answers_.yesNoAnswer = wxID_NO;
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Close"}));
    EXPECT_TRUE(GuiWaitFor([] { return ScopeViewList().empty(); }));
    EXPECT_EQ(LockRefusals(answers_.messages), 5u);
    EXPECT_EQ(LockedFileBytes(path), before);
}
