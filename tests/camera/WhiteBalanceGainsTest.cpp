// The gain white-balance group on the simulated ZG410 opened in gain mode under warm light: sliders send
// the three gains, Defaults and continuous mode reach the camera, Once balances the grey patch.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <chrono>

#include "camera/WhiteBalanceGains.h"
#include "camera/WhiteBalanceGroup.h"
#include "tests/camera/PaneCameraFixture.h"

namespace {

// Moves the gain sliders and clicks the group's controls as a user would, then reads the camera
// back to see what arrived. SetUp opens the camera, sets the exposure and stores the profile value
// before it shows the pane, because the group pointer both tests use comes from that pane.
// CameraGains is the common reference: slider positions and label texts are compared with what it
// returns. The Once test also needs frames, so it starts the pull before it touches a slider.
class WhiteBalanceGainsTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        OpenCamera(&ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info, "3200", u"wb=rgb");
        ASSERT_EQ(camera_->put_ExpoTime(60000), 0);
        profile_.ints["Settings\\RGBGain"] = 1;
        ShowPane();
        group_ = pane_->WhiteBalanceGainGroup();
        ASSERT_NE(group_, nullptr);
        ScrollGroupIntoView(group_);
    }

    template <class T>
    T* Item(int id) const {
        return FindControl<T>(group_, id);
    }

    std::vector<int32_t> CameraGains() {
        // If the read fails without writing, the result is 99s and not zeros, which the Defaults
        // check would accept.
        int32_t gains[3] = {99, 99, 99};
        EXPECT_EQ(camera_->get_WhiteBalanceGain(gains), 0);
        return {gains[0], gains[1], gains[2]};
    }

    CCameraWBRgbgainDlg* group_ = nullptr;
};

TEST_F(WhiteBalanceGainsTest, SlidersContinuousModeAndDefaultsReachTheCamera) {
    EXPECT_EQ(pane_->WhiteBalanceGroup(), nullptr);
    for (int id : {int(kWbGainRed), int(kWbGainGreen), int(kWbGainBlue), int(kWbOnce), int(kWbDefaults),
                   int(kWbContinuous)})
        EXPECT_TRUE(Item<wxWindow>(id)->IsEnabled()) << id;
    const std::vector<int32_t> before = CameraGains();
    DragSliderTo(Item<wxSlider>(kWbGainGreen), -60);
    const std::vector<int32_t> moved = CameraGains();
    // The drag may end beyond -60, so the label below is compared with the gain read back and not
    // with -60.
    EXPECT_LE(moved[1], -60);
    EXPECT_EQ(moved[0], before[0]);
    EXPECT_EQ(moved[2], before[2]);
    EXPECT_EQ(Item<wxStaticText>(kWbGainGreenText)->GetLabel(), wxString::Format("%d", moved[1]));

    ClickItem(Item<wxWindow>(kWbContinuous));
    int32_t interval = 0;
    ASSERT_EQ(camera_->get_Option(ZENVOYCAM_OPTION_AWB_CONTINUOUS, &interval), 0);
    // The test stores no interval of its own, so the default of 1000 is sent.
    EXPECT_EQ(interval, 1000);

    ClickItem(Item<wxWindow>(kWbDefaults));
    EXPECT_EQ(CameraGains(), (std::vector<int32_t>{0, 0, 0}));
    ASSERT_EQ(camera_->get_Option(ZENVOYCAM_OPTION_AWB_CONTINUOUS, &interval), 0);
    // Defaults also ends continuous mode, in the camera option as well as in the checkbox.
    EXPECT_EQ(interval, 0);
    EXPECT_FALSE(Item<wxCheckBox>(kWbContinuous)->GetValue());
    EXPECT_EQ(Item<wxSlider>(kWbGainGreen)->GetValue(), 0);
}

TEST_F(WhiteBalanceGainsTest, OnceBalancesTheGreyPatchAndTheSlidersFollow) {
    StartPull();
    // A red gain tints the grey patch first.
    DragSliderTo(Item<wxSlider>(kWbGainRed), 60);
    const int32_t tintedRed = CameraGains()[0];
    ASSERT_GE(tintedRed, 60);
    const std::vector<double> tinted = CentreMeans();
    // Means are stored blue, green, red, so this asks for red more than 5% above green, clearly
    // outside the 3% allowed after balancing.
    EXPECT_GT(tinted[2] / tinted[1], 1.05);

    ClickItem(Item<wxWindow>(kWbOnce));
    // Both waits share this deadline; when it passes they end and the checks below decide the
    // result.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (CameraGains()[0] == tintedRed && std::chrono::steady_clock::now() < end)
        CentreMeans(0);
    // The result comes back through the queued call on the user-interface thread.
    const auto shown = [this] {
        return std::vector<int32_t>{Item<wxSlider>(kWbGainRed)->GetValue(),
                                    Item<wxSlider>(kWbGainGreen)->GetValue(),
                                    Item<wxSlider>(kWbGainBlue)->GetValue()};
    };
    // The camera has its new gains before the sliders show them, so events are processed until the
    // two agree.
    while (shown() != CameraGains() && std::chrono::steady_clock::now() < end)
        GuiSettle(kGuiStepSettleRounds);
    EXPECT_EQ(shown(), CameraGains());
    EXPECT_LT(CameraGains()[0], tintedRed);
    EXPECT_EQ(Item<wxStaticText>(kWbGainRedText)->GetLabel(), wxString::Format("%d", CameraGains()[0]));
    const std::vector<double> balanced = CentreMeans();
    for (int c : {0, 2})
        EXPECT_NEAR(balanced[c] / balanced[1], 1.0, 0.03) << c;
}

}  // namespace
