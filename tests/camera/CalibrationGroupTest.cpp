// CalibrationGroupTest.cpp - the dark-field group takes its frames on a live simulated camera.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>

#include <chrono>

#include "camera/CalibrationGroups.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"

// The quantity is held to 1 through 99: empty, zero and non-numeric texts give 1, and 100 gives
// 99.
TEST(CalibrationEntry, QuantityAndProgressTexts) {
    const std::pair<const char*, uint32_t> quantities[] = {{"", 1},    {"0", 1},    {"7", 7},
                                                           {"99", 99}, {"100", 99}, {"x", 1}};
    for (const auto& [text, n] : quantities)
        EXPECT_EQ(CalibrationQuantity(text), n) << text;
    // Bits 16 to 23 hold the total and bits 8 to 15 the frames done: 0x14 is 20 and 0x07 is 7. The
    // second value has a total of 0 and gives no text.
    EXPECT_EQ(CalibrationProgressText(0x00140701), "7 / 20");
    EXPECT_EQ(CalibrationProgressText(0x00001402), "");
}

namespace {

class CalibrationGroupTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        OpenCamera(RegisterNoTriggerZg410());
        ShowPane();
        group_ = ShowPaneGroup<CCameraCalibrationDlg>(pane_);
        ASSERT_NE(group_, nullptr);
        capture_ = group_->FindWindow(kDarkFieldKind.captureId);
        enable_ = dynamic_cast<wxCheckBox*>(group_->FindWindow(kDarkFieldKind.enableId));
        // Also catches an enable control that is not a check box, since the cast then yields null.
        ASSERT_TRUE(capture_ && enable_);
    }
    CCameraCalibrationDlg* group_ = nullptr;
    wxWindow* capture_ = nullptr;
    wxCheckBox* enable_ = nullptr;
};

TEST_F(CalibrationGroupTest, FiveDarkFramesEnableTheCorrection) {
    EXPECT_FALSE(enable_->IsEnabled());
    StartPull();
    // Searched from the capture button's parent, so it is the field next to this button.
    auto* quantity = dynamic_cast<wxTextCtrl*>(capture_->GetParent()->FindWindow(kCalibQuantity));
    ASSERT_NE(quantity, nullptr);
    // ChangeValue raises no text event, so the group has to read the field when the button is
    // clicked.
    quantity->ChangeValue("5");
    ClickItem(capture_);
    EXPECT_EQ(profile_.ints["CameraDfc\\Num"], 5);
    // Frames flow while the test pulls them; the group follows the count until it is done.
    std::vector<uint8_t> pixels(size_t{640} * 480 * 3 + 4096);
    // The deadline keeps a correction that never becomes ready from hanging the test; the
    // assertion after the loop then fails.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!enable_->IsEnabled() && std::chrono::steady_clock::now() < end) {
        ZenvoycamFrameInfoV4 info{};
        camera_->PullImageExt(1000, pixels.data(), 24, 0, &info);
        GuiSettle(kGuiStepSettleRounds);
    }
    ASSERT_TRUE(enable_->IsEnabled());
    // Finished frames only make the correction available; turning it on is left to the user.
    EXPECT_FALSE(enable_->GetValue());
    EXPECT_EQ(capture_->GetParent()->FindWindow(kCalibStatus)->GetLabel(), "");
    ClickItem(enable_);
    int32_t status = 0;
    ASSERT_GE(camera_->get_Option(ZENVOYCAM_OPTION_DFC, &status), 0);
    // Only the low byte tells whether the correction is on; the higher bytes carry frame counts.
    EXPECT_EQ(status & 0xFF, 1);
}

}  // namespace
