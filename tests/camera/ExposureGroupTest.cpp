// The exposure group of the camera pane on a driver camera: the real camera object on a simulated ZG410
// whose model row has no trigger (so the pane shows the exposure group), driven with the mouse and keys.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <wx/listbook.h>
#include <wx/listctrl.h>

#include "camera/AeOptionDlg.h"
#include "camera/ExposureDialogs.h"
#include "camera/ExposureGroup.h"
#include "camera/ExposureScale.h"
#include "controls/ControlMetrics.h"
#include "tests/camera/PaneCameraFixture.h"

namespace {

// Fixture that opens the simulated camera, shows the pane and then takes the exposure group from
// it. The order matters: group_ is fetched from the pane, so the pane has to be shown for the
// camera first. Tests find their controls by id through Item.
class ExposureGroupTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        OpenCamera(RegisterNoTriggerZg410());
        ShowPane();
        group_ = pane_->ExposureGroup();
        ASSERT_NE(group_, nullptr);
    }

    template <class T>
    T* Item(int id) const {
        return FindControl<T>(group_, id);
    }

    CCameraExposureBaseDlg* group_ = nullptr;
};

TEST_F(ExposureGroupTest, TypedExposureAndSliderReachTheSensor) {
    EXPECT_EQ(pane_->State().caps[CapDeviceType], 0);
    ASSERT_TRUE(group_->WithOptions());
    auto* button = Item<wxButton>(kExposureButton);
    auto* slider = Item<wxSlider>(kExposureSlider);
    ASSERT_TRUE(button && slider);
    ASSERT_TRUE(slider->IsEnabled());

    // The exposure value opens the entry dialog; 5 ms typed there reaches the camera.
    // The range decides the dialog: milliseconds below 10 s, else seconds, milliseconds and microseconds.
    uint32_t minimum = 0, maximum = 0, def = 0;
    // The range is read first because both the kind of entry dialog and the slider's scale depend
    // on it.
    ASSERT_EQ(camera_->get_ExpTimeRange(&minimum, &maximum, &def), 0);
    const bool inSeconds = maximum >= 10000000;
    // The dialog does not exist yet when the steps are queued, since the click on the button opens
    // it. Each step therefore looks up the open dialog when it runs and returns false if there is
    // none.
    driver_.Run({[&] {
                     auto* dialog = PaneDialogDriver::OpenDialog<wxDialog>();
                     if (!dialog) return false;
                     if (!inSeconds) return PaneDialogDriver::Type(dialog, kEntryMilliseconds, "5")();
                     return PaneDialogDriver::Type(dialog, kEntrySeconds, "0")() &&
                            PaneDialogDriver::Type(dialog, kEntryMilliseconds, "5")() &&
                            PaneDialogDriver::Type(dialog, kEntryMicroseconds, "0")();
                 },
                 [&] {
                     auto* dialog = PaneDialogDriver::OpenDialog<wxDialog>();
                     if (!dialog) return false;
                     PaneDialogDriver::ClickButton(dialog->FindWindow(wxID_OK));
                     return true;
                 }});
    // The steps have to be queued before this click, because the dialog it opens waits for them to
    // type and press OK.
    ClickItem(button);
    EXPECT_TRUE(driver_.Finished());
    uint32_t time = 0;
    ASSERT_EQ(camera_->get_ExpoTime(&time), 0);
    EXPECT_EQ(time, 5000u);
    EXPECT_EQ(button->GetLabel(), "5ms");

    StartPull();
    const double at5ms = CentreGrey();
    // The brightness comparison below needs a picture that is not black: with a grey near zero,
    // 1.5 times as much would prove nothing.
    ASSERT_GT(at5ms, 5.0);

    DragSliderTo(slider, static_cast<int>(ExposureTimeToSliderPos(10000, minimum, maximum)));
    ASSERT_EQ(camera_->get_ExpoTime(&time), 0);
    // The limits are wide because a slider position stands for a step of the cubic scale, not for
    // an exact time. With a range of 100..1000000 us, 10000 us gives position 215, which leads
    // back to 9938 us.
    EXPECT_GE(time, 8500u);
    EXPECT_LE(time, 12000u);
    const double at10ms = CentreGrey();
    // Even at the lower limit of 8500 us the exposure is 1.7 times the earlier 5000 us, so a
    // factor of 1.5 leaves some room.
    EXPECT_GE(at10ms, 1.5 * at5ms) << at5ms << " -> " << at10ms << " at " << time << " us";
    // Compared with the time read back from the camera, as the drag need not end at exactly 10 ms.
    EXPECT_EQ(button->GetLabel(), FormatExposureTime(time).c_str());
}

TEST(ExposurePolicy, AutoExposureLeavesManualWhatThePolicyDoesNotChange) {
    struct Case {
        bool on;
        int policy;
        bool exposure, gain;
    };
    // With auto exposure off both controls stay manual whatever the policy. The first case uses
    // policy 2, which would take the gain away if auto exposure were on. Policy 0 leaves the gain
    // manual, policy 2 the exposure time, and 1 and 3 leave neither.
    for (const Case c : {Case{false, 2, true, true}, Case{true, 0, false, true}, Case{true, 1, false, false},
                         Case{true, 2, true, false}, Case{true, 3, false, false}}) {
        const AePolicyFreedom free = AePolicyLeavesManual(c.on, c.policy);
        EXPECT_EQ(free.exposure, c.exposure) << c.on << " " << c.policy;
        EXPECT_EQ(free.gain, c.gain) << c.on << " " << c.policy;
    }
}

TEST_F(ExposureGroupTest, AutoExposureBoxSwitchesTheCameraAndTheManualControls) {
    ClickItem(Item<wxCheckBox>(kAutoExposureBox));
    int32_t on = 0;
    ASSERT_GE(camera_->get_AutoExpoEnable(&on), 0);
    EXPECT_EQ(on, 1);
    // The camera reports no policy: auto exposure then changes both exposure time and gain.
    EXPECT_FALSE(Item<wxWindow>(kExposureSlider)->IsEnabled());
    EXPECT_FALSE(Item<wxWindow>(kGainButton)->IsEnabled());
    // The target slider stays usable while auto exposure has taken over time and gain.
    EXPECT_TRUE(Item<wxWindow>(kTargetSlider)->IsEnabled());

    ClickItem(Item<wxCheckBox>(kAutoExposureBox));
    ASSERT_GE(camera_->get_AutoExpoEnable(&on), 0);
    EXPECT_EQ(on, 0);
    EXPECT_TRUE(Item<wxWindow>(kExposureSlider)->IsEnabled());
    EXPECT_TRUE(Item<wxWindow>(kGainSlider)->IsEnabled());
}

TEST_F(ExposureGroupTest, OptionDialogRefusesTooMuchGainAndRemembersThePeakPercent) {
    // Stored before the dialog is built, because its percent field is checked for this value
    // before the dialog is shown.
    profile_.ints["Settings\\AePercent"] = 40;
    CAeOptionDlg dialog(frame_, camera_, true, &profile_);
    // The camera gives no peak percent: peak mode shows off with the remembered percent.
    EXPECT_TRUE(dynamic_cast<wxRadioButton*>(dialog.FindWindow(kAePeakOff))->GetValue());
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(kAePercent))->GetValue(), "40");
    // A gain of 5001 is refused and the dialog stays open, so the same dialog then takes the valid
    // values.
    driver_.Run({PaneDialogDriver::Type(&dialog, kAeGain, "5001"), driver_.Click(&dialog, wxID_OK),
                 driver_.CloseMessage(), PaneDialogDriver::Type(&dialog, kAeGain, "600"),
                 PaneDialogDriver::Type(&dialog, kAeTime, "200"),
                 PaneDialogDriver::Type(&dialog, kAePercent, "30"), driver_.Click(&dialog, wxID_OK)});
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    ASSERT_EQ(driver_.messages.size(), 1u);
    EXPECT_EQ(driver_.messages[0], lingo_string_utf8("ids_outofrange"));
    uint32_t time = 0;
    uint16_t gain = 0;
    ASSERT_EQ(camera_->get_MaxAutoExpoTimeAGain(&time, &gain), 0);
    // The time is typed in milliseconds and reaches the camera in microseconds: 200 becomes
    // 200000. The gain goes through as typed.
    EXPECT_EQ(time, 200000u);
    EXPECT_EQ(gain, 600);
    // The new percent is remembered although peak mode is shown as off.
    EXPECT_EQ(profile_.ints["Settings\\AePercent"], 30);
}

TEST_F(ExposureGroupTest, AeSheetNavigationListIsAsWideAsItsWidestTitle) {
    CAeSheet sheet(frame_, camera_, &profile_);
    wxBookCtrlBase* book = sheet.GetBookCtrl();
    ASSERT_EQ(book->GetPageCount(), 5u);
    std::vector<wxString> titles;
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        titles.push_back(book->GetPageText(i));
    // The 8 scales with the display and the 20 does not: at twice the normal scale the margin is
    // 16 + 20 = 36 pixels.
    const int width = GetMaxPageTitleWidth(titles) + sheet.FromDIP(8) + 20;
    EXPECT_EQ(sheet.NavigationWidth(), width);
    sheet.Show();
    // The list's real size is read after the layout has settled.
    GuiSettle();
    wxListView* list = static_cast<wxListbook*>(book)->GetListView();
    EXPECT_EQ(list->GetSize().x, width);

    // A page chosen in the list counts as shown: its values go to the camera on Apply.
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(1, row));
    // The row's rectangle is in the list's client coordinates, so its centre is converted to the
    // screen before clicking.
    ClickAt(list->ClientToScreen(row.GetPosition() + row.GetSize() / 2));
    GuiWaitFor([&] { return book->GetSelection() == 1; });
    ASSERT_EQ(book->GetSelection(), 1);
    wxWindow* range = book->GetPage(1);
    dynamic_cast<wxTextCtrl*>(range->FindWindow(kAeTime))->SetValue("200");
    dynamic_cast<wxTextCtrl*>(range->FindWindow(kAeGain))->SetValue("600");
    // Fields on page 1 reach the camera here because the click has made it a shown page.
    EXPECT_TRUE(sheet.ApplyShownPages());
    uint32_t time = 0;
    uint16_t gain = 0;
    ASSERT_EQ(camera_->get_MaxAutoExpoTimeAGain(&time, &gain), 0);
    EXPECT_EQ(time, 200000u);
    EXPECT_EQ(gain, 600);
    sheet.Hide();
}

}  // namespace
