// MosaicCommandTest.cpp - tests that "M&osaic..." lays the chosen open images out on page windows and
// refuses a page it cannot make.
#include <gtest/gtest.h>
#include <wx/spinctrl.h>

#include <functional>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "imaging/multi/mosaic/MosaicSheet.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "tests/support/GuiHarness.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

namespace mosaic_command_test {

class MosaicCommandTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(lingo_init(std::string(RESOURCE_FOLDER) + "/lingo", "en"));
        ApplyProductDefaults(state_.config);
        main_ = new CMainFrame(state_, profile_, MainFramePaths{TEST_BINARY_DIR, RESOURCE_FOLDER});
        ASSERT_TRUE(main_->LoadFrame(128));
        main_->SetSize(0, 0, 1400, 900);
        main_->Show();
        main_->Raise();
        GuiSettle();
        for (int i = 0; i < 5; ++i) {
            const std::string path = folder_.File("tile" + std::to_string(i) + ".png");
            ASSERT_TRUE(cv::imwrite(path, cv::Mat(60, 80, CV_8UC3, cv::Scalar(40 * i, 30, 200 - 40 * i))));
            main_->imageFrames().OpenPath(path);
            GuiSettle();
        }
        ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 5; }));
    }

    void TearDown() override {
        if (main_) main_->Destroy();
        GuiSettle();
        framehub_fini();
    }

    // Clicks "M&osaic...", where `work` runs on the sheet, which then gets OK.
    void Mosaic(std::function<void(CMosaicSheet&)> work) {
        DialogAnswers sheet(answers_, [&](wxDialog* dialog) {
            if (!dynamic_cast<CMosaicSheet*>(dialog)) return int(wxID_CANCEL);
            return RunOnceShown(dialog, [&](wxDialog* shown) {
                auto& mosaic = *static_cast<CMosaicSheet*>(shown);
                ClickControl(mosaic.FindWindow(ImagePicker::kAddAll));
                GuiSettle();
                work(mosaic);
                ClickButtonUntilPressed(mosaic.FindWindow(wxID_OK));
                GuiSettle();
            });
        });
        ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Mosaic..."));
        GuiSettle();
        messages_ = sheet.messages;
    }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    DialogAnswers answers_{LetDialogShow};
    std::vector<std::string> messages_;
    FrameScratchFolder folder_;
};

TEST_F(MosaicCommandTest, FiveImagesMakeOnePageWithEveryImageInItsCell) {
    Mosaic([](CMosaicSheet& sheet) { EXPECT_EQ(sheet.picker().Selected().size(), 5u); });
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 6; }));
    const uint8_t* page = ScopeViewList().back()->Image();
    const BitmapInfoHeader& h = *DibHeader(page);
    EXPECT_EQ(h.biWidth, 1024);
    EXPECT_EQ(h.biHeight, 1280);
    EXPECT_EQ(h.biBitCount, 24);
    // The middle of the first cell (10, 36)-(338, 635) shows the first tile's colour.
    const uint8_t* middle = DibPixels(page) + DibStride(h) * size_t(1280 - 1 - 320) + 3 * 174;
    EXPECT_NEAR(middle[0], 0, 2);  // blue, green, red of the first tile
    EXPECT_NEAR(middle[1], 30, 2);
    EXPECT_NEAR(middle[2], 200, 2);
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(SaveWindowShot(main_, "mosaic-page.png"));
}

TEST_F(MosaicCommandTest, APageWidthOfZeroMakesNoPage) {
    Mosaic([](CMosaicSheet& sheet) {
        auto* width = FindControl<wxSpinCtrl>(&sheet, CMosaicSheet::kWidth);
        width->SetValue(0);
        wxSpinEvent changed(wxEVT_SPINCTRL, CMosaicSheet::kWidth);
        width->GetEventHandler()->ProcessEvent(changed);
    });
    EXPECT_EQ(ScopeViewList().size(), 5u);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], lingo_string_utf8("ids_mosaicsize"));
}

}  // namespace mosaic_command_test
