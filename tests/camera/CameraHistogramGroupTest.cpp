// CameraHistogramGroupTest.cpp - the live histogram group: its level rules, and on the simulated ZG410
// the curves while the group is open, none while it is folded, and levels typed into its edits; the
// histogram pane on the same camera.
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "camera/levels/CameraHistogramDlg.h"
#include "imaging/analysis/HistogramCtrl.h"
#include "imaging/analysis/HistogramPane.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"
#include "tests/support/GuiHarness.h"

TEST(LiveLevelRulesTest, AllColoursShowTheWidestRangeAndTypedLevelsKeepTheirOrder) {
    LiveLevels levels;
    const uint16_t lows[3] = {10, 20, 30}, highs[3] = {200, 220, 240};
    std::copy(lows, lows + 3, levels.low);
    std::copy(highs, highs + 3, levels.high);
    unsigned low = 0, high = 0;
    ShownLiveLevels(levels, kLiveAllColours, &low, &high);
    EXPECT_EQ(low, 10u);
    EXPECT_EQ(high, 240u);
    ShownLiveLevels(levels, 1, &low, &high);
    EXPECT_EQ(low, 20u);
    EXPECT_EQ(high, 220u);

    LiveLevels all = levels;
    TypeLiveLevel(all, kLiveAllColours, true, 250);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(all.low[i], 240);
        EXPECT_EQ(all.high[i], 250);
    }
    LiveLevels green = levels;
    green.low[1] = 150;
    TypeLiveLevel(green, 1, false, 100);
    EXPECT_EQ(green.low[1], 100);
    EXPECT_EQ(green.high[1], 150);
    // The luminance slot only moves through its own channel.
    EXPECT_EQ(green.low[3], 0);
    EXPECT_EQ(green.high[3], 255);

    // Two histograms pending: a third goes into buffer 1 again.
    EXPECT_EQ(NextLiveBuffer(0), 0);
    EXPECT_EQ(NextLiveBuffer(1), 1);
    EXPECT_EQ(NextLiveBuffer(3), 1);
    EXPECT_EQ(NextLiveBuffer(2), 0);
}

class CameraHistogramGroupTest : public PaneCameraFixture {
  protected:
    // The pipeline works a frame, and counts its histogram, when the program pulls it.
    bool PullFrame() {
        std::vector<uint8_t> pixels(size_t{640} * 480 * 3 + 4096);
        ZenvoycamFrameInfoV4 info{};
        return camera_->PullImageExt(5000, pixels.data(), 24, 0, &info) == 0;
    }
    bool ShownAfterPulls(CCameraHistogramDlg* group, int before) {
        return GuiWaitFor(
            [&] {
                PullFrame();
                return group->ShownCount() > before;
            },
            kGuiLongWaitMilliseconds);
    }
};

TEST_F(CameraHistogramGroupTest, CurvesFlowWhileOpenAndEnterInLeftSetsTheLevelRange) {
    OpenCamera(ModelTable::Instance().Find(kVendorFamily, 0x14C8)
                   ? &ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info
                   : nullptr);
    StartPull();
    ShowPane();
    auto* group = ShowPaneGroup<CCameraHistogramDlg>(pane_);
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->Delivering());
    ASSERT_TRUE(ShownAfterPulls(group, 0));
    EXPECT_TRUE(group->Graph()->curveVisible);
    EXPECT_EQ(group->Channel(), kLiveAllColours);
    SaveWindowShot(frame_, "camera-histogram-group.png");

    // Folding the group by its caption stops the stream; opening it again resumes it.
    wxWindow* caption = pane_->GroupCaption(group);
    ASSERT_NE(caption, nullptr);
    const auto clickCaption = [caption] {
        ClickAt(caption->GetScreenRect().GetLeftTop() + wxPoint(40, caption->GetSize().y / 2));
    };
    clickCaption();
    ASSERT_TRUE(GuiWaitFor([group] { return !group->IsShown(); }));
    EXPECT_FALSE(group->Delivering());
    clickCaption();
    ASSERT_TRUE(GuiWaitFor([group] { return group->IsShown(); }));
    EXPECT_TRUE(group->Delivering());
    const int shown = group->ShownCount();
    ASSERT_TRUE(ShownAfterPulls(group, shown));

    // "Left:" 20 and Enter, as a user types it.
    ShowPaneGroup<CCameraHistogramDlg>(pane_);
    auto* left = FindControl<wxTextCtrl>(group, kLiveHistLowEdit);
    ASSERT_NE(left, nullptr);
    ASSERT_TRUE(left->IsEnabled());
    ClickControl(left);
    left->SelectAll();
    wxUIActionSimulator keys;
    keys.Text("20");
    keys.Char(WXK_RETURN);
    uint16_t low[4] = {}, high[4] = {};
    ASSERT_TRUE(GuiWaitFor([&] {
        camera_->get_LevelRange(low, high);
        return low[0] == 20 && low[1] == 20 && low[2] == 20;
    }));
    EXPECT_EQ(group->Levels().low[0], 20);

    // A text past 255 is refused whole with a message; the range stays.
    const auto pressEnter = [left] {
        left->SetFocus();
        wxUIActionSimulator enter;
        enter.Char(WXK_RETURN);
        return true;
    };
    driver_.Run({PaneDialogDriver::Type(group, kLiveHistLowEdit, "300"), pressEnter, driver_.CloseMessage()});
    ASSERT_TRUE(GuiWaitFor([this] { return driver_.Finished(); }, kGuiLongWaitMilliseconds));
    ASSERT_EQ(driver_.messages.size(), 1u);
    EXPECT_EQ(driver_.messages.front(), lingo_string_utf8("ids_outofrange"));
    camera_->get_LevelRange(low, high);
    EXPECT_EQ(low[0], 20);
}

// The camera switching between colour and monochrome: the group's channel list and shown channel follow.
TEST_F(CameraHistogramGroupTest, ColourAndMonochromeSwitchesRefillTheChannelList) {
    OpenCamera(&ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info);
    StartPull();
    ShowPane();
    auto* group = ShowPaneGroup<CCameraHistogramDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* channels = FindControl<wxChoice>(group, kLiveHistChannel);
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->GetCount(), 4u);
    ASSERT_GE(camera_->put_Chrome(1), 0);
    ASSERT_TRUE(
        GuiWaitFor([&] { return channels->GetCount() == 1 && group->Channel() == kLiveAllColours - 1; }));
    EXPECT_EQ(channels->GetString(0), wxString::FromUTF8(lingo_string_utf8("ids_gray")));
    ASSERT_GE(camera_->put_Chrome(0), 0);
    ASSERT_TRUE(GuiWaitFor([&] { return channels->GetCount() == 4 && group->Channel() == kLiveAllColours; }));
}

// The histogram pane on the same driver camera: the live curves arrive, follow a switch from 8 to 12
// bits, and letting go of the camera (while it streams) empties the pane.
TEST_F(CameraHistogramGroupTest, HistogramPaneFollowsTheCameraAcrossABitDepthSwitch) {
    OpenCamera(&ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info);
    ASSERT_GE(camera_->put_Option(ZENVOYCAM_OPTION_BITDEPTH, 0), 0);
    StartPull();
    frame_ = new wxFrame(nullptr, wxID_ANY, "histogram", wxPoint(20, 20), wxSize(600, 300));
    auto* pane = new CHistogramPane(frame_, HistogramPaneProfile{});
    frame_->Show();
    GuiSettle();
    pane->AttachCamera(camera_, CHistogramPane::kCameraDriver);
    CHistogramCtrl* control = pane->Control();
    const auto shows = [&](int bits) {
        return GuiWaitFor(
            [&] {
                PullFrame();
                control->Refresh();
                control->Update();
                return control->HasHistogram() && control->Bits() == bits;
            },
            kGuiLongWaitMilliseconds);
    };
    ASSERT_TRUE(shows(8));
    EXPECT_EQ(control->Pool().Bins(), 256u);
    // From 8 to 12 bits (with the stream restarted, as the program switches it): one histogram of the
    // old shape is dropped, then 4096 bins show.
    camera_->Stop(0);
    ASSERT_GE(camera_->put_Option(ZENVOYCAM_OPTION_BITDEPTH, 1), 0);
    StartPull();
    ASSERT_TRUE(shows(12));
    EXPECT_EQ(control->Pool().Bins(), 4096u);
    pane->AttachCamera(nullptr, CHistogramPane::kCameraNone);
    EXPECT_FALSE(control->HasHistogram());
}
