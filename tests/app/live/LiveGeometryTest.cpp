// Digital binning, a horizontal flip and rotation of the simulated ZG410 in a real main window, one after
// another through the camera pane's own controls as a user works them: the live picture takes the new size
// and orientation (the scene's red ellipse shows where the live geometry maps it) and the status bar shows
// the new size.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/radiobut.h>

#include <string>

#include "LiveFrameFixture.h"
#include "LiveSettingValues.h"
#include "app/chrome/StatusBarLayouts.h"
#include "camera/picture/BinningGroups.h"
#include "camera/picture/FlipGroup.h"
#include "camera/picture/RotateGroup.h"
#include "capture/LiveVideoGeometry.h"
#include "controls/WindowMessages.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/FramehubDraw.h"
#include "platform/framehub/LiveSession.h"

namespace {

// The status-bar pane of the live video's size.
constexpr int kVideoSizePaneId = 147;
// How far (as a share of the picture's side) a measured place may lie from where it is expected.
constexpr double kPlaceTolerance = 0.05;
// The digital binning group's number list: 1 x 1 and 2 x 2.

struct Place {
    double x = -1, y = -1;  // shares of the picture's width and height
};

class LiveGeometryTest : public LiveFrameFixture {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenMainFrame()); }

    // The live picture as the engine draws it at the displayed video size, once a frame of that size came.
    static wxImage LivePicture(CVideoFrame* live) {
        const int width = GetVideoWidth(), height = GetVideoHeight();
        wxImage picture;
        GuiWaitFor(
            [&] {
                bool fits = false;
                live->CaptureHandle()->ReadLatestFrame(
                    [&](const LiveFrame& frame) { fits = frame.width * height == frame.height * width; });
                return fits;
            },
            5000);
        LiveFramesReceived(live, LiveFrameCount(live) + 2, 5000);
        wxBitmap bitmap(width, height);
        wxMemoryDC memory(bitmap);
        framehub_draw_gdi(live->CaptureHandle(), memory, 0, 0, width, height);
        memory.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    static uint64_t LiveFrameCount(CVideoFrame* live) {
        FramehubInfo info{};
        return framehub_info(live->CaptureHandle(), &info) ? info.framesReceived : 0;
    }

    // The centre of the scene's red ellipse.
    static Place RedCentre(const wxImage& picture) {
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x) {
                const int r = picture.GetRed(x, y), g = picture.GetGreen(x, y), b = picture.GetBlue(x, y);
                if (r > 40 && r > 2 * g && r > 2 * b) sx += x, sy += y, ++n;
            }
        if (n == 0) return {};
        return {sx / n / picture.GetWidth(), sy / n / picture.GetHeight()};
    }

    // Where the live geometry shows a sensor place (shares of the sensor) with the camera's flips.
    static Place Expected(Place sensor, bool hflip) {
        const LiveVideoGeometry& g = TheLiveVideoGeometry();
        const double w = g.videoWidth, h = g.videoHeight;
        const LiveRect at{sensor.x * w, sensor.y * h, sensor.x * w, sensor.y * h};
        const LiveRect shown = MapLiveRect(g, CameraTransform{hflip, false, g.rotation}, at, false);
        const bool quarter = g.rotation == 90 || g.rotation == 270;
        return {shown.left / (quarter ? h : w), shown.top / (quarter ? w : h)};
    }

    wxString SizePaneText() const {
        MainStatusBar* bar = frame_->statusBar();
        return bar->GetStatusText(bar->PaneIndex(kVideoSizePaneId));
    }

    bool SizePaneShows(int width, int height) const {
        const wxString wanted = wxString::Format("%d %s %d", width, lingo_string_utf8("ids_mul"), height);
        return GuiWaitFor(
            [&] {
                frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
                return SizePaneText() == wanted;
            },
            3000);
    }
};

TEST_F(LiveGeometryTest, BinningRotationAndFlipReshapeTheLivePicture) {
    CVideoFrame* live = OpenCamera(0, 2);
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(live->Camera());
    ASSERT_NE(camera, nullptr);
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const int sensorWidth = g.videoWidth, sensorHeight = g.videoHeight;
    const Place sensor = RedCentre(LivePicture(live));
    ASSERT_GE(sensor.x, 0);
    ASSERT_TRUE(SizePaneShows(sensorWidth, sensorHeight)) << SizePaneText();
    GiveCameraPaneRoom(wxSize(300, 700));

    // Digital 2 x 2 binning picked with the keys: half the size, the same picture.
    auto* binning = OpenPaneGroup<CCameraDigitalBinDlg>();
    ASSERT_NE(binning, nullptr);
    auto* number = FindControl<wxChoice>(binning, kBinNumberList);
    ASSERT_TRUE(number && number->IsEnabled());
    frame_->Raise();
    PickChoiceWithKeys(number, kTwoByTwoEntry);
    ASSERT_TRUE(GuiWaitFor([&] { return g.digitalBin == 2; }, 3000));
    int32_t option = 0;
    EXPECT_GE(camera->get_Option(ZENVOYCAM_OPTION_BINNING, &option), 0);
    EXPECT_EQ(option, 2);
    EXPECT_EQ(GetVideoWidth(), sensorWidth / 2 / 2 * 2);
    Place shown = RedCentre(LivePicture(live));
    EXPECT_NEAR(shown.x, sensor.x, kPlaceTolerance);
    EXPECT_NEAR(shown.y, sensor.y, kPlaceTolerance);
    EXPECT_TRUE(SizePaneShows(GetVideoWidth(), GetVideoHeight())) << SizePaneText();

    // The horizontal flip box clicked: the camera mirrors, the frame hears of it and the ellipse mirrors.
    auto* flip = OpenPaneGroup<CCameraFlipDlg>();
    ASSERT_NE(flip, nullptr);
    auto* horizontal = FindControl<wxCheckBox>(flip, kFlipHorizontal);
    ASSERT_TRUE(horizontal && horizontal->IsEnabled());
    ClickControl(horizontal);
    int32_t mirrored = 0;
    ASSERT_TRUE(GuiWaitFor([&] { return camera->get_HFlip(&mirrored) >= 0 && mirrored == 1; }, 3000));
    LiveFramesReceived(live, LiveFrameCount(live) + 3, 5000);
    shown = RedCentre(LivePicture(live));
    Place expected = Expected(sensor, true);
    EXPECT_NEAR(shown.x, expected.x, kPlaceTolerance);
    EXPECT_NEAR(shown.y, expected.y, kPlaceTolerance);

    // The 90 degrees button clicked: width and height swap and the picture turns a quarter clockwise, the
    // flipped ellipse landing where the live geometry maps it (its distance from the left edge becoming its
    // distance from the top edge).
    auto* rotate = OpenPaneGroup<CCameraRotateDlg>();
    ASSERT_NE(rotate, nullptr);
    auto* ninety = FindControl<wxRadioButton>(rotate, kRotate90);
    ASSERT_TRUE(ninety && ninety->IsEnabled());
    ClickControl(ninety);
    ASSERT_TRUE(GuiWaitFor([&] { return g.rotation == 90; }, 3000));
    EXPECT_EQ(GetVideoWidth(), sensorHeight / 2 / 2 * 2);
    EXPECT_EQ(GetVideoHeight(), sensorWidth / 2 / 2 * 2);
    const wxImage turned = LivePicture(live);
    EXPECT_EQ(turned.GetWidth(), GetVideoWidth());
    shown = RedCentre(turned);
    const Place turnedPlace = Expected(sensor, true);
    EXPECT_NEAR(turnedPlace.y, expected.x, kPlaceTolerance);
    EXPECT_NEAR(shown.x, turnedPlace.x, kPlaceTolerance);
    EXPECT_NEAR(shown.y, turnedPlace.y, kPlaceTolerance);
    EXPECT_TRUE(SizePaneShows(GetVideoWidth(), GetVideoHeight())) << SizePaneText();
    frame_->Raise();
    GuiSettle(10);
    SaveWindowShot(live->View(), "live-binned-flipped-rotated.png");

    // Hardware binning: the simulated camera does not bin in hardware (the pane has no group for it), so
    // the frame's notice changes nothing.
    SendFrameMessage(live, kMsgHardwareBinChanged, 2, 2);
    EXPECT_EQ(g.hwBinX, 1);

    // Back the same way: unflipped, upright and unbinned.
    ASSERT_EQ(OpenPaneGroup<CCameraFlipDlg>(), flip);
    ClickControl(horizontal);
    ASSERT_TRUE(GuiWaitFor([&] { return camera->get_HFlip(&mirrored) >= 0 && mirrored == 0; }, 3000));
    ASSERT_EQ(OpenPaneGroup<CCameraRotateDlg>(), rotate);
    ClickControl(FindControl<wxRadioButton>(rotate, kRotate0));
    ASSERT_TRUE(GuiWaitFor([&] { return g.rotation == 0; }, 3000));
    ASSERT_EQ(OpenPaneGroup<CCameraDigitalBinDlg>(), binning);
    frame_->Raise();
    PickChoiceWithKeys(number, kNoBinEntry);
    EXPECT_TRUE(GuiWaitFor([&] { return GetVideoWidth() == sensorWidth; }, 3000));
}

}  // namespace
