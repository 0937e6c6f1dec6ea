// The temperature and tint white-balance group on the simulated ZG410 under warm light: the sliders tint
// the grey patch, Once balances it and comes back through the group, continuous mode sends its interval.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <chrono>

#include "camera/BlackBalanceGroup.h"
#include "camera/WhiteBalanceGroup.h"
#include "tests/camera/PaneCameraFixture.h"

namespace {

// Checks white and black balance from the pane's controls through to the camera, and the interval
// setting of continuous mode by itself. The fixture tests share a camera whose exposure is set
// before the pane is shown; they act on a control, then compare the camera's value, the slider and
// the label with each other. Colour results are judged on pulled frames, as ratios between channel
// means. The interval clamp is a plain function of the profile, so its test runs without the
// fixture.
class WhiteBalanceGroupTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        OpenCamera(&ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info, "3200");
        ASSERT_EQ(camera_->put_ExpoTime(60000), 0);
        ShowPane();
        group_ = pane_->WhiteBalanceGroup();
        ASSERT_NE(group_, nullptr);
    }

    template <class T>
    T* Item(int id) const {
        return FindControl<T>(group_, id);
    }

    CCameraWBBaseDlg* group_ = nullptr;
};

TEST_F(WhiteBalanceGroupTest, SlidersTintThePatchAndOnceBalancesItAgain) {
    EXPECT_EQ(pane_->State().caps[CapDeviceType], 8);
    ASSERT_EQ(group_->GroupStyle(), CCameraWBBaseDlg::Style::DriverTempTint);
    StartPull();
    // Measured before a slider moves, as the reference for the tint check below.
    const std::vector<double> warm = CentreMeans();

    DragSliderTo(Item<wxSlider>(kWbTemperature), 3500);
    DragSliderTo(Item<wxSlider>(kWbTint), 600);
    int32_t temperature = 0, tint = 0;
    ASSERT_EQ(camera_->get_TempTint(&temperature, &tint), 0);
    // A drag only lands near the requested position, so 3380 to 3620 passes here and 560 to 640
    // for the tint.
    EXPECT_NEAR(temperature, 3500, 120);
    EXPECT_NEAR(tint, 600, 40);
    EXPECT_EQ(Item<wxStaticText>(kWbTemperatureText)->GetLabel(), wxString::Format("%d", temperature));
    const std::vector<double> tinted = CentreMeans();
    // Stored blue, green, red: the balance moved the patch's colour clearly.
    EXPECT_GT(std::abs(tinted[2] / tinted[0] - warm[2] / warm[0]), 0.1) << warm[2] / warm[0];

    ClickItem(Item<wxWindow>(kWbOnce));
    const wxString before = Item<wxStaticText>(kWbTemperatureText)->GetLabel();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Item<wxStaticText>(kWbTemperatureText)->GetLabel() == before &&
           std::chrono::steady_clock::now() < end) {
        // Each round does both jobs: frames are pulled for the balance, then events are processed
        // so that its result can reach the label.
        CentreMeans(0);
        GuiSettle(kGuiStepSettleRounds);
    }
    ASSERT_EQ(camera_->get_TempTint(&temperature, &tint), 0);
    EXPECT_EQ(Item<wxStaticText>(kWbTemperatureText)->GetLabel(), wxString::Format("%d", temperature));
    // Exact equality holds here because the group sets the slider from the camera's result,
    // whereas a dragged slider is only near its target.
    EXPECT_EQ(Item<wxSlider>(kWbTint)->GetValue(), tint);
    const std::vector<double> balanced = CentreMeans();
    for (int c : {0, 2})
        EXPECT_NEAR(balanced[c] / balanced[1], 1.0, 0.03) << c;
}

TEST(WhiteBalanceInterval, StoredIntervalIsClampedBeforeItIsSent) {
    PaneProfile profile;
    struct Case {
        int stored, sent;
    };
    // The limits are 100 and 600000: 50 is raised to 100, 700000 is lowered to 600000, and 2500
    // lies between them and passes unchanged.
    for (const Case c : {Case{50, 100}, Case{700000, 600000}, Case{2500, 2500}}) {
        profile.ints["CameraWB\\AwbContinous"] = c.stored;
        EXPECT_EQ(WbContinuousInterval(&profile), c.sent) << c.stored;
    }
    // Without a profile the default interval is returned.
    EXPECT_EQ(WbContinuousInterval(nullptr), 1000);
}

TEST_F(WhiteBalanceGroupTest, IntervalDialogRefusesValuesOutsideItsRange) {
    CWbOptionDlg dialog(frame_, 1000);
    // The steps are handed over before ShowModal, which blocks until the dialog closes. A refused
    // OK leaves the dialog open behind a message that the next step closes, so 99, an empty field
    // and 250 are tried in one run.
    driver_.Run({PaneDialogDriver::Type(&dialog, 1039, "99"), driver_.Click(&dialog, wxID_OK),
                 driver_.CloseMessage(), PaneDialogDriver::Type(&dialog, 1039, ""),
                 driver_.Click(&dialog, wxID_OK), driver_.CloseMessage(),
                 PaneDialogDriver::Type(&dialog, 1039, "250"), driver_.Click(&dialog, wxID_OK)});
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.interval, 250);
    ASSERT_EQ(driver_.messages.size(), 2u);
    // Messages are kept in order: the first answers 99, the second the empty field.
    EXPECT_EQ(driver_.messages[0], lingo_string_utf8("ids_outofrange"));
    EXPECT_EQ(driver_.messages[1], lingo_string_utf8("ids_inputv"));
}

TEST_F(WhiteBalanceGroupTest, BlackBalanceSlidersSendTheOffsetsAndDefaultsClearThem) {
    CCameraAbbBaseDlg* group = pane_->BlackBalanceGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->Colour());
    ScrollGroupIntoView(group);
    auto* red = dynamic_cast<wxSlider*>(group->FindWindow(kAbbRed));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->GetMax(), BlackBalanceMaximum(camera_));
    DragSliderTo(red, red->GetMax() / 4);
    uint16_t offsets[3] = {0, 0, 0};
    ASSERT_GE(camera_->get_BlackBalance(offsets), 0);
    // Without this check the equality below would also hold if the drag had done nothing and both
    // values were still 0.
    EXPECT_GT(offsets[0], 0);
    EXPECT_EQ(offsets[0], red->GetValue());
    EXPECT_EQ(dynamic_cast<wxStaticText*>(group->FindWindow(kAbbRedText))->GetLabel(),
              wxString::Format("%d", red->GetValue()));
    ClickItem(group->FindWindow(kAbbDefaults));
    ASSERT_GE(camera_->get_BlackBalance(offsets), 0);
    // The OR is 0 only when all three offsets are 0.
    EXPECT_EQ(offsets[0] | offsets[1] | offsets[2], 0);
    EXPECT_EQ(red->GetValue(), 0);
}

}  // namespace
