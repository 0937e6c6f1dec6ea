// The lens group in a real pane on the simulated ZG410 with a lens: the driver's lens controller woken
// and calibrated by the group, its F-number table and focus travel shown, and the user's steps, one-shot
// autofocus and Calibrate reaching the lens through the driver's lens calls.
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

#include "camera/engine/EngineFamily.h"
#include "camera/optics/FocusMotorGroup.h"
#include "camera/optics/LensGroup.h"
#include "platform/framehub/FramehubEngine.h"
#include "sim/SimDevice.h"
#include "sim/SimTestRows.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"

namespace {

// A one-shot search takes a few dozen frames and moves; on a loaded machine give it room.
constexpr int kSearchWaitMilliseconds = 3 * kGuiLongWaitMilliseconds;
// The search ends within this many motor steps of the simulated lens's sharpest position.
constexpr int kSharpSlack = 10;
constexpr int kFocusStep = 5;

void IgnoreFrame(const void*, const void*, int32_t, void*) {}
void IgnoreEvent(uint32_t, const void*, uint32_t, void*) {}

}  // namespace

class DriverLensGroupTest : public PaneCameraFixture {
  protected:
    // Opens the camera with small frames, which come fast, starts it pushing frames (the focus statistics
    // come with them) and waits for the group's first view of the lens.
    void AttachLensCamera() {
        setenv("ZENVOYCAM_SIM_TEST_ROWS", "1", 1);
        sim::RegisterSimTestRowsIfAsked();
        const ModelEntry* row = ModelTable::Instance().Find(kVendorFamily, sim::kSimLensPid);
        ASSERT_NE(row, nullptr);
        OpenCamera(&row->info, nullptr, u"", false);
        ASSERT_GE(camera_->put_Roi(0, 0, 256, 128), 0);
        ASSERT_EQ(camera_->Start(IgnoreFrame, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 IgnoreEvent, nullptr, nullptr, 0),
                  0);
        ShowPane(DriverCameraFamily(row->info.flag));
        group_ = ShowPaneGroup<CCameraEflDlg>(pane_);
        ASSERT_NE(group_, nullptr);
        ASSERT_TRUE(GuiWaitFor([&] { return group_->LensShown(); }, kGuiLongWaitMilliseconds));
    }
    template <class T = wxWindow>
    T* Item(int id) {
        return FindControl<T>(group_, id);
    }
    void Click(int id) {
        ShowPaneGroup<CCameraEflDlg>(pane_);
        ClickControl(Item(id));
    }
    wxString Label(int id) { return Item(id)->GetLabel(); }
    int32_t Motor() const { return sim_.device->lensMotorPosition(); }
    int32_t LensMode() {
        int32_t mode = -1;
        camera_->get_Option(ZENVOYCAM_OPTION_AFMODE, &mode);
        return mode;
    }

    CCameraEflDlg* group_ = nullptr;
};

TEST_F(DriverLensGroupTest, TheLensShowsItsApertureTableAndFocusTravel) {
    AttachLensCamera();
    // The lens controller answers the autofocus mode, so the pane shows the lens group, not the motor's.
    EXPECT_EQ(ShowPaneGroup<CCameraMotorDlg>(pane_), nullptr);
    ShowPaneGroup<CCameraEflDlg>(pane_);
    EXPECT_EQ(Item<wxTextCtrl>(kLensFocal)->GetValue(), "35mm");
    EXPECT_EQ(Item<wxTextCtrl>(kLensType)->GetValue(), "AF");
    EXPECT_EQ(Item<wxTextCtrl>(kLensName)->GetValue(), "");
    // The lens's aperture codes 29 to 72: seventeen F-numbers from "2.5" to "16", the widest held.
    auto* aperture = Item<wxSlider>(kLensApertureSlider);
    EXPECT_EQ(aperture->GetMin(), 0);
    EXPECT_EQ(aperture->GetMax(), 16);
    EXPECT_EQ(aperture->GetValue(), 0);
    EXPECT_EQ(Label(kLensApertureFirst), "2.5");
    EXPECT_EQ(Label(kLensApertureLast), "16");
    EXPECT_EQ(Label(kLensApertureCurrent), "2.5");
    // Calibration leaves the motor at the lower end of its travel, counted from there.
    auto* focus = Item<wxSlider>(kLensFocusSlider);
    EXPECT_EQ(focus->GetMin(), 0);
    EXPECT_EQ(focus->GetMax(), sim::SimDevice::kLensTravel);
    EXPECT_EQ(focus->GetValue(), 0);
    EXPECT_EQ(Label(kLensFocusMaximum), wxString::Format("%d", sim::SimDevice::kLensTravel));
    EXPECT_TRUE(Item<wxRadioButton>(kLensManual)->GetValue());
    EXPECT_TRUE(Item(kLensFocusUp)->IsEnabled());
    EXPECT_EQ(LensMode(), 1);
    GuiScreenshot(frame_);
    EXPECT_TRUE(SaveWindowShot(frame_, "driver-lens-group.png"));
}

TEST_F(DriverLensGroupTest, StepsOnceAndCalibrateDriveTheLens) {
    AttachLensCamera();
    Click(kLensApertureUp);
    EXPECT_TRUE(GuiWaitFor([&] { return Label(kLensApertureCurrent) == "2.8"; }));
    uint8_t record[kDriverLensRecordBytes] = {};
    constexpr size_t kApertureIndexAt = 23;
    EXPECT_TRUE(GuiWaitFor([&] {
        camera_->get_LensInfo(record);
        return record[kApertureIndexAt] == 1;
    }));
    Click(kLensFocusUp);
    EXPECT_TRUE(GuiWaitFor([&] { return Label(kLensFocusPosition) == wxString::Format("%d", kFocusStep); }));
    EXPECT_TRUE(GuiWaitFor([&] { return Motor() == kFocusStep; }));

    // Once: whenever the lens is seen searching the button reads Stop and the focus slider is greyed (the
    // label is read first: only this thread changes it, so a search seen running had already set it); the
    // search ends on the sharp position, and the group shows manual mode and the position reached. A loaded
    // machine may finish the search before the window is looked at.
    Click(kLensOnce);
    bool shownWrong = false;
    ASSERT_TRUE(GuiWaitFor(
        [&] {
            const wxString label = Label(kLensOnce);
            const bool sliderOn = Item(kLensFocusSlider)->IsEnabled();
            const bool searching = LensMode() == kHisLensOnce;
            if (searching) shownWrong = shownWrong || label != "Stop" || sliderOn;
            return !searching && label == "Once";
        },
        kSearchWaitMilliseconds));
    EXPECT_FALSE(shownWrong);
    EXPECT_EQ(LensMode(), 1);
    EXPECT_TRUE(Item<wxRadioButton>(kLensManual)->GetValue());
    EXPECT_TRUE(Item(kLensFocusSlider)->IsEnabled());
    EXPECT_NEAR(Motor(), sim::SimDevice::kLensSharpAt, kSharpSlack);
    auto* focus = Item<wxSlider>(kLensFocusSlider);
    EXPECT_TRUE(GuiWaitFor([&] { return focus->GetValue() == Motor(); }));

    // Auto runs continuously; a change of the live size brings the lens back to manual mode.
    Click(kLensAuto);
    EXPECT_TRUE(GuiWaitFor([&] { return LensMode() == 3; }));
    pane_->SetRunMode(true, 0x1000);
    EXPECT_EQ(LensMode(), 1);
    EXPECT_TRUE(Item<wxRadioButton>(kLensManual)->GetValue());

    // Calibrate wakes the lens afresh: the group waits for it, then shows it back at the lower end.
    ASSERT_NE(focus->GetValue(), 0);
    Click(kLensCalibrate);
    ASSERT_TRUE(
        GuiWaitFor([&] { return group_->LensShown() && focus->GetValue() == 0; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(Motor(), 0);
    EXPECT_TRUE(Item(kLensCalibrate)->IsEnabled());
}
