// ViewKeysFrameTest.cpp - the image view's keys in the real main frame: the keypad's zoom keys and the
// arrows that nudge an end of the calibration line, typed with the simulated keyboard.
#include <wx/uiaction.h>

#include "ChromeFrameFixture.h"

class ViewKeysFrameTest : public ChromeFrameTest {
  protected:
    void SetUp() override {
        StartMainFrame();
        view_ = OpenPicture(1600, 1200, "keys.png");
        ASSERT_NE(view_, nullptr);
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "50%"}));
    }

    bool ZoomIs(int num, int den) {
        const ZoomRatio zoom = view_->Zoom();
        return int64_t(zoom.num) * den == int64_t(num) * zoom.den;
    }

    CScopeView* view_ = nullptr;
};

TEST_F(ViewKeysFrameTest, KeypadKeysZoomByTheViewsSteps) {
    ASSERT_TRUE(ZoomIs(1, 2));
    PressKey(view_, WXK_NUMPAD_DIVIDE);
    ASSERT_TRUE(GuiWaitFor([this] { return ZoomIs(1, 1); }));
    PressKey(view_, WXK_NUMPAD_SUBTRACT, wxMOD_CONTROL);
    ASSERT_TRUE(GuiWaitFor([this] { return ZoomIs(9, 10); }));
    PressKey(view_, WXK_NUMPAD_ADD, wxMOD_CONTROL);
    ASSERT_TRUE(GuiWaitFor([this] { return ZoomIs(1, 1); }));
    PressKey(view_, WXK_NUMPAD_ADD, wxMOD_CONTROL);
    ASSERT_TRUE(GuiWaitFor([this] { return ZoomIs(3, 2); }));
    // Without Ctrl the signs do nothing; the star fits the picture into the window.
    PressKey(view_, WXK_NUMPAD_SUBTRACT);
    EXPECT_TRUE(ZoomIs(3, 2));
    PressKey(view_, WXK_NUMPAD_MULTIPLY);
    ASSERT_TRUE(GuiWaitFor([this] { return view_->Zoom().num < view_->Zoom().den; }));
    PressKey(view_, '2', wxMOD_CONTROL);
    EXPECT_TRUE(GuiWaitFor([this] { return ZoomIs(1, 2); }));
    // Ctrl with a keypad digit picks the same zoom as the main key (the keypad's digits need Num Lock).
    PressKey(view_, WXK_NUMLOCK);
    PressKey(view_, WXK_NUMPAD1, wxMOD_CONTROL);
    EXPECT_TRUE(GuiWaitFor([this] { return ZoomIs(1, 1); }));
    PressKey(view_, WXK_NUMPAD4, wxMOD_CONTROL);
    EXPECT_TRUE(GuiWaitFor([this] { return ZoomIs(1, 4); }));
    PressKey(view_, WXK_NUMLOCK);
}

TEST_F(ViewKeysFrameTest, ArrowsWithCtrlOrShiftMoveTheFirstEndOfTheCalibrationLineByOnePixel) {
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Calibrate..."}));
    ASSERT_NE(view_->CalibrateDialog(), nullptr);
    const double* line = view_->CalibrationLine();
    const double before[4] = {line[0], line[1], line[2], line[3]};
    PressKey(view_, WXK_RIGHT, wxMOD_CONTROL);
    ASSERT_TRUE(GuiWaitFor([&] { return line[0] == before[0] + 1; }));
    PressKey(view_, WXK_DOWN, wxMOD_SHIFT);
    ASSERT_TRUE(GuiWaitFor([&] { return line[1] == before[1] + 1; }));
    PressKey(view_, WXK_LEFT, wxMOD_CONTROL);
    PressKey(view_, WXK_LEFT, wxMOD_CONTROL);
    ASSERT_TRUE(GuiWaitFor([&] { return line[0] == before[0] - 1; }));
    // The second end stays where it was; the line's zoom does not change.
    EXPECT_EQ(line[2], before[2]);
    EXPECT_EQ(line[3], before[3]);
    EXPECT_TRUE(ZoomIs(1, 2));
    EXPECT_TRUE(SaveWindowShot(main_, "calibration-line-nudged.png"));
}
