// The capture engine's callbacks on the simulated ZG410 in a real main window: with the machine switch
// "OpencvDemosaic" its frames are demosaiced by the program through the image library and look as the
// driver's own would, and the default ROI preset of a resolution the user picks becomes the camera's ROI.
#include <gtest/gtest.h>
#include <wx/choice.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "LiveFrameFixture.h"
#include "app/EngineCallbacks.h"
#include "app/MachineSwitches.h"
#include "app/MainFrame.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "camera/RoiPresets.h"
#include "camera/picture/MiscDriverGroups.h"
#include "camera/trigger/TriggerGroup.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/LiveSession.h"
#include "platform/lingo/Lingo.h"

namespace {

// The ZG410's 1920 x 1080 resolution, small enough for sanitized frames.
constexpr uint32_t kHalfSize = 1;
constexpr int kHalfSizeWidth = 1920;
// Frames that pass after the exposure is fixed, before the picture is taken.
constexpr uint64_t kSettledFrames = 4;

class LiveEngineCallbacksTest : public LiveFrameFixture {
  protected:
    void SetUp() override { setenv("ZENVOYCAM_SIM_NOISE", "0", 1); }
    void TearDown() override {
        LiveFrameFixture::TearDown();
        unsetenv("ZENVOYCAM_SIM_NOISE");
    }

    // The ZG410's picture at 1920 x 1080 with a fixed exposure, as the engine hands it on.
    std::optional<LiveFrame> HalfSizePicture() {
        CVideoFrame* live = OpenHalfSizeCamera();
        if (!live) return std::nullopt;
        auto* camera = static_cast<ICam*>(live->Camera());
        EXPECT_GE(camera->put_AutoExpoEnable(0), 0);
        return SettledPicture(live);
    }

    // The latest frame once a few more have come.
    static std::optional<LiveFrame> SettledPicture(CVideoFrame* live) {
        FramehubInfo info{};
        framehub_info(live->CaptureHandle(), &info);
        EXPECT_TRUE(LiveFramesReceived(live, info.framesReceived + kSettledFrames, kGuiLongWaitMilliseconds));
        std::optional<LiveFrame> picture;
        live->CaptureHandle()->ReadLatestFrame([&](const LiveFrame& f) { picture = f; });
        return picture;
    }

    // The samples of the frame's picture, without the rows' padding.
    static std::vector<uint8_t> Samples(const LiveFrame& f) {
        std::vector<uint8_t> samples;
        for (int y = 0; y < f.height; ++y)
            samples.insert(samples.end(), f.pixels.begin() + ptrdiff_t(y) * f.stride,
                           f.pixels.begin() + ptrdiff_t(y) * f.stride + 3 * f.width);
        return samples;
    }
};

// The same scene with and without the switch: the program's demosaicing keeps colours, rows and columns
// where the driver's puts them (a swapped pattern, colour order or row order would differ by far more),
// and is the one in use (the two kernels do not agree to the last bit).
TEST_F(LiveEngineCallbacksTest, TheDemosaicSwitchHandsTheFramesToTheImageLibrary) {
    ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    ASSERT_EQ(framehub_record()->demosaic, nullptr);
    const std::optional<LiveFrame> driver = HalfSizePicture();
    ASSERT_TRUE(driver);
    CloseMainFrame();
    framehub_fini();

    profile_.SetMachineDword("OpencvDemosaic", kHiddenModeCode);
    // The cameras are those listed before: the pane is told to list them again.
    ASSERT_NO_FATAL_FAILURE(OpenMainFrame({.listCameras = false}));
    SendFrameMessage(frame_, kMsgDeviceListChanged, 0, 1);
    ASSERT_EQ(framehub_record()->demosaic, &DemosaicForEngine);
    const std::optional<LiveFrame> program = HalfSizePicture();
    ASSERT_TRUE(program);
    ASSERT_EQ(program->width, kHalfSizeWidth);
    ASSERT_EQ(program->width, driver->width);
    ASSERT_EQ(program->height, driver->height);
    const std::vector<uint8_t> ours = Samples(*program), theirs = Samples(*driver);
    double difference = 0;
    size_t differing = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        const int d = std::abs(int(ours[i]) - int(theirs[i]));
        difference += d;
        differing += d != 0;
    }
    EXPECT_LT(difference / double(ours.size()), 3.0);
    EXPECT_GT(differing, 0u);

    // "Edge Aware" picked in the camera pane: the frames go on coming, now edge-aware.
    CVideoFrame* live = ActiveVideoFrame();
    ASSERT_NE(live, nullptr);
    GiveCameraPaneRoom(wxSize(320, 700));
    auto* misc = OpenPaneGroup<CCameraMiscMicroDlg>();
    ASSERT_NE(misc, nullptr);
    auto* debayer = FindControl<wxChoice>(misc, kMiscDebayer);
    ASSERT_NE(debayer, nullptr);
    const int edgeAware = debayer->FindString(lingo_string_utf8("ids_ea"));
    ASSERT_NE(edgeAware, wxNOT_FOUND);
    ASSERT_TRUE(PickFromList(debayer, edgeAware));
    int32_t option = 0;
    EXPECT_GE(static_cast<ICam*>(live->Camera())->get_Option(ZENVOYCAM_OPTION_DEMOSAIC, &option), 0);
    EXPECT_EQ(option, 4);
    const std::optional<LiveFrame> edges = SettledPicture(live);
    ASSERT_TRUE(edges);
    EXPECT_NE(Samples(*edges), ours);
}

// Resolution 1 has a default preset: picked in the camera pane, the camera's video comes as that region.
TEST_F(LiveEngineCallbacksTest, ADefaultRoiPresetComesWithItsResolution) {
    ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    CVideoFrame* live = OpenCamera("410", 2);
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(live->Camera());
    const ZenvoycamModelV2* model = camera->query_Model();
    ASSERT_TRUE(model && model->preview > kHalfSize);
    SettingsStore* store = frame_->cameraPane()->Settings();
    ASSERT_NE(store, nullptr);
    const RoiPresetScope scope{model->name, kHalfSize, int32_t(model->res[kHalfSize].width),
                               int32_t(model->res[kHalfSize].height)};
    WriteRoiPresets(*store, scope,
                    {{0, 0, 320, 240, false, u"corner"}, {640, 300, 1280, 780, true, u"middle"}});

    // The ZG410 takes triggers: its resolutions are listed in the trigger group.
    CCameraTriggerDlg* trigger = OpenPaneGroup<CCameraTriggerDlg>();
    ASSERT_NE(trigger, nullptr);
    auto* sizes = FindControl<wxChoice>(trigger, kTriggerResolution);
    ASSERT_NE(sizes, nullptr);
    ASSERT_TRUE(PickFromList(sizes, int(kHalfSize)));
    uint32_t x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(GuiWaitFor([&] { return camera->get_Roi(&x, &y, &w, &h) >= 0 && w == 640 && h == 480; },
                           kGuiLongWaitMilliseconds))
        << w << " x " << h;
    EXPECT_EQ(x, 640u);
    EXPECT_EQ(y, 300u);
    const auto regionArrives = [&] {
        std::optional<int> width;
        live->CaptureHandle()->ReadLatestFrame([&](const LiveFrame& f) { width = f.width; });
        return width == 640;
    };
    EXPECT_TRUE(GuiWaitFor(regionArrives, kGuiLongWaitMilliseconds));
}

}  // namespace
