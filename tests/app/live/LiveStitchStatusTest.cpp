// LiveStitchStatusTest.cpp - while live stitching runs the main window's status bar shows the panorama's
// canvas, zoom and match; the panorama is calibrated as the live video is when "Stitch" "Res" asks for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LiveFrameFixture.h"
#include "LiveFramePace.h"
#include "LiveMagnification.h"
#include "LiveSettingValues.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/live/VideoFrame.h"
#include "app/stitch/LiveStitch.h"
#include "capture/LiveVideoGeometry.h"
#include "platform/framehub/LiveSession.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"

namespace {

// 8 x 8 digital binning, averaged, keeps the frames and the panorama small.
constexpr int kEightByEightAveraged = kDigitalBinAveragedFlag | 8;
constexpr int kStitchLayout = 5;
constexpr int kSizePane = 154, kQualityPane = 151, kZoomPane = 152;
constexpr int kMatchedIcon = 1;
constexpr int kNoSuchState = 7;
constexpr double kStitchPixelsPerMetre = 500000;

class LiveStitchStatusTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        setenv("ZENVOYCAM_SIM_SCENE", "pan", 1);
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    }
    void TearDown() override {
        LiveFrameFixture::TearDown();
        ForgetLiveTestMagnifications();
        unsetenv("ZENVOYCAM_SIM_SCENE");
    }

    // "Stitch..." from the menu bar, and the panorama's window once it runs.
    CScopeView* StartStitching() {
        if (!ClickFrameMenuLabelled(frame_, "Stitch...")) return nullptr;
        GuiWaitFor([] { return LiveStitchView() != nullptr; }, kGuiLongWaitMilliseconds);
        return LiveStitchView();
    }

    MainStatusBar* Bar() const { return frame_->statusBar(); }
};

TEST_F(LiveStitchStatusTest, StatusBarShowsCanvasZoomAndMatchAndThePanoramaIsCalibrated) {
    const LiveFramePace pace(kPanFrameMilliseconds);
    CVideoFrame* live = OpenCamera("410", 2);
    ASSERT_NE(live, nullptr);
    live->SetLiveDigitalBin(kEightByEightAveraged, false);
    ASSERT_TRUE(GuiWaitFor(
        [&] {
            bool binned = false;
            live->CaptureHandle()->ReadLatestFrame([&](const LiveFrame& f) {
                binned = f.width == GetVideoWidth() && f.height == GetVideoHeight();
            });
            return binned;
        },
        kGuiLongWaitMilliseconds));
    ASSERT_TRUE(ChooseLiveTestMagnification(frame_, u"4x", kStitchPixelsPerMetre));
    ASSERT_TRUE(GuiWaitFor([&] { return live->View()->Layers().calibration.resolution > 0; }));
    const double liveResolution = live->View()->Layers().calibration.resolution;

    CScopeView* view = StartStitching();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return Bar()->ShownLayout() == kStitchLayout; }));
    EXPECT_EQ(Bar()->PaneIds(), (std::vector<int>{kSizePane, kQualityPane, kZoomPane}));
    // Frames match as the camera pans: the matched icon, the canvas size and the zoom.
    ASSERT_TRUE(GuiWaitFor(
        [&] { return LiveStitchShown().framesPlaced > 1 && Bar()->StitchStatusIcon() == kMatchedIcon; },
        kGuiLongWaitMilliseconds));
    EXPECT_EQ(Bar()->PaneText(kQualityPane).utf8_string(), lingo_string_utf8("ids_quality"));
    EXPECT_TRUE(GuiWaitFor([&] {
        const PixworkStitchUpdate shown = LiveStitchShown();
        return Bar()->PaneText(kSizePane).utf8_string() == std::to_string(shown.canvasWidth) + " " +
                                                               lingo_string_utf8("ids_mul") + " " +
                                                               std::to_string(shown.canvasHeight);
    })) << Bar()->PaneText(kSizePane);
    const ZoomRatio zoom = view->Zoom();
    const std::string zoomText =
        lingo_string_utf8("ids_zoom") + ": " + std::to_string(zoom.num * kWhole / zoom.den) + "%";
    EXPECT_TRUE(GuiWaitFor([&] { return Bar()->PaneText(kZoomPane).utf8_string() == zoomText; }))
        << Bar()->PaneText(kZoomPane) << " for " << zoomText;
    EXPECT_DOUBLE_EQ(view->ImageInfo().Resolution(), liveResolution);
    GuiSettle();
    EXPECT_TRUE(SaveWindowShot(frame_, "live-stitch-status-bar.png"));
    // A state the stitcher never reports shows no icon and no text.
    Bar()->SetStitchStatusIcon(kNoSuchState);
    EXPECT_EQ(Bar()->StitchStatusIcon(), 0);
    EXPECT_TRUE(Bar()->PaneText(kQualityPane).empty());

    // Kept: the image layout, and the panorama keeps its calibration.
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Stitch..."));
    ASSERT_TRUE(GuiWaitFor([] { return !LiveStitchRunning(); }));
    EXPECT_TRUE(GuiWaitFor([&] { return Bar()->ShownLayout() == kImageLayout; }));
    EXPECT_DOUBLE_EQ(view->ImageInfo().Resolution(), liveResolution);

    // With "Res" 0 the next panorama is not calibrated.
    profile_.WriteInt("Stitch", "Res", 0);
    live->Activate();
    ASSERT_TRUE(GuiWaitFor([&] { return frame_->GetActiveChild() == live; }));
    CScopeView* next = StartStitching();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->ImageInfo().Resolution(), 0);
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Stitch..."));
    ASSERT_TRUE(GuiWaitFor([] { return !LiveStitchRunning(); }));
}

}  // namespace
