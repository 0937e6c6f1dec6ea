// The focus-motor group on the simulated camera with a focus motor: the driver's motor description and
// focus position option, and the slider and step buttons driven like a user.
#include <wx/slider.h>

#include <atomic>
#include <cstdint>

#include "camera/optics/FocusMotorGroup.h"
#include "platform/usb/FocusMotorRequests.h"
#include "sim/SimDevice.h"
#include "sim/SimTestRows.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"

namespace {

const ModelInfo* FocusMotorRow() {
    setenv("ZENVOYCAM_SIM_TEST_ROWS", "1", 1);
    sim::RegisterSimTestRowsIfAsked();
    const ModelEntry* row = ModelTable::Instance().Find(kVendorFamily, sim::kSimFocusMotorPid);
    return row ? &row->info : nullptr;
}

std::atomic<int> focusReports{0};

void CountFocusReports(uint32_t event, void*) {
    if (event == ZENVOYCAM_EVENT_FOCUSPOS) ++focusReports;
}

// Focus positions written to the motor, in the device's journal.
size_t FocusWrites(const sim::SimDevice& device) {
    size_t writes = 0;
    for (const sim::SimRequest& request : device.requests())
        writes += request.request == usb::kRequestFocusWrite;
    return writes;
}

}  // namespace

class FocusMotorGroupTest : public PaneCameraFixture {
  protected:
    int32_t FocusPosition() {
        int32_t position = -1;
        EXPECT_EQ(camera_->get_Option(ZENVOYCAM_OPTION_FOCUSPOS, &position), 0);
        return position;
    }
    // Clicks a step button and waits for the slider to settle on `expected`.
    void ClickStep(CCameraMotorDlg* group, int id, int expected) {
        ClickControl(group->FindWindow(id));
        auto* slider = FindControl<wxSlider>(group, kMotorSlider);
        EXPECT_TRUE(GuiWaitFor([&] { return slider->GetValue() == expected; })) << id;
        GuiSettle(kGuiStepSettleRounds);
    }
};

TEST_F(FocusMotorGroupTest, CameraWithoutAMotorHasNoGroupAndNoDescription) {
    OpenCamera(RegisterNoTriggerZg410());
    int32_t record[7] = {};
    EXPECT_EQ(camera_->get_FocusMotor(record), static_cast<int32_t>(0x80004001));
    ShowPane();
    EXPECT_EQ(ShowPaneGroup<CCameraMotorDlg>(pane_), nullptr);
}

TEST_F(FocusMotorGroupTest, StepsMoveTheMotorWithinItsRangeAndStopAtTheEnds) {
    OpenCamera(FocusMotorRow());
    int32_t record[7] = {-1, -1, -1, -1, -1, -1, -1};
    ASSERT_EQ(camera_->get_FocusMotor(record), 0);
    EXPECT_EQ(record[0], 1000);
    EXPECT_EQ(record[1], 0);
    EXPECT_EQ(record[3], 2000);
    EXPECT_EQ(camera_->get_FocusMotor(nullptr), static_cast<int32_t>(0x80004003));
    ShowPane();
    auto* group = ShowPaneGroup<CCameraMotorDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* slider = FindControl<wxSlider>(group, kMotorSlider);
    EXPECT_EQ(slider->GetMin(), 0);
    EXPECT_EQ(slider->GetMax(), 1000);
    EXPECT_EQ(slider->GetValue(), 0);
    GuiScreenshot(frame_);
    EXPECT_TRUE(SaveWindowShot(frame_, "focus-motor-group.png"));

    // Medium "-" then Fine "+" puts the motor 2 above the smallest; Coarse "+" brings it to the smallest.
    ClickStep(group, kMotorMediumDown, 3);
    ClickStep(group, kMotorFineUp, 2);
    EXPECT_EQ(FocusPosition(), 2);
    ClickStep(group, kMotorCoarseUp, 0);
    EXPECT_EQ(FocusPosition(), 0);
    // Pressed again at the end, it writes nothing.
    const size_t writes = FocusWrites(*sim_.device);
    EXPECT_GE(writes, 3u);
    ClickStep(group, kMotorCoarseUp, 0);
    EXPECT_EQ(FocusPosition(), 0);
    EXPECT_EQ(FocusWrites(*sim_.device), writes);

    // At the largest position Fine "-" leaves it there.
    ASSERT_EQ(camera_->put_Option(ZENVOYCAM_OPTION_FOCUSPOS, 1000), 0);
    group->UpdateControls();
    EXPECT_EQ(slider->GetValue(), 1000);
    const size_t atTheEnd = FocusWrites(*sim_.device);
    ClickStep(group, kMotorFineDown, 1000);
    EXPECT_EQ(FocusPosition(), 1000);
    EXPECT_EQ(FocusWrites(*sim_.device), atTheEnd);
    // The motor refuses positions beyond its travel by staying at its end.
    ASSERT_EQ(camera_->put_Option(ZENVOYCAM_OPTION_FOCUSPOS, 5000), 0);
    EXPECT_EQ(FocusPosition(), 1000);
}

TEST_F(FocusMotorGroupTest, EveryMoveOfTheMotorIsReportedOnce) {
    OpenCamera(FocusMotorRow());
    ASSERT_EQ(camera_->put_Option(ZENVOYCAM_OPTION_EVENT_HARDWARE, 1), 0);
    focusReports = 0;
    ASSERT_EQ(camera_->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CountFocusReports,
                             nullptr, nullptr, nullptr, 0),
              0);
    int moves = 0;
    for (int32_t position : {300, 700, 100, 999}) {
        ASSERT_EQ(camera_->put_Option(ZENVOYCAM_OPTION_FOCUSPOS, position), 0);
        ++moves;
        EXPECT_TRUE(GuiWaitFor([&] { return focusReports.load() >= moves; })) << position;
        EXPECT_EQ(focusReports.load(), moves) << position;
    }
    EXPECT_EQ(FocusPosition(), 999);
}

// The slider sends the position it settles on from the keys too, not only from a released thumb: a down
// arrow moves the motor one step, a page key a page.
TEST_F(FocusMotorGroupTest, SliderKeysMoveTheMotor) {
    OpenCamera(FocusMotorRow());
    ShowPane();
    auto* group = ShowPaneGroup<CCameraMotorDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* slider = FindControl<wxSlider>(group, kMotorSlider);
    ClickControl(slider);
    ASSERT_TRUE(GuiWaitFor([&] { return wxWindow::FindFocus() == slider; }));
    const int before = slider->GetValue();
    wxUIActionSimulator keys;
    keys.Char(WXK_PAGEDOWN);
    ASSERT_TRUE(GuiWaitFor([&] { return slider->GetValue() != before; }));
    EXPECT_TRUE(GuiWaitFor([&] { return FocusPosition() == slider->GetValue(); }));
    const int paged = slider->GetValue();
    keys.Char(WXK_UP);
    ASSERT_TRUE(GuiWaitFor([&] { return slider->GetValue() != paged; }));
    EXPECT_TRUE(GuiWaitFor([&] { return FocusPosition() == slider->GetValue(); }));
}
